#pragma once
// The program's own messages (help, usage errors, failures, error boxes) in
// the language of the user's locale: German where the first of LC_ALL,
// LC_MESSAGES and LANG that is set names a German locale (de_*), the English
// source texts otherwise. The German texts are translations/talmiro_de.ts,
// compiled by lrelease into the program. Works without an application
// object. Page texts and menu captions are not messages; Qt's and the
// driver's messages stay as they come.

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class QJsonObject;

// True when the locale asks for German messages.
bool GermanMessages();

// The translation of sourceText in context, or sourceText where there is none.
QString TranslatedSource(const char* context, const char* sourceText);

// Text in the encoding of the C library's locale (LC_CTYPE) as Qt's text:
// what the C library, the driver or EGL give, and the program's own messages
// as MessageText made them. An encoding of 8 bits such as ISO-8859-1 is read
// as such; UTF-8, and plain ASCII (the C locale), as UTF-8.
QString FromLocaleText(std::string_view text);

// A value put into a message: text in the locale's encoding (what the C
// library, the driver or EGL give), Qt's text, or a number.
inline QString MessageArgument(const QString& text) {
    return text;
}
inline QString MessageArgument(const char* text) {
    return FromLocaleText(text);
}
inline QString MessageArgument(const std::string& text) {
    return FromLocaleText(text);
}
template <typename Number, std::enable_if_t<std::is_arithmetic_v<Number>, int> = 0>
QString MessageArgument(Number number) {
    return QString::number(number);
}

// The one way to build a message of our own: the translation of sourceText
// in context, its %1, %2, ... replaced by arguments in order (in one pass, so
// that an argument's own '%' stays as it is).
template <typename... Arguments>
QString Translated(const char* context, const char* sourceText, const Arguments&... arguments) {
    if constexpr (sizeof...(Arguments) == 0)
        return TranslatedSource(context, sourceText);
    else
        return TranslatedSource(context, sourceText).arg(MessageArgument(arguments)...);
}

// The translation of a text that counts n things ("%n extensions"), in the
// plural form the language has for n, with %n replaced by n. The German
// forms are numerus forms of the plural source text; English takes singular
// for one and plural otherwise.
QString TranslatedCount(const char* context, const char* singular, const char* plural, int n);

// Text that came from input (a file's name, a key or a value read from it),
// as a message shows it: control characters, line and paragraph separators,
// invisible format characters such as bidirectional overrides, and halves of
// surrogate pairs written as escapes (\x1b, \u202e), so that it stays on
// its line and cannot drive the terminal.
QString Printable(const QString& text);

// An object as indented JSON text in which what Printable escapes is written
// as JSON's own escapes (\u001b, \u202e): it reads back as the same strings,
// but cannot drive the terminal it is shown on.
std::string PrintableJson(const QJsonObject& object);
// The same for JSON text written as Qt writes it.
std::string PrintableJsonText(std::string json);

// A message as text in the locale's encoding, for stderr lines: UTF-8, or
// the locale's 8 bits (ISO-8859-1) where it has them, characters they lack
// written as near as they allow ("EUR" for the euro sign, else "?").
std::string MessageText(const QString& message);

// Appends the message to text in the locale's encoding.
void AppendMessageText(std::string& text, const QString& message);

// Lines as text in the locale's encoding, each ended by a newline; a list
// of any length is converted a line at a time, not copied whole.
std::string MessageLines(const QStringList& lines);

// The same as Translated, as text in the locale's encoding.
template <typename... Arguments>
std::string TranslatedText(const char* context, const char* sourceText,
                           const Arguments&... arguments) {
    return MessageText(Translated(context, sourceText, arguments...));
}

// The messages of a unit that are all in one context:
//     constexpr MessageContext Tr("CommandLine");
//     Tr("Unknown option %1", name)       // as Translated
//     Tr.Text("Unknown option %1", name)  // as TranslatedText
class MessageContext {
  public:
    constexpr explicit MessageContext(const char* context) : context_(context) {}

    template <typename... Arguments>
    QString operator()(const char* sourceText, const Arguments&... arguments) const {
        return Translated(context_, sourceText, arguments...);
    }
    template <typename... Arguments>
    std::string Text(const char* sourceText, const Arguments&... arguments) const {
        return TranslatedText(context_, sourceText, arguments...);
    }

  private:
    const char* context_;
};

// The one exception type for the program's own failures; its what() is the
// message in the user's language and the locale's encoding. Caught in one
// place each: the start-up for the command line, the application object for
// the window's handlers.
// Two answers are no exceptions on purpose: the display check returns why no
// display can be reached (the start-up then either falls back to EGL or
// fails with it), and making a context current returns whether it is (a
// frame is then skipped, where creating a context or probing facts fails).
class Failure : public std::runtime_error {
  public:
    explicit Failure(const QString& message);
    // A failure with the message Translated(context, sourceText, arguments...).
    template <typename... Arguments>
    Failure(const char* context, const char* sourceText, const Arguments&... arguments)
        : Failure(Translated(context, sourceText, arguments...)) {}
};

/*
 * Chooses the language of messages, escapes characters that would not show as themselves, and
 * converts text between Qt's UTF-16 and the locale's encoding. A message is looked up by its
 * English source, which is also the answer where no German text is found; AppendMessageText turns
 * it into bytes as the last step. Printable and PrintableJsonText share one test of what may be
 * shown. The language comes from the environment, the encoding from the C library's current
 * locale, so the two are settled apart.
 */
#include "Messages.h"

#include "FileNames.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTranslator>
#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <langinfo.h>

// The first variable that is not empty decides alone: with LC_ALL=en_US.UTF-8 and LANG=de_DE.UTF-8
// the answer is false. Encoding and modifier are cut off before QLocale reads the name, so
// de_DE.UTF-8 and de_DE@euro both become de_DE.
bool GermanMessages() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return QLocale(value.section('.', 0, 0).section('@', 0, 0)).language() ==
                   QLocale::German;
    }
    return false;
}

namespace {

const QTranslator* GermanTranslator() {
    static const QTranslator* translator = [] {
        auto* loaded = new QTranslator; // lives as long as the process
        // Built into the program; the tests check that it is there.
        (void)loaded->load(QStringLiteral(":/i18n/talmiro_de.qm"));
        // After a failed load the translator is empty and finds no text, so the callers fall back
        // to English.
        return loaded;
    }();
    return translator;
}

} // namespace

QString TranslatedSource(const char* context, const char* sourceText) {
    if (GermanMessages()) {
        const QString text = GermanTranslator()->translate(context, sourceText);
        if (!text.isEmpty())
            return text;
    }
    return QString::fromUtf8(sourceText);
}

QString TranslatedCount(const char* context, const char* singular, const char* plural, int n) {
    QString text;
    if (GermanMessages())
        text = GermanTranslator()->translate(context, plural, nullptr, n);
    if (text.isEmpty())
        text = QString::fromUtf8(n == 1 ? singular : plural);
    // QTranslator itself leaves %n in place, unlike QCoreApplication::translate, so the German and
    // the English text both still hold it here.
    return text.replace(QStringLiteral("%n"), QString::number(n));
}

namespace {

bool ShownAsIs(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c < 0xA0))
        return false;
    // Surrogates get here only as lone halves, as both callers join a pair into one character
    // first.
    switch (QChar::category(c)) {
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return false;
    default:
        return true;
    }
}

QString Escape(char32_t c) {
    if (c < 0x100)
        return QStringLiteral("\\x%1").arg(uint(c), 2, 16, QChar('0'));
    if (c < 0x10000)
        return QStringLiteral("\\u%1").arg(uint(c), 4, 16, QChar('0'));
    return QStringLiteral("\\U%1").arg(uint(c), 8, 16, QChar('0'));
}

} // namespace

QString Printable(const QString& text) {
    // Most text from input is printable ASCII, shown as it is.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u' ' && c < u'\x7f'; }))
        return text;
    QString printable;
    printable.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        const bool pair =
            QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (pair)
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
        if (IsNameByte(char16_t(c)) && !pair)
            printable += Escape(NameByte(char16_t(c)));
        else if (!ShownAsIs(c))
            printable += Escape(c);
        else if (pair)
            printable += text.mid(i, 2);
        else
            printable += text[i];
        i += pair ? 1 : 0;
    }
    return printable;
}

namespace {

// The C library's name for the locale's encoding where text must be
// converted to it: empty for UTF-8, and for the C locale's ASCII, where
// text stays UTF-8 as Qt keeps it.
std::string EightBitEncoding() {
    const std::string codeset = nl_langinfo(CODESET);
    if (codeset == "UTF-8" || codeset == "ANSI_X3.4-1968")
        return {};
    return codeset;
}

// text from one encoding in the other, through the C library's iconv;
// a byte that cannot be read is written as '?'. The text as it is where
// iconv knows neither.
std::string Converted(std::string_view text, const std::string& to, const char* from) {
    const iconv_t conversion = iconv_open(to.c_str(), from);
    if (conversion == iconv_t(-1))
        return std::string(text);
    std::string converted(text.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    size_t done = 0;
    while (true) {
        // Set anew in each pass, since a resize may move the buffer; done counts the bytes written
        // so far.
        char* out = converted.data() + done;
        size_t outLeft = converted.size() - done;
        // A null input resets the conversion's state; it comes up for empty text and after the
        // last byte was replaced by '?'.
        const size_t result = iconv(conversion, inLeft ? &in : nullptr, &inLeft, &out, &outLeft);
        done = size_t(out - converted.data());
        if (result != size_t(-1) && inLeft == 0)
            break;
        // iconv has moved in and inLeft past what it converted, so the next pass goes on from
        // there with more room.
        if (result == size_t(-1) && errno == E2BIG) {
            converted.resize(converted.size() * 2);
        } else if (result == size_t(-1) && inLeft > 0) {
            // An invalid byte, or the start of a sequence cut short at the end, costs one byte of
            // input: read as UTF-8, the bytes a, 0xff, b give a?b.
            if (done == converted.size())
                converted.resize(converted.size() * 2);
            converted[done++] = '?';
            ++in;
            --inLeft;
        } else {
            break;
        }
    }
    iconv_close(conversion);
    converted.resize(done);
    return converted;
}

} // namespace

QString FromLocaleText(std::string_view text) {
    const std::string encoding = EightBitEncoding();
    const std::string utf8 =
        encoding.empty() ? std::string(text) : Converted(text, "UTF-8", encoding.c_str());
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

std::string PrintableJson(const QJsonObject& object) {
    return PrintableJsonText(QJsonDocument(object).toJson(QJsonDocument::Indented).toStdString());
}

std::string PrintableJsonText(std::string json) {
    // Qt escapes the C0 controls itself; outside strings there is only ASCII.
    if (std::all_of(json.begin(), json.end(), [](char c) { return c >= 0 && c < '\x7f'; }))
        return json;
    const QString text = QString::fromStdString(json);
    QString printable;
    printable.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        if (c < 0x7F || ShownAsIs(c)) {
            printable += pair ? text.mid(i, 2) : QString(text[i]);
        } else {
            // A character beyond the first plane is its surrogate pair, escaped.
            for (qsizetype unit = i; unit <= i + (pair ? 1 : 0); ++unit)
                printable +=
                    QStringLiteral("\\u%1").arg(uint(text[unit].unicode()), 4, 16, QChar('0'));
        }
        i += pair ? 1 : 0;
    }
    return printable.toStdString();
}

std::string MessageText(const QString& message) {
    std::string text;
    AppendMessageText(text, message);
    return text;
}

void AppendMessageText(std::string& text, const QString& message) {
    // ASCII, as most lines are, is the same in every encoding.
    if (std::all_of(message.begin(), message.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        const size_t start = text.size();
        text.resize(start + size_t(message.size()));
        std::transform(message.begin(), message.end(), text.begin() + qsizetype(start),
                       [](QChar c) { return char(c.unicode()); });
        return;
    }
    const QByteArray utf8 = message.toUtf8();
    const std::string encoding = EightBitEncoding();
    if (encoding.empty())
        text.append(utf8.constData(), size_t(utf8.size()));
    else
        text +=
            Converted({utf8.constData(), size_t(utf8.size())}, encoding + "//TRANSLIT", "UTF-8");
}

std::string MessageLines(const QStringList& lines) {
    std::string text;
    size_t size = 0; // as many bytes as characters, as for ASCII
    for (const QString& line : lines)
        size += size_t(line.size()) + 1;
    text.reserve(size);
    for (const QString& line : lines) {
        AppendMessageText(text, line);
        text.push_back('\n');
    }
    return text;
}

// The bytes in what() are already in the locale's encoding, so they go to stderr as they are, and
// through FromLocaleText before they are put into another message.
Failure::Failure(const QString& message) : std::runtime_error(MessageText(message)) {}

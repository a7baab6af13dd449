/*
 * Chooses the language of the program's messages, looks up their translation, and prepares text
 * for output. TranslatedSource asks GermanMessages anew at every call and loads the translator at
 * the first German lookup. Printable makes control and formatting characters visible as escapes;
 * the functions after it encode a finished message in the locale's 8-bit encoding, which is also
 * what a Failure carries.
 */
#include "Messages.h"

#include <QLocale>
#include <QTranslator>
#include <algorithm>

bool GermanMessages() {
    // The first variable that is not empty settles it, German or not: LC_ALL=en_US.UTF-8 beats
    // LANG=de_DE.UTF-8.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        // Encoding and modifier are cut off before QLocale reads the name: "de_DE.UTF-8" and
        // "de_DE@euro" both become "de_DE".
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
        return loaded;
    }();
    return translator;
}

} // namespace

QString TranslatedSource(const char* context, const char* sourceText) {
    if (GermanMessages()) {
        const QString text = GermanTranslator()->translate(context, sourceText);
        // Empty means the translator has no entry, so the source text is shown instead.
        if (!text.isEmpty())
            return text;
    }
    return QString::fromUtf8(sourceText);
}

namespace {

bool ShownAsIs(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c < 0xA0))
        return false;
    switch (QChar::category(c)) {
    // Format characters can reorder or hide text. Only unpaired surrogates get here as such, since
    // Printable joins pairs first.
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
        if (!ShownAsIs(c))
            printable += Escape(c);
        else if (pair)
            printable += text.mid(i, 2);
        else
            printable += text[i];
        // A pair took two code units, so its low half is skipped.
        i += pair ? 1 : 0;
    }
    return printable;
}

std::string MessageText(const QString& message) {
    return message.toLocal8Bit().toStdString();
}

void AppendMessageText(std::string& text, const QString& message) {
    const QByteArray encoded = message.toLocal8Bit();
    text.append(encoded.constData(), size_t(encoded.size()));
}

std::string MessageLines(const QStringList& lines) {
    std::string text;
    // Only an estimate for reserve; longer encodings make the string grow.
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

Failure::Failure(const QString& message) : std::runtime_error(MessageText(message)) {}

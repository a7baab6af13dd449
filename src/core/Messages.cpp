#include "Messages.h"

#include <QLocale>
#include <QTranslator>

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

std::string MessageText(const QString& message) {
    return message.toLocal8Bit().toStdString();
}

Failure::Failure(const QString& message) : std::runtime_error(MessageText(message)) {}

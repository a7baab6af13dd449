/*
 * Copies an argument list without one option, leaving everything from "--" on untouched.
 */
#include "OptionList.h"

QStringList WithoutOption(const QStringList& options, const QString& name) {
    const QString option = "--" + name;
    QStringList kept;
    for (qsizetype i = 0; i < options.size(); ++i) {
        if (options[i] == "--") { // what follows are no options
            kept += options.mid(i);
            break;
        }
        // A last option without a value just ends the loop.
        if (options[i] == option)
            ++i; // its value too
        else if (!options[i].startsWith(option + "="))
            kept << options[i];
    }
    return kept;
}

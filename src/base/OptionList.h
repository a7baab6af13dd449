#pragma once
// Command lines as lists of arguments, for running the program anew.

#include <QStringList>

// options without the long option name and its value, in each of its
// forms ("--name value", "--name=value"); the others in their order.
QStringList WithoutOption(const QStringList& options, const QString& name);

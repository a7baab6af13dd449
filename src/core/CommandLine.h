#pragma once
// The command line: GNU-style options that print the facts instead of
// opening the window, or choose the page the window opens on. Needs no
// display and no application object.

#include "Platform.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

struct Invocation {
    enum class Action { ShowWindow, ShowHelp, ShowVersion, Dump, Json, UsageError };
    Action action = Action::ShowWindow;
    std::uint8_t page = 0; // the PageCode the window opens with
    QString text; // help text, version line or what was wrong, for Help, Version, UsageError
    // Where the window opens or the facts are taken; none to find out.
    std::optional<Platform> platform;
};

// arguments as main gets them, the program's name first.
Invocation ParseCommandLine(const QStringList& arguments);

// options without the long option name and its value, in each of its
// forms ("--name value", "--name=value"); the others in their order.
QStringList WithoutOption(const QStringList& options, const QString& name);

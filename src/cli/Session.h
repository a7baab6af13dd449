#pragma once
// What the actions of the command line share: the command line itself, and
// the set-up of a run on this machine. Facts are taken in probe processes,
// with standard output kept for the program's own text; the window and the
// probes are modules of their own (Modules.h).

#include "AcrossMachines.h"
#include "CommandLine.h"

#include <QStringList>

struct Session {
    int& argc;
    char** argv;
    QStringList arguments; // argv as text, the program's name first
    Invocation invocation;
    // How the process ends where Qt's platform cannot start: a failure, or
    // where 1 would say "different" (--compare, --require), trouble.
    int troubleStatus;
};

// Takes this machine's facts as the invocation asks (its --platform; from a
// display where one can be reached, else through EGL), writes use's text on
// standard output and ends the process with use's status, leaving what is
// left to the process's end. Says on stderr and returns a
// failure status where the display cannot be used; throws Failure where no
// facts can be had.
// Where no facts can be had, lack (where given) is told how the probe of the
// pages' context failed, where that is known, before the failure status is
// returned.
using FactsLack = std::function<void(const std::vector<ProbeFailure>& failures)>;
int TakeFacts(const Session& session, const FactsUse& use, const FactsLack& lack = nullptr);

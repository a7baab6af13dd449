#pragma once
// The probe table: each probe's name, the facts it tells, how its part
// travels from a probe process to the program, and what its failure costs.
// Every user of the probes walks it; a probe's query runs where its
// platform's binding is.

#include "Facts.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// How a probe's part of the facts travels: as bytes from the probe process,
// and back into the program's facts.
struct PartCarrier {
    std::string (*write)(const GLFacts& facts);
    // False where the bytes are no such part (facts are then left as they were).
    bool (*read)(std::string_view bytes, GLFacts& facts);
};

// The lines that say how a probe failed and what is left out without it.
struct ProbeLossLines {
    const char* crashed;  // %1: the signal
    const char* timedOut; // %1: the seconds
    const char* ended;    // %1: the exit status
    const char* garbled;
};

struct ProbeRow {
    ProbePart part;
    const char* name; // in the facts, the metrics' labels and --dump: "renderer_query"
    // The sections of the facts (JSON paths) it tells, and so null where it
    // failed; empty names fill the rest.
    std::array<std::string_view, 4> tells;
    PartCarrier carrier;
    ProbeLossLines lost;
};

// The rows of the probe table, in ProbePart's order.
struct ProbeRows {
    const ProbeRow* first;
    const ProbeRow* last;
    const ProbeRow* begin() const { return first; }
    const ProbeRow* end() const { return last; }
    std::size_t size() const { return std::size_t(last - first); }
};
ProbeRows ProbeTable();
const ProbeRow& ProbeRowOf(ProbePart part);
// The part a number stands for on the pipe; nullopt where none does.
std::optional<ProbePart> ProbePartNumbered(int number);

// The facts of part as bytes, and put back into facts from them, as its
// row carries them. Plain bytes, no Qt: a probe process keeps apart from
// what it need not touch.
std::string EncodePart(ProbePart part, const GLFacts& facts);
// False where the bytes are no such part (facts are then left as they were).
bool DecodePart(ProbePart part, std::string_view bytes, GLFacts& facts);

// A failure as bytes, and read back.
std::string EncodeFailure(const ProbeFailure& failure);
bool DecodeFailure(std::string_view bytes, ProbeFailure& failure);

// The part's name in the facts: its row's.
const char* ProbePartName(ProbePart part);
// How it failed, in the facts: "crashed", "timed_out", "ended".
const char* ProbeHowName(ProbeFailure::How how);

// Whether the facts' key (a JSON path, "profiles.core.version") is one of
// those part tells, and so null where it failed.
bool ProbePartTells(ProbePart part, std::string_view key);

// The one stderr line that says which probe failed, how, and what is left out.
std::string ProbeFailureMessage(const ProbeFailure& failure);

// The line for a driver that failed taking down the context of part
// (Context, Core or Es) after that part's facts had come: they are kept.
std::string TearDownFailureMessage(const ProbeFailure& failure);

// The line for a failure of the pages' own context, after which nothing can
// be told.
std::string CompatibilityFailureMessage(const ProbeFailure& failure);

// The line for the supervising process's own trouble (trouble: "was stopped
// (signal 19)", in the user's language), before or after the pages' context
// answered.
std::string SupervisorFailureMessage(const std::string& trouble, bool pagesAnswered);

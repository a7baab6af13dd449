#pragma once
// What travels from a probe process to the program: a part of the facts as
// bytes, and how a failed probe is named and told.

#include "Facts.h"

#include <string>
#include <string_view>

// The facts of part (the pages' facts and their origin for Context, the
// identity for RendererQuery and Devices, the core profile, OpenGL ES) as
// bytes, and put back into facts from them. Plain bytes, no Qt: a probe
// process keeps apart from what it need not touch.
std::string EncodePart(ProbePart part, const GLFacts& facts);
// False where the bytes are no such part (facts are then left as they were).
bool DecodePart(ProbePart part, std::string_view bytes, GLFacts& facts);

// A failure as bytes, and read back.
std::string EncodeFailure(const ProbeFailure& failure);
bool DecodeFailure(std::string_view bytes, ProbeFailure& failure);

// The part's name in the facts: "context", "renderer_query", "devices", "core", "es",
// "glx", "egl".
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

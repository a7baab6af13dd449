#pragma once
// The facts of the three information pages as text for a terminal (laid out
// as the pages show them) and as JSON for scripts. Needs no GL.

#include "Facts.h"
#include "FactsVocabulary.h"
#include "Pages.h"

#include <QJsonObject>

#include <string>
#include <vector>

// One page as UTF-8 lines: the headline, then each row on the line of its
// height below the headline (or the next free line, should two rows share
// one), its value in the column after the longest label; a word list's words
// go one a line.
std::string PageText(const Page& page);

// What the facts were taken from (platform and surface), then the three pages
// as UTF-8 lines: a line for each unit of height from the headline down (blank
// where a page skips one), the values of a page in one column after its
// longest label, the request beside each granted buffer and double buffering
// below them, and the extension list complete, one name a line; then what
// the pages do not show, in the sections the facts' vocabulary places each key
// in, under its label there. Numbers are formatted as on screen (LC_NUMERIC's
// separator).
std::string DumpText(const GLFacts& facts);

// The same facts as one indented JSON object that follows the JSON Schema in
// data/facts.schema.json: schema_version, platform, surface, vendor, renderer,
// version, extensions (array), requested and framebuffer side by side, and
// limits; strings in UTF-8, null where glGetString gave none.
std::string JsonText(const GLFacts& facts);

// A value of the facts as --json writes it.
QJsonValue FactJson(const FactValue& value);

// What --json and --summary --json print where no facts could be had: that
// none were collected, where and when, and how the probe of the pages'
// context failed where that is known.
std::string NotCollectedJson(const std::vector<ProbeFailure>& failures);

// The object JsonText writes.
QJsonObject FactsJson(const GLFacts& facts);

// How a probe failed, in German as the dump tells it ("core: Absturz (Signal
// 11)").
std::string FailedProbeText(const ProbeFailure& failure);

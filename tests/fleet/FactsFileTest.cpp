/*
 * Checks how a JSON facts file is read, parsed into a map of dotted paths, and refused with a
 * one-line message. The tests feed bytes, from fixtures or inline text, to ParseFacts and look
 * either at the resulting document or, through small helpers that turn a FactsFileError into its
 * text, at the exact message. Because whole messages are compared, a change of wording, column
 * counting or order of checks in the parser shows up here. File reading, version comparison and
 * compact number output are tested on their own, the last against Qt's JSON writer as the
 * reference. The tests share no state beyond the read-only fixtures, so they can run in whatever
 * order.
 */
#include "FactsFile.h"
#include "EnvScope.h"

#include <QCborValue>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Throws on a fixture that cannot be opened instead of returning no bytes, because an empty array
// is itself a valid test input here and would turn a missing fixture into a misleading "empty"
// message.
QByteArray Fixture(const char* name) {
    // The literals are joined by the preprocessor and compiler, so TALMIRO_TEST_FACTS must be
    // defined as a quoted string, not as a bare path.
    QFile file(QStringLiteral(TALMIRO_TEST_FACTS "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("fixture missing: " + std::string(name));
    return file.readAll();
}

// The message ParseFacts throws, or "" when it accepts the bytes.
std::string ParseError(const QByteArray& bytes) {
    // Catches FactsFileError alone, so an exception of another type escapes to the test framework
    // and fails the test rather than passing as a message.
    try {
        // The fixed name "a.json" is why the messages expected from this helper begin with
        // "a.json: ".
        ParseFacts(bytes, "a.json");
        return "";
    } catch (const FactsFileError& e) {
        return e.what();
    }
}

// The machine fixture with one key (a dotted path) replaced.
QByteArray MachineWith(const QString& path, const QJsonValue& value) {
    // Starting from a complete, accepted document means the replaced value is the sole fault, so
    // the message can be tied to that one path.
    QJsonObject machine = QJsonDocument::fromJson(Fixture("machine.json")).object();
    // A path of one key, such as "vendor", gives a list of one and is replaced at the top level;
    // "limits.max_lights" gives two keys and goes one object down.
    const QStringList keys = path.split('.');
    // A std::function rather than a plain auto lambda, because the body calls itself by name and
    // so needs a type that is known before its initializer is complete.
    std::function<void(QJsonObject&, int)> set = [&](QJsonObject& object, int depth) {
        // The last key of the path has been reached. For "profiles.core.version" that is depth 2
        // of 3 keys, and the two levels above are handled by the recursion below.
        if (depth + 1 == keys.size()) {
            object[keys[depth]] = value;
            return;
        }
        // toObject() returns a copy, and an empty object where the key is absent or holds
        // something else, so a missing group is created on the way down.
        QJsonObject child = object[keys[depth]].toObject();
        set(child, depth + 1);
        // Without this write-back the change would stay in the copy and the document would come
        // out unaltered.
        object[keys[depth]] = child;
    };
    set(machine, 0);
    // Qt lays the text out anew and sorts the keys its own way, so lines and columns no longer
    // match the fixture. Expected messages for these inputs therefore name paths, not places.
    return QJsonDocument(machine).toJson();
}

// Uses the full machine fixture to check three things about a parsed document: which paths exist,
// which kind each listed path is given, and which facts count as offered.
TEST(ParseFacts, ReadsEveryGroupUnderItsPath) {
    const FactsDocument facts = ParseFacts(Fixture("machine.json"), "machine.json");
    EXPECT_EQ(facts.schemaVersion, 2);
    // An empty list shows that the parser knows every key in the fixture; a key added to the
    // fixture but not to the parser would appear here.
    EXPECT_TRUE(facts.unknownKeys.isEmpty());
    // A sample of paths, not the full set. It includes "profiles.core", since an object on the way
    // to a value is a fact of its own, of kind Section, beside the values inside it.
    const std::map<QString, FactKind> expected = {
        {"renderer", FactKind::Plain},
        {"device.vendor_id", FactKind::Plain},
        {"driver.version", FactKind::Plain},
        {"accelerated", FactKind::Accelerated},
        {"extensions", FactKind::Extensions},
        {"limits.max_lights", FactKind::Limit},
        {"profiles.core", FactKind::Section},
        {"profiles.core.version", FactKind::Version},
        {"profiles.core.limits.line_width_range", FactKind::Limit},
        {"profiles.es.shading_language_version", FactKind::Version},
        {"renderer_query.max_core_version", FactKind::Version},
        {"renderer_query.preferred_profile", FactKind::Plain},
        {"framebuffer.stencil", FactKind::Plain},
    };
    for (const auto& [key, kind] : expected) {
        // ASSERT rather than EXPECT, so that the test ends here with the name of the missing path
        // before at() is asked for it.
        ASSERT_TRUE(facts.facts.count(key)) << key.toStdString();
        EXPECT_EQ(facts.facts.at(key).Kind(), kind) << key.toStdString();
    }
    // An identifier of its machine alone, and the program's own request, say
    // how the facts were taken, not what is offered.
    EXPECT_FALSE(facts.facts.at("framebuffer.config_id").Offered());
    EXPECT_FALSE(facts.facts.at("requested.depth").Offered());
    EXPECT_TRUE(facts.facts.at("limits.max_lights").Offered());
    // The top-level version is the compatibility profile's, kept once.
    EXPECT_FALSE(facts.facts.count("version"));
}

// The older schema has its version string at the top level; the parser moves it to the same path
// that version 2 files use, so callers can compare files of both schemas by one path.
TEST(ParseFacts, VersionOneKeepsItsVersionAsTheCompatibilityProfiles) {
    const FactsDocument facts = ParseFacts(Fixture("version1.json"), "v1.json");
    EXPECT_EQ(facts.schemaVersion, 1);
    EXPECT_EQ(facts.facts.at("profiles.compatibility.version").value.toString(),
              "4.5 (Compatibility Profile) Mesa 22.3.6");
}

TEST(ParseFacts, APartialBaselineNamesOnlyWhatItNeeds) {
    const FactsDocument baseline = ParseFacts(Fixture("baseline.json"), "baseline.json");
    // Two objects and three values make the five: the sections "profiles" and "profiles.core" are
    // counted, while schema_version is held apart in its own field.
    EXPECT_EQ(baseline.facts.size(), 5u) << "extensions, profiles, profiles.core, its version, "
                                            "accelerated";
    // A misspelt key does not make the file invalid. It is accepted and reported through
    // unknownKeys, which leaves it to the caller to say something about it.
    const FactsDocument typo =
        ParseFacts(R"({"schema_version": 2, "extension": ["GL_ARB_x"]})", "typo.json");
    EXPECT_EQ(typo.unknownKeys, QStringList{"extension"});
}

// The facts are found by their paths, and walked in path order beside
// another file's, whatever order the file's text sorts its keys in: here
// UTF-8 and UTF-16 order two names apart, and '-' sorts before a section's
// dot.
TEST(ParseFacts, FindsEveryPathAndWalksThemInOrder) {
    const FactsDocument facts = ParseFacts(
        R"({"schema_version": 2, "version": "4.5", "accelerated": true,
            "limits": {"\uff21": 1, "\ud83d\ude00": 2, "a": 3, "a-b": 4},
            "profiles": {"core": {"limits": {"b": 5}}}})",
        "order.json");
    // Twelve paths. The top-level "version" adds two of them, "profiles.compatibility" and its
    // "version", though the text has no such section.
    const QString paths[] = {"accelerated",
                             "limits",
                             QString::fromUtf8("limits.\xEF\xBC\xA1"),
                             QString::fromUtf8("limits.\xF0\x9F\x98\x80"),
                             "limits.a",
                             "limits.a-b",
                             "profiles",
                             "profiles.compatibility",
                             "profiles.compatibility.version",
                             "profiles.core",
                             "profiles.core.limits",
                             "profiles.core.limits.b"};
    // Looking up each path separately catches a map whose entries are out of order: a binary
    // search can then miss a key that is present.
    for (const QString& path : paths)
        EXPECT_EQ(facts.facts.count(QStringView(path)), 1u) << path.toStdString();
    // Together with the lookups above, the equal count proves that there are no further paths.
    EXPECT_EQ(facts.facts.size(), std::size(paths));
    // Checks the order with the keys' own operator<, which is the order a side-by-side walk over
    // two files has to rely on.
    EXPECT_TRUE(std::is_sorted(facts.facts.begin(), facts.facts.end(),
                               [](const auto& a, const auto& b) { return a.first < b.first; }));
    EXPECT_FALSE(facts.facts.count("version"));
}

// One refused input: a label printed when the case fails, the bytes to parse, and the complete
// message expected, file name included.
struct BadInput {
    const char* what;
    QByteArray bytes;
    std::string message;
};

// Covers faults from the outermost inward: no content, not JSON, not UTF-8, not an object, a bad
// schema_version, and then values of the wrong type at a known or unknown path.
TEST(ParseFacts, BadInputGetsOneLineNamingFileAndFault) {
    // Half of this text serves as the truncated file below, so the fixture has to stay one whose
    // middle lies inside the object.
    const QByteArray machine = Fixture("machine.json");
    // Columns point at the first character of the offending token. In the second line of "not JSON
    // later", a blank, the key, the colon and another blank fill columns 1 to 6, which puts "nope"
    // at column 7. Limits the parser does not know by name are still checked, against the looser
    // rule "a number or an array of numbers".
    const BadInput cases[] = {
        {"empty", "", "a.json: empty; expected a JSON object"},
        {"blank", " \n", "a.json: empty; expected a JSON object"},
        {"not JSON", "schema_version: 2\n",
         "a.json: not JSON at line 1, column 1: expected a value: a string, a number, an object, "
         "an array, true, false or null"},
        {"not JSON later", "{\"a\": 1,\n \"b\": nope}",
         "a.json: not JSON at line 2, column 7: expected a value: a string, a number, an object, "
         "an array, true, false or null"},
        {"truncated", machine.left(machine.size() / 2),
         "a.json: the JSON ends before it is complete (a truncated file?)"},
        {"truncated in a string", "{\"vendor\": \"Me",
         "a.json: the JSON ends before it is complete (a truncated file?)"},
        {"not UTF-8", "{\"schema_version\": 2, \"vendor\": \"M\xE9sa\"}",
         "a.json: holds bytes that are not UTF-8"},
        {"an overlong UTF-8 sequence", "{\"schema_version\": 2, \"vendor\": \"\xC0\xAF\"}",
         "a.json: holds bytes that are not UTF-8"},
        {"a UTF-8 surrogate", "{\"schema_version\": 2, \"vendor\": \"\xED\xA0\x80\"}",
         "a.json: holds bytes that are not UTF-8"},
        {"array", "[1, 2]", "a.json: holds no JSON object"},
        // What --json prints where no facts could be had is no machine
        // that offers less.
        {"no facts collected",
         "{\"schema_version\": 2, \"collected\": false, \"collection\": {}, \"failed_probes\": []}",
         "a.json: holds no facts: talmiro could not collect them on that machine"},
        {"a bare number", "2", "a.json: holds no JSON object"},
        {"a limit key with a dot", "{\"schema_version\": 2, \"limits\": {\"a.b\": 1}}",
         "a.json: 'limits' holds the key \"a.b\"; no key of the facts has a dot"},
        {"a profile named with a dot",
         "{\"schema_version\": 2, \"profiles\": {\"my.core\": {\"version\": \"4.5\"}}}",
         "a.json: 'profiles' holds the key \"my.core\"; no key of the facts has a dot"},
        {"control characters in a key",
         "{\"schema_version\": 2, \"limits\": {\"\\u001b[2J\\n\": \"x\"}}",
         "a.json: 'limits.\\x1b[2J\\x0a' is a string; expected a number or an array of numbers"},
        {"no schema version", "{}", "a.json: no schema_version; expected 1 or 2"},
        {"schema version 3", "{\"schema_version\": 3}",
         "a.json: schema_version 3 is newer than talmiro 0.1.0 reads (1 or 2); a later talmiro "
         "reads it"},
        {"schema version 0", "{\"schema_version\": 0}",
         "a.json: schema_version 0; expected 1 or 2"},
        {"schema version text", "{\"schema_version\": \"2\"}",
         "a.json: schema_version \"2\"; expected 1 or 2"},
        {"schema version fraction", "{\"schema_version\": 1.5}",
         "a.json: schema_version 1.5; expected 1 or 2"},
        {"limit as text", MachineWith("limits.max_lights", "8"),
         "a.json: 'limits.max_lights' is a string; expected a number"},
        {"range as number", MachineWith("limits.line_width_range", 1),
         "a.json: 'limits.line_width_range' is a number; expected an array of 2 numbers"},
        {"range too short", MachineWith("limits.line_width_range", QJsonArray{1}),
         "a.json: 'limits.line_width_range' is an array; expected an array of 2 numbers"},
        {"unknown limit as text", MachineWith("limits.vendor_thing", true),
         "a.json: 'limits.vendor_thing' is true or false; expected a number or an array of "
         "numbers"},
        {"extensions as text", MachineWith("extensions", "GL_EXT_abgr GL_ARB_multisample"),
         "a.json: 'extensions' is a string; expected an array of extension names"},
        {"extension as number", MachineWith("extensions", QJsonArray{"GL_EXT_abgr", 3}),
         "a.json: 'extensions' is an array; expected an array of extension names"},
        {"profile as text", MachineWith("profiles.core", "4.5"),
         "a.json: 'profiles.core' is a string; expected an object or null"},
        {"version without number", MachineWith("profiles.core.version", "four"),
         "a.json: 'profiles.core.version' is \"four\", which holds no version number like 4.5"},
        {"accelerated as text", MachineWith("accelerated", "yes"),
         "a.json: 'accelerated' is a string; expected true, false or null"},
        {"vendor as number", MachineWith("vendor", 4318),
         "a.json: 'vendor' is a number; expected a string or null"},
        {"device key as object", MachineWith("device.vendor_id", QJsonObject{}),
         "a.json: 'device.vendor_id' is an object; expected a string, a number, true, false or "
         "null"},
        {"framebuffer bits as text", MachineWith("framebuffer.depth", "24"),
         "a.json: 'framebuffer.depth' is a string; expected a number, true or false"},
        {"limits as array", MachineWith("limits", QJsonArray{}),
         "a.json: 'limits' is an array; expected an object"},
    };
    for (const BadInput& c : cases)
        EXPECT_EQ(ParseError(c.bytes), c.message) << c.what;
}

// Each fault of syntax: what is wrong and where, a truncation only where the
// text ends inside a value.
TEST(ParseFacts, SyntaxErrorsSayWhatAndWhere) {
    // Where a fault is reported depends on its kind. A malformed number is placed at its first
    // character, so "1." and "1e400" both give column 7, while a bad escape is placed at its
    // backslash and a trailing comma at the bracket after it. Columns count characters: the key of
    // two umlauts takes four bytes, yet the stray 2 is at column 10, not 12. With 512 levels
    // allowed, the 513th bracket is the first refused, whether 600 or a million follow.
    const std::pair<QByteArray, std::string> cases[] = {
        {"{\"a\": 1 \"b\": 2}", "line 1, column 9: expected ',' or '}'"},
        {"{\"a\": 1,}", "line 1, column 9: a comma with no value after it"},
        {"{\"a\": [1, 2,]}", "line 1, column 13: a comma with no value after it"},
        {"{\"a\": [1 2]}", "line 1, column 10: expected ',' or ']'"},
        {"{\"a\": [1]]}", "line 1, column 10: expected ',' or '}'"},
        {"{a: 1}", "line 1, column 2: a key must be a string in double quotes"},
        {"{'a': 1}", "line 1, column 2: single quotes; JSON takes double quotes"},
        {"{\"a\": 'x'}", "line 1, column 7: single quotes; JSON takes double quotes"},
        {"{\"a\" 1}", "line 1, column 6: expected ':' after the key"},
        {"{\"a\": 0x10}", "line 1, column 7: a hexadecimal number; JSON takes decimal ones"},
        {"{\"a\": 016384}", "line 1, column 7: a number with a leading zero"},
        {"{\"a\": -016384}", "line 1, column 7: a number with a leading zero"},
        {"{\"a\": 1.}", "line 1, column 7: an incomplete number"},
        {"{\"a\": 1e400}", "line 1, column 7: a number out of the range of a double"},
        {"{\"a\": -1e-400}", "line 1, column 7: a number out of the range of a double"},
        {"{\"a\": +1}", "line 1, column 7: expected a value: a string, a number, an object, an "
                        "array, true, false or null"},
        {"{\"a\": tru}", "line 1, column 7: expected a value: a string, a number, an object, an "
                         "array, true, false or null"},
        {"{\"a\": \"x\ty\"}", "line 1, column 9: a control character inside a string; JSON takes "
                              "escapes such as \\n"},
        {"{\"a\": \"x\\qy\"}", "line 1, column 9: an escape that JSON does not know"},
        {"{\"a\": \"\\u12x4\"}", "line 1, column 8: an escape that JSON does not know"},
        {"{\"a\": 1}]", "line 1, column 9: more text after the end of the JSON"},
        {"{}\n{}", "line 2, column 1: more text after the end of the JSON"},
        // Lines count from 1, columns in characters.
        {"{\n  \"a\": 1\n  \"b\": 2\n}", "line 3, column 3: expected ',' or '}'"},
        {"{\"\xC3\xA4\xC3\xB6\": 1 2}", "line 1, column 10: expected ',' or '}'"},
        {QByteArray(600, '['), "line 1, column 513: nested deeper than 512 levels"},
        {QByteArray(1000000, '['), "line 1, column 513: nested deeper than 512 levels"},
    };
    // The pair holds the place and the reason, since the prefix is the same for the whole table.
    // Only the first 40 bytes are printed on failure, because one case is a million brackets long.
    for (const auto& [bytes, where] : cases)
        EXPECT_EQ(ParseError(bytes), "a.json: not JSON at " + where)
            << bytes.left(40).toStdString();
    const QByteArray truncated[] = {
        "{",         "{\"a\"",     "{\"a\":",    "{\"a\": 1",     "{\"a\": 1,",      "{\"a\": [1,",
        "{\"a\": -", "{\"a\": 1e", "{\"a\": tr", "{\"a\": \"x\\", "{\"a\": \"\\u12", "{\"a\": nul"};
    for (const QByteArray& bytes : truncated)
        EXPECT_EQ(ParseError(bytes),
                  "a.json: the JSON ends before it is complete (a truncated file?)")
            << bytes.toStdString();
    // A byte order mark, as some editors write one, is no fault.
    EXPECT_EQ(ParseError("\xEF\xBB\xBF{\"schema_version\": 2}"), "");
}

// The faults that parsers tell apart least well, each with its line as a
// person fixing the file by hand reads it.
TEST(ParseFacts, EveryKindOfBrokenFileGetsItsOwnLine) {
    // Shared by the many cases where a value was due and something else came; keeping it in one
    // place keeps the table readable.
    const std::string kExpectedValue =
        "expected a value: a string, a number, an object, an array, true, false or null";
    const std::string kTruncated = "the JSON ends before it is complete (a truncated file?)";
    // Messages are given without the "a.json: " prefix, which the loop below adds. Unlike the
    // table above they keep "not JSON at", because some cases end in a truncation, an encoding
    // fault or a valid non-object instead.
    const struct {
        const char* what;
        // Texts with a NUL inside need the explicit length, as QByteArray would otherwise stop at
        // the NUL and test a shorter input. The length counts the bytes after C++ escapes:
        // {"a":"x, the NUL and y"} make 11.
        QByteArray bytes;
        std::string message;
    } cases[] = {
        {"two commas", "{\"a\":1,,\"b\":2}",
         "not JSON at line 1, column 8: a key must be a string in double quotes"},
        {"a comma alone in an object", "{,}",
         "not JSON at line 1, column 2: a key must be a string in double quotes"},
        {"a comma first in an array", "[,1]", "not JSON at line 1, column 2: " + kExpectedValue},
        {"a key without a value", "{\"a\":}", "not JSON at line 1, column 6: " + kExpectedValue},
        {"a key alone", "{\"a\"}", "not JSON at line 1, column 5: expected ':' after the key"},
        {"a blank before a trailing comma", "{\"a\":1 ,}",
         "not JSON at line 1, column 9: a comma with no value after it"},
        {"a comma alone in an array", "{\"a\":[,]}",
         "not JSON at line 1, column 7: " + kExpectedValue},
        {"a minus alone", "{\"a\": -}", "not JSON at line 1, column 7: an incomplete number"},
        {"a minus before a word", "{\"a\": -x}",
         "not JSON at line 1, column 7: an incomplete number"},
        {"a point before an exponent", "{\"a\": 1.e5}",
         "not JSON at line 1, column 7: an incomplete number"},
        {"an exponent without digits", "{\"a\": 1e+}",
         "not JSON at line 1, column 7: an incomplete number"},
        {"a point first", "{\"a\": .5}", "not JSON at line 1, column 7: " + kExpectedValue},
        {"two zeros", "{\"a\": 00}", "not JSON at line 1, column 7: a number with a leading zero"},
        {"hex in capitals", "{\"a\": 0X1F}",
         "not JSON at line 1, column 7: a hexadecimal number; JSON takes decimal ones"},
        {"negative hex", "{\"a\": -0x1}",
         "not JSON at line 1, column 7: a hexadecimal number; JSON takes decimal ones"},
        {"infinity", "{\"a\": Infinity}", "not JSON at line 1, column 7: " + kExpectedValue},
        {"not a number", "{\"a\": NaN}", "not JSON at line 1, column 7: " + kExpectedValue},
        {"an exponent in capitals out of range", "{\"a\": 1E400}",
         "not JSON at line 1, column 7: a number out of the range of a double"},
        {"the smallest subnormal halved", "{\"a\": 2e-324}",
         "not JSON at line 1, column 7: a number out of the range of a double"},
        {"a short unicode escape", "{\"a\": \"x\\u00\"}",
         "not JSON at line 1, column 9: an escape that JSON does not know"},
        {"an escaped x", "{\"a\": \"\\x41\"}",
         "not JSON at line 1, column 8: an escape that JSON does not know"},
        {"a capital unicode escape", "{\"a\": \"\\U0041\"}",
         "not JSON at line 1, column 8: an escape that JSON does not know"},
        {"a line break in a string", "{\"a\": \"x\ny\"}",
         "not JSON at line 1, column 9: a control character inside a string; JSON takes escapes "
         "such as \\n"},
        {"a NUL in a string", QByteArray("{\"a\":\"x\0y\"}", 11),
         "not JSON at line 1, column 8: a control character inside a string; JSON takes escapes "
         "such as \\n"},
        {"a NUL after the object", QByteArray("{}\0", 3),
         "not JSON at line 1, column 3: more text after the end of the JSON"},
        {"a NUL between tokens", QByteArray("{\"a\":\0 1}", 9),
         "not JSON at line 1, column 6: " + kExpectedValue},
        {"text on the next line", "{\"a\":1}\r\nx",
         "not JSON at line 2, column 1: more text after the end of the JSON"},
        {"lines ending in CR LF", "{\r\n\"a\": 1\r\n\"b\": 2}",
         "not JSON at line 3, column 1: expected ',' or '}'"},
        {"a brace closing an array", "{\"a\":{\"b\":[{\"c\":1}}]}",
         "not JSON at line 1, column 19: expected ',' or ']'"},
        {"single quotes after blanks", "{\"a\" : 'x'}",
         "not JSON at line 1, column 8: single quotes; JSON takes double quotes"},
        {"a byte order mark before a word", "\xEF\xBB\xBFx",
         "not JSON at line 1, column 2: " + kExpectedValue},
        {"two byte order marks", "\xEF\xBB\xBF\xEF\xBB\xBF{}",
         "not JSON at line 1, column 2: " + kExpectedValue},
        {"a word run on", "{\"a\":truex}", "not JSON at line 1, column 10: expected ',' or '}'"},
        {"null with a letter more", "{\"a\":nulll}",
         "not JSON at line 1, column 10: expected ',' or '}'"},
        {"True in capitals", "{\"a\":True}", "not JSON at line 1, column 6: " + kExpectedValue},
        {"a multibyte key before the fault", "{\"\\u00e4\xC3\xA4\":1 2}",
         "not JSON at line 1, column 14: expected ',' or '}'"},
        {"deeply nested objects", QByteArray("{\"a\":").repeated(600),
         "not JSON at line 1, column 2561: nested deeper than 512 levels"},
        {"a comment before", "/* c */ {}", "not JSON at line 1, column 1: " + kExpectedValue},
        {"a comment after", "{\"schema_version\": 2} // c",
         "not JSON at line 1, column 23: more text after the end of the JSON"},
        {"a brace too many", "{\"a\":1}}",
         "not JSON at line 1, column 8: more text after the end of the JSON"},
        {"a tab before a bracket", "{\"a\":1\t]",
         "not JSON at line 1, column 8: expected ',' or '}'"},
        {"a form feed as a blank", "{\f}",
         "not JSON at line 1, column 2: a key must be a string in double quotes"},
        {"a no-break space as a blank", "{\xC2\xA0}",
         "not JSON at line 1, column 2: a key must be a string in double quotes"},
        {"a control character in a key", "{\"a\x01\":1}",
         "not JSON at line 1, column 4: a control character inside a string; JSON takes escapes "
         "such as \\n"},
        {"a key that is a number", "{1:2}",
         "not JSON at line 1, column 2: a key must be a string in double quotes"},
        {"an array as a key", "{[]:2}",
         "not JSON at line 1, column 2: a key must be a string in double quotes"},
        {"a colon for a comma", "{\"a\":1:\"b\":2}",
         "not JSON at line 1, column 7: expected ',' or '}'"},
        {"an array with a colon", "{\"a\":[1:2]}",
         "not JSON at line 1, column 8: expected ',' or ']'"},
        {"an escaped single quote", "{\"a\":\"\\'\"}",
         "not JSON at line 1, column 7: an escape that JSON does not know"},
        {"a bracket alone", "[", kTruncated},
        {"an object opened in an array", "{\"a\":[{", kTruncated},
        {"a number ending in a point", "{\"a\": 1.", kTruncated},
        {"a negative zero ending in a point", "{\"a\": -0.", kTruncated},
        {"an f", "{\"a\": f", kTruncated},
        {"an exponent sign", "{\"a\": 1e-", kTruncated},
        {"a unicode escape cut short", "{\"a\": \"\\u", kTruncated},
        {"a key cut short", "{\"a", kTruncated},
        {"a byte order mark alone", "\xEF\xBB\xBF", kTruncated},
        {"a byte order mark cut", "\xEF\xBB", "holds bytes that are not UTF-8"},
        {"a string", "\"text\"", "holds no JSON object"},
        {"true alone", "true", "holds no JSON object"},
        {"null alone", " null ", "holds no JSON object"},
        {"a UTF-8 sequence cut short", "{\"a\": \"\xC3\"}", "holds bytes that are not UTF-8"},
        {"a code point beyond Unicode", "{\"a\": \"\xF4\x90\x80\x80\"}",
         "holds bytes that are not UTF-8"},
        {"a NUL and then not UTF-8", QByteArray("{\"a\":\0\xff}", 8),
         "holds bytes that are not UTF-8"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseError(c.bytes), "a.json: " + c.message) << c.what;
}

// A key given twice would leave one of its values unread, whichever a
// reader takes: the file is refused, naming the key and its second place.
TEST(ParseFacts, KeysGivenTwiceAreRefusedByPathAndPlace) {
    const std::pair<QByteArray, std::string> cases[] = {
        {"{\"schema_version\": 2, \"vendor\": \"a\",\n \"vendor\": \"b\"}",
         "'vendor' is given twice (again at line 2, column 2)"},
        {"{\"schema_version\": 2, \"limits\": {\"max_lights\": 8, \"max_lights\": 9}}",
         "'limits.max_lights' is given twice (again at line 1, column 51)"},
        {"{\"schema_version\": 2, \"devices\": [{\"driver\": 1}, {\"driver\": 1, \"driver\": 2}]}",
         "'devices[1].driver' is given twice (again at line 1, column 64)"},
        {"{\"schema_version\": 2, \"a\\\"b\": 1, \"a\\u0022b\": 2}",
         "'a\"b' is given twice (again at line 1, column 34)"},
        {"{\"schema_version\": 2, \"schema_version\": 1}",
         "'schema_version' is given twice (again at line 1, column 23)"},
    };
    // The last case repeats schema_version with two valid values; it is refused for the
    // repetition, not judged by either value.
    for (const auto& [bytes, message] : cases)
        EXPECT_EQ(ParseError(bytes), "a.json: " + message) << bytes.toStdString();
    // The same key in two objects is two keys.
    EXPECT_EQ(ParseError("{\"schema_version\": 2, \"profiles\": {\"core\": {\"version\": "
                         "\"4.5\"}, \"es\": {\"version\": \"3.2\"}}}"),
              "");
}

// Keys are walked in the order of their code points, however they are
// written: U+E000 before U+1F600, where UTF-16's surrogates come first.
TEST(ParseFacts, UnknownKeysComeInTheOrderOfTheirCodePoints) {
    // U+1F600 lies beyond the 16-bit range, so a QString holds it as the two units D83D DE00. Both
    // are below E000, so a plain QString comparison would order these two names the wrong way
    // round.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString e000(QChar(0xE000));
    // The doubled backslashes leave the escapes for the JSON parser. "red" is a known framebuffer
    // key and must therefore be absent from the expected list.
    const QByteArray escaped =
        "{\"schema_version\": 2, \"\\ue000\": 1, \"\\ud83d\\ude00\": 2, \"z\": 3, \"\\u00e9\": 4, "
        "\"a\": 5, \"framebuffer\": {\"\\ud83d\\ude00\": 2, \"\\ue000\": 1, \"red\": 8}}";
    // The second spelling of the same document: Qt's writer emits the names as raw UTF-8 and in
    // its own key order.
    const QByteArray written = QJsonDocument::fromJson(escaped).toJson();
    // Guards the premise of the loop below. Were the writer to keep the escapes, both texts would
    // exercise the same path of the parser. EE 80 80 is U+E000 in UTF-8.
    ASSERT_TRUE(written.contains("\xEE\x80\x80")); // as UTF-8, not escaped
    // Both spellings must give one order, for top-level names and for names inside a group, where
    // the group's prefix is part of the sorted path.
    for (const QByteArray& text : {escaped, written})
        EXPECT_EQ(ParseFacts(text, "a.json").unknownKeys,
                  (QStringList{"a", "framebuffer." + e000, "framebuffer." + emoji, "z",
                               QString(QChar(0xE9)), e000, emoji}))
            << text.toStdString();
}

// A \\u escape of half a surrogate pair stands for no character.
TEST(ParseFacts, HalfASurrogatePairIsRefused) {
    // A high half with no low one, a low half alone, a stray low half after a complete pair, and a
    // half inside a key. The column is that of the unpaired escape: in the third case the valid
    // pair fills columns 13 to 24 and a blank column 25, so the fault is at 26.
    const std::pair<QByteArray, std::string> cases[] = {
        {"{\"vendor\": \"\\ud800\"}", "line 1, column 13"},
        {"{\"vendor\": \"ab\\udc00\"}", "line 1, column 15"},
        {"{\"vendor\": \"\\ud83d\\ude00 \\udfff\"}", "line 1, column 26"},
        {"{\"\\ud800x\": 1}", "line 1, column 3"},
    };
    for (const auto& [bytes, where] : cases)
        EXPECT_EQ(ParseError(bytes),
                  "a.json: not JSON at " + where + ": an escape that JSON does not know")
            << bytes.toStdString();
    // The counterpart: a complete pair becomes one character, and an escaped NUL is accepted,
    // although a raw NUL byte in a string is refused as a control character.
    const FactsDocument pair =
        ParseFacts("{\"schema_version\": 2, \"vendor\": \"\\ud83d\\ude00\\u0000\"}", "a.json");
    // The NUL is appended as a QChar because QString compares by length; in a C string literal it
    // would end the text and the check would miss it.
    EXPECT_EQ(pair.facts.at("vendor").value.toString(),
              QString::fromUtf8("\xF0\x9F\x98\x80") + QChar(0));
}

// Numbers keep what they read as: integers exact to 64 bits, the rest as
// the nearest double, whole doubles as the integers they are.
TEST(ParseFacts, NumbersReadAsTheyAreWritten) {
    // Chosen around the edges of exactness: 9007199254740993 is 2^53 + 1, which a double cannot
    // hold; 9223372036854775807 and its successor lie on either side of the largest signed 64-bit
    // integer; 4.9e-324 is close to the smallest double above zero.
    const char* const numbers[] = {
        "0",
        "-0",
        "1.0",
        "1E2",
        "0e0",
        "-7",
        "4294967295",
        "9007199254740993",
        "9223372034707292159",
        "9223372036854775807",
        "9223372036854775808",
        "-9223372036854775808",
        "-9223372036854775809",
        "18446744073709551616",
        "1e-300",
        "4.9e-324",
        "123456789012345678901234567890",
        "0.1",
        "2.5e-7",
        "1.7976931348623157e308",
    };
    // Qt's own reader gives the expected value for the same text, so this parser must agree with
    // it in value, in integer or floating form, and in how the result is written out.
    for (const char* number : numbers) {
        // An invented limit name works as a carrier because unknown limits accept a number.
        const QByteArray limits = QByteArray("{\"x\": ") + number + "}";
        const QJsonValue expected = QJsonDocument::fromJson(limits).object().value("x");
        const FactsDocument document =
            ParseFacts("{\"schema_version\": 2, \"limits\": " + limits + "}", "a.json");
        const QJsonValue value = document.facts.at("limits.x").value;
        EXPECT_EQ(value, expected) << number;
        // QJsonValue reports one type, Double, for both forms, so the conversion to CBOR, which
        // keeps integers and doubles apart, is used to see which one is stored.
        EXPECT_EQ(QCborValue::fromJsonValue(value).isInteger(),
                  QCborValue::fromJsonValue(expected).isInteger())
            << number;
        EXPECT_EQ(CompactJson(value), CompactJson(expected)) << number;
    }
    // Checked against a literal and not against Qt. Held as a double, this number would round to
    // 9223372034707292160, one too high.
    const FactsDocument exact = ParseFacts(
        "{\"schema_version\": 2, \"limits\": {\"max_server_wait_timeout\": 9223372034707292159}}",
        "a.json");
    EXPECT_EQ(exact.facts.at("limits.max_server_wait_timeout").value.toInteger(),
              9223372034707292159);
}

// File names and values come from outside and may contain terminal control sequences or line
// breaks. Messages must show them as visible escapes so that a message stays on one line and
// cannot steer the terminal.
TEST(ParseFacts, InputInMessagesIsEscaped) {
    try {
        ParseFacts("{}", "evil\x1b[31m\nname.json");
        // Reached only if nothing was thrown; without it an accepted input would pass the test
        // silently.
        FAIL() << "accepted";
    } catch (const FactsFileError& e) {
        // ESC becomes the four characters \x1b and the line break \x0a, while the printable "[31m"
        // between them is kept as it is.
        EXPECT_STREQ(e.what(), "evil\\x1b[31m\\x0aname.json: no schema_version; expected 1 or 2");
    }
    EXPECT_EQ(ParseError(MachineWith("profiles.core.version", "\u202efour")),
              "a.json: 'profiles.core.version' is \"\\u202efour\", which holds no version number "
              "like 4.5");
}

TEST(ParseFacts, MessagesInGerman) {
    // A named object, so that it lives until the end of the test; a temporary would be destroyed
    // at the end of this statement, before the first message is made.
    const EnvScope all("LC_ALL", "de_DE.UTF-8");
    // Expected texts go through toLocal8Bit because the messages are compared as bytes in the
    // locale's encoding, which matters for the umlaut in the next one.
    EXPECT_EQ(
        ParseError("{\"schema_version\": 0}"),
        QString("a.json: schema_version 0; erwartet wird 1 oder 2").toLocal8Bit().toStdString());
    EXPECT_EQ(ParseError("{\"schema_version\": 3}"),
              QString("a.json: schema_version 3 ist neuer, als talmiro 0.1.0 liest (1 oder 2); "
                      "ein späteres talmiro liest sie")
                  .toLocal8Bit()
                  .toStdString());
    // This object has no schema_version either, yet the repeated key is what is reported:
    // duplicates are found before the version is looked at.
    EXPECT_EQ(ParseError("{\"a\": 1, \"a\": 2}"),
              QString("a.json: 'a' steht zweimal da (erneut in Zeile 1, Spalte 10)")
                  .toLocal8Bit()
                  .toStdString());
}

// A baseline written by hand may leave its schema_version out: it means the current one.
TEST(ParseFacts, ABaselineMayLeaveItsSchemaVersionOut) {
    // Parsed twice below with the same bytes, once under each rule, so the rule alone accounts for
    // the different outcome.
    const QByteArray handWritten = R"({"profiles": {"core": {"version": "4.5"}}})";
    const FactsDocument baseline =
        ParseFacts(handWritten, "b.json", SchemaVersionRule::CurrentWhereAbsent);
    // Compared with the constant and not with a number, so the check still holds when the current
    // schema version is raised.
    EXPECT_EQ(baseline.schemaVersion, kFactsSchemaVersion);
    EXPECT_EQ(baseline.facts.at("profiles.core.version").value, QJsonValue("4.5"));
    // ParseError passes no rule, so this shows that a missing version is an error unless the
    // caller asks for the lenient rule.
    EXPECT_EQ(ParseError(handWritten), "a.json: no schema_version; expected 1 or 2");
    // The lenient rule covers absence alone: a version that is present but too new is still
    // refused.
    EXPECT_THROW(
        ParseFacts(R"({"schema_version": 3})", "b.json", SchemaVersionRule::CurrentWhereAbsent),
        FactsFileError);
}

// The message ReadFactsBytes throws, or "" when it reads the file.
std::string ReadError(const QString& name) {
    // Same contract as ParseError, but for the reading step: the bytes are dropped, and only
    // whether and why reading failed is kept.
    try {
        ReadFactsBytes(name);
        return "";
    } catch (const FactsFileError& e) {
        return e.what();
    }
}

TEST(ReadFactsBytes, MissingDirectoryUnreadableAndHugeFilesSaySo) {
    // The directory and its contents are removed when this object goes out of scope, also when an
    // ASSERT below returns early.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath("missing.json");
    EXPECT_EQ(ReadError(missing), missing.toStdString() + ": no such file");
    // A directory has its own message, because it exists and "no such file" would mislead.
    EXPECT_EQ(ReadError(dir.path()), dir.path().toStdString() + ": a directory, not a file");
    // Reading a process's memory at address 0 fails, even for root.
    EXPECT_EQ(ReadError("/proc/self/mem"), "/proc/self/mem: cannot be read (Input/output error)");
    // resize() extends the file without writing its contents, so a file well above the 16 MiB
    // limit is made quickly.
    QFile huge(dir.filePath("huge.json"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(100 * 1024 * 1024));
    EXPECT_EQ(ReadError(huge.fileName()), huge.fileName().toStdString() +
                                              ": larger than 16 MiB; talmiro --json writes some "
                                              "kilobytes");
    // A device that has no end and reports no size. A check of the file's size beforehand would
    // let it through, so the limit has to hold for the bytes actually read.
    EXPECT_EQ(ReadError("/dev/zero"),
              "/dev/zero: larger than 16 MiB; talmiro --json writes some kilobytes");
    // The success case: the bytes must come back unchanged, the same as a plain QFile read gives
    // them.
    EXPECT_EQ(ReadFactsBytes(QStringLiteral(TALMIRO_TEST_FACTS "/baseline.json")),
              Fixture("baseline.json"));
}

TEST(CompareVersionNumbers, ByValueHoweverManyDigits) {
    // The digits after the dot compare like a decimal fraction, so 4.50 equals 4.5 and lies below
    // 4.6, although 50 is greater than 6 as an integer.
    EXPECT_EQ(CompareVersionNumbers("4.5", "4.50"), 0);
    EXPECT_LT(CompareVersionNumbers("4.50", "4.6"), 0);
    // Numbers before the dot compare by value; compared as text, "10" would come before "9".
    EXPECT_GT(CompareVersionNumbers("10.0", "9.9"), 0);
    EXPECT_LT(CompareVersionNumbers("3.3", "4.0"), 0);
    // Numbers beyond an int compare by their value, not as what they wrap to.
    EXPECT_GT(CompareVersionNumbers("9999999999.0", "4.5"), 0);
    // 4294967300 is 2^32 + 4, so cut to 32 bits it would be 4, and 4.0 would wrongly compare below
    // 4.6.
    EXPECT_GT(CompareVersionNumbers("4294967300.0", "4.6"), 0);
    // Both leading numbers exceed 2^64, so a 64-bit integer would not be enough either; the longer
    // number, 21 digits against 20, must win.
    EXPECT_GT(CompareVersionNumbers("100000000000000000000.1", "99999999999999999999.9"), 0);
    // Leading zeros carry no value, so a comparison that goes by the count of digits has to drop
    // them first.
    EXPECT_EQ(CompareVersionNumbers("04.5", "4.5"), 0);
}

} // namespace

// Numbers are written without a JSON document each; what they read as must
// stay what Qt's JSON writer makes of them.
TEST(CompactJson, WritesValuesAsQtsJsonWriterDoes) {
    // Mixes integers, doubles written in several ways, arrays of numbers, and other values, so
    // that both plain numbers and nested or non-numeric values are compared with Qt's output.
    const char* const values[] = {
        "0",
        "-7",
        "100000",
        "9007199254740993",
        "-9223372036854775808",
        "1e5",
        "0.1",
        "0.125",
        "1.0",
        "1e300",
        "-0.0",
        "2.5e-7",
        "[1,255]",
        "[0.1,1e5,3]",
        "[]",
        "\"text\"",
        "true",
        "null",
        "{\"a\":[1]}",
        "[1,\"a\"]",
    };
    for (const char* text : values) {
        // A QJsonDocument holds an array or an object at its top, not a bare number or string, so
        // the value is wrapped in an array of one element.
        const QJsonArray array = QJsonDocument::fromJson(QByteArray("[") + text + "]").array();
        // Text that does not parse would give an empty array; stopping here keeps such a mistake
        // in the table from being compared as a value.
        ASSERT_EQ(array.size(), 1) << text;
        const QByteArray written = QJsonDocument(array).toJson(QJsonDocument::Compact);
        // Cutting the first and last character removes the wrapping brackets: "[0.1]" has five
        // characters, and mid(1, 3) leaves "0.1". For an array value the inner brackets stay, so
        // "[[1,255]]" gives "[1,255]".
        EXPECT_EQ(CompactJson(array.first()).toStdString(),
                  written.mid(1, written.size() - 2).toStdString())
            << text;
    }
}

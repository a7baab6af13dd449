#include "Messages.h"
#include "CaseName.h"
#include "EnvScope.h"

#include <clocale>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

struct LocaleCase {
    std::optional<std::string> lcAll, lcMessages, lang;
    bool german;
};

void PrintTo(const LocaleCase& c, std::ostream* out) {
    const auto value = [](const std::optional<std::string>& variable) {
        return variable ? "\"" + *variable + "\"" : std::string("unset");
    };
    *out << "LC_ALL " << value(c.lcAll) << ", LC_MESSAGES " << value(c.lcMessages) << ", LANG "
         << value(c.lang);
}

class MessageLanguage : public ::testing::TestWithParam<LocaleCase> {};

// The first of LC_ALL, LC_MESSAGES and LANG that is set decides, as in the C library.
TEST_P(MessageLanguage, FirstSetVariableDecides) {
    const LocaleCase& c = GetParam();
    const EnvScope all("LC_ALL", c.lcAll);
    const EnvScope messages("LC_MESSAGES", c.lcMessages);
    const EnvScope lang("LANG", c.lang);
    EXPECT_EQ(GermanMessages(), c.german);
    EXPECT_EQ(Translated("CommandLine", "Options:").toStdString(),
              c.german ? "Optionen:" : "Options:");
}

const std::nullopt_t unset = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Environments, MessageLanguage,
    ::testing::Values(LocaleCase{unset, unset, unset, false}, LocaleCase{unset, unset, "C", false},
                      LocaleCase{unset, unset, "de_DE.UTF-8", true},
                      LocaleCase{unset, unset, "de_AT@euro", true},
                      LocaleCase{unset, unset, "de_CH.ISO-8859-1", true},
                      LocaleCase{unset, unset, "en_GB.UTF-8", false},
                      LocaleCase{unset, unset, "fr_FR.UTF-8", false},
                      LocaleCase{unset, "de_DE.UTF-8", "C", true},
                      LocaleCase{unset, "C", "de_DE.UTF-8", false},
                      LocaleCase{"C", "de_DE.UTF-8", "de_DE.UTF-8", false},
                      LocaleCase{"de_DE.UTF-8", unset, "C", true},
                      LocaleCase{"", unset, "de_DE.UTF-8", true}), // empty counts as unset
    [](const auto& info) {
        const auto value = [](const std::optional<std::string>& variable) {
            return !variable ? "unset" : variable->empty() ? "empty" : *variable;
        };
        const LocaleCase& c = info.param;
        return CaseName("all " + value(c.lcAll) + " messages " + value(c.lcMessages) + " lang " +
                        value(c.lang));
    });

TEST(Messages, WithoutATranslationTheSourceTextStands) {
    const EnvScope all("LC_ALL", "de_DE.UTF-8");
    EXPECT_EQ(Translated("CommandLine", "no such message").toStdString(), "no such message");
    EXPECT_EQ(TranslatedText("DisplayCheck", "not set"), "nicht gesetzt");
}

TEST(Messages, ArgumentsFillThePlacesInOnePass) {
    const EnvScope all("LC_ALL", "de_DE.UTF-8");
    // An argument's own "%2" is text, not a place to fill.
    EXPECT_EQ(Translated("HeadlessProbe", "%1 failed (%2)", "100%2", 12).toStdString(),
              "100%2 ist fehlgeschlagen (12)");
    EXPECT_EQ(TranslatedText("DisplayCheck", "now %1", std::string("/tmp/x")), "jetzt /tmp/x");
}

TEST(Messages, AFailureCarriesItsMessageInTheUsersLanguage) {
    for (const auto& [locale, expected] : {std::pair{"C", "EGL knows no device"},
                                           std::pair{"de_DE.UTF-8", "EGL kennt kein Gerät"}}) {
        const EnvScope all("LC_ALL", locale);
        try {
            throw Failure("HeadlessProbe", "EGL knows no device");
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), expected) << locale;
        }
    }
}

} // namespace

namespace {

// Whatever came from input stays on its line and cannot drive a terminal;
// letters of every script stay as they are.
// The C library's character encoding switched for the scope.
class CharacterLocale {
  public:
    explicit CharacterLocale(const char* name) : previous_(std::setlocale(LC_CTYPE, nullptr)) {
        if (!std::setlocale(LC_CTYPE, name))
            throw std::runtime_error(std::string("locale not installed: ") + name);
    }
    ~CharacterLocale() { std::setlocale(LC_CTYPE, previous_.c_str()); }
    CharacterLocale(const CharacterLocale&) = delete;
    CharacterLocale& operator=(const CharacterLocale&) = delete;

  private:
    std::string previous_;
};

// Messages leave in the locale's encoding, and what the C library and the
// messages give comes back from it; UTF-8 and the C locale's ASCII keep UTF-8.
TEST(Messages, WrittenAndReadInTheLocalesEncoding) {
    const QString german =
        QString::fromUtf8("Auf dem Ger\u00e4t ist kein Platz: 5 \u20ac, \u2192 ok");
    // What the 8 bits can hold: the euro sign and the arrow written as near as they allow.
    const QString latin1 = QString::fromUtf8("Auf dem Ger\u00e4t ist kein Platz: 5 EUR, -> ok");
    const struct {
        const char* locale;
        std::string bytes;
        QString readBack;
    } cases[] = {
        {"de_DE.ISO-8859-1", "Auf dem Ger\xe4t ist kein Platz: 5 EUR, -> ok", latin1},
        {"de_DE.UTF-8", german.toStdString(), german},
        {"C", german.toStdString(), german},
    };
    for (const auto& c : cases) {
        const CharacterLocale locale(c.locale);
        EXPECT_EQ(MessageText(german), c.bytes) << c.locale;
        EXPECT_EQ(MessageLines({"ascii", german}), "ascii\n" + c.bytes + "\n") << c.locale;
        EXPECT_EQ(FromLocaleText(Failure(german).what()), c.readBack) << c.locale;
    }
}

TEST(Printable, EscapesWhatATerminalWouldActOn) {
    const std::pair<QString, QString> cases[] = {
        {"GL_ARB_multisample", "GL_ARB_multisample"},
        {QString::fromUtf8("Grenzwerte \xC3\xA4\xC3\xB6 \xE6\x97\xA5\xE6\x9C\xAC"),
         QString::fromUtf8("Grenzwerte \xC3\xA4\xC3\xB6 \xE6\x97\xA5\xE6\x9C\xAC")},
        {"\x1b[31mRED", "\\x1b[31mRED"},
        {"a\nb\rc\td", "a\\x0ab\\x0dc\\x09d"},
        {"del\x7f", "del\\x7f"},
        {QString(QChar(0x9B)) + "2J", "\\x9b2J"}, // C1 control sequence introducer
        {QString::fromUtf8("\xE2\x80\xAE"
                           "abc"),
         "\\u202eabc"}, // right-to-left override
        {QString::fromUtf8("a\xE2\x80\xA8"
                           "b"),
         "a\\u2028b"},                              // line separator
        {QString(QChar(0xD800)) + "x", "\\ud800x"}, // half a surrogate pair
        {QString::fromUtf8("\xF0\x9F\x98\x80"), QString::fromUtf8("\xF0\x9F\x98\x80")}, // a pair
        {QString::fromUtf8("\xF3\xA0\x80\x81"), "\\U000e0001"}, // an invisible tag
    };
    for (const auto& [text, printed] : cases)
        EXPECT_EQ(Printable(text), printed) << text.toStdString();
}

} // namespace

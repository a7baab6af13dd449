/*
 * Checks that extension lists are searched and split by whole, blank-separated names, and that a
 * missing list counts as an empty one.
 */
#include "ExtensionString.h"

#include <gtest/gtest.h>

namespace {

TEST(HasExtension, FindsWholeNamesOnly) {
    // The two blanks before the last name must neither hide a neighbour nor make the empty name
    // count as found.
    const char* list = "EGL_EXT_device_query EGL_MESA_device_software  EGL_KHR_surfaceless_context";
    const struct {
        const char* name;
        bool found;
    } cases[] = {
        {"EGL_EXT_device_query", true},        // first
        {"EGL_MESA_device_software", true},    // before a double blank
        {"EGL_KHR_surfaceless_context", true}, // last
        {"EGL_EXT_device", false},             // the start of a longer name
        {"device_query", false},               // the end of a longer name
        {"EGL_MESA_device_software_x", false}, // longer than any
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasExtension(list, c.name), c.found) << '"' << c.name << '"';
}

TEST(HasExtension, AMissingStringNamesNothing) {
    EXPECT_FALSE(HasExtension(nullptr, "EGL_EXT_device_query"));
    EXPECT_FALSE(HasExtension("", "EGL_EXT_device_query"));
}

TEST(HasExtension, ALaterWholeNameCountsAfterAPartialOne) {
    // The first hit, at the start of GL_ARB_sync_x, is followed by an underscore and not a blank,
    // so the search has to go on from there instead of giving up.
    EXPECT_TRUE(HasExtension("GL_ARB_sync_x GL_ARB_sync", "GL_ARB_sync"));
}

TEST(ExtensionNames, SplitAtRunsOfBlanks) {
    const std::vector<std::string> none;
    EXPECT_EQ(ExtensionNames(""), none);
    EXPECT_EQ(ExtensionNames("   "), none);
    EXPECT_EQ(ExtensionNames("GL_a"), std::vector<std::string>{"GL_a"});
    // Blanks at either end give no empty names.
    EXPECT_EQ(ExtensionNames(" GL_a  GL_b GL_c "),
              (std::vector<std::string>{"GL_a", "GL_b", "GL_c"}));
}

TEST(ExtensionNames, AQueryThatGivesNoStringNamesNothing) {
    const char* none = nullptr;
    EXPECT_TRUE(ExtensionNames(none).empty());
}

} // namespace

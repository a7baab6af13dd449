#include <cstdlib>
#include <gtest/gtest.h>

// The tests expect English where they do not choose a language themselves:
// the machine's own locale must not decide (a German LANG would).
int main(int argc, char** argv) {
    setenv("LC_ALL", "C", 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

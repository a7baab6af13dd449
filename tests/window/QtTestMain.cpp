/*
 * Runs every linked test while one Application lives, made after GoogleTest has taken its flags
 * from argv.
 */
#include "Application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    Application application(argc, argv);
    return RUN_ALL_TESTS();
}

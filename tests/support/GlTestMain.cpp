#include "GlTestEnvironment.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Death tests re-run the executable rather than fork it: a forked child would share the
    // parent's X connection and GL context.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::testing::AddGlobalTestEnvironment(gltest::makeGlEnvironment());
    return RUN_ALL_TESTS();
}

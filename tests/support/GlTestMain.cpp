#include "GlTestEnvironment.h"

#include <GL/freeglut.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Death tests re-run the executable rather than fork it: a forked child would share the
    // parent's X connection and GL context.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::testing::AddGlobalTestEnvironment(gltest::makeGlEnvironment());
    const int result = RUN_ALL_TESTS();
    // The window and its GL go before the exit handlers: freeglut's would close them after the
    // static destructors of the driver's compiler have run, and a driver still compiling in
    // the background then crashes (Zink over lavapipe did).
    glutExit();
    // Every test skipped (the GL implementation asked for is not installed, or a test cannot
    // run on it): ctest's skip code, so that the run says so instead of passing.
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    if (result == 0 &&
        (gltest::environmentSkipped() ||
         (unit.test_to_run_count() > 0 && unit.skipped_test_count() == unit.test_to_run_count())))
        return 77;
    return result;
}

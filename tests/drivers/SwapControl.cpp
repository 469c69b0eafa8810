// Swap control through whichever GLX extension the driver lists: GLX_EXT_swap_control first
// (NVIDIA's drivers offer only that one), then GLX_MESA_swap_control, else none, said once.
#include "SwapControl.h"

#include "DriverEmulation.h"
#include "GlTestEnvironment.h"

#include <string>

namespace {

class SwapControlTest : public gltest::GlTest {
protected:
    // The emulated extension list is one pointer for the whole process, so it is put back to null
    // here even after a failed case; otherwise the next test would still see the last case's list.
    void TearDown() override {
        gltest::emulateGlxExtensions(nullptr);
        gltest::GlTest::TearDown();
    }
};

TEST_F(SwapControlTest, TakesTheFirstListedExtensionOrSaysOnceThatThereIsNone) {
    struct Case {
        const char* extensions;
        SwapControl expected;
        const char* function; // the one asked for an interval of 0, or null
    };
    // The second case lists the Mesa extension before the EXT one and still expects Ext: the
    // program's own preference decides, not the order in the driver's string.
    const Case cases[] = {
        {"GLX_ARB_create_context GLX_EXT_swap_control GLX_SGI_swap_control", SwapControl::Ext,
         "glXSwapIntervalEXT"},
        {"GLX_MESA_swap_control GLX_EXT_swap_control", SwapControl::Ext, "glXSwapIntervalEXT"},
        {"GLX_ARB_create_context GLX_MESA_swap_control", SwapControl::Mesa, "glXSwapIntervalMESA"},
        // Names that only begin like the extensions, and a list of none.
        {"GLX_EXT_swap_control_tear GLX_SGI_swap_control GLX_MESA_swap_controls",
         SwapControl::Unavailable, nullptr},
        {"", SwapControl::Unavailable, nullptr},
    };
    // Counts the cases without an extension. The first of them finds 0 and expects the whole
    // message, the next finds 1 and expects silence.
    int told = 0;
    for (const Case& c : cases) {
        gltest::emulateGlxExtensions(c.extensions);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(requestUnpacedSwaps(), c.expected) << c.extensions;
        // The capture ends before any ASSERT can leave the test, so stderr is never left
        // redirected.
        const std::string said = ::testing::internal::GetCapturedStderr();
        // Taking the requests also empties the record, so each case counts only its own.
        const std::vector<gltest::SwapIntervalRequest> requests =
            gltest::takeSwapIntervalRequests();
        if (c.function) {
            // An ASSERT, because the lines after it read requests[0], which an empty list does not
            // have.
            ASSERT_EQ(requests.size(), 1u) << c.extensions;
            EXPECT_EQ(requests[0].function, c.function);
            EXPECT_EQ(requests[0].interval, 0);
            EXPECT_EQ(said, "");
        } else {
            EXPECT_TRUE(requests.empty()) << c.extensions;
            if (told++ == 0)
                EXPECT_EQ(said,
                          "This GL offers no swap control (GLX_EXT_swap_control or "
                          "GLX_MESA_swap_control): the frame rate may be held to the display's "
                          "refresh.\n");
            else
                EXPECT_EQ(said, "") << "said once only";
        }
    }
}

// The panel's switch: the interval asked for through the same extension, or nothing asked and
// false where the GL offers none.
TEST_F(SwapControlTest, PanelAsksForTheIntervalThroughTheSameExtension) {
    struct Case {
        const char* extensions;
        SwapControl available;
        const char* function;
    };
    const Case cases[] = {
        {"GLX_MESA_swap_control GLX_EXT_swap_control", SwapControl::Ext, "glXSwapIntervalEXT"},
        {"GLX_MESA_swap_control", SwapControl::Mesa, "glXSwapIntervalMESA"},
        {"GLX_EXT_swap_control_tear", SwapControl::Unavailable, nullptr},
    };
    // Each list is tried with pacing on and then off, so a request that ignored its argument would
    // fail one of the two.
    for (const Case& c : cases)
        for (const int interval : {1, 0}) {
            SCOPED_TRACE(testing::Message() << c.extensions << ", interval " << interval);
            gltest::emulateGlxExtensions(c.extensions);
            EXPECT_EQ(availableSwapControl(), c.available);
            // The return value tells whether a request could be made: true for the first two
            // lists, false for the last, where the record must also stay empty.
            EXPECT_EQ(requestSwapInterval(interval), c.function != nullptr);
            const std::vector<gltest::SwapIntervalRequest> requests =
                gltest::takeSwapIntervalRequests();
            if (!c.function) {
                EXPECT_TRUE(requests.empty());
                continue;
            }
            ASSERT_EQ(requests.size(), 1u);
            EXPECT_EQ(requests[0].function, c.function);
            EXPECT_EQ(requests[0].interval, interval);
        }
}

} // namespace

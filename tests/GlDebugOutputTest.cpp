// The driver's messages in debug builds: errors every time, performance and portability
// warnings once each, nothing else.
#include "GlDebugOutput.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Calls the message handler directly and returns what it wrote to stderr. Source, id and severity
// are the same for each call, so the handler can tell messages apart only by type and text.
std::string reportedFor(GLenum type, const char* message) {
    testing::internal::CaptureStderr();
    reportGlMessage(GL_DEBUG_SOURCE_API, type, 1, GL_DEBUG_SEVERITY_MEDIUM, -1, message, nullptr);
    return testing::internal::GetCapturedStderr();
}

TEST(GlDebugOutputTest, ErrorsEveryTimeWarningsOnceEachOthersNever) {
    struct Case {
        GLenum type;
        const char* message;
        const char* firstTime;
        const char* again;
    };
    // The two performance rows differ in text alone, and both must be reported. Warning texts must
    // not repeat within the table, or the later row would already be silent on its first call.
    const Case cases[] = {
        {GL_DEBUG_TYPE_ERROR, "bad enum", "GL error: bad enum\n", "GL error: bad enum\n"},
        {GL_DEBUG_TYPE_PERFORMANCE, "shader recompiled",
         "GL performance warning: shader recompiled\n", ""},
        {GL_DEBUG_TYPE_PORTABILITY, "not portable", "GL portability warning: not portable\n", ""},
        {GL_DEBUG_TYPE_PERFORMANCE, "slow path", "GL performance warning: slow path\n", ""},
        {GL_DEBUG_TYPE_OTHER, "buffer placed", "", ""},
        {GL_DEBUG_TYPE_MARKER, "frame", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The order matters: the first call is what makes the second one a repeat.
        EXPECT_EQ(reportedFor(c.type, c.message), c.firstTime);
        EXPECT_EQ(reportedFor(c.type, c.message), c.again);
    }
}

} // namespace

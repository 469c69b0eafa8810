// The shader runtime's errors written down instead of ending the process, so that one test
// executable can check many of them, and the context the tests create their programs in.
#pragma once

#include <Cg/cg.h>

#include <string>
#include <vector>

namespace testsupport {

struct CgReported {
    CGerror error;
    std::string listing;
};

inline CGcontext cgContext = nullptr;
inline std::vector<CgReported> cgReported;

inline void recordCgError() {
    const CGerror error = cgGetError();
    if (error != CG_NO_ERROR)
        cgReported.push_back({error, cgGetLastListing(cgContext)});
}

// The tests' context, created on first use with the recorder as the error handler.
inline CGcontext recordingCgContext() {
    if (!cgContext) {
        cgContext = cgCreateContext();
        cgSetErrorCallback(recordCgError);
    }
    return cgContext;
}

} // namespace testsupport

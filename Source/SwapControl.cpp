#include "SwapControl.h"

// GLX's headers define names (Window, None) that the rest of the program uses otherwise, so
// they stay in this file.
#include <GL/glx.h>

#include <cstdio>
#include <string>

// Whether the space-separated `extensions` name `name` exactly.
static bool listsExtension(const char* extensions, const std::string& name) {
    if (!extensions)
        return false;
    const std::string list = std::string(" ") + extensions + " ";
    return list.find(" " + name + " ") != std::string::npos;
}

template <typename Function> static Function glxFunction(const char* name) {
    return reinterpret_cast<Function>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

// Frames are drawn back to back; ask the driver not to wait for the display's refresh, so
// that the measured frame rate (which drives the demonstration) is the real one. A function's
// address proves nothing (GLX hands out addresses for any name): the extension must be listed.
SwapControl requestUnpacedSwaps() {
    Display* display = glXGetCurrentDisplay();
    const char* extensions =
        display ? glXQueryExtensionsString(display, DefaultScreen(display)) : nullptr;
    if (listsExtension(extensions, "GLX_EXT_swap_control")) {
        using SwapInterval = void (*)(Display*, GLXDrawable, int);
        if (auto swapInterval = glxFunction<SwapInterval>("glXSwapIntervalEXT")) {
            swapInterval(display, glXGetCurrentDrawable(), 0);
            return SwapControl::Ext;
        }
    }
    if (listsExtension(extensions, "GLX_MESA_swap_control")) {
        using SwapInterval = int (*)(unsigned);
        if (auto swapInterval = glxFunction<SwapInterval>("glXSwapIntervalMESA")) {
            swapInterval(0);
            return SwapControl::Mesa;
        }
    }
    static bool told = false;
    if (!told)
        fprintf(stderr, "This GL offers no swap control (GLX_EXT_swap_control or "
                        "GLX_MESA_swap_control): the frame rate may be held to the display's "
                        "refresh.\n");
    told = true;
    return SwapControl::Unavailable;
}

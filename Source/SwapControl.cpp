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

SwapControl availableSwapControl() {
    Display* display = glXGetCurrentDisplay();
    const char* extensions =
        display ? glXQueryExtensionsString(display, DefaultScreen(display)) : nullptr;
    if (listsExtension(extensions, "GLX_EXT_swap_control") &&
        glxFunction<void (*)()>("glXSwapIntervalEXT"))
        return SwapControl::Ext;
    if (listsExtension(extensions, "GLX_MESA_swap_control") &&
        glxFunction<void (*)()>("glXSwapIntervalMESA"))
        return SwapControl::Mesa;
    return SwapControl::Unavailable;
}

// A function's address proves nothing (GLX hands out addresses for any name): the extension
// must be listed, which availableSwapControl checks.
bool requestSwapInterval(int interval) {
    switch (availableSwapControl()) {
    case SwapControl::Ext: {
        using SwapInterval = void (*)(Display*, GLXDrawable, int);
        glxFunction<SwapInterval>("glXSwapIntervalEXT")(glXGetCurrentDisplay(),
                                                        glXGetCurrentDrawable(), interval);
        return true;
    }
    case SwapControl::Mesa:
        glxFunction<int (*)(unsigned)>("glXSwapIntervalMESA")(unsigned(interval));
        return true;
    default:
        return false;
    }
}

// Frames are drawn back to back; ask the driver not to wait for the display's refresh, so
// that the measured frame rate (which drives the demonstration) is the real one.
SwapControl requestUnpacedSwaps() {
    const SwapControl control = availableSwapControl();
    if (requestSwapInterval(0))
        return control;
    static bool told = false;
    if (!told)
        fprintf(stderr, "This GL offers no swap control (GLX_EXT_swap_control or "
                        "GLX_MESA_swap_control): the frame rate may be held to the display's "
                        "refresh.\n");
    told = true;
    return SwapControl::Unavailable;
}

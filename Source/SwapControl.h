#pragma once

// How the program asks the driver not to wait for the display's refresh at each swap: through
// the first of the GLX extensions GLX_EXT_swap_control and GLX_MESA_swap_control that the
// driver lists, or not at all, which it says once on standard error. Needs the GL context
// current.
enum class SwapControl { Ext, Mesa, Unavailable };
SwapControl requestUnpacedSwaps();

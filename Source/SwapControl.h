#pragma once

// How the program asks the driver not to wait for the display's refresh at each swap: through
// the first of the GLX extensions GLX_EXT_swap_control and GLX_MESA_swap_control that the
// driver lists, or not at all, which it says once on standard error. Needs the GL context
// current.
enum class SwapControl { Ext, Mesa, Unavailable };
SwapControl requestUnpacedSwaps();

// Which of them this GL offers, without asking for anything.
SwapControl availableSwapControl();
// Asks for `interval` display refreshes per swap (0: none, 1: wait for each) through the swap
// control the GL offers; false, and nothing asked, where it offers none.
bool requestSwapInterval(int interval);

// Key state queries. GetAsyncKeyState (declared with the window system's functions) asks the
// display server now; GetKeyState gives the state the program's input has shown so far.
// Left and right modifier keys are told apart by the key codes of the key events the program
// has received: a side that was pressed while another window had the keyboard reads as up,
// while the either-side code (VK_SHIFT, VK_CONTROL, VK_MENU) still reads as down.
#pragma once

#include "WinUser.h"

// The top bit is set while the key is down. Known keys: the mouse buttons, VK_SHIFT,
// VK_CONTROL, VK_MENU and their left and right forms.
short GetKeyState(int key);

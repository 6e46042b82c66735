// How the desktop recognises the program's windows: by the id of its desktop entry, which names
// the menu entry, the icon in the icon theme and, on Wayland, the windows' app id.
#pragma once

namespace platform {

// Call before the first window is made (it may come before the toolkit starts).
void SetDesktopEntryId(const char* id);

} // namespace platform

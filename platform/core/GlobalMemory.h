// Movable global memory: blocks named by handles, locked to get their address, with a lock
// count. Used for packed DIB blocks and for the data of drag-and-drop.
#pragma once

#include "WinTypes.h"

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// Returns no handle when the size is 0 or cannot be allocated.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// The block's address, with the lock count raised by one; none for an unknown handle.
LPVOID GlobalLock(HGLOBAL block);
// Lowers the lock count; TRUE while the block stays locked.
BOOL GlobalUnlock(HGLOBAL block);
// Returns none on success, the handle itself when it names no live block.
HGLOBAL GlobalFree(HGLOBAL block);
// Bytes in the block; 0 for an unknown handle.
SIZE_T GlobalSize(HGLOBAL block);

namespace platform {
// Blocks allocated and not yet freed: lets tests see that every block is freed exactly once.
std::size_t LiveGlobalBlocks();
// Largest block GlobalAlloc hands out; larger requests fail as if memory were exhausted.
constexpr SIZE_T kMaxGlobalBlock = SIZE_T(1) << 31;
} // namespace platform

#include "GlobalMemory.h"

#include <cstdlib>
#include <mutex>
#include <unordered_set>

namespace platform {

struct GlobalBlock {
    void* data = nullptr;
    SIZE_T size = 0;
    UINT flags = 0;
    unsigned lockCount = 0;
};

namespace {

// Handles are checked against the set of live blocks, so a stale or foreign handle is refused
// instead of being dereferenced.
struct Registry {
    std::mutex mutex;
    std::unordered_set<GlobalBlock*> live;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

GlobalBlock* Find(HGLOBAL handle)
{
    Registry& r = TheRegistry();
    return r.live.count(handle) != 0 ? handle : nullptr;
}

} // namespace

std::size_t LiveGlobalBlocks()
{
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    return r.live.size();
}

} // namespace platform

using platform::GlobalBlock;

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes)
{
    if (bytes == 0 || bytes > platform::kMaxGlobalBlock)
        return nullptr;
    void* data = (flags & GMEM_ZEROINIT) ? std::calloc(1, bytes) : std::malloc(bytes);
    if (data == nullptr)
        return nullptr;
    auto* block = new GlobalBlock{data, bytes, flags, 0};
    platform::Registry& r = platform::TheRegistry();
    std::lock_guard lock(r.mutex);
    r.live.insert(block);
    return block;
}

LPVOID GlobalLock(HGLOBAL handle)
{
    std::lock_guard lock(platform::TheRegistry().mutex);
    GlobalBlock* block = platform::Find(handle);
    if (block == nullptr)
        return nullptr;
    ++block->lockCount;
    return block->data;
}

BOOL GlobalUnlock(HGLOBAL handle)
{
    std::lock_guard lock(platform::TheRegistry().mutex);
    GlobalBlock* block = platform::Find(handle);
    if (block == nullptr || block->lockCount == 0)
        return FALSE;
    --block->lockCount;
    return block->lockCount > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL handle)
{
    platform::Registry& r = platform::TheRegistry();
    std::lock_guard lock(r.mutex);
    GlobalBlock* block = platform::Find(handle);
    if (block == nullptr)
        return handle;
    r.live.erase(block);
    std::free(block->data);
    delete block;
    return nullptr;
}

SIZE_T GlobalSize(HGLOBAL handle)
{
    std::lock_guard lock(platform::TheRegistry().mutex);
    GlobalBlock* block = platform::Find(handle);
    return block != nullptr ? block->size : 0;
}

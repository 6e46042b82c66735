#include "CCmdTarget.h"

#include "CWnd.h"

const MessageMap CCmdTarget::messageMap{nullptr, {}};

CCmdTarget::~CCmdTarget() = default;

const MessageMapEntry* MessageMap::Find(UINT message, WPARAM wParam, LPARAM lParam) const
{
    UINT code = 0;
    UINT id = 0;
    if (message == WM_COMMAND) {
        code = HIWORD(wParam);
        id = LOWORD(wParam);
    } else if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header == nullptr)
            return nullptr;
        code = header->code;
        id = LOWORD(wParam);
    }
    for (const MessageMap* map = this; map != nullptr; map = map->base) {
        for (const auto& entry : map->entries) {
            if (entry.message != message)
                continue;
            if ((message == WM_COMMAND || message == WM_NOTIFY) && !entry.anyCodeAndId &&
                (entry.code != code || entry.id != id))
                continue;
            return &entry;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, int code)
{
    const auto wParam = static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(static_cast<WORD>(id), static_cast<WORD>(code))));
    const MessageMapEntry* entry = GetMessageMap()->Find(WM_COMMAND, wParam, 0);
    if (entry == nullptr)
        return FALSE;
    entry->call(*this, wParam, 0);
    return TRUE;
}

CWnd* MessageMapWindow(HWND hWnd) { return CWnd::FromHandle(hWnd); }

UINT_PTR platform::detail::CommandId(int id) { return static_cast<UINT_PTR>(static_cast<WORD>(id)); }

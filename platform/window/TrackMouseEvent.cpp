#include "TrackMouseEvent.h"

#include "WindowRecord.h"

BOOL _TrackMouseEvent(LPTRACKMOUSEEVENT eventTrack)
{
    if (eventTrack == nullptr || eventTrack->cbSize != sizeof(TRACKMOUSEEVENT))
        return FALSE;
    if (platform::Live(eventTrack->hwndTrack) == nullptr)
        return FALSE;
    const DWORD flags = eventTrack->dwFlags;
    platform::TrackMouse(eventTrack->hwndTrack, (flags & TME_LEAVE) != 0, (flags & TME_HOVER) != 0,
                         eventTrack->dwHoverTime, (flags & TME_CANCEL) != 0);
    return TRUE;
}

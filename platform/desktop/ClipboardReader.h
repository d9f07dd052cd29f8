// Reads a picture from the X11 CLIPBOARD selection over a connection of its
// own, so that waiting for the owner never disturbs SDL's connection.
#pragma once

#include "formats/ClipboardPicture.h"

#include <functional>
#include <optional>

namespace platform::desktop {

struct ClipboardTimeouts {
    // Without any answer from the owner for this long, the read gives up.
    int IdleMs = 1000;
    // No read takes longer than this, however steadily a large picture flows.
    int TotalMs = 5000;
};

// The picture the CLIPBOARD owner offers as image/png, image/bmp or
// image/jpeg (in that order of preference). A picture larger than
// MaxBitmapSide on a side, or one fits refuses, is TooLarge, known from its
// header before it is decoded; no owner, no picture, a refusal, a time-out or an undecodable
// picture is CouldNotLoad. pump runs while waiting, so the caller's own event
// loop (which may own the selection) keeps answering.
formats::ClipboardPicture ReadClipboardPicture(const std::function<void()>& pump,
                                               const formats::BitmapSizeCheck& fits = {},
                                               ClipboardTimeouts timeouts = {});

// Closes the connection, if one was opened, for the stop, which then forgets it.
void CloseClipboardConnection();

} // namespace platform::desktop

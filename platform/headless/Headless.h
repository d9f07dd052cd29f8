// Controls of the headless backend that tests use to set up the machine the
// program runs on (what a user's machine would offer) and to see what it shows
// (frames, tones, message boxes). A setting may be made before the window
// system starts; ShutdownPlatform returns every setting and record to its
// default, so each test starts from the same machine. Only test code includes
// this header.
#pragma once

#include "platform/Bitmap.h"
#include "platform/Types.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::headless {

// Whether the display offers a double-buffered RGBA window format; when not,
// ChoosePixelFormat finds none. Default: offered.
void SetOfferDoubleBufferedFormat(bool offered);
// Whether SetPixelFormat succeeds. Default: yes.
void SetPixelFormatSucceeds(bool succeeds);

// The last frame swapped to the window's screen, read back from OpenGL.
// Width 0 when the window has shown no frame.
DecodedBitmap LastSwappedFrame(WindowHandle window);
int SwapCount(WindowHandle window);

// The picture that the clipboard offers; none for an empty clipboard.
void SetClipboardBitmap(std::optional<DecodedBitmap> bitmap);

struct Tone {
    int FrequencyHz = 0;
    int DurationMs = 0;
};
// Every tone and default beep played since the start, in order (a default beep is
// recorded with frequency 0).
std::vector<Tone> PlayedTones();

struct ShownMessageBox {
    std::string Text;
    std::string Caption;
    std::uint32_t Flags = 0;
    bool HadOwner = false;
};
// Every message box shown since the start, in order. Each is also written to stderr as
// "message box [caption]: text" when it opens.
std::vector<ShownMessageBox> ShownMessageBoxes();

// A display refreshing hz times a second, so the loop paces the frames of a
// window that draws with OpenGL. swapWaits: the driver says it took the
// request that swaps wait for the refresh (they never do here). Default 0:
// nothing is shown and frames follow one another unheld.
void SetDisplayRefresh(double hz, bool swapWaits = false);

// The screen's size (default 1920 x 1080).
void SetScreenSize(int width, int height);

} // namespace platform::headless

// Controls of the headless backend that tests use to set up the machine the
// program runs on (what a user's machine would offer) and to see what it shows
// (frames, tones, message boxes). A setting may be made before the window
// system starts; ShutdownPlatform returns every setting and record to its
// default, so each test starts from the same machine. Only test code and the
// offline render (whose inputs are these virtual ones) include this header.
#pragma once

#include "formats/Picture.h"
#include "platform/Types.h"

#include <cstddef>
#include <cstdint>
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
formats::DecodedBitmap LastSwappedFrame(WindowHandle window);
int SwapCount(WindowHandle window);

// The picture that the clipboard offers; none for an empty clipboard.
void SetClipboardBitmap(std::optional<formats::DecodedBitmap> bitmap);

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

// Virtual sound and MIDI inputs. The names set the machine's inputs, in
// index order (none by default). An open or start error makes every later
// open or start of that input fail with it until it is set back (empty text,
// MMSYSERR_NOERROR). Set them on the UI thread.
void SetWaveInputs(std::vector<std::string> names);
void SetWaveInputOpenError(std::size_t index, std::string reason);
void SetWaveInputStartError(std::size_t index, std::string reason);
void SetMidiInputs(std::vector<std::string> names);
void SetMidiInputOpenError(std::size_t index, std::uint32_t error);
void SetMidiInputStartError(std::size_t index, std::uint32_t error);

// From any thread, as the device's own thread would: hands one block of
// WaveBlockBytes samples (or one short message) to the open, started input,
// calling its callback on the calling thread. False, and nothing is called,
// when the input is not started. Closing the input waits for a call in flight.
bool FeedWaveBlock(std::size_t index, const std::uint8_t* samples);
bool FeedMidiMessage(std::size_t index, std::uint32_t shortMessage);
// The same with the message's time stamp given (milliseconds since the
// input started) in place of the clock's, for a feed that keeps its own
// time, as the offline render does.
bool FeedMidiMessageAt(std::size_t index, std::uint32_t shortMessage, std::uint32_t milliseconds);
// Thread-safe: whether the input is open and started.
bool WaveInputStarted(std::size_t index);
bool MidiInputStarted(std::size_t index);
// How often the input was opened since the start.
int WaveInputOpenCount(std::size_t index);
int MidiInputOpenCount(std::size_t index);
// The input goes away: delivery stops at once, and the loop's next step tells
// its owner (the Lost callback) with the reason.
void LoseWaveInput(std::size_t index, std::string reason);
void LoseMidiInput(std::size_t index, std::string reason);
// While the program runs, as a device plugged in or pulled out, on the UI
// thread while no feed runs. Adding puts an input of that name after every
// other one and answers its index (the one the functions above take); the
// lists the program reads skip removed inputs, so the program numbers its
// inputs as a machine would. Removing one that is open loses it first,
// with the reason "the device was unplugged". The loop's next step tells
// the program of either, as the desktop backend does; an input removed
// stays removed (a device plugged in again is added again).
std::size_t AddWaveInput(std::string name);
void RemoveWaveInput(std::size_t index);
std::size_t AddMidiInput(std::string name);
void RemoveMidiInput(std::size_t index);

} // namespace platform::headless

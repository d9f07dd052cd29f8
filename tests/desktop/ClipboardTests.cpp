// Pictures on the X11 clipboard, put there by another client: one of the
// tests' own (which can also refuse, stall or send by INCR) or xclip.
#include "formats/Picture.h"
#include "platform/Clipboard.h"
#include "platform/Window.h"
#include "tests/desktop/DesktopHarness.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stb_image_write.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <unistd.h>
#include <vector>

namespace desktop_tests {
namespace {

// Checks what platform::ReadClipboardBitmap returns when another X client owns the CLIPBOARD
// selection. A test builds a noise picture, encodes it as PNG and gives it to a ClipboardOwner,
// whose thread answers the reader's requests while the test thread waits in the read. The chosen
// mode decides whether that answer is a whole picture, pieces, a refusal or silence. The fixture
// starts the platform before the test and shuts it down after. The owner has to outlive the read,
// because the data stays with it until it is asked for.
enum class OwnerMode { Png, PngByIncr, Refuse, Stall, TextOnly };

// A clipboard owner on a connection and thread of its own.
class ClipboardOwner {
  public:
    ClipboardOwner(OwnerMode mode, std::vector<unsigned char> png)
        : Mode(mode), Png(std::move(png)) {
        // The selection is owned, and XSync has made the server process that, before the thread
        // starts, so a read right after construction finds this owner. From then until the join in
        // the destructor just the worker uses the connection.
        XDisplay = XOpenDisplay(nullptr);
        Window = XCreateSimpleWindow(XDisplay, DefaultRootWindow(XDisplay), 0, 0, 1, 1, 0, 0, 0);
        Clipboard = XInternAtom(XDisplay, "CLIPBOARD", False);
        Targets = XInternAtom(XDisplay, "TARGETS", False);
        Incr = XInternAtom(XDisplay, "INCR", False);
        PngAtom = XInternAtom(XDisplay, "image/png", False);
        Utf8 = XInternAtom(XDisplay, "UTF8_STRING", False);
        XSetSelectionOwner(XDisplay, Clipboard, Window, CurrentTime);
        XSync(XDisplay, False);
        Worker = std::thread([this] { Serve(); });
    }
    ~ClipboardOwner() {
        // The thread has to end before its connection is closed. Destroying the window also makes
        // the server drop its ownership, which leaves the clipboard without an owner.
        Stopping = true;
        Worker.join();
        XDestroyWindow(XDisplay, Window);
        XCloseDisplay(XDisplay);
    }

  private:
    // Tells the requestor that its request is settled. A property of None means refused; otherwise
    // it names the property that already holds the data, so the data must be written before this
    // call.
    void Notify(const XSelectionRequestEvent& request, Atom property) {
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.property = property;
        reply.xselection.time = request.time;
        XSendEvent(XDisplay, request.requestor, False, NoEventMask, &reply);
        XFlush(XDisplay);
    }

    void Answer(const XSelectionRequestEvent& request) {
        // No SelectionNotify is sent at all, so the reader gets away only by its own time limit.
        if (Mode == OwnerMode::Stall)
            return;
        if (request.target == Targets) {
            // Xlib takes format 32 data as an array of long, which is the size of Atom, so the
            // array can be passed as it is. Refuse mode still offers image/png here and turns the
            // reader down when it asks for the picture itself.
            Atom offered[] = {Targets, Mode == OwnerMode::TextOnly ? Utf8 : PngAtom};
            XChangeProperty(XDisplay, request.requestor, request.property, XA_ATOM, 32,
                            PropModeReplace, reinterpret_cast<unsigned char*>(offered), 2);
            Notify(request, request.property);
            return;
        }
        if (request.target != PngAtom || Mode == OwnerMode::Refuse || Mode == OwnerMode::TextOnly) {
            Notify(request, None);
            return;
        }
        if (Mode == OwnerMode::PngByIncr) {
            // A long, since Xlib reads format 32 items as longs even where those have 64 bits.
            long size = static_cast<long>(Png.size());
            // Selected before the requestor is notified, or its deletion of the INCR property, the
            // signal for the first piece, could go unseen. Event masks are kept per client, so the
            // requestor's own mask is untouched.
            XSelectInput(XDisplay, request.requestor, PropertyChangeMask);
            XChangeProperty(XDisplay, request.requestor, request.property, Incr, 32,
                            PropModeReplace, reinterpret_cast<unsigned char*>(&size), 1);
            IncrRequestor = request.requestor;
            IncrProperty = request.property;
            IncrOffset = 0;
            Notify(request, request.property);
            return;
        }
        XChangeProperty(XDisplay, request.requestor, request.property, PngAtom, 8, PropModeReplace,
                        Png.data(), static_cast<int>(Png.size()));
        Notify(request, request.property);
    }

    // The requestor deleted the last piece: the next one (empty at the end).
    void NextPiece() {
        constexpr std::size_t Piece = 64 * 1024;
        // The last round gives 0. A PNG of 150000 bytes goes out as 65536, 65536, 18928 and then 0
        // bytes.
        std::size_t count = std::min(Piece, Png.size() - IncrOffset);
        XChangeProperty(XDisplay, IncrRequestor, IncrProperty, PngAtom, 8, PropModeReplace,
                        Png.data() + IncrOffset, static_cast<int>(count));
        XFlush(XDisplay);
        IncrOffset += count;
        // The empty piece ends the transfer. Forgetting the requestor keeps its deletion of that
        // piece from asking for yet another.
        if (count == 0)
            IncrRequestor = 0;
    }

    void Serve() {
        while (!Stopping) {
            // Events that Xlib has already queued no longer show on the socket, so the queue is
            // emptied before poll. Writing a piece raises a PropertyNotify too; checking for
            // PropertyDelete keeps the owner from answering its own writes.
            while (XPending(XDisplay) > 0) {
                XEvent event;
                XNextEvent(XDisplay, &event);
                if (event.type == SelectionRequest)
                    Answer(event.xselectionrequest);
                else if (event.type == PropertyNotify && IncrRequestor &&
                         event.xproperty.window == IncrRequestor &&
                         event.xproperty.atom == IncrProperty &&
                         event.xproperty.state == PropertyDelete)
                    NextPiece();
            }
            pollfd fd{ConnectionNumber(XDisplay), POLLIN, 0};
            // The 10 ms limit lets the loop notice Stopping when no event arrives.
            poll(&fd, 1, 10);
        }
    }

    OwnerMode Mode;
    std::vector<unsigned char> Png;
    Display* XDisplay = nullptr;
    ::Window Window = 0;
    Atom Clipboard = 0, Targets = 0, Incr = 0, PngAtom = 0, Utf8 = 0;
    ::Window IncrRequestor = 0;
    Atom IncrProperty = 0;
    std::size_t IncrOffset = 0;
    // Set by the test's thread and read by the worker, hence atomic.
    std::atomic<bool> Stopping{false};
    std::thread Worker;
};

struct TestPicture {
    int Width = 0;
    int Height = 0;
    // Four bytes a pixel, rows packed without padding, so a row takes Width * 4 bytes.
    std::vector<unsigned char> Rgba;
};

// Noise does not compress, so a large one needs INCR to travel.
TestPicture MakePicture(int width, int height) {
    TestPicture p{width, height,
                  std::vector<unsigned char>(static_cast<std::size_t>(width) * height * 4)};
    // A fixed seed gives the same picture on each run. The product wraps at 32 bits: the first
    // step gives 87628868, whose top byte, 5, becomes the first red value. Every fourth byte is
    // alpha and stays opaque.
    std::uint32_t seed = 12345;
    for (std::size_t i = 0; i < p.Rgba.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        p.Rgba[i] = (i % 4 == 3) ? 255 : static_cast<unsigned char>(seed >> 24);
    }
    return p;
}

std::vector<unsigned char> EncodePng(const TestPicture& p) {
    std::vector<unsigned char> bytes;
    // The lambda can capture nothing, being passed as a plain function pointer, so the vector
    // travels as context. Appending keeps the result right however many calls the encoder makes.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<std::vector<unsigned char>*>(context);
            auto* begin = static_cast<unsigned char*>(data);
            out->insert(out->end(), begin, begin + size);
        },
        &bytes, p.Width, p.Height, 4, p.Rgba.data(), p.Width * 4);
    return bytes;
}

class ClipboardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!RequireDisplay())
            return;
        ASSERT_TRUE(platform::InitializePlatform()) << platform::PlatformStartError();
    }
    // Runs after a skipped or failed SetUp as well.
    void TearDown() override { platform::ShutdownPlatform(); }

    // Reads the clipboard, and how long it took; none when no picture came.
    std::optional<formats::DecodedBitmap> Read(double& seconds,
                                               formats::BitmapError* error = nullptr) {
        auto start = std::chrono::steady_clock::now();
        formats::ClipboardPicture picture = platform::ReadClipboardBitmap();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Stored before the early return, so a caller that gets no bitmap still learns why.
        if (error)
            *error = picture.Error;
        if (picture.Error != formats::BitmapError{}) // None, a macro of X11 here
            return std::nullopt;
        return std::move(picture.Bitmap);
    }
};

void ExpectSamePixels(const std::optional<formats::DecodedBitmap>& got, const TestPicture& want) {
    // Leaves this helper before got is dereferenced; the calling test goes on.
    ASSERT_TRUE(got) << "no bitmap read back";
    EXPECT_EQ(got->Width, want.Width);
    EXPECT_EQ(got->Height, want.Height);
    EXPECT_TRUE(got->Rgba == want.Rgba) << "the pixels differ";
}

TEST_F(ClipboardTest, PictureOfAnotherClientIsReadPixelForPixel) {
    if (HasFatalFailure() || IsSkipped())
        return;
    TestPicture picture = MakePicture(37, 23);
    ClipboardOwner owner(OwnerMode::Png, EncodePng(picture));
    double seconds = 0;
    ExpectSamePixels(Read(seconds), picture);
}

TEST_F(ClipboardTest, LargePictureArrivesPieceByPiece) {
    if (HasFatalFailure() || IsSkipped())
        return;
    TestPicture picture = MakePicture(640, 480);
    std::vector<unsigned char> png = EncodePng(picture);
    // Makes sure of many pieces: more than 1000000 bytes need at least 16 of 64 KiB, plus the
    // empty one.
    ASSERT_GT(png.size(), 1000000u);
    ClipboardOwner owner(OwnerMode::PngByIncr, png);
    double seconds = 0;
    ExpectSamePixels(Read(seconds), picture);
}

TEST_F(ClipboardTest, PictureFromXclipIsReadPixelForPixel) {
    if (HasFatalFailure() || IsSkipped())
        return;
    TestPicture picture = MakePicture(16, 9);
    std::string path = "/tmp/vondrel-clip-" + std::to_string(getpid()) + ".png";
    ASSERT_TRUE(stbi_write_png(path.c_str(), picture.Width, picture.Height, 4, picture.Rgba.data(),
                               picture.Width * 4));
    ChildProcess xclip;
    // With -quiet xclip stays in the foreground, so the process started here is the one that owns
    // the selection and that Stop ends.
    ASSERT_TRUE(
        xclip.Start({"xclip", "-quiet", "-selection", "clipboard", "-t", "image/png", "-i", path},
                    path + ".log"));
    // A started xclip need not own the selection yet. The pipeline succeeds once image/png is
    // among the targets; grep -q prints nothing, so success is an empty string and has_value is
    // what counts.
    ASSERT_TRUE(WaitUntil(
        [] {
            return RunCommand(
                       "xclip -selection clipboard -o -t TARGETS 2>/dev/null | grep -q image/png")
                .has_value();
        },
        3000));
    double seconds = 0;
    ExpectSamePixels(Read(seconds), picture);
    xclip.Stop();
    std::remove(path.c_str());
}

// Every way of having no picture gives "no bitmap", and soon.
TEST_F(ClipboardTest, NoPictureMeansNoBitmapWithinTheTimeOut) {
    if (HasFatalFailure() || IsSkipped())
        return;
    const OwnerMode modes[] = {OwnerMode::TextOnly, OwnerMode::Refuse, OwnerMode::Stall};
    for (OwnerMode mode : modes) {
        // Each owner is destroyed at the end of its round, before the next one claims the
        // selection.
        ClipboardOwner owner(mode, EncodePng(MakePicture(4, 4)));
        double seconds = 0;
        EXPECT_FALSE(Read(seconds)) << "mode " << static_cast<int>(mode);
        EXPECT_LT(seconds, 2.0) << "mode " << static_cast<int>(mode);
    }
    // The last owner is gone: an empty clipboard.
    double seconds = 0;
    EXPECT_FALSE(Read(seconds));
    EXPECT_LT(seconds, 2.0);
}

// Told from its header: a picture wider than any bitmap may be is refused as
// too large, not as no picture, and is not decoded.
TEST_F(ClipboardTest, PictureWiderThanABitmapMayBeIsTooLarge) {
    if (HasFatalFailure() || IsSkipped())
        return;
    // One pixel past the limit in width and a single row high, so the height cannot be the cause
    // and the data stays small.
    ClipboardOwner owner(OwnerMode::Png, EncodePng(MakePicture(formats::MaxBitmapSide + 1, 1)));
    double seconds = 0;
    formats::BitmapError error{};
    EXPECT_FALSE(Read(seconds, &error));
    EXPECT_EQ(error, formats::BitmapError::TooLarge);
}

// The start of a PNG file whose header says width x height; no pixels follow.
std::vector<unsigned char> PngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    // The PNG signature, then the length (13) and type of the IHDR chunk.
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                      0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    // PNG numbers are big-endian: 16384 becomes 0, 0, 64, 0.
    for (std::uint32_t side : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            png.push_back(static_cast<unsigned char>(side >> shift));
    // Eight bits a channel, RGBA, and three zero method bytes complete the 13; the last four zeros
    // fill the checksum's place.
    png.insert(png.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return png;
}

// The caller's rule is asked with the size from the picture's header, before
// anything is decoded, and its refusal is told as too large.
TEST_F(ClipboardTest, TheCallersSizeRuleDecidesBeforeDecoding) {
    if (HasFatalFailure() || IsSkipped())
        return;
    // Decoded, this size would take 1 GiB, while the data offered is 33 bytes.
    ClipboardOwner owner(OwnerMode::Png, PngHeaderOnly(16384, 16384));
    // Zero to begin with, so the size checks below fail if the rule is never asked.
    int askedWidth = 0, askedHeight = 0;
    const formats::ClipboardPicture picture = platform::ReadClipboardBitmap([&](int w, int h) {
        askedWidth = w;
        askedHeight = h;
        return false;
    });
    EXPECT_EQ(picture.Error, formats::BitmapError::TooLarge);
    EXPECT_EQ(askedWidth, 16384);
    EXPECT_EQ(askedHeight, 16384);
}

TEST_F(ClipboardTest, CorruptPictureMeansNoBitmap) {
    if (HasFatalFailure() || IsSkipped())
        return;
    std::vector<unsigned char> png = EncodePng(MakePicture(20, 20));
    // Half the file keeps the whole header, so the size can still be read but the pixel data
    // breaks off.
    png.resize(png.size() / 2);
    ClipboardOwner owner(OwnerMode::Png, png);
    double seconds = 0;
    EXPECT_FALSE(Read(seconds));
}

} // namespace
} // namespace desktop_tests

#include "platform/desktop/ClipboardReader.h"

#include "formats/ClipboardPicture.h"
#include "platform/desktop/DesktopState.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstring>
#include <type_traits>
#include <vector>

namespace platform::desktop {
namespace {

using Clock = std::chrono::steady_clock;

// Pictures larger than this are refused before they fill the memory.
constexpr std::size_t MaxPictureBytes = 256u * 1024u * 1024u;

using Connection = ClipboardConnection;
static_assert(std::is_same_v<::Window, XId> && std::is_same_v<Atom, XId>,
              "the connection keeps Xlib's ids as XIds");

// The clipboard is read on the UI thread only; this connection belongs to it.
Connection& TheConnection() {
    return Desktop().Clipboard;
}

bool CreateRequestor(Connection& c) {
    c.Requestor =
        XCreateSimpleWindow(c.XDisplay, DefaultRootWindow(c.XDisplay), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(c.XDisplay, c.Requestor, PropertyChangeMask);
    return c.Requestor != 0;
}

bool EnsureConnection() {
    Connection& c = TheConnection();
    if (c.XDisplay)
        return true;
    c.XDisplay = XOpenDisplay(nullptr);
    if (!c.XDisplay)
        return false;
    c.Clipboard = XInternAtom(c.XDisplay, "CLIPBOARD", False);
    c.Targets = XInternAtom(c.XDisplay, "TARGETS", False);
    c.Incr = XInternAtom(c.XDisplay, "INCR", False);
    c.Property = XInternAtom(c.XDisplay, "VONDREL_CLIPBOARD", False);
    c.Png = XInternAtom(c.XDisplay, "image/png", False);
    c.Bmp = XInternAtom(c.XDisplay, "image/bmp", False);
    c.Jpeg = XInternAtom(c.XDisplay, "image/jpeg", False);
    return CreateRequestor(c);
}

// After a time-out the owner may still answer the old request; a new
// requestor window makes sure such a late answer is never taken for the next.
void ReplaceRequestor() {
    Connection& c = TheConnection();
    XDestroyWindow(c.XDisplay, c.Requestor);
    CreateRequestor(c);
    XSync(c.XDisplay, False);
}

// Waits for the next event on the requestor window that match accepts.
// Returns false on time-out.
template <typename Match>
bool WaitForEvent(XEvent& event, Match match, Clock::time_point deadline,
                  const std::function<void()>& pump) {
    Connection& c = TheConnection();
    for (;;) {
        while (XPending(c.XDisplay) > 0) {
            XNextEvent(c.XDisplay, &event);
            if (event.xany.window == c.Requestor && match(event))
                return true;
        }
        if (Clock::now() >= deadline)
            return false;
        if (pump)
            pump();
        pollfd fd{ConnectionNumber(c.XDisplay), POLLIN, 0};
        poll(&fd, 1, 5);
    }
}

struct PropertyData {
    Atom Type = None;
    int Format = 0;
    std::vector<unsigned char> Bytes;
    bool Ok = false;
};

// Reads the whole property (in pieces, however large) and deletes it, which
// also tells an INCR owner to send the next piece.
PropertyData ReadProperty() {
    Connection& c = TheConnection();
    PropertyData result;
    long offset = 0;
    for (;;) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long bytesAfter = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(c.XDisplay, c.Requestor, c.Property, offset, 1 << 20, False,
                               AnyPropertyType, &type, &format, &count, &bytesAfter,
                               &data) != Success) {
            return result;
        }
        result.Type = type;
        result.Format = format;
        // Xlib hands 32-bit items back as longs.
        std::size_t itemSize = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
        std::size_t bytes = count * itemSize;
        if (data && bytes > 0) {
            if (result.Bytes.size() + bytes > MaxPictureBytes) {
                XFree(data);
                return result;
            }
            result.Bytes.insert(result.Bytes.end(), data, data + bytes);
        }
        if (data)
            XFree(data);
        // Offsets count 32-bit units on the server's side.
        offset += static_cast<long>(format == 32 ? count : (count * (format / 8)) / 4);
        if (bytesAfter == 0 || count == 0)
            break;
    }
    XDeleteProperty(c.XDisplay, c.Requestor, c.Property);
    XFlush(c.XDisplay);
    result.Ok = true;
    return result;
}

// Asks the owner to convert the selection to target; the answer lands in the
// requestor's property. Returns false when refused or not answered in time.
bool RequestConversion(Atom target, Clock::time_point& idleDeadline,
                       Clock::time_point totalDeadline, const std::function<void()>& pump,
                       int idleMs) {
    Connection& c = TheConnection();
    XDeleteProperty(c.XDisplay, c.Requestor, c.Property);
    XConvertSelection(c.XDisplay, c.Clipboard, target, c.Property, c.Requestor, CurrentTime);
    XFlush(c.XDisplay);
    XEvent event;
    auto isAnswer = [&](const XEvent& e) {
        return e.type == SelectionNotify && e.xselection.selection == c.Clipboard &&
               e.xselection.target == target;
    };
    if (!WaitForEvent(event, isAnswer, std::min(idleDeadline, totalDeadline), pump))
        return false;
    idleDeadline = Clock::now() + std::chrono::milliseconds(idleMs);
    return event.xselection.property != None;
}

// Receives a property sent piece by piece (the INCR protocol); an empty piece
// ends it.
bool ReceiveIncrementally(std::vector<unsigned char>& out, Clock::time_point totalDeadline,
                          const std::function<void()>& pump, int idleMs) {
    Connection& c = TheConnection();
    auto isNewPiece = [&](const XEvent& e) {
        return e.type == PropertyNotify && e.xproperty.atom == c.Property &&
               e.xproperty.state == PropertyNewValue;
    };
    for (;;) {
        XEvent event;
        Clock::time_point idleDeadline = Clock::now() + std::chrono::milliseconds(idleMs);
        if (!WaitForEvent(event, isNewPiece, std::min(idleDeadline, totalDeadline), pump))
            return false;
        PropertyData piece = ReadProperty();
        if (!piece.Ok)
            return false;
        if (piece.Bytes.empty())
            return true;
        if (out.size() + piece.Bytes.size() > MaxPictureBytes)
            return false;
        out.insert(out.end(), piece.Bytes.begin(), piece.Bytes.end());
    }
}

Atom PreferredTarget(const PropertyData& targets) {
    Connection& c = TheConnection();
    if (targets.Format != 32)
        return None;
    std::size_t count = targets.Bytes.size() / sizeof(long);
    auto offers = [&](Atom wanted) {
        for (std::size_t i = 0; i < count; ++i) {
            unsigned long atom = 0;
            std::memcpy(&atom, targets.Bytes.data() + i * sizeof(long), sizeof(long));
            if (atom == wanted)
                return true;
        }
        return false;
    };
    for (Atom wanted : {c.Png, c.Bmp, c.Jpeg}) {
        if (offers(wanted))
            return wanted;
    }
    return None;
}

} // namespace

formats::ClipboardPicture ReadClipboardPicture(const std::function<void()>& pump,
                                               const formats::BitmapSizeCheck& fits,
                                               ClipboardTimeouts timeouts) {
    if (!EnsureConnection())
        return formats::ClipboardPicture{};
    Connection& c = TheConnection();
    if (XGetSelectionOwner(c.XDisplay, c.Clipboard) == None)
        return formats::ClipboardPicture{};

    Clock::time_point start = Clock::now();
    Clock::time_point totalDeadline = start + std::chrono::milliseconds(timeouts.TotalMs);
    Clock::time_point idleDeadline = start + std::chrono::milliseconds(timeouts.IdleMs);
    auto giveUp = [] {
        ReplaceRequestor();
        return formats::ClipboardPicture{};
    };

    if (!RequestConversion(c.Targets, idleDeadline, totalDeadline, pump, timeouts.IdleMs))
        return giveUp();
    PropertyData targets = ReadProperty();
    Atom target = PreferredTarget(targets);
    if (target == None)
        return formats::ClipboardPicture{};

    if (!RequestConversion(target, idleDeadline, totalDeadline, pump, timeouts.IdleMs))
        return giveUp();
    PropertyData picture = ReadProperty();
    if (!picture.Ok)
        return formats::ClipboardPicture{};
    if (picture.Type == c.Incr) {
        // Deleting the INCR property (done by ReadProperty) starts the transfer.
        std::vector<unsigned char> bytes;
        if (!ReceiveIncrementally(bytes, totalDeadline, pump, timeouts.IdleMs))
            return giveUp();
        return formats::DecodeClipboardPicture(bytes, fits);
    }
    return formats::DecodeClipboardPicture(picture.Bytes, fits);
}

void CloseClipboardConnection() {
    Connection& c = TheConnection();
    if (!c.XDisplay)
        return;
    XDestroyWindow(c.XDisplay, c.Requestor);
    XCloseDisplay(c.XDisplay);
}

} // namespace platform::desktop

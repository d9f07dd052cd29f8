// Basic value types of the window system: handles, message parameters,
// geometry, and the procedures that windows and dialogs answer messages with.
#pragma once

#include <cstdint>

namespace platform {

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;
using Message = std::uint32_t;

// A window is named by a small integer that is never reused during a run, so a
// stale handle simply stops naming anything (IsWindow answers false).
struct WindowHandle {
    std::uint32_t Id = 0;
    constexpr explicit operator bool() const { return Id != 0; }
    friend constexpr bool operator==(WindowHandle, WindowHandle) = default;
};

// Handles travel inside WParam/LParam the way the messages define.
constexpr WParam ToWParam(WindowHandle h) {
    return h.Id;
}
constexpr LParam ToLParam(WindowHandle h) {
    return static_cast<LParam>(h.Id);
}
constexpr WindowHandle HandleFromParam(std::uintptr_t v) {
    return WindowHandle{static_cast<std::uint32_t>(v)};
}

using WindowProc = LResult (*)(WindowHandle window, Message message, WParam wParam, LParam lParam);
using DialogProc = LResult (*)(WindowHandle dialog, Message message, WParam wParam, LParam lParam);

// Tree items and menus are named by integers too; 0 means none.
using TreeItem = std::intptr_t;
using MenuHandle = std::uint32_t;
using ImageHandle = std::uint32_t;

struct Point {
    int X = 0;
    int Y = 0;
    friend constexpr bool operator==(Point, Point) = default;
};

struct Rect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    // Half-open containment, as hit testing uses it.
    constexpr bool Contains(Point p) const {
        return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom;
    }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

constexpr LParam MakeLParam(int low, int high) {
    return static_cast<LParam>(static_cast<std::int32_t>(
        (static_cast<std::uint32_t>(static_cast<std::uint16_t>(low))) |
        (static_cast<std::uint32_t>(static_cast<std::uint16_t>(high)) << 16)));
}
constexpr WParam MakeWParam(int low, int high) {
    return static_cast<WParam>(static_cast<std::uint32_t>(MakeLParam(low, high)));
}
constexpr std::uint16_t LowWord(std::uintptr_t v) {
    return static_cast<std::uint16_t>(v & 0xFFFF);
}
constexpr std::uint16_t HighWord(std::uintptr_t v) {
    return static_cast<std::uint16_t>((v >> 16) & 0xFFFF);
}
// Signed 16-bit coordinates packed in a mouse message's lParam.
constexpr int XFromLParam(LParam l) {
    return static_cast<std::int16_t>(LowWord(static_cast<std::uintptr_t>(l)));
}
constexpr int YFromLParam(LParam l) {
    return static_cast<std::int16_t>(HighWord(static_cast<std::uintptr_t>(l)));
}

} // namespace platform

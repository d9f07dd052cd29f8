// One entry per built-in control class: how the desktop backend draws a
// control, takes a press on it, follows a held press and scrolls its rows. An
// entry is made from one layout function of its kind, and the drawing, the
// press and the scrolling all start from that layout, so what is drawn is
// what a click hits.
#pragma once

#include "platform/Types.h"
#include "platform/UserInput.h"
#include "platform/Window.h"
#include "platform/desktop/ScrollView.h"

#include <concepts>
#include <optional>
#include <type_traits>

struct ImFont;

namespace platform::detail {
struct Window;
} // namespace platform::detail

namespace platform::desktop {

struct NativeWindow;
struct Painter;

// What a layout starts from.
struct LayoutInput {
    const detail::Window* Control = nullptr;
    // The control's rectangle in its top-level window's client coordinates.
    Rect Bounds;
    // The height of that client area, which an open drop-down list stays in.
    int ClientHeight = 0;
    // The window's text font, for measuring.
    ImFont* Font = nullptr;
    // The control is drawn with the keyboard focus.
    bool Focused = false;
};
// The input that lays the control out as it is now.
LayoutInput LayoutInputOf(const detail::Window& control, ImFont* font);

// A left press on a control.
struct PressInput {
    WindowHandle Control{};
    NativeWindow* Native = nullptr;
    Point Screen{};
    // In the top-level window's client coordinates.
    Point Client{};
    bool DoubleClick = false;
    // Quick clicks in a row so far, this one included (a third is 3).
    int Clicks = 1;
};

// A move of the mouse while a press holds a part of the control (see HoldControl).
struct HoldInput {
    WindowHandle Control{};
    NativeWindow* Native = nullptr;
    // In the top-level window's client coordinates.
    Point Client{};
    // Where the press landed on the held part, from its centre along its axis.
    float Grab = 0;
};

// The input that lays a held control out as it is now; none when it is gone.
std::optional<LayoutInput> LayoutInputOfHeld(const HoldInput& hold);

struct ControlView {
    // The procedure of the control's class, which names the kind of control.
    WindowProc Kind = nullptr;
    void (*Paint)(const Painter& painter, const LayoutInput& input) = nullptr;
    // Drawn after every control of the window, above them; may be none.
    void (*PaintAbove)(const Painter& painter, const LayoutInput& input) = nullptr;
    // A left press; none: the press reaches the control as a plain MouseDown.
    void (*Press)(const PressInput& press) = nullptr;
    // A move while the control is held; none for controls that are not held.
    void (*Hold)(const HoldInput& hold) = nullptr;
    // The rows that the wheel and a scroll bar's thumb move, where the
    // control shows some now; none for controls without rows.
    std::optional<ScrollLayout> (*Rows)(const LayoutInput& input) = nullptr;
    // While it answers true, the control takes every press and wheel turn in
    // its top-level window wherever they land, and the window shows where the
    // pointer hovers (an open drop-down list); none never does.
    bool (*TakesWindowInput)(const detail::Window& control) = nullptr;
    // A press anywhere in the window while the control takes the window's
    // input, in the top-level window's client coordinates.
    void (*PressInWindow)(WindowHandle control, Point client, MouseButton button) = nullptr;
};

// The view of a built-in control's class; none for any other window.
const ControlView* ViewOf(const detail::Window& control);

// A kind's layout that has rows to scroll answers them with ScrollRows().
template <typename Layout>
concept LayoutWithRows = requires(const Layout& layout) {
    { layout.ScrollRows() } -> std::same_as<std::optional<ScrollLayout>>;
};

// Makes a kind's entry from its functions, each typed on the layout that
// LayOut(const LayoutInput&) returns:
//   Paint(const Painter&, const LayoutInput&, const Layout&) draws that layout;
//   Press(const PressInput&, Layout (*)(const LayoutInput&)) is handed the
//     layout function itself, as a press may first move the focus (whose
//     handlers may change the control) and then lays the control out;
//   Hold(const HoldInput&, const Layout&) and PaintAbove like Paint.
// Rows come from the layout's ScrollRows() where it has one.
template <auto LayOut, auto Paint, auto Press = nullptr, auto Hold = nullptr,
          auto PaintAbove = nullptr>
constexpr ControlView MakeView(WindowProc kind) {
    using Layout = std::invoke_result_t<decltype(LayOut), const LayoutInput&>;
    ControlView view;
    view.Kind = kind;
    view.Paint = [](const Painter& painter, const LayoutInput& input) {
        Paint(painter, input, LayOut(input));
    };
    if constexpr (!std::is_null_pointer_v<decltype(PaintAbove)>)
        view.PaintAbove = [](const Painter& painter, const LayoutInput& input) {
            PaintAbove(painter, input, LayOut(input));
        };
    if constexpr (!std::is_null_pointer_v<decltype(Press)>)
        view.Press = [](const PressInput& press) { Press(press, LayOut); };
    if constexpr (!std::is_null_pointer_v<decltype(Hold)>)
        view.Hold = [](const HoldInput& hold) {
            if (std::optional<LayoutInput> input = LayoutInputOfHeld(hold))
                Hold(hold, LayOut(*input));
        };
    if constexpr (LayoutWithRows<Layout>)
        view.Rows = [](const LayoutInput& input) { return LayOut(input).ScrollRows(); };
    return view;
}

} // namespace platform::desktop

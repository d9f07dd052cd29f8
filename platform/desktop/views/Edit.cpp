// Edits: a sunken field whose text scrolls to keep a focused edit's caret in
// view. A press puts the caret where it lands.
#include "platform/controls/Edit.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "platform/UserInput.h"
#include "platform/Window.h"
#include "platform/WindowSystem.h"
#include "platform/desktop/DialogPainter.h"
#include "platform/desktop/InputRouter.h"
#include "platform/desktop/Painter.h"
#include "platform/desktop/views/Views.h"

#include <algorithm>

namespace platform::desktop {
namespace {

// From the frame's inside to the first character.
constexpr int TextInset = 1;
// How far from the inside's right edge the caret is kept.
constexpr int CaretRoom = 3;

void PaintEdit(const Painter& p, const LayoutInput& input, const EditLayout& layout) {
    const detail::Window& w = *input.Control;
    const auto* state = dynamic_cast<const detail::EditState*>(w.Control.get());
    bool enabled = w.Enabled() && !(w.Style & ES_READONLY);
    p.Fill(layout.Frame, enabled ? WindowColour : Face);
    p.Sunken(layout.Frame);
    std::string_view text = w.Text;
    bool focused = input.Focused;
    std::size_t caret = state ? std::min(state->Caret, text.size()) : 0;
    float x0 = layout.TextLeft;
    float y = layout.TextTop;
    p.Clip(layout.Inner);
    if (focused && state && state->SelectionStart() != state->SelectionEnd()) {
        std::size_t a = std::min(state->SelectionStart(), text.size());
        std::size_t b = std::min(state->SelectionEnd(), text.size());
        float xa = x0 + p.Width(text.substr(0, a));
        float xb = x0 + p.Width(text.substr(0, b));
        p.Text(x0, y, w.Enabled() ? TextColour : GrayText, text);
        p.List->AddRectFilled(V(xa, y), V(xb, y + p.LineHeight()), Highlight);
        p.Text(xa, y, HighlightText, text.substr(a, b - a));
    } else {
        p.Text(x0, y, w.Enabled() ? TextColour : GrayText, text);
    }
    if (focused) {
        float xc = std::floor(x0 + p.Width(text.substr(0, caret)));
        p.List->AddRectFilled(V(xc, y), V(xc + 1.0f, y + p.LineHeight()), TextColour);
    }
    p.Unclip();
}

// Characters (not bytes) before offset in UTF-8 text.
std::size_t CharactersBefore(std::string_view text, std::size_t offset) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            ++count;
    return count;
}

// The caret goes where the press landed, by the keys a person would press to
// put it there, so that the press enters the window system as input only.
void PressEdit(const PressInput& press, EditLayout (*layOut)(const LayoutInput&)) {
    WindowHandle edit = press.Control;
    // As drawn when pressed: an edit without the focus shows the start of its text.
    bool wasFocused = GetFocus() == edit;
    MouseDown(press.Screen, MouseButton::Left, KeysHeld());
    detail::Window* w = detail::FindWindow(edit);
    if (!w || !detail::ControlStateOf<detail::EditState>(edit) || GetFocus() != edit)
        return;
    ImFont* font = FontOf(*press.Native);
    LayoutInput input = LayoutInputOf(*w, font);
    input.Focused = wasFocused;
    EditLayout layout = layOut(input);
    float x = static_cast<float>(press.Client.X) - layout.TextLeft;
    std::size_t steps = CharactersBefore(w->Text, TextOffsetAt(font, w->Text, x));
    PressKey(VK_HOME);
    for (std::size_t i = 0; i < steps && GetFocus() == edit; ++i)
        PressKey(VK_RIGHT);
    // Further quick clicks select the word there, then the whole text; a
    // press that brings the focus in only puts the caret, since the clicks
    // before it went elsewhere as far as the field knows.
    if (wasFocused && press.Clicks >= 2 && GetFocus() == edit)
        ClickEditRepeatedly(edit, press.Clicks);
}

} // namespace

EditLayout LayOutEdit(const LayoutInput& input) {
    const detail::Window& w = *input.Control;
    const auto* state = dynamic_cast<const detail::EditState*>(w.Control.get());
    EditLayout layout;
    layout.Frame = input.Bounds;
    layout.Inner = Inset(input.Bounds, 2);
    std::string_view text = w.Text;
    float scroll = 0.0f;
    if (input.Focused) {
        std::size_t caret = state ? std::min(state->Caret, text.size()) : 0;
        float caretX = TextWidth(input.Font, text.substr(0, caret));
        float room = static_cast<float>(layout.Inner.Width() - TextInset - CaretRoom);
        scroll = caretX > room ? caretX - room : 0.0f;
    }
    layout.TextLeft = static_cast<float>(layout.Inner.Left + TextInset) - scroll;
    layout.TextTop = std::floor(
        (static_cast<float>(layout.Inner.Top + layout.Inner.Bottom) - FontPixels()) * 0.5f);
    return layout;
}

constexpr ControlView EditView = MakeView<LayOutEdit, PaintEdit, PressEdit>(detail::EditProc);

} // namespace platform::desktop

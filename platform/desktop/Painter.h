// Drawing the backend's own windows: the palette, the painter every control's
// view draws with, and the parts several views share.
#pragma once

#include "platform/Mnemonic.h"
#include "platform/Types.h"
#include "platform/desktop/ControlGeometry.h"

#include <imgui.h>

#include <cmath>
#include <string_view>

namespace platform::desktop {

struct ScrollLayout;

// The classic desktop palette the dialogs were laid out for.
inline constexpr ImU32 Face = IM_COL32(212, 208, 200, 255);
inline constexpr ImU32 Light = IM_COL32(255, 255, 255, 255);
inline constexpr ImU32 Shadow = IM_COL32(128, 128, 128, 255);
inline constexpr ImU32 DarkShadow = IM_COL32(64, 64, 64, 255);
inline constexpr ImU32 WindowColour = IM_COL32(255, 255, 255, 255);
inline constexpr ImU32 TextColour = IM_COL32(0, 0, 0, 255);
inline constexpr ImU32 GrayText = IM_COL32(128, 128, 128, 255);
inline constexpr ImU32 Highlight = IM_COL32(10, 36, 106, 255);
inline constexpr ImU32 HighlightText = IM_COL32(255, 255, 255, 255);
inline constexpr ImU32 Black = IM_COL32(0, 0, 0, 255);

inline ImVec2 V(float x, float y) {
    return ImVec2(x, y);
}
inline ImVec2 TopLeft(const Rect& r) {
    return V(static_cast<float>(r.Left), static_cast<float>(r.Top));
}
inline ImVec2 BottomRight(const Rect& r) {
    return V(static_cast<float>(r.Right), static_cast<float>(r.Bottom));
}
inline Rect Inset(const Rect& r, int d) {
    return Rect{r.Left + d, r.Top + d, r.Right - d, r.Bottom - d};
}

struct Painter {
    ImDrawList* List = nullptr;
    ImFont* Font = nullptr;
    float Size = 12.0f;

    void Fill(const Rect& r, ImU32 colour) const {
        if (r.Width() > 0 && r.Height() > 0)
            List->AddRectFilled(TopLeft(r), BottomRight(r), colour);
    }
    void HLine(int x0, int x1, int y, ImU32 colour) const { Fill(Rect{x0, y, x1, y + 1}, colour); }
    void VLine(int x, int y0, int y1, ImU32 colour) const { Fill(Rect{x, y0, x + 1, y1}, colour); }
    // One pixel frame: top-left and bottom-right colours.
    void Edge(const Rect& r, ImU32 topLeft, ImU32 bottomRight) const {
        HLine(r.Left, r.Right - 1, r.Top, topLeft);
        VLine(r.Left, r.Top, r.Bottom - 1, topLeft);
        HLine(r.Left, r.Right, r.Bottom - 1, bottomRight);
        VLine(r.Right - 1, r.Top, r.Bottom, bottomRight);
    }
    void Sunken(const Rect& r) const {
        Edge(r, Shadow, Light);
        Edge(Inset(r, 1), DarkShadow, Face);
    }
    void Raised(const Rect& r) const {
        Edge(r, Light, DarkShadow);
        Edge(Inset(r, 1), Face, Shadow);
    }
    void Frame(const Rect& r, ImU32 colour) const { Edge(r, colour, colour); }
    void Dotted(const Rect& r) const {
        for (int x = r.Left; x < r.Right; x += 2) {
            Fill(Rect{x, r.Top, x + 1, r.Top + 1}, TextColour);
            Fill(Rect{x, r.Bottom - 1, x + 1, r.Bottom}, TextColour);
        }
        for (int y = r.Top; y < r.Bottom; y += 2) {
            Fill(Rect{r.Left, y, r.Left + 1, y + 1}, TextColour);
            Fill(Rect{r.Right - 1, y, r.Right, y + 1}, TextColour);
        }
    }
    float Width(std::string_view text) const { return TextWidth(Font, text); }
    void Text(float x, float y, ImU32 colour, std::string_view text) const {
        if (!text.empty())
            List->AddText(Font, Size, V(x, y), colour, text.data(), text.data() + text.size());
    }
    // A control's label: its text without the ampersands, the mnemonic's
    // letter underlined.
    void Label(float x, float y, ImU32 colour, std::string_view text) const {
        MnemonicText label = ShowMnemonic(text);
        Text(x, y, colour, label.Shown);
        if (label.Underlined == std::string::npos)
            return;
        std::string_view shown = label.Shown;
        float left = x + Width(shown.substr(0, label.Underlined));
        float right = x + Width(shown.substr(0, label.Underlined + 1));
        float under = std::floor(y + Size);
        List->AddRectFilled(V(std::floor(left), under), V(std::floor(right), under + 1.0f), colour);
    }
    float LabelWidth(std::string_view text) const { return Width(ShowMnemonic(text).Shown); }
    float LineHeight() const { return Size + 1.0f; }
    // Text centred vertically in r, aligned by alignment (0 left, 1 centre, 2 right).
    void TextIn(const Rect& r, ImU32 colour, std::string_view text, int alignment,
                float padding = 0.0f) const {
        float width = Width(text);
        float x = static_cast<float>(r.Left) + padding;
        if (alignment == 1)
            x = (static_cast<float>(r.Left + r.Right) - width) * 0.5f;
        else if (alignment == 2)
            x = static_cast<float>(r.Right) - padding - width;
        float y = (static_cast<float>(r.Top + r.Bottom) - Size) * 0.5f;
        Text(std::floor(x), std::floor(y), colour, text);
    }
    // A label (see Label) placed as TextIn places text.
    void LabelIn(const Rect& r, ImU32 colour, std::string_view text, int alignment) const {
        float width = LabelWidth(text);
        float x = static_cast<float>(r.Left);
        if (alignment == 1)
            x = (static_cast<float>(r.Left + r.Right) - width) * 0.5f;
        else if (alignment == 2)
            x = static_cast<float>(r.Right) - width;
        float y = (static_cast<float>(r.Top + r.Bottom) - Size) * 0.5f;
        Label(std::floor(x), std::floor(y), colour, text);
    }
    void Clip(const Rect& r) const { List->PushClipRect(TopLeft(r), BottomRight(r), true); }
    void Unclip() const { List->PopClipRect(); }
    void Triangle(ImVec2 a, ImVec2 b, ImVec2 c, ImU32 colour) const {
        List->AddTriangleFilled(a, b, c, colour);
    }
};

// Whether the control has the keyboard focus, as it is drawn.
bool Focused(WindowHandle control);
// Multi-line left-aligned text, wrapped at the width of r.
void DrawTextBlock(const Painter& p, const Rect& r, std::string_view text, ImU32 colour);
// A picture centred in within, at the UI scale.
void DrawImage(const Painter& p, ImageHandle image, const Rect& within);
// A vertical scroll bar: two arrow buttons and a raised thumb on a dithered track.
void DrawScrollBar(const Painter& p, const ScrollLayout& layout, bool enabled);

} // namespace platform::desktop

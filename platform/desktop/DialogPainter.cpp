#include "platform/desktop/DialogPainter.h"

#include "platform/Dialog.h"
#include "platform/Image.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "platform/WindowSystem.h"
#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/Static.h"
#include "platform/controls/Trackbar.h"
#include "platform/controls/TreeView.h"
#include "platform/desktop/ControlGeometry.h"
#include "platform/desktop/NativeWindows.h"
#include "platform/desktop/ScrollView.h"
#include "platform/desktop/TreeRows.h"

#include <GL/gl.h>
#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl2.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace platform::desktop {
namespace {

// The classic desktop palette the dialogs were laid out for.
constexpr ImU32 Face = IM_COL32(212, 208, 200, 255);
constexpr ImU32 Light = IM_COL32(255, 255, 255, 255);
constexpr ImU32 Shadow = IM_COL32(128, 128, 128, 255);
constexpr ImU32 DarkShadow = IM_COL32(64, 64, 64, 255);
constexpr ImU32 WindowColour = IM_COL32(255, 255, 255, 255);
constexpr ImU32 TextColour = IM_COL32(0, 0, 0, 255);
constexpr ImU32 GrayText = IM_COL32(128, 128, 128, 255);
constexpr ImU32 Highlight = IM_COL32(10, 36, 106, 255);
constexpr ImU32 HighlightText = IM_COL32(255, 255, 255, 255);
constexpr ImU32 Black = IM_COL32(0, 0, 0, 255);

// The font file's bytes, shared by every window's font atlas.
std::vector<unsigned char> FontData;

// Textures of images (bitmap buttons, pictures) in the backend's context,
// made when first drawn. UI thread only.
std::map<ImageHandle, GLuint> ImageTextures;
// The same for windows drawn in software, by renderer. UI thread only.
std::map<std::pair<SDL_Renderer*, ImageHandle>, SDL_Texture*> SoftwareTextures;
// The renderer of the window being drawn; none when it is drawn with OpenGL.
SDL_Renderer* CurrentSoftware = nullptr;

ImVec2 V(float x, float y) {
    return ImVec2(x, y);
}
ImVec2 TopLeft(const Rect& r) {
    return V(static_cast<float>(r.Left), static_cast<float>(r.Top));
}
ImVec2 BottomRight(const Rect& r) {
    return V(static_cast<float>(r.Right), static_cast<float>(r.Bottom));
}
Rect Inset(const Rect& r, int d) {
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
    void Clip(const Rect& r) const { List->PushClipRect(TopLeft(r), BottomRight(r), true); }
    void Unclip() const { List->PopClipRect(); }
    void Triangle(ImVec2 a, ImVec2 b, ImVec2 c, ImU32 colour) const {
        List->AddTriangleFilled(a, b, c, colour);
    }
};

ImTextureID SoftwareTextureOf(ImageHandle image) {
    auto key = std::make_pair(CurrentSoftware, image);
    auto it = SoftwareTextures.find(key);
    if (it != SoftwareTextures.end())
        return it->second;
    ImageView view = GetImage(image);
    if (view.Width <= 0 || !view.Rgba)
        return nullptr;
    SDL_Texture* texture = SDL_CreateTexture(CurrentSoftware, SDL_PIXELFORMAT_ABGR8888,
                                             SDL_TEXTUREACCESS_STATIC, view.Width, view.Height);
    if (!texture)
        return nullptr;
    SDL_UpdateTexture(texture, nullptr, view.Rgba, view.Width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SoftwareTextures[key] = texture;
    return texture;
}

GLuint TextureOf(ImageHandle image) {
    auto it = ImageTextures.find(image);
    if (it != ImageTextures.end())
        return it->second;
    ImageView view = GetImage(image);
    if (view.Width <= 0 || !view.Rgba)
        return 0;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, view.Width, view.Height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 view.Rgba);
    ImageTextures[image] = texture;
    return texture;
}

void DrawImage(const Painter& p, ImageHandle image, const Rect& within) {
    ImageView view = GetImage(image);
    ImTextureID id = nullptr;
    if (CurrentSoftware) {
        id = SoftwareTextureOf(image);
    } else if (GLuint texture = TextureOf(image)) {
        id = reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture));
    }
    if (!id)
        return;
    int w = ScaledInt(view.Width);
    int h = ScaledInt(view.Height);
    int x = (within.Left + within.Right - w) / 2;
    int y = (within.Top + within.Bottom - h) / 2;
    p.List->AddImage(id, V(static_cast<float>(x), static_cast<float>(y)),
                     V(static_cast<float>(x + w), static_cast<float>(y + h)));
}

bool Focused(WindowHandle control) {
    return GetFocus() == control;
}

// Multi-line left-aligned text, wrapped at the control's width.
void DrawTextBlock(const Painter& p, const Rect& r, std::string_view text, ImU32 colour) {
    if (text.empty())
        return;
    p.List->AddText(p.Font, p.Size, TopLeft(r), colour, text.data(), text.data() + text.size(),
                    static_cast<float>(r.Width()));
}

void DrawStatic(const Painter& p, const detail::Window& w, const Rect& r) {
    std::uint32_t kind = w.Style & SS_TYPEMASK;
    ImU32 colour = w.Enabled() ? TextColour : GrayText;
    switch (kind) {
    case SS_BLACKFRAME:
        if ((w.Style & SS_SUNKEN) || (w.ExStyle & (WS_EX_STATICEDGE | WS_EX_CLIENTEDGE))) {
            p.Edge(r, Shadow, Light);
            p.Frame(Inset(r, 1), Black);
        } else {
            p.Frame(r, Black);
        }
        return;
    case SS_ETCHEDHORZ:
        p.HLine(r.Left, r.Right, r.Top, Shadow);
        p.HLine(r.Left, r.Right, r.Top + 1, Light);
        return;
    case SS_ETCHEDVERT:
        p.VLine(r.Left, r.Top, r.Bottom, Shadow);
        p.VLine(r.Left + 1, r.Top, r.Bottom, Light);
        return;
    case SS_ETCHEDFRAME:
        p.Frame(r, Shadow);
        p.Frame(Inset(r, 1), Light);
        return;
    case SS_BITMAP:
        if (auto* state = dynamic_cast<const detail::StaticState*>(w.Control.get()))
            DrawImage(p, state->Image, r);
        return;
    case SS_CENTER:
    case SS_RIGHT: {
        // Each line on its own, aligned in the control's width.
        std::string_view text = w.Text;
        float y = static_cast<float>(r.Top);
        while (!text.empty() || y == static_cast<float>(r.Top)) {
            std::size_t end = text.find('\n');
            std::string_view line = text.substr(0, end);
            float width = p.Width(line);
            float x = kind == SS_CENTER ? (static_cast<float>(r.Left + r.Right) - width) * 0.5f
                                        : static_cast<float>(r.Right) - width;
            p.Text(std::floor(x), y, colour, line);
            if (end == std::string_view::npos)
                break;
            text.remove_prefix(end + 1);
            y += p.LineHeight();
        }
        return;
    }
    default:
        DrawTextBlock(p, r, w.Text, colour);
        return;
    }
}

void DrawButton(const Painter& p, const detail::Window& w, const Rect& r) {
    const auto* state = dynamic_cast<const detail::ButtonState*>(w.Control.get());
    std::uint32_t kind = w.Style & BS_TYPEMASK;
    ImU32 colour = w.Enabled() ? TextColour : GrayText;
    if (kind == BS_GROUPBOX) {
        int top = r.Top + static_cast<int>(p.Size / 2);
        Rect frame{r.Left, top, r.Right, r.Bottom};
        p.Frame(frame, Shadow);
        p.Frame(Rect{frame.Left + 1, frame.Top + 1, frame.Right + 1, frame.Bottom + 1}, Light);
        float width = p.Width(w.Text);
        p.Fill(Rect{r.Left + 6, r.Top, r.Left + 10 + static_cast<int>(width), top + 2}, Face);
        p.Text(static_cast<float>(r.Left + 8), static_cast<float>(r.Top), colour, w.Text);
        return;
    }
    if (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX) {
        int box = ScaledInt(13);
        int top = (r.Top + r.Bottom - box) / 2;
        Rect square{r.Left, top, r.Left + box, top + box};
        p.Fill(Inset(square, 2), w.Enabled() ? WindowColour : Face);
        p.Sunken(square);
        if (state && state->Checked) {
            float s = static_cast<float>(box) / 13.0f;
            float x = static_cast<float>(square.Left);
            float y = static_cast<float>(square.Top);
            p.List->AddPolyline(std::array<ImVec2, 3>{V(x + 3 * s, y + 6 * s),
                                                      V(x + 5.5f * s, y + 9 * s),
                                                      V(x + 10 * s, y + 3.5f * s)}
                                    .data(),
                                3, colour, ImDrawFlags_None, 2.0f * s);
        }
        Rect label{square.Right + ScaledInt(4), r.Top, r.Right, r.Bottom};
        p.TextIn(label, colour, w.Text, 0);
        if (Focused(w.Handle)) {
            float width = p.Width(w.Text);
            p.Dotted(Rect{label.Left - 1, (r.Top + r.Bottom) / 2 - static_cast<int>(p.Size / 2) - 1,
                          label.Left + static_cast<int>(width) + 2,
                          (r.Top + r.Bottom) / 2 + static_cast<int>(p.Size / 2) + 2});
        }
        return;
    }
    bool pushed = state && state->Pushed;
    bool isDefault = kind == BS_DEFPUSHBUTTON;
    p.Fill(r, Face);
    Rect body = r;
    if (isDefault || Focused(w.Handle)) {
        p.Frame(r, Black);
        body = Inset(r, 1);
    }
    if (pushed) {
        p.Frame(body, Shadow);
    } else {
        p.Raised(body);
    }
    int shift = pushed ? 1 : 0;
    Rect inner{body.Left + shift, body.Top + shift, body.Right + shift, body.Bottom + shift};
    if ((w.Style & BS_BITMAP) && state && state->Image) {
        DrawImage(p, state->Image, inner);
    } else {
        p.Clip(Inset(body, 2));
        p.TextIn(inner, colour, w.Text, 1);
        p.Unclip();
    }
    if (Focused(w.Handle))
        p.Dotted(Inset(body, 3));
}

void DrawEdit(const Painter& p, const detail::Window& w, const Rect& r) {
    const auto* state = dynamic_cast<const detail::EditState*>(w.Control.get());
    bool enabled = w.Enabled() && !(w.Style & ES_READONLY);
    p.Fill(r, enabled ? WindowColour : Face);
    p.Sunken(r);
    Rect inner = Inset(r, 2);
    std::string_view text = w.Text;
    bool focused = Focused(w.Handle);
    std::size_t caret = state ? std::min(state->Caret, text.size()) : 0;
    float scroll = focused ? EditScroll(p.Font, text, caret,
                                        static_cast<float>(inner.Width() - 2 * EditPadding + 4))
                           : 0.0f;
    float x0 = static_cast<float>(inner.Left + EditPadding - 2) - scroll;
    float y = std::floor((static_cast<float>(inner.Top + inner.Bottom) - p.Size) * 0.5f);
    p.Clip(inner);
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

void DrawTrackbar(const Painter& p, const detail::Window& w, const Rect& r) {
    const auto* state = dynamic_cast<const detail::TrackbarState*>(w.Control.get());
    if (!state)
        return;
    bool vertical = (w.Style & TBS_VERT) != 0;
    TrackbarLayout layout = LayOutTrackbar(r, vertical, *state);
    p.Fill(layout.Channel, WindowColour);
    p.Sunken(layout.Channel);
    Rect t = layout.Thumb;
    p.Fill(t, (state->Tracking || !w.Enabled()) ? Light : Face);
    p.Raised(t);
    if (!(w.Style & TBS_NOTICKS) && !(w.Style & TBS_BOTH)) {
        // Ticks at both ends, on the far side from the channel.
        int tick = ScaledInt(3);
        int travel0 = static_cast<int>(layout.TravelStart);
        int travel1 = static_cast<int>(layout.TravelEnd);
        if (vertical) {
            int x = t.Right + ScaledInt(2);
            p.HLine(x, x + tick, travel0, TextColour);
            p.HLine(x, x + tick, travel1, TextColour);
        } else {
            int y = t.Bottom + ScaledInt(1);
            p.VLine(travel0, y, y + tick, TextColour);
            p.VLine(travel1, y, y + tick, TextColour);
        }
    }
    if (Focused(w.Handle))
        p.Dotted(r);
}

void DrawDropArrow(const Painter& p, const Rect& button, bool enabled) {
    float cx = static_cast<float>(button.Left + button.Right) * 0.5f;
    float cy = static_cast<float>(button.Top + button.Bottom) * 0.5f;
    float s = Scaled(3.5f);
    p.Triangle(V(cx - s, cy - s * 0.5f), V(cx + s, cy - s * 0.5f), V(cx, cy + s * 0.6f),
               enabled ? TextColour : GrayText);
}

// A vertical scroll bar: two arrow buttons and a raised thumb on a dithered track.
void DrawScrollBar(const Painter& p, const ScrollLayout& layout, bool enabled) {
    if (!layout.HasBar)
        return;
    p.Fill(layout.Track, IM_COL32(236, 233, 216, 255));
    for (const Rect& button : {layout.UpArrow, layout.DownArrow}) {
        p.Fill(button, Face);
        p.Raised(button);
    }
    ImU32 arrow = enabled ? TextColour : GrayText;
    auto drawArrow = [&](const Rect& b, bool up) {
        float cx = static_cast<float>(b.Left + b.Right) * 0.5f;
        float cy = static_cast<float>(b.Top + b.Bottom) * 0.5f;
        float half = std::max(2.0f, static_cast<float>(b.Width()) * 0.22f);
        float rise = half * 0.6f;
        if (up)
            p.Triangle(V(cx, cy - rise), V(cx + half, cy + rise), V(cx - half, cy + rise), arrow);
        else
            p.Triangle(V(cx - half, cy - rise), V(cx + half, cy - rise), V(cx, cy + rise), arrow);
    };
    drawArrow(layout.UpArrow, true);
    drawArrow(layout.DownArrow, false);
    p.Fill(layout.Thumb, Face);
    p.Raised(layout.Thumb);
}

void DrawCombo(const Painter& p, const detail::Window& w, const Rect& r) {
    const auto* state = dynamic_cast<const detail::ComboBoxState*>(w.Control.get());
    p.Fill(r, w.Enabled() ? WindowColour : Face);
    p.Sunken(r);
    Rect inner = Inset(r, 2);
    int buttonWidth = std::min(inner.Height(), ScaledInt(16));
    Rect button{inner.Right - buttonWidth, inner.Top, inner.Right, inner.Bottom};
    p.Fill(button, Face);
    bool dropped = state && state->Dropped;
    if (dropped)
        p.Frame(button, Shadow);
    else
        p.Raised(button);
    DrawDropArrow(p, button, w.Enabled());
    // A list opened again starts at its selection.
    if (!dropped)
        ForgetScroll(w.Handle);
    if (!state || !state->Items.Valid(state->Items.Selection))
        return;
    Rect textArea{inner.Left + 1, inner.Top + 1, button.Left - 1, inner.Bottom - 1};
    bool focused = Focused(w.Handle) && !dropped;
    if (focused)
        p.Fill(textArea, Highlight);
    p.Clip(textArea);
    p.TextIn(textArea, focused ? HighlightText : (w.Enabled() ? TextColour : GrayText),
             state->Items.Entries[static_cast<std::size_t>(state->Items.Selection)].Text, 0,
             static_cast<float>(EditPadding - 1));
    p.Unclip();
    if (focused)
        p.Dotted(textArea);
}

// The open list of a drop-down, drawn above every control of the dialog.
void DrawComboList(const Painter& p, const detail::Window& w, const Rect& r,
                   const PointerView& pointer) {
    const auto* state = dynamic_cast<const detail::ComboBoxState*>(w.Control.get());
    if (!state || !state->Dropped)
        return;
    int clientHeight = GetClientRect(TopLevelOf(w.Handle)).Height();
    Rect list = ComboListRect(r, *state, clientHeight);
    ScrollLayout layout = LayOutComboList(w, *state, r, clientHeight);
    p.Fill(list, WindowColour);
    p.Frame(list, Black);
    const Rect& rows = layout.Rows;
    int hot = -1;
    if (pointer.Inside && rows.Contains(pointer.Client))
        hot = layout.First + (pointer.Client.Y - rows.Top) / layout.RowHeight;
    int marked = hot >= 0 ? hot : state->Items.Selection;
    p.Clip(rows);
    for (int i = 0; i < layout.Visible + 1 && layout.First + i < state->Items.Count(); ++i) {
        int index = layout.First + i;
        Rect line{rows.Left, rows.Top + i * layout.RowHeight, rows.Right,
                  rows.Top + (i + 1) * layout.RowHeight};
        bool isMarked = index == marked;
        if (isMarked)
            p.Fill(line, Highlight);
        p.TextIn(line, isMarked ? HighlightText : TextColour,
                 state->Items.Entries[static_cast<std::size_t>(index)].Text, 0,
                 static_cast<float>(EditPadding));
    }
    p.Unclip();
    DrawScrollBar(p, layout, true);
}

void DrawListBox(const Painter& p, const detail::Window& w, const Rect& r) {
    const auto* state = dynamic_cast<const detail::ListBoxState*>(w.Control.get());
    p.Fill(r, w.Enabled() ? WindowColour : Face);
    p.Sunken(r);
    if (!state)
        return;
    ScrollLayout layout = LayOutListBox(w, *state, r);
    const Rect& rows = layout.Rows;
    p.Clip(rows);
    for (int i = 0; i < layout.Visible + 1 && layout.First + i < state->Items.Count(); ++i) {
        int index = layout.First + i;
        Rect line{rows.Left, rows.Top + i * layout.RowHeight, rows.Right,
                  rows.Top + (i + 1) * layout.RowHeight};
        bool selected = index == state->Items.Selection;
        if (selected)
            p.Fill(line, Highlight);
        p.TextIn(line, selected ? HighlightText : (w.Enabled() ? TextColour : GrayText),
                 state->Items.Entries[static_cast<std::size_t>(index)].Text, 0, 2.0f);
        if (selected && Focused(w.Handle))
            p.Dotted(line);
    }
    p.Unclip();
    DrawScrollBar(p, layout, w.Enabled());
}

void DrawTreeView(const Painter& p, const detail::Window& w, const Rect& r) {
    const auto* state = dynamic_cast<const detail::TreeViewState*>(w.Control.get());
    p.Fill(r, WindowColour);
    p.Sunken(r);
    if (!state)
        return;
    Rect inner = Inset(r, 2);
    TreeRowLayout layout = LayOutTreeRows(w, *state, inner);
    p.Clip(layout.Inner);
    bool lines = (w.Style & TVS_HASLINES) != 0;
    bool buttons = (w.Style & TVS_HASBUTTONS) != 0;
    VisitTreeRows(*state, layout, [&](const TreeRow& row) {
        const detail::TreeNode& node = *row.Node;
        int midY = (row.Bounds.Top + row.Bounds.Bottom) / 2;
        int centre = row.ButtonCentreX;
        if (lines) {
            // Dotted connectors: across to the item, and down to the next sibling.
            for (int x = centre; x < row.TextLeft - 2; x += 2)
                p.Fill(Rect{x, midY, x + 1, midY + 1}, Shadow);
            int top = row.IsFirstAtRoot ? midY : row.Bounds.Top;
            int bottom = row.HasNextSibling ? row.Bounds.Bottom : midY;
            for (int y = top; y < bottom; y += 2)
                p.Fill(Rect{centre, y, centre + 1, y + 1}, Shadow);
            for (int depth = 0; depth < row.Depth; ++depth) {
                if (!row.AncestorHasNextSibling(depth))
                    continue;
                int x = layout.Left + depth * layout.Indent + layout.Indent / 2;
                for (int y = row.Bounds.Top; y < row.Bounds.Bottom; y += 2)
                    p.Fill(Rect{x, y, x + 1, y + 1}, Shadow);
            }
        }
        if (buttons && node.HasButton()) {
            int half = ScaledInt(4);
            Rect box{centre - half, midY - half, centre + half + 1, midY + half + 1};
            p.Fill(box, WindowColour);
            p.Frame(box, Shadow);
            p.HLine(centre - half + 2, centre + half - 1, midY, TextColour);
            if (!node.Expanded)
                p.VLine(centre, midY - half + 2, midY + half - 1, TextColour);
        }
        float width = p.Width(node.Text);
        Rect label{row.TextLeft, row.Bounds.Top, row.TextLeft + static_cast<int>(width) + 4,
                   row.Bounds.Bottom};
        bool selected = row.Item == state->Selection;
        bool showSelection = selected && (Focused(w.Handle) || (w.Style & TVS_SHOWSELALWAYS));
        if (showSelection)
            p.Fill(label, Focused(w.Handle) ? Highlight : Face);
        p.TextIn(label, showSelection && Focused(w.Handle) ? HighlightText : TextColour, node.Text,
                 0, 2.0f);
        if (selected && Focused(w.Handle))
            p.Dotted(label);
    });
    p.Unclip();
    DrawScrollBar(p, layout.Scroll, w.Enabled());
}

void DrawControl(const Painter& p, const detail::Window& w, const Rect& r) {
    const std::string& cls = w.ClassName;
    if (cls == StaticClass)
        DrawStatic(p, w, r);
    else if (cls == ButtonClass)
        DrawButton(p, w, r);
    else if (cls == EditClass)
        DrawEdit(p, w, r);
    else if (cls == TrackbarClass)
        DrawTrackbar(p, w, r);
    else if (cls == ComboBoxClass)
        DrawCombo(p, w, r);
    else if (cls == ListBoxClass)
        DrawListBox(p, w, r);
    else if (cls == TreeViewClass)
        DrawTreeView(p, w, r);
}

void DrawChildren(const Painter& p, const detail::Window& parent) {
    for (WindowHandle child : parent.Children) {
        const detail::Window* c = detail::FindWindow(child);
        if (!c || !c->Visible())
            continue;
        Rect r = RectInTopLevel(child);
        DrawControl(p, *c, r);
        if (!c->Children.empty())
            DrawChildren(p, *c);
    }
}

void DrawOpenLists(const Painter& p, const detail::Window& parent, const PointerView& pointer) {
    for (WindowHandle child : parent.Children) {
        const detail::Window* c = detail::FindWindow(child);
        if (c && c->Visible() && c->ClassName == ComboBoxClass)
            DrawComboList(p, *c, RectInTopLevel(child), pointer);
    }
}

// The icon of a message box, drawn where its text leaves room on the left.
void DrawMessageBoxIcon(const Painter& p, const detail::Window& box) {
    const detail::MessageBoxInfo* info = detail::MessageBoxInfoOf(box.Handle);
    if (!info)
        return;
    std::uint32_t icon = info->Flags & MB_ICONMASK;
    if (icon == 0)
        return;
    float size = Scaled(32.0f);
    float x = Scaled(12.0f);
    float y = Scaled(12.0f);
    ImVec2 centre = V(x + size / 2, y + size / 2);
    switch (icon) {
    case MB_ICONERROR: {
        p.List->AddCircleFilled(centre, size / 2, IM_COL32(200, 0, 0, 255), 32);
        float d = size * 0.2f;
        p.List->AddLine(V(centre.x - d, centre.y - d), V(centre.x + d, centre.y + d), Light,
                        Scaled(3.0f));
        p.List->AddLine(V(centre.x + d, centre.y - d), V(centre.x - d, centre.y + d), Light,
                        Scaled(3.0f));
        return;
    }
    case MB_ICONWARNING:
        p.Triangle(V(centre.x, y), V(x + size, y + size), V(x, y + size),
                   IM_COL32(240, 200, 0, 255));
        p.TextIn(Rect{static_cast<int>(x), static_cast<int>(y + size * 0.3f),
                      static_cast<int>(x + size), static_cast<int>(y + size)},
                 Black, "!", 1);
        return;
    default:
        p.List->AddCircleFilled(centre, size / 2, IM_COL32(0, 0, 200, 255), 32);
        p.TextIn(Rect{static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + size),
                      static_cast<int>(y + size)},
                 Light, icon == MB_ICONQUESTION ? "?" : "i", 1);
        return;
    }
}

void DrawMenu(const Painter& p, const detail::Window& w, const Rect& client,
              const PointerView& pointer) {
    p.Fill(client, Face);
    detail::OpenMenu menu = detail::CurrentOpenMenu();
    if (menu.Window != w.Handle || !menu.Items)
        return;
    int y = 0;
    for (const detail::MenuItem& item : *menu.Items) {
        bool separator = (item.Flags & MF_SEPARATOR) != 0;
        int height = ScaledInt(separator ? MenuSeparatorHeight : MenuItemHeight);
        Rect row{client.Left, y, client.Right, y + height};
        if (separator) {
            int mid = (row.Top + row.Bottom) / 2;
            p.HLine(row.Left + 1, row.Right - 1, mid - 1, Shadow);
            p.HLine(row.Left + 1, row.Right - 1, mid, Light);
        } else {
            bool hot = pointer.Window == w.Handle && pointer.Inside &&
                       row.Contains(pointer.Client) && !(item.Flags & MF_GRAYED);
            if (hot)
                p.Fill(row, Highlight);
            ImU32 colour = (item.Flags & MF_GRAYED) ? GrayText : (hot ? HighlightText : TextColour);
            p.TextIn(row, colour, item.Text, 0, Scaled(18.0f));
        }
        y += height;
    }
}

// The frame the window manager would not draw for a borderless popup.
void DrawPopupFrame(const Painter& p, const Rect& client) {
    p.Raised(client);
}

void Paint(NativeWindow& native) {
    detail::Window* w = detail::FindWindow(native.Handle);
    if (!w || !native.Sdl || !native.Ui)
        return;
    if (!native.Software && !MakeUiContextCurrent(native))
        return;
    ImGui::SetCurrentContext(native.Ui);
    CurrentSoftware = native.Software;
    if (native.Software)
        ImGui_ImplSDLRenderer_NewFrame();
    else
        ImGui_ImplOpenGL2_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();

    Painter p;
    p.List = ImGui::GetBackgroundDrawList();
    p.Font = ImGui::GetIO().Fonts->Fonts[0];
    p.Size = FontPixels();
    Rect client = GetClientRect(native.Handle);
    const PointerView& pointer = Pointer();
    PointerView here = pointer.Window == native.Handle ? pointer : PointerView{};
    if (w->ClassName == MenuClass) {
        DrawMenu(p, *w, client, here);
        DrawPopupFrame(p, client);
    } else {
        p.Fill(client, Face);
        DrawMessageBoxIcon(p, *w);
        DrawChildren(p, *w);
        DrawOpenLists(p, *w, here);
    }

    ImGui::Render();
    if (native.Software) {
        SDL_SetRenderDrawColor(native.Software, 212, 208, 200, 255);
        SDL_RenderClear(native.Software);
        ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
        SDL_RenderPresent(native.Software);
        CurrentSoftware = nullptr;
        native.Dirty = false;
        return;
    }
    ImGuiIO& io = ImGui::GetIO();
    glViewport(0, 0, static_cast<int>(io.DisplaySize.x), static_cast<int>(io.DisplaySize.y));
    glClearColor(212 / 255.0f, 208 / 255.0f, 200 / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
    SDL_GL_SwapWindow(native.Sdl);
    native.Dirty = false;
}

} // namespace

PointerView& Pointer() {
    static PointerView pointer;
    return pointer;
}

void LoadUiFont() {
    if (!FontData.empty())
        return;
    // A narrow sans serif comes closest to the metrics the templates were laid out for.
    const char* candidates[] = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    };
    for (const char* path : candidates) {
        std::FILE* file = std::fopen(path, "rb");
        if (!file)
            continue;
        std::vector<unsigned char> bytes;
        unsigned char buffer[65536];
        std::size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            bytes.insert(bytes.end(), buffer, buffer + got);
        std::fclose(file);
        if (!bytes.empty()) {
            FontData = std::move(bytes);
            return;
        }
    }
}

void ReleaseUiDrawing() {
    FontData.clear();
    FontData.shrink_to_fit();
    // Their context went with the windows.
    ImageTextures.clear();
    Pointer() = PointerView{};
}

void CreateUi(NativeWindow& native) {
    if (native.Ui || !native.Sdl)
        return;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    native.Ui = ImGui::CreateContext();
    ImGui::SetCurrentContext(native.Ui);
    ImGuiIO& io = ImGui::GetIO();
    // The program writes no files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    ImFontConfig config;
    config.SizePixels = FontPixels();
    config.OversampleH = 1;
    config.OversampleV = 1;
    config.PixelSnapH = true;
    if (!FontData.empty()) {
        config.FontDataOwnedByAtlas = false;
        io.Fonts->AddFontFromMemoryTTF(FontData.data(), static_cast<int>(FontData.size()),
                                       FontPixels(), &config);
    } else {
        io.Fonts->AddFontDefault(&config);
    }
    if (native.Software) {
        ImGui_ImplSDL2_InitForSDLRenderer(native.Sdl);
        ImGui_ImplSDLRenderer_Init(native.Software);
    } else {
        ImGui_ImplSDL2_InitForOpenGL(native.Sdl, nullptr);
        ImGui_ImplOpenGL2_Init();
    }
    native.Dirty = true;
    ImGui::SetCurrentContext(previous);
}

void DestroyUi(NativeWindow& native) {
    if (!native.Ui) {
        if (native.Software)
            SDL_DestroyRenderer(native.Software);
        native.Software = nullptr;
        return;
    }
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGuiContext* ui = native.Ui;
    if (native.Software) {
        ImGui::SetCurrentContext(native.Ui);
        ImGui_ImplSDLRenderer_Shutdown();
        for (auto it = SoftwareTextures.begin(); it != SoftwareTextures.end();) {
            if (it->first.first != native.Software) {
                ++it;
                continue;
            }
            SDL_DestroyTexture(it->second);
            it = SoftwareTextures.erase(it);
        }
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(native.Ui);
        SDL_DestroyRenderer(native.Software);
        native.Software = nullptr;
        native.Ui = nullptr;
        ImGui::SetCurrentContext(previous == ui ? nullptr : previous);
        return;
    }
    // The font texture lives in the backend's context; it goes with this window.
    bool current = MakeUiContextCurrent(native);
    ImGui::SetCurrentContext(native.Ui);
    if (current)
        ImGui_ImplOpenGL2_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(native.Ui);
    native.Ui = nullptr;
    ImGui::SetCurrentContext(previous == ui ? nullptr : previous);
    RestoreProgramContext();
}

void PaintIfDirty(NativeWindow& native) {
    if (!native.Dirty || !native.Shown || native.PixelFormat != 0 || !native.Ui)
        return;
    detail::Window* w = detail::FindWindow(native.Handle);
    if (!w || w->Minimized)
        return;
    Paint(native);
}

ImFont* FontOf(NativeWindow& native) {
    if (!native.Ui)
        return nullptr;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(native.Ui);
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    ImFont* font = atlas->Fonts.Size > 0 ? atlas->Fonts[0] : nullptr;
    // Measuring before the first frame needs the glyphs built.
    if (font && !atlas->IsBuilt())
        atlas->Build();
    ImGui::SetCurrentContext(previous);
    return font;
}

} // namespace platform::desktop

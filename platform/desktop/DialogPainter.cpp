/*
 * Draws the backend's own windows with Dear ImGui draw lists, through OpenGL or an SDL renderer.
 * LoadUiFont must run before CreateUi, which gives each window its own ImGui context and font
 * atlas from the shared font bytes. PaintIfDirty decides whether a window needs a frame; Paint
 * then draws a menu or the controls' views and presents the result. While it does, CurrentSoftware
 * tells DrawImage which texture cache applies. CreateUi, DestroyUi and FontOf switch ImGui's
 * current context and put the earlier one back, while Paint leaves its window's context current.
 */
#include "platform/desktop/DialogPainter.h"

#include "platform/Dialog.h"
#include "platform/Image.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "platform/WindowSystem.h"
#include "platform/desktop/ControlGeometry.h"
#include "platform/desktop/DesktopState.h"
#include "platform/desktop/NativeWindows.h"
#include "platform/desktop/Painter.h"
#include "platform/desktop/ScrollView.h"
#include "platform/desktop/views/Views.h"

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

// The drawing state. UI thread only.
UiDrawingState& Drawing() {
    return Desktop().UiDrawing;
}

// An SDL texture works only with the renderer that made it, so the cache key pairs the renderer
// with the image. A failure is not cached, so the next paint tries again.
ImTextureID SoftwareTextureOf(ImageHandle image) {
    UiDrawingState& d = Drawing();
    auto key = std::make_pair(d.CurrentSoftware, image);
    auto it = d.SoftwareTextures.find(key);
    if (it != d.SoftwareTextures.end())
        return it->second;
    ImageView view = GetImage(image);
    if (view.Width <= 0 || !view.Rgba)
        return nullptr;
    SDL_Texture* texture = SDL_CreateTexture(d.CurrentSoftware, SDL_PIXELFORMAT_ABGR8888,
                                             SDL_TEXTUREACCESS_STATIC, view.Width, view.Height);
    if (!texture)
        return nullptr;
    // The pitch is four bytes a pixel with no padding: a row 100 pixels wide takes 400 bytes.
    SDL_UpdateTexture(texture, nullptr, view.Rgba, view.Width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    d.SoftwareTextures[key] = texture;
    return texture;
}

// One texture per image serves every OpenGL window, as they share the backend's context, which
// must be current here. Returns 0 when there is no image to upload, which DrawImage takes as
// nothing to draw.
GLuint TextureOf(ImageHandle image) {
    std::map<ImageHandle, GLuint>& textures = Drawing().ImageTextures;
    auto it = textures.find(image);
    if (it != textures.end())
        return it->second;
    ImageView view = GetImage(image);
    if (view.Width <= 0 || !view.Rgba)
        return 0;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // OpenGL's default minifying filter expects mipmaps, and none are uploaded; without this
    // setting the texture would be incomplete and not show.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Unpack settings persist in the context, so both are set here to match tightly packed rows.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, view.Width, view.Height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 view.Rgba);
    textures[image] = texture;
    return texture;
}

} // namespace

// Centres the image, enlarged by the UI scale, in the given rectangle without shrinking it to fit.
// A 40-pixel-wide result in a span from 0 to 30 starts at x = -5 and sticks out equally on both
// sides.
void DrawImage(const Painter& p, ImageHandle image, const Rect& within) {
    ImageView view = GetImage(image);
    ImTextureID id = nullptr;
    if (Drawing().CurrentSoftware) {
        id = SoftwareTextureOf(image);
    } else if (GLuint texture = TextureOf(image)) {
        // The texture's number travels inside ImGui's pointer-sized id and is never followed as a
        // pointer.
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
        // The arrow grows with the button but never gets narrower than 4 pixels in all. A button
        // 16 wide gives a half width of 3.52 and a rise of about 2.1.
        float half = std::max(2.0f, static_cast<float>(b.Width()) * 0.22f);
        float rise = half * 0.6f;
        // Both triangles list their corners clockwise on the screen, the order ImGui's antialiased
        // fill expects.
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

namespace {

// Paints a control before its own children, so nested controls land on top, and later siblings
// cover earlier ones. A hidden control hides everything below it.
void DrawChildren(const Painter& p, const detail::Window& parent) {
    for (WindowHandle child : parent.Children) {
        const detail::Window* c = detail::FindWindow(child);
        if (!c || !c->Visible())
            continue;
        // A control without a view paints nothing itself, but its children are still visited
        // below.
        if (const ControlView* view = ViewOf(*c))
            view->Paint(p, LayoutInputOf(*c, p.Font));
        if (!c->Children.empty())
            DrawChildren(p, *c);
    }
}

// What the controls draw above all others (open drop-down lists).
void DrawAboveChildren(const Painter& p, const detail::Window& parent) {
    // This is a second pass after DrawChildren, because a list painted in the first would be
    // covered by the siblings that follow it. PaintAbove is optional in a view.
    for (WindowHandle child : parent.Children) {
        const detail::Window* c = detail::FindWindow(child);
        if (!c || !c->Visible())
            continue;
        if (const ControlView* view = ViewOf(*c); view && view->PaintAbove)
            view->PaintAbove(p, LayoutInputOf(*c, p.Font));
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
    // At scale 1.5 the icon is 48 pixels across and starts at 18, so its centre lies at 42 both
    // ways.
    float size = Scaled(32.0f);
    float x = Scaled(12.0f);
    float y = Scaled(12.0f);
    ImVec2 centre = V(x + size / 2, y + size / 2);
    switch (icon) {
    case MB_ICONERROR: {
        p.List->AddCircleFilled(centre, size / 2, IM_COL32(200, 0, 0, 255), 32);
        // The cross reaches a fifth of the size from the centre each way, 6.4 pixels for an icon
        // of 32, which keeps it inside the circle.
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
        // The mark's box starts 30% down, as the triangle is too narrow near its tip.
        p.TextIn(Rect{static_cast<int>(x), static_cast<int>(y + size * 0.3f),
                      static_cast<int>(x + size), static_cast<int>(y + size)},
                 Black, "!", 1);
        return;
    // Takes the question and information icons, which differ only in their letter.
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
    // When the open menu belongs to another window or has no items, only the background filled
    // above is shown.
    if (menu.Window != w.Handle || !menu.Items)
        return;
    int y = 0;
    for (const detail::MenuItem& item : *menu.Items) {
        bool separator = (item.Flags & MF_SEPARATOR) != 0;
        // Each height is rounded by itself and then added up. At scale 1, an item, a separator and
        // an item take 0 to 20, 20 to 28 and 28 to 48.
        int height = ScaledInt(separator ? MenuSeparatorHeight : MenuItemHeight);
        Rect row{client.Left, y, client.Right, y + height};
        if (separator) {
            // A dark line directly above a light one looks like a groove: a separator from 20 to
            // 28 gets them at 23 and 24.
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

// Draws and presents one whole frame. Dirty is cleared only after the frame is presented, so a
// window that returns early here is tried again on the next call. The OpenGL context is left on
// this window; Idle gives the program's back once all windows are done.
void Paint(NativeWindow& native) {
    detail::Window* w = detail::FindWindow(native.Handle);
    if (!w || !native.Sdl || !native.Ui)
        return;
    if (!native.Software && !MakeUiContextCurrent(native))
        return;
    ImGui::SetCurrentContext(native.Ui);
    // Set for every frame, and null for an OpenGL window, so that DrawImage never picks a texture
    // of the wrong kind.
    Drawing().CurrentSoftware = native.Software;
    // The renderer's and SDL's new-frame calls come before ImGui's own, which needs the font
    // texture, display size and time they prepare.
    if (native.Software)
        ImGui_ImplSDLRenderer_NewFrame();
    else
        ImGui_ImplOpenGL2_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();

    Painter p;
    // The background list spans the whole display and belongs to no ImGui window, so no window
    // padding or title bar shifts the controls' coordinates.
    p.List = ImGui::GetBackgroundDrawList();
    p.Font = ImGui::GetIO().Fonts->Fonts[0];
    p.Size = FontPixels();
    Rect client = GetClientRect(native.Handle);
    const PointerView& pointer = Pointer();
    PointerView here = pointer.Window == native.Handle ? pointer : PointerView{};
    if (IsMenuWindow(native.Handle)) {
        DrawMenu(p, *w, client, here);
        DrawPopupFrame(p, client);
    } else {
        p.Fill(client, Face);
        DrawMessageBoxIcon(p, *w);
        DrawChildren(p, *w);
        DrawAboveChildren(p, *w);
    }

    // Closes the draw lists. Nothing has reached the screen yet, so the clears below erase only
    // the previous frame.
    ImGui::Render();
    if (native.Software) {
        SDL_SetRenderDrawColor(native.Software, 212, 208, 200, 255);
        SDL_RenderClear(native.Software);
        ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
        SDL_RenderPresent(native.Software);
        Drawing().CurrentSoftware = nullptr;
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

// UI thread only.
PointerView& Pointer() {
    return Drawing().Pointer;
}

void LoadUiFont() {
    // The font is read once per start: ResetDesktopState empties the drawing state, and the next
    // start loads it again.
    if (!Drawing().FontData.empty())
        return;
    // A narrow sans serif comes closest to the metrics the templates were laid out for.
    const char* candidates[] = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    };
    // The first file that opens and yields bytes wins. If none does, FontData stays empty and
    // CreateUi falls back to ImGui's built-in font.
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
            Drawing().FontData = std::move(bytes);
            return;
        }
    }
}

// Does nothing when the window already has its context or has no SDL window. Software must be
// settled before this call, since it chooses the ImGui backends here and the matching ones in
// Paint and DestroyUi.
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
    // Without this flag ImGui's SDL backend would set the mouse cursor itself on every frame.
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    ImFontConfig config;
    config.SizePixels = FontPixels();
    // No oversampling, together with pixel snapping, keeps glyphs on whole pixels, so small text
    // stays sharp.
    config.OversampleH = 1;
    config.OversampleV = 1;
    config.PixelSnapH = true;
    if (std::vector<unsigned char>& font = Drawing().FontData; !font.empty()) {
        // All atlases use the same bytes. An atlas that owned them would free the vector's memory
        // when its window closes, so the bytes must also stay unchanged while any window's atlas
        // exists.
        config.FontDataOwnedByAtlas = false;
        io.Fonts->AddFontFromMemoryTTF(font.data(), static_cast<int>(font.size()), FontPixels(),
                                       &config);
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
    // A renderer can exist without a context, for example when CreateUi never ran, and still has
    // to be destroyed.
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
        auto& textures = Drawing().SoftwareTextures;
        // This window's textures go before its renderer, because destroying a renderer frees its
        // textures too. Entries left behind would dangle, and a later renderer at the same address
        // could find them.
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->first.first != native.Software) {
                ++it;
                continue;
            }
            SDL_DestroyTexture(it->second);
            it = textures.erase(it);
        }
        // The backends shut down while their context still exists and is current; the renderer
        // goes last because they use it.
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(native.Ui);
        SDL_DestroyRenderer(native.Software);
        native.Software = nullptr;
        native.Ui = nullptr;
        // If the destroyed context was the current one, none is current afterwards, rather than a
        // dangling pointer.
        ImGui::SetCurrentContext(previous == ui ? nullptr : previous);
        return;
    }
    // The font texture lives in the backend's context; it goes with this window.
    bool current = MakeUiContextCurrent(native);
    ImGui::SetCurrentContext(native.Ui);
    // The shutdown deletes the font texture by its number. In another context that number could
    // name one of the program's textures, so it is skipped when the switch failed.
    if (current)
        ImGui_ImplOpenGL2_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(native.Ui);
    native.Ui = nullptr;
    ImGui::SetCurrentContext(previous == ui ? nullptr : previous);
    RestoreProgramContext();
}

void PaintIfDirty(NativeWindow& native) {
    // A window with a pixel format set is left out, as are hidden ones.
    if (!native.Dirty || !native.Shown || native.PixelFormat != 0 || !native.Ui)
        return;
    detail::Window* w = detail::FindWindow(native.Handle);
    // A minimized window keeps its Dirty mark, so it is painted once it is restored.
    if (!w || w->Minimized)
        return;
    Paint(native);
}

// The font belongs to this window's atlas, so the pointer is good only until DestroyUi. Null means
// the window has no context or its atlas has no font; TextWidth then measures 0.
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

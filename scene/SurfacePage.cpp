#include "scene/SurfacePage.h"

#include "pagekit/PageFields.h"
#include "pagekit/PositionPad.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "resources/SurfacePageTemplate.h"
#include "scene/ObjectPage.h"
#include "scene/Surface.h"
#include "textures/MemoryBudget.h"
#include "textures/TexturePickers.h"

#include <cctype>
#include <climits>
#include <string>

using namespace platform;

namespace {

using namespace surfacepage;

// Z runs from +2 at the top of its trackbar to -2 at the bottom, the angles
// from 0 to 360 degrees in tenths, the transparency from 0 to 1 in
// thousandths.
constexpr TrackbarMapping ZMapping = YTrackbarMapping;
constexpr TrackbarMapping TransparencyMapping = ScaledMapping(1000, 0.001);
constexpr int MinimumDetailPosition = 1;
constexpr int MaximumDetailPosition = 64;

constexpr PageField Fields[] = {
    {.FieldId = XField, .Parameter = SurfaceX},
    {.FieldId = YField, .Parameter = SurfaceY},
    {.FieldId = ZField, .Parameter = SurfaceZ, .TrackbarId = ZTrackbar, .Mapping = ZMapping},
    {.FieldId = AngleAField,
     .Parameter = SurfaceAngleA,
     .TrackbarId = AngleATrackbar,
     .Mapping = AngleTrackbarMapping},
    {.FieldId = AngleBField,
     .Parameter = SurfaceAngleB,
     .TrackbarId = AngleBTrackbar,
     .Mapping = AngleTrackbarMapping},
    {.FieldId = AngleCField,
     .Parameter = SurfaceAngleC,
     .TrackbarId = AngleCTrackbar,
     .Mapping = AngleTrackbarMapping},
    {.FieldId = TransparencyField,
     .Parameter = SurfaceTransparency,
     .TrackbarId = TransparencyTrackbar,
     .Mapping = TransparencyMapping},
};

// The whole number the text starts with (blanks, a sign, digits), 0 when it
// has none; beyond the range of an int it stops at the range's end.
int LeadingWholeNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX) {
            value = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
            break;
        }
    }
    return static_cast<int>(negative ? -value : value);
}

void ShowDetailLevel(WindowHandle page, const Surface& surface) {
    SetDialogItemText(page, DetailField, std::to_string(surface.RequestedDetailLevel));
}

LResult OnInitDialog(Surface& surface, WindowHandle page, WParam wParam) {
    surface.PageWindow = page;
    // The dialog manager passes the focus control at creation; a refresh
    // passes 0. Ranges and pickers are set up only at creation, so a texture
    // loaded meanwhile shows in the pickers when the page opens next.
    const bool first = wParam != 0;
    if (first) {
        TrackbarSetRange(GetDialogItem(page, DetailTrackbar), MinimumDetailPosition,
                         MaximumDetailPosition);
        const WindowHandle front = GetDialogItem(page, FrontTexturePicker);
        const WindowHandle back = GetDialogItem(page, BackTexturePicker);
        FillTexturePicker(front);
        SelectTextureInPicker(front, surface.FrontTexture);
        FillTexturePicker(back);
        SelectTextureInPicker(back, surface.BackTexture);
    }
    ShowTrackbars(page, Fields, surface.CurrentValues, first);
    TrackbarSetPos(GetDialogItem(page, DetailTrackbar), surface.RequestedDetailLevel);
    ShowFieldTexts(page, Fields, surface.CurrentValues);
    ShowDetailLevel(page, surface);
    return 1;
}

LResult OnCommand(Surface& surface, WindowHandle page, WParam wParam) {
    const int id = LowWord(wParam);
    const std::uint32_t code = HighWord(wParam);
    if (code == EN_CHANGE && id == DetailField) {
        // Kept in 16 bits, as the field's whole number is stored.
        const auto level =
            static_cast<std::uint16_t>(LeadingWholeNumber(GetDialogItemText(page, DetailField)));
        // A grid that would take the scene past its memory budget is refused
        // before it is built, and the field shows the level kept.
        if (!DetailLevelFitsMemoryBudget(surface, level)) {
            ShowMemoryAllocationFailed();
            ShowDetailLevel(page, surface);
            return 1;
        }
        surface.RequestedDetailLevel = level;
        TrackbarSetPos(GetDialogItem(page, DetailTrackbar), surface.RequestedDetailLevel);
    } else if (code == EN_CHANGE) {
        FieldChanged(page, Fields, id, surface.CurrentValues);
    } else if (code == CBN_SELENDOK && id == FrontTexturePicker) {
        surface.FrontTexture = PickedTexture(GetDialogItem(page, FrontTexturePicker));
    } else if (code == CBN_SELENDOK && id == BackTexturePicker) {
        surface.BackTexture = PickedTexture(GetDialogItem(page, BackTexturePicker));
    }
    return 1;
}

LResult OnHorizontalScroll(Surface& surface, WindowHandle page, LParam lParam) {
    const WindowHandle trackbar = HandleFromParam(static_cast<std::uintptr_t>(lParam));
    if (trackbar && trackbar == GetDialogItem(page, DetailTrackbar)) {
        const auto level = static_cast<std::uint16_t>(TrackbarGetPos(trackbar));
        if (DetailLevelFitsMemoryBudget(surface, level)) {
            surface.RequestedDetailLevel = level;
        } else {
            ShowMemoryAllocationFailed();
            TrackbarSetPos(trackbar, surface.RequestedDetailLevel);
        }
        ShowDetailLevel(page, surface);
        return 1;
    }
    // The Z trackbar is vertical: only its own message moves Z.
    if (trackbar == GetDialogItem(page, ZTrackbar))
        return 1;
    TrackbarMoved(page, Fields, trackbar, surface.CurrentValues);
    return 1;
}

LResult OnVerticalScroll(Surface& surface, WindowHandle page) {
    // The page's only vertical trackbar.
    surface.CurrentValues[SurfaceZ] =
        ZMapping.ValueAt(TrackbarGetPos(GetDialogItem(page, ZTrackbar)));
    ShowNumber(page, ZField, surface.CurrentValues[SurfaceZ]);
    return 1;
}

// The pad's vertical axis is Y with up positive: its top edge is Y = +1.
LResult OnMouseMove(Surface& surface, WindowHandle page) {
    const auto position = PadDragPosition(page, PositionPad);
    if (!position)
        return 1;
    surface.CurrentValues[SurfaceX] = position->Horizontal;
    surface.CurrentValues[SurfaceY] = -position->Vertical;
    ShowNumber(page, XField, surface.CurrentValues[SurfaceX]);
    ShowNumber(page, YField, surface.CurrentValues[SurfaceY]);
    return 1;
}

} // namespace

LResult SurfacePageProc(Surface& surface, WindowHandle page, Message message, WParam wParam,
                        LParam lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog(surface, page, wParam);
    case WM_COMMAND:
        return OnCommand(surface, page, wParam);
    case WM_HSCROLL:
        return OnHorizontalScroll(surface, page, lParam);
    case WM_VSCROLL:
        return OnVerticalScroll(surface, page);
    case WM_LBUTTONDOWN:
        PadButtonDown(page, PositionPad, wParam, lParam);
        return 1;
    case WM_MOUSEMOVE:
        return OnMouseMove(surface, page);
    case WM_LBUTTONUP:
        PadButtonUp();
        return 1;
    case WM_DESTROY:
        surface.PageWindow = WindowHandle{};
        return 1;
    default:
        return 0;
    }
}

void ShowSurfaceDetailLevel(const Surface& surface) {
    if (!surface.PageWindow)
        return;
    TrackbarSetPos(GetDialogItem(surface.PageWindow, DetailTrackbar), surface.RequestedDetailLevel);
    ShowDetailLevel(surface.PageWindow, surface);
}

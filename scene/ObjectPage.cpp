/*
 * Runs a property page from two inputs: the layout names the controls present, the target names
 * the object and the numbers they edit. HandleObjectPage picks a handler by message; the handlers
 * read a control, write the matching element of target.Values or the byte behind a list, and show
 * the result in the number fields. Edits go straight into the target, with no apply step. The
 * object knows its page window from WM_INITDIALOG until WM_DESTROY.
 */
#include "scene/ObjectPage.h"

#include "pagekit/ChoiceLists.h"
#include "pagekit/PositionPad.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "scene/Effect.h"
#include "scene/SceneObject.h"
#include "scene/Surface.h"

using namespace platform;

namespace {

// The names of the effect's parameters, up to the first without one.
std::vector<const char*> ParameterNamesOf(const Effect& effect) {
    std::vector<const char*> names;
    // Ends at index 254, because 255 asks ParameterName for the object's own display name, which
    // must not appear among the parameters.
    for (int i = 0; i < 255; ++i) {
        const char* name = effect.ParameterName(static_cast<std::uint8_t>(i));
        if (!name)
            break;
        names.push_back(name);
    }
    return names;
}

void FillLists(const ObjectPageLayout& layout, const ObjectPageTarget& target, WindowHandle page) {
    if (layout.MethodList && target.Method)
        FillIndexList(page, layout.MethodList, SurfaceMethodNames, *target.Method);
    if (layout.ParameterList && target.TargetParameter) {
        const Effect* effect = EffectOfModifier(&target.Object);
        if (!effect) {
            // Without an owning effect there are no names to offer; nullopt tells this apart from
            // an effect whose name list is empty.
            FillParameterList(page, layout.ParameterList, std::nullopt, *target.TargetParameter);
            return;
        }
        const std::vector<const char*> names = ParameterNamesOf(*effect);
        FillParameterList(page, layout.ParameterList, names, *target.TargetParameter);
    }
}

LResult OnInitDialog(const ObjectPageLayout& layout, const ObjectPageTarget& target,
                     WindowHandle page, LParam lParam) {
    target.Object.PageWindow = page;
    // A refresh carries zeros; only the first initialisation fills lists.
    if (lParam != 0)
        FillLists(layout, target, page);
    // Runs at a refresh too, so the controls follow values changed outside the page, as by a
    // transition step.
    ShowFields(page, layout.Fields, target.Values, true);
    for (const PageCheckBox& box : layout.CheckBoxes)
        SetCheckFromValue(page, box.BoxId, target.Values[box.Parameter]);
    return 1;
}

// True means the id is one of the two lists and has a byte to write to, even if nothing was
// chosen; the byte then keeps its old value.
bool ChoiceMade(const ObjectPageLayout& layout, const ObjectPageTarget& target, WindowHandle page,
                int id) {
    if (layout.MethodList && id == layout.MethodList && target.Method) {
        if (auto method = ChosenIndex(page, id))
            *target.Method = static_cast<std::uint8_t>(*method);
        return true;
    }
    if (layout.ParameterList && id == layout.ParameterList && target.TargetParameter) {
        if (auto parameter = ChosenParameter(page, id))
            *target.TargetParameter = *parameter;
        return true;
    }
    return false;
}

LResult OnCommand(const ObjectPageLayout& layout, const ObjectPageTarget& target, WindowHandle page,
                  WParam wParam) {
    // WM_COMMAND packs the control's id in the low word and the notification code in the high
    // word.
    const int id = LowWord(wParam);
    const std::uint32_t code = HighWord(wParam);
    if (code == CBN_SELENDOK && ChoiceMade(layout, target, page, id))
        return 1;
    if (code == BN_CLICKED) {
        // A click on a button that is not in the table changes nothing, yet is still answered 1.
        for (const PageCheckBox& box : layout.CheckBoxes)
            if (box.BoxId == id)
                target.Values[box.Parameter] = ValueFromCheck(page, id);
        return 1;
    }
    if (code == EN_CHANGE) {
        // Text set by the program also raises EN_CHANGE. Without this test the rounded text would
        // be read back over the more exact value just stored.
        if (layout.FieldsActOnlyWithFocus && GetFocus() != GetDialogItem(page, id))
            return 1;
        FieldChanged(page, layout.Fields, id, target.Values, layout.FieldLength);
    }
    return 1;
}

LResult OnHorizontalScroll(const ObjectPageLayout& layout, const ObjectPageTarget& target,
                           WindowHandle page, LParam lParam) {
    // For a trackbar, lParam carries the handle of the control that moved, not its id.
    const WindowHandle trackbar = HandleFromParam(static_cast<std::uintptr_t>(lParam));
    // The vertical trackbar moves only by its own message.
    if (layout.VerticalTrackbar && trackbar == GetDialogItem(page, layout.VerticalTrackbar))
        return 1;
    TrackbarMoved(page, layout.Fields, trackbar, target.Values);
    return 1;
}

LResult OnVerticalScroll(const ObjectPageLayout& layout, const ObjectPageTarget& target,
                         WindowHandle page) {
    const PageField* field = FieldOfTrackbar(layout.Fields, layout.VerticalTrackbar);
    if (!field)
        return 0;
    // The page's only vertical trackbar: no need to ask which one moved.
    const int position = TrackbarGetPos(GetDialogItem(page, layout.VerticalTrackbar));
    // With YTrackbarMapping, position 500 gives (2000 - 500) * 0.001 = 1.5; the top, position 0,
    // gives 2.
    target.Values[field->Parameter] = field->Mapping.ValueAt(position);
    ShowNumber(page, field->FieldId, target.Values[field->Parameter]);
    return 1;
}

LResult OnMouseMove(const ObjectPageLayout& layout, const ObjectPageTarget& target,
                    WindowHandle page) {
    const PadLayout& pad = layout.Pad;
    const auto position = PadDragPosition(page, pad.PadId);
    // A mouse move that yields no drag position leaves both values alone.
    if (!position)
        return 1;
    target.Values[pad.Horizontal.Parameter] = position->Horizontal;
    target.Values[pad.Vertical.Parameter] = position->Vertical;
    ShowNumber(page, pad.Horizontal.Field, target.Values[pad.Horizontal.Parameter]);
    ShowNumber(page, pad.Vertical.Field, target.Values[pad.Vertical.Parameter]);
    return 1;
}

} // namespace

LResult HandleObjectPage(const ObjectPageLayout& layout, const ObjectPageTarget& target,
                         WindowHandle page, Message message, WParam wParam, LParam lParam) {
    // A page without a pad answers the three mouse messages with 0, as unhandled.
    const bool hasPad = layout.Pad.PadId != 0;
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog(layout, target, page, lParam);
    case WM_COMMAND:
        return OnCommand(layout, target, page, wParam);
    case WM_HSCROLL:
        return OnHorizontalScroll(layout, target, page, lParam);
    case WM_VSCROLL:
        return OnVerticalScroll(layout, target, page);
    case WM_LBUTTONDOWN:
        if (!hasPad)
            return 0;
        PadButtonDown(page, layout.Pad.PadId, wParam, lParam);
        return 1;
    case WM_MOUSEMOVE:
        return hasPad ? OnMouseMove(layout, target, page) : 0;
    case WM_LBUTTONUP:
        if (!hasPad)
            return 0;
        PadButtonUp();
        return 1;
    case WM_DESTROY:
        // The window is going away, so the object must not keep its handle.
        target.Object.PageWindow = WindowHandle{};
        return 1;
    default:
        return 0;
    }
}

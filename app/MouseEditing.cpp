#include "app/MouseEditing.h"

#include "app/MainWindow.h"
#include "platform/Messages.h"
#include "scene/Effect.h"
#include "scene/Surface.h"
#include "ui/Selection.h"

namespace {

// Both coordinates are scaled by the client width alone, so a drag covers the
// same distance per pixel in both directions.
double Normalised(int coordinate, int width) {
    return 2.0 * coordinate / width - 1.0;
}

void EditSurface(Surface& surface, platform::WParam keys, double dx, double dy) {
    std::vector<double>& v = surface.CurrentValues;
    const bool shift = (keys & platform::MK_SHIFT) != 0;
    const bool control = (keys & platform::MK_CONTROL) != 0;
    if (shift && !control) {
        v[SurfaceZ] += dy;
        v[SurfaceAngleC] += -45.0 * dx;
    } else if (control && !shift) {
        v[SurfaceX] += dx;
        v[SurfaceY] += -dy;
    } else {
        v[SurfaceAngleA] += 45.0 * dy;
        v[SurfaceAngleB] += 45.0 * dx;
    }
}

// Parameters 0 to 2 are an effect's position for every kind with one.
void EditEffect(Effect& effect, platform::WParam keys, double dx, double dy) {
    std::vector<double>& v = effect.CurrentValues;
    if (v.size() < 3)
        return;
    if ((keys & platform::MK_CONTROL) != 0) {
        v[1] += -dy;
    } else {
        v[0] += dx;
        v[2] += dy;
    }
}

} // namespace

void MouseEdit(platform::WParam wParam, platform::LParam lParam) {
    // Every move is remembered, button down or not, so the first drag step
    // after a press measures from the press position.
    const std::int32_t previous = LastMousePosition;
    LastMousePosition = static_cast<std::int32_t>(lParam);
    if ((wParam & platform::MK_LBUTTON) == 0)
        return;

    const int width = ClientRect.Right;
    // A window without width (minimised) has no scale to drag by.
    if (width <= 0)
        return;
    const double dx = Normalised(platform::XFromLParam(lParam), width) -
                      Normalised(platform::XFromLParam(previous), width);
    const double dy = Normalised(platform::YFromLParam(lParam), width) -
                      Normalised(platform::YFromLParam(previous), width);

    if (SelectedSurface) {
        EditSurface(*SelectedSurface, wParam, dx, dy);
        SelectedSurface->RefreshPage();
    } else if (SelectedEffect) {
        EditEffect(*SelectedEffect, wParam, dx, dy);
        SelectedEffect->RefreshPage();
    }
}

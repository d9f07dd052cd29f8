/*
 * Carries parameter values between a page's controls and its vector of doubles. A table of fields
 * links a field, its trackbar and a parameter index: typing goes through the parser into the
 * vector and on to the trackbar, while a thumb move goes into the vector and on to the field's
 * text. Setting that text comes back as a change, so both paths can run for one user action. The
 * pad keeps no state but the mouse capture, and the lists rely on entry order to turn an index
 * into a stored byte.
 */
#include "ui/PageConventions.h"

#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "scene/Effect.h"
#include "scene/Surface.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

using namespace platform;

namespace {

// Drops zeros after the decimal point, keeping the point itself.
void TrimTrailingZeros(std::string& text) {
    // Without a point the zeros are significant: "100" has to stay "100".
    if (text.find('.') == std::string::npos)
        return;
    while (!text.empty() && text.back() == '0')
        text.pop_back();
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::string FormatNumber(double value) {
    // A negative zero would read "-0."; it is the same number as zero.
    if (value == 0)
        value = 0;
    // Infinity and NaN print without an exponent, so the search for 'e' below would find nothing
    // to read from.
    if (!std::isfinite(value)) {
        char text[16];
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }
    // The exponent is the one of the value rounded to 3 digits, so 999.7 is
    // shown as 1.e+003 and 0.09996 as 0.1.
    char scientific[32];
    std::snprintf(scientific, sizeof scientific, "%.2e", value);
    const char* mark = std::strchr(scientific, 'e');
    const int exponent = value == 0 ? -1 : std::atoi(mark + 1);

    if (exponent >= -1 && exponent <= 2) {
        char fixed[32];
        // Fewer decimals as the exponent rises keep three significant digits: 12.34 has exponent 1
        // and prints as "12.3", while 0.5 has exponent -1 and prints as "0.500", then trims to
        // "0.5".
        std::snprintf(fixed, sizeof fixed, "%.*f", 2 - exponent, value);
        std::string text = fixed;
        TrimTrailingZeros(text);
        return text;
    }
    std::string text(scientific, static_cast<std::size_t>(mark - scientific));
    TrimTrailingZeros(text);
    char tail[16];
    // The exponent is written anew with at least three digits: 0.05 gives the mantissa "5.00",
    // trimmed to "5.", and the tail "e-002".
    std::snprintf(tail, sizeof tail, "e%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return text + tail;
}

double ParseNumber(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';

    // The number proper starts after the sign, because from_chars does not accept a leading plus.
    // The minus is applied at the end.
    const std::size_t start = i;
    std::size_t digits = 0;
    while (i < n && IsDigit(text[i]))
        ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && IsDigit(text[i]))
            ++i, ++digits;
    }
    // Digits on either side of the point will do, so ".5" and "5." are numbers, but "-" or "."
    // alone reads as 0.
    if (digits == 0)
        return 0;

    // An exponent counts only when it has digits: "2e" reads as 2.
    bool hasExponent = false;
    bool negativeExponent = false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        // A second index looks ahead, so that i passes the 'e' only once a digit is found behind
        // it.
        std::size_t j = i + 1;
        bool minus = false;
        if (j < n && (text[j] == '+' || text[j] == '-'))
            minus = text[j++] == '-';
        if (j < n && IsDigit(text[j])) {
            while (j < n && IsDigit(text[j]))
                ++j;
            i = j;
            hasExponent = true;
            negativeExponent = minus;
        }
    }

    double value = 0;
    const auto result =
        std::from_chars(text.data() + start, text.data() + i, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond the range of a double: too small reads as 0, too large as the
        // largest double, so no infinity ever reaches a parameter.
        const bool tooSmall = hasExponent && negativeExponent;
        value = tooSmall ? 0.0 : std::numeric_limits<double>::max();
    } else if (result.ec != std::errc()) {
        return 0;
    }
    // The sign also applies to a value held at the limit: "-1e999" reads as the negative of the
    // largest double.
    return negative ? -value : value;
}

double ReadNumberField(WindowHandle page, int fieldId, std::size_t maxLength) {
    std::string text = GetDialogItemText(page, fieldId);
    // Cut before parsing, so characters beyond the limit have no influence on the number.
    if (text.size() > maxLength)
        text.resize(maxLength);
    return ParseNumber(text);
}

void ShowNumber(WindowHandle page, int fieldId, double value) {
    SetDialogItemText(page, fieldId, FormatNumber(value));
}

double TrackbarMapping::ValueAt(int position) const {
    // With the Y mapping, position 1000 gives (1000 - 2000) * -0.001 = 1, and position 0 gives 2.
    return (position - Origin) * Scale + Offset;
}

int TrackbarMapping::PositionFor(double value) const {
    // This direction has its own two constants, which must be kept the inverse of Origin, Scale
    // and Offset by hand. With the Y mapping, 0.5 gives -500 + 2000 = 1500.
    const double position = std::trunc(value * PositionScale + PositionOffset);
    // Converting NaN or a double outside the range of int is undefined behaviour, so these cases
    // are settled before the cast.
    if (std::isnan(position))
        return 0;
    // Far outside any range: the thumb stops at the end either way.
    if (position <= std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    if (position >= std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return static_cast<int>(position);
}

void SetTrackbarFromValue(WindowHandle page, int trackbarId, const TrackbarMapping& mapping,
                          double value) {
    TrackbarSetPos(GetDialogItem(page, trackbarId), mapping.PositionFor(value));
}

void ShowTrackbars(WindowHandle page, std::span<const PageField> fields,
                   const std::vector<double>& values, bool setRanges) {
    for (const PageField& field : fields) {
        if (!field.TrackbarId)
            continue;
        const WindowHandle trackbar = GetDialogItem(page, field.TrackbarId);
        // The range goes first, since the control limits the thumb to the range it has when the
        // position arrives.
        if (setRanges)
            TrackbarSetRange(trackbar, field.Mapping.Minimum, field.Mapping.Maximum);
        TrackbarSetPos(trackbar, field.Mapping.PositionFor(values[field.Parameter]));
    }
}

void ShowFieldTexts(WindowHandle page, std::span<const PageField> fields,
                    const std::vector<double>& values) {
    for (const PageField& field : fields)
        ShowNumber(page, field.FieldId, values[field.Parameter]);
}

void ShowFields(WindowHandle page, std::span<const PageField> fields,
                const std::vector<double>& values, bool setRanges) {
    // Trackbars are placed from the values before the texts echo. An echo handled by FieldChanged
    // then moves the paired trackbar again, to the rounded value.
    ShowTrackbars(page, fields, values, setRanges);
    ShowFieldTexts(page, fields, values);
}

bool FieldChanged(WindowHandle page, std::span<const PageField> fields, int fieldId,
                  std::vector<double>& values) {
    for (const PageField& field : fields) {
        if (field.FieldId != fieldId)
            continue;
        // The text itself is left as typed. Writing it back would raise another change and disturb
        // the typing. An empty field stores 0.
        const double value = ReadNumberField(page, fieldId);
        values[field.Parameter] = value;
        if (field.TrackbarId)
            SetTrackbarFromValue(page, field.TrackbarId, field.Mapping, value);
        return true;
    }
    return false;
}

bool TrackbarMoved(WindowHandle page, std::span<const PageField> fields, WindowHandle trackbar,
                   std::vector<double>& values) {
    // A scroll message from a window's own scroll bar carries no control handle. The parent test
    // matters because ids recur from page to page, so the id alone could match another page's
    // trackbar.
    if (!trackbar || GetParent(trackbar) != page)
        return false;
    const int trackbarId = GetControlId(trackbar);
    for (const PageField& field : fields) {
        if (!field.TrackbarId || field.TrackbarId != trackbarId)
            continue;
        values[field.Parameter] = field.Mapping.ValueAt(TrackbarGetPos(trackbar));
        // The echo may round what was just stored and nudge the thumb. At Y position 501 the value
        // is 1.499, shown as "1.5"; read back, it stores 1.5 and puts the thumb at 500.
        ShowNumber(page, field.FieldId, values[field.Parameter]);
        return true;
    }
    return false;
}

bool PadButtonDown(WindowHandle page, WParam wParam, LParam lParam, int padId) {
    const WindowHandle pad = GetDialogItem(page, padId);
    if (!pad)
        return false;
    const Point cursor = GetCursorPos();
    // Cursor and window rectangle are both in screen coordinates, so they compare directly.
    const Rect r = GetWindowRect(pad);
    // Strictly inside: the left column and top row of the rectangle do not
    // count, nor does anything outside it.
    const bool inside =
        r.Left < cursor.X && cursor.X < r.Right && r.Top < cursor.Y && cursor.Y < r.Bottom;
    if (!inside)
        return false;
    // The capture has to come before the message, because PadDragPosition gives nothing while the
    // page lacks it.
    SetCapture(page);
    SendMessage(page, WM_MOUSEMOVE, wParam, lParam);
    return true;
}

std::optional<PadPosition> PadDragPosition(WindowHandle page, int padId) {
    if (GetCapture() != page)
        return std::nullopt;
    const WindowHandle pad = GetDialogItem(page, padId);
    if (!pad)
        return std::nullopt;
    const Point cursor = GetCursorPos();
    const Rect r = GetWindowRect(pad);
    const int cx = (r.Left + r.Right) / 2;
    const int cy = (r.Top + r.Bottom) / 2;
    const int hx = (r.Right - r.Left) / 2;
    const int hy = (r.Bottom - r.Top) / 2;
    // A pad too small to have a centre gives no position rather than infinity.
    if (hx == 0 || hy == 0)
        return std::nullopt;
    // For a pad from 100 to 300 the centre is 200 and the half width 100, so a cursor at 250 gives
    // 0.5 and one at 350 gives 1.5.
    return PadPosition{static_cast<double>(cursor.X - cx) / hx,
                       static_cast<double>(cursor.Y - cy) / hy};
}

void PadButtonUp() {
    ReleaseCapture();
}

void FillMethodList(WindowHandle page, std::uint8_t method, int listId) {
    const WindowHandle list = GetDialogItem(page, listId);
    // Emptied first, so a refill does not add the names twice or shift their indices away from the
    // method numbers.
    ComboResetContent(list);
    for (const char* name : SurfaceMethodNames)
        ComboAddString(list, name);
    ComboSetCurSel(list, method);
}

std::optional<std::uint8_t> ChosenMethod(WindowHandle page, int listId) {
    const int index = ComboGetCurSel(GetDialogItem(page, listId));
    if (index < 0)
        return std::nullopt;
    return static_cast<std::uint8_t>(index);
}

void FillParameterList(WindowHandle page, const SceneObject* modifier, std::uint8_t targetParameter,
                       int listId) {
    const WindowHandle list = GetDialogItem(page, listId);
    ComboResetContent(list);
    const Effect* effect = EffectOfModifier(modifier);
    if (!effect)
        return;
    ComboAddString(list, "Disabled");
    // Stops at 254 because 255 stands for "Disabled". The first null name ends the list, so
    // parameter names have to be contiguous from 0.
    for (int i = 0; i < 255; ++i) {
        const char* name = effect->ParameterName(static_cast<std::uint8_t>(i));
        if (!name)
            break;
        ComboAddString(list, name);
    }
    // The sum is an int and can reach 256, which wraps to entry 0, "Disabled"; parameter 3 selects
    // entry 4.
    ComboSetCurSel(list, (targetParameter + 1) % 256);
}

std::optional<std::uint8_t> ChosenParameter(WindowHandle page, int listId) {
    const int index = ComboGetCurSel(GetDialogItem(page, listId));
    if (index < 0)
        return std::nullopt;
    // Undoes the shift made when filling: entry 4 gives 3, and entry 0 gives -1, which becomes 255
    // in 8 bits.
    return static_cast<std::uint8_t>(index - 1);
}

void SetCheckFromValue(WindowHandle page, int boxId, double value) {
    // A value such as 0.5 shows as ticked, and reading the box back then gives 1.
    ButtonSetCheck(GetDialogItem(page, boxId), value != 0);
}

double ValueFromCheck(WindowHandle page, int boxId) {
    return ButtonIsChecked(GetDialogItem(page, boxId)) ? 1.0 : 0.0;
}

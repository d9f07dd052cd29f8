/*
 * Keeps numeric fields, their trackbars and the parameters behind them in step, driven by a table
 * of PageField rows. Typed text goes through FieldChanged into the values and on to the thumb; a
 * moved thumb goes through TrackbarMoved into the values and on to the text. Parameter indexes the
 * values directly, so the vector must cover every index in the table.
 */
#include "pagekit/PageFields.h"

#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Window.h"

#include <cmath>
#include <limits>

using namespace platform;

double TrackbarMapping::ValueAt(int position) const {
    return (position - Origin) * Scale + Offset;
}

int TrackbarMapping::PositionFor(double value) const {
    // With ScaledMapping(100, 0.5, 10), value 12.7 gives 12.7 * 2 - 20 = 5.4, so position 5, which
    // ValueAt reads back as 12.5.
    const double position = std::trunc(value * PositionScale + PositionOffset) + PositionShift;
    // NaN would fail both range tests below and reach the cast, which is undefined for it.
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
        // The range goes first, since the control limits the position to the range it has.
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
    // Ranges are in place before the texts echo, because an echo handled by FieldChanged positions
    // the thumb again.
    ShowTrackbars(page, fields, values, setRanges);
    ShowFieldTexts(page, fields, values);
}

bool FieldChanged(WindowHandle page, std::span<const PageField> fields, int fieldId,
                  std::vector<double>& values, std::size_t maxLength) {
    for (const PageField& field : fields) {
        if (field.FieldId != fieldId)
            continue;
        const double value = ReadNumberField(page, fieldId, maxLength);
        values[field.Parameter] = value;
        // Only the thumb is updated; rewriting the text here would raise EN_CHANGE again and
        // disturb the typing.
        if (field.TrackbarId)
            SetTrackbarFromValue(page, field.TrackbarId, field.Mapping, value);
        return true;
    }
    return false;
}

const PageField* FieldOfTrackbar(std::span<const PageField> fields, int trackbarId) {
    // Id 0 means no trackbar, so it must not match a row without one.
    for (const PageField& field : fields)
        if (field.TrackbarId && field.TrackbarId == trackbarId)
            return &field;
    return nullptr;
}

bool TrackbarMoved(WindowHandle page, std::span<const PageField> fields, WindowHandle trackbar,
                   std::vector<double>& values) {
    // Control ids are unique only within their parent, so another page's trackbar could otherwise
    // match.
    if (!trackbar || GetParent(trackbar) != page)
        return false;
    const PageField* field = FieldOfTrackbar(fields, GetControlId(trackbar));
    if (!field)
        return false;
    values[field->Parameter] = field->Mapping.ValueAt(TrackbarGetPos(trackbar));
    // The echo may round the stored value before this returns: 0.12345 is shown, and read back, as
    // 0.123.
    ShowNumber(page, field->FieldId, values[field->Parameter]);
    return true;
}

void SetCheckFromValue(WindowHandle page, int boxId, double value) {
    ButtonSetCheck(GetDialogItem(page, boxId), value > 0);
}

double ValueFromCheck(WindowHandle page, int boxId) {
    return ButtonIsChecked(GetDialogItem(page, boxId)) ? 1.0 : 0.0;
}

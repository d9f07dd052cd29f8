// Numeric fields paired with trackbars, and check boxes.
//
// A page edits its object's values directly. Setting a field's text raises
// EN_CHANGE at once, and the page's EN_CHANGE handling parses the text back,
// so every value shown by the page is stored as its 3-digit text reads.
#pragma once

#include "pagekit/NumberText.h"
#include "platform/Types.h"

#include <cstddef>
#include <span>
#include <vector>

// How a trackbar's position and its parameter's value map onto each other:
// value = (position - Origin) * Scale + Offset, and
// position = truncate(value * PositionScale + PositionOffset) + PositionShift.
struct TrackbarMapping {
    int Minimum = 0;
    int Maximum = 0;
    double Origin = 0;
    double Scale = 1;
    double Offset = 0;
    double PositionScale = 1;
    double PositionOffset = 0;
    // Added after the truncation, for a trackbar whose value is truncated
    // toward zero before its offset is added.
    int PositionShift = 0;

    double ValueAt(int position) const;
    // Truncated toward zero; the control itself keeps the thumb in range.
    int PositionFor(double value) const;
};

// The usual mapping of a trackbar from 0 to maximum: value = position * scale
// + offset, and back through value * (1 / scale) + (-offset / scale).
constexpr TrackbarMapping ScaledMapping(int maximum, double scale, double offset = 0) {
    return TrackbarMapping{.Maximum = maximum,
                           .Scale = scale,
                           .Offset = offset,
                           .PositionScale = 1 / scale,
                           .PositionOffset = -offset / scale};
}

// One numeric field of a page, the parameter it edits and its trackbar (0
// for none).
struct PageField {
    int FieldId = 0;
    int Parameter = 0;
    int TrackbarId = 0;
    TrackbarMapping Mapping{};
};

// Every paired trackbar gets its range (only when setRanges) and its position,
// in table order.
void ShowTrackbars(platform::WindowHandle page, std::span<const PageField> fields,
                   const std::vector<double>& values, bool setRanges);
// Every field its text, in table order. Each text echoes through EN_CHANGE,
// which may round the value; the next field is shown from the values as they
// are then.
void ShowFieldTexts(platform::WindowHandle page, std::span<const PageField> fields,
                    const std::vector<double>& values);
// ShowTrackbars, then ShowFieldTexts.
void ShowFields(platform::WindowHandle page, std::span<const PageField> fields,
                const std::vector<double>& values, bool setRanges);
// EN_CHANGE from a field of the table: the parameter takes the field's
// number (read from at most maxLength characters) and the paired trackbar
// follows. False when the id is not a field.
bool FieldChanged(platform::WindowHandle page, std::span<const PageField> fields, int fieldId,
                  std::vector<double>& values, std::size_t maxLength = NumberFieldLength);
// A scroll message from a trackbar of the table: the parameter takes the
// thumb's value and the paired field shows it. False when the trackbar is not
// in the table.
bool TrackbarMoved(platform::WindowHandle page, std::span<const PageField> fields,
                   platform::WindowHandle trackbar, std::vector<double>& values);
// The field of the table paired with that trackbar, or null.
const PageField* FieldOfTrackbar(std::span<const PageField> fields, int trackbarId);
void SetTrackbarFromValue(platform::WindowHandle page, int trackbarId,
                          const TrackbarMapping& mapping, double value);

// A click stores 0 or 1 in a check box's parameter; the box shows ticked while
// the value is above 0 (presets and modifiers may give it any value).
struct PageCheckBox {
    int BoxId = 0;
    int Parameter = 0;
};
void SetCheckFromValue(platform::WindowHandle page, int boxId, double value);
double ValueFromCheck(platform::WindowHandle page, int boxId);

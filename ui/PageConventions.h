// What every property page shares: numbers in fields, trackbars paired with
// fields, the position pad, the Method and Parameter lists and check boxes.
//
// A page edits its object's CurrentValues directly. Setting a field's text
// raises EN_CHANGE at once, and the page's EN_CHANGE handling parses the text
// back, so every value shown by the page is stored as its 3-digit text reads.
#pragma once

#include "platform/Types.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class SceneObject;

// Ids that recur from page to page.
inline constexpr int YTrackbarId = 1000;
inline constexpr int XFieldId = 1001;
inline constexpr int YFieldId = 1002;
inline constexpr int ZFieldId = 1003;
inline constexpr int PositionPadId = 1026;
inline constexpr int MethodListId = 1059;
inline constexpr int ParameterListId = 1065;

// Text of a number with 3 significant digits: fixed notation for decimal
// exponents -1 to 2, else d.dde+XXX; trailing zeros after the point dropped,
// the point kept ("0.", "1.5", "180", "5.e-002").
std::string FormatNumber(double value);
// The longest leading part of the text that reads as a decimal number
// (blanks, sign, digits with an optional point, optional exponent); 0 when
// there is none. A number too large for a double reads as the largest one.
double ParseNumber(std::string_view text);

// Numeric fields are read through a 24-byte buffer: at most 23 characters.
inline constexpr std::size_t NumberFieldLength = 23;
double ReadNumberField(platform::WindowHandle page, int fieldId,
                       std::size_t maxLength = NumberFieldLength);
// Sets the field's text to FormatNumber(value); the field echoes it back.
void ShowNumber(platform::WindowHandle page, int fieldId, double value);

// How a trackbar's position and its parameter's value map onto each other:
// value = (position - Origin) * Scale + Offset, and
// position = truncate(value * PositionScale + PositionOffset).
struct TrackbarMapping {
    int Minimum = 0;
    int Maximum = 0;
    double Origin = 0;
    double Scale = 1;
    double Offset = 0;
    double PositionScale = 1;
    double PositionOffset = 0;

    double ValueAt(int position) const;
    // Truncated toward zero; the control itself keeps the thumb in range.
    int PositionFor(double value) const;
};

// The Y trackbar of every effect page: top +2, bottom -2.
inline constexpr TrackbarMapping YTrackbarMapping{0, 4000, 2000, -0.001, 0, -1000, 2000};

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
// number and the paired trackbar follows. False when the id is not a field.
bool FieldChanged(platform::WindowHandle page, std::span<const PageField> fields, int fieldId,
                  std::vector<double>& values);
// A scroll message from a trackbar of the table: the parameter takes the
// thumb's value and the paired field shows it. False when the trackbar is not
// in the table.
bool TrackbarMoved(platform::WindowHandle page, std::span<const PageField> fields,
                   platform::WindowHandle trackbar, std::vector<double>& values);
void SetTrackbarFromValue(platform::WindowHandle page, int trackbarId,
                          const TrackbarMapping& mapping, double value);

// The position pad.
struct PadPosition {
    // -1 at the pad's left edge, +1 at its right; not limited.
    double Horizontal = 0;
    // -1 at the pad's top edge, +1 at its bottom; not limited.
    double Vertical = 0;
};
// A left press on the page: when the cursor lies strictly inside the pad,
// capture the mouse to the page and send the page a mouse move at once, so
// the press itself moves the position. True when a drag started.
bool PadButtonDown(platform::WindowHandle page, platform::WParam wParam, platform::LParam lParam,
                   int padId = PositionPadId);
// Where the cursor is relative to the pad while the page holds the capture;
// none without the capture.
std::optional<PadPosition> PadDragPosition(platform::WindowHandle page, int padId = PositionPadId);
// The left button went up: the capture ends, whatever holds it.
void PadButtonUp();

// The Method list: "Disabled" to "Minimum", an entry's index being its
// method, with the effect's method selected.
void FillMethodList(platform::WindowHandle page, std::uint8_t method, int listId = MethodListId);
// The chosen method, or none when nothing is selected.
std::optional<std::uint8_t> ChosenMethod(platform::WindowHandle page, int listId = MethodListId);

// The Parameter list of a modifier page: "Disabled", then the names of the
// parameters of the effect holding the modifier; empty when no effect holds
// it. The entry of targetParameter is selected (255 selects "Disabled").
void FillParameterList(platform::WindowHandle page, const SceneObject* modifier,
                       std::uint8_t targetParameter, int listId = ParameterListId);
// The chosen target (entry - 1 in 8 bits, so "Disabled" is 255), or none when
// nothing is selected.
std::optional<std::uint8_t> ChosenParameter(platform::WindowHandle page,
                                            int listId = ParameterListId);

// Check boxes hold 0 or 1 in their parameter.
void SetCheckFromValue(platform::WindowHandle page, int boxId, double value);
double ValueFromCheck(platform::WindowHandle page, int boxId);

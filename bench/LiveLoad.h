// The frame benchmark's case under live input.
#pragma once

namespace bench {

// Frames with a MIDI flood and two capture streams beside them, against
// frames without, in alternated stretches: pairs of five seconds each.
void LiveLoadSpread(int pairs);

} // namespace bench

// Whether the sound server, when there is one, answers. A server that takes
// connections but never answers would hold SDL's audio start for half a
// minute; asked here with a short time limit, the backend then leaves sound
// out instead.
#pragma once

namespace platform::desktop {

enum class SoundServerAnswer {
    Answers,
    // Nothing listens (or no PulseAudio protocol at all): SDL finds out at
    // once and tries its other drivers.
    Absent,
    // It took the connection and said nothing within the limit.
    Silent,
};

// UI thread; waits at most timeoutMs.
SoundServerAnswer ProbeSoundServer(int timeoutMs);

} // namespace platform::desktop

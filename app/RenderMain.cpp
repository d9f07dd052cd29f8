// vondrel-render: a scene file rendered offline on the headless backend.
#include "app/OfflineRender.h"
#include "app/RenderInputs.h"
#include "platform/Window.h"
#include "platform/headless/Headless.h"

#include <cstdio>

namespace {

// The headless backend's virtual inputs, fed on the render's own thread
// between frames, so the render crosses no thread.
class HeadlessMachine : public RenderMachine {
  public:
    void SetInputs(const std::vector<std::string>& wave,
                   const std::vector<std::string>& midi) override {
        // The position of a name in its list is the index the two feeding calls take later, so
        // both lists must reach the backend in the order given.
        platform::headless::SetWaveInputs(wave);
        platform::headless::SetMidiInputs(midi);
    }
    // False travels up: SoundFileFeed turns it into its problem text and the render stops.
    bool FeedWaveBlock(std::size_t index, const std::uint8_t* samples) override {
        return platform::headless::FeedWaveBlock(index, samples);
    }
    // The stamp is passed on as given, so an event 1.5 s into the file arrives as 1500 however
    // fast the frames are drawn.
    bool FeedMidiMessage(std::size_t index, std::uint32_t message,
                         std::uint32_t milliseconds) override {
        return platform::headless::FeedMidiMessageAt(index, message, milliseconds);
    }
};

} // namespace

int main(int argc, char** argv) {
    RenderRequest request;
    std::string problem;
    // Help, version and a wrong command line are settled before the platform starts, so they need
    // no window system.
    switch (ReadRenderCommandLine(argc, argv, request, problem)) {
    case RenderCommand::Help:
        std::fputs(RenderHelpText, stdout);
        return 0;
    case RenderCommand::Version:
        std::printf("vondrel-render %s Beta Release\n", VONDREL_VERSION);
        return 0;
    case RenderCommand::Wrong:
        std::fprintf(stderr, "vondrel-render: %s (try 'vondrel-render --help')\n", problem.c_str());
        return 2;
    case RenderCommand::Render:
        break;
    }
    // A failed start gives 2, the same code a failed render gives.
    if (!platform::InitializePlatform()) {
        std::fprintf(stderr, "vondrel-render: %s\n", platform::PlatformStartError().c_str());
        return 2;
    }
    // Declared outside the render call because the feeds hold a reference to the machine, which
    // must outlive them.
    HeadlessMachine machine;
    const int exitCode = RunOfflineRender(request, machine);
    // Runs after a failed render too; the exit code is kept until the platform is down.
    platform::ShutdownPlatform();
    return exitCode;
}

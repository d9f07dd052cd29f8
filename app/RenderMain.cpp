// vondrel-render: a scene file rendered offline on the headless backend.
#include "app/OfflineRender.h"
#include "platform/Window.h"

#include <cstdio>

int main(int argc, char** argv) {
    RenderRequest request;
    std::string problem;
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
    if (!platform::InitializePlatform()) {
        std::fprintf(stderr, "vondrel-render: %s\n", platform::PlatformStartError().c_str());
        return 2;
    }
    // The live inputs of the frames; sound and MIDI files plug in here.
    std::vector<std::unique_ptr<FrameInput>> inputs;
    const int exitCode = RunOfflineRender(request, inputs);
    platform::ShutdownPlatform();
    return exitCode;
}

#include "app/Entry.h"
#include "platform/Messages.h"
#include "platform/Window.h"

#include <cstdio>
#include <string_view>

namespace {

constexpr const char* HelpText =
    "Usage: vondrel [OPTION]\n"
    "A real-time 3D visualiser: textured surfaces deformed by effects whose\n"
    "parameters follow time, live sound and MIDI notes, built and edited in the\n"
    "editor window (\"Hierachy\").\n"
    "\n"
    "  --help       show this help and exit\n"
    "  --version    show the version and exit\n"
    "\n"
    "In the view: F11 fills the monitor the window is on with the view, and F11\n"
    "again or Escape gives the window back; a right click brings the editor back.\n"
    "\n"
    "Environment:\n"
    "  VONDREL_DISPLAY=N    open the view on monitor N (0 is the first)\n"
    "  VONDREL_UI_SCALE=S   scale dialogs and text by S, from 1 to 4\n"
    "  VONDREL_FRAME_RATE=R frames a second, 1 to 1000, or unlimited; by default\n"
    "                       the display's refresh (60 where it does not say)\n"
    "  VONDREL_MIDI=jack    take MIDI inputs from JACK even where the ALSA\n"
    "                       sequencer runs\n";

enum class Request { Run, Help, Version, Wrong };

// The command line's request; a wrong one is reported in one line.
Request ReadCommandLine(int argc, char** argv) {
    if (argc <= 1)
        return Request::Run;
    const std::string_view option = argv[1];
    if (argc == 2 && option == "--help")
        return Request::Help;
    if (argc == 2 && option == "--version")
        return Request::Version;
    if (option == "--help" || option == "--version")
        std::fprintf(stderr, "vondrel: %s takes no arguments (try 'vondrel --help')\n", argv[1]);
    else if (option.size() > 1 && option[0] == '-')
        std::fprintf(stderr, "vondrel: unknown option '%s' (try 'vondrel --help')\n", argv[1]);
    else
        std::fprintf(stderr, "vondrel: unexpected argument '%s' (try 'vondrel --help')\n", argv[1]);
    return Request::Wrong;
}

} // namespace

int main(int argc, char** argv) {
    switch (ReadCommandLine(argc, argv)) {
    case Request::Help:
        std::fputs(HelpText, stdout);
        return 0;
    case Request::Version:
        std::printf("vondrel %s Beta Release\n", VONDREL_VERSION);
        return 0;
    case Request::Wrong:
        return 2;
    case Request::Run:
        break;
    }
    if (!platform::InitializePlatform()) {
        std::fprintf(stderr, "vondrel: %s\n", platform::PlatformStartError().c_str());
        return 1;
    }
    const int exitCode = VondrelMain(platform::SW_SHOWDEFAULT);
    platform::ShutdownPlatform();
    return exitCode;
}

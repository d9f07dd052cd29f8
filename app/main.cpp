/*
 * Turns the command line into one request, answers those that just print text, and otherwise runs
 * the editor and view on the platform's message loop. ReadCommandLine takes --osc out of the
 * arguments and leaves the rest to ReadOtherOptions; both report a wrong line on stderr
 * themselves, so main has nothing to add but exit code 2. For a normal run the platform comes up
 * before StartVondrel and goes down last, after the OSC server has stopped and the recovery copies
 * have ended.
 */
#include "app/Entry.h"
#include "document/RecoveryCopy.h"
#include "osc/OscServer.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "ui/RecoveryOffer.h"
#include "ui/SceneCommands.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* HelpText =
    "Usage: vondrel [OPTION] [SCENE]\n"
    "A real-time 3D visualiser: textured surfaces deformed by effects whose\n"
    "parameters follow time, live sound and MIDI notes, built and edited in the\n"
    "editor window (\"Hierachy\"). SCENE, a scene file saved before, is opened at\n"
    "start.\n"
    "\n"
    "  --help       show this help and exit\n"
    "  --version    show the version and exit\n"
    "  --osc PORT   take Open Sound Control messages over UDP on 127.0.0.1:PORT;\n"
    "               --osc HOST:PORT listens on the address given (0.0.0.0:PORT\n"
    "               for every interface). A port that cannot be bound is\n"
    "               reported in one line and the program runs without OSC\n"
    "  --osc-addresses  list the OSC addresses and exit\n"
    "\n"
    "In the view and the editor: Ctrl+S saves the scene (asking for a name the\n"
    "first time), Ctrl+Shift+S saves it under a new name, Ctrl+O opens one.\n"
    "In the view: F11 fills the monitor the window is on with the view, and F11\n"
    "again or Escape gives the window back; a right click brings the editor back.\n"
    "\n"
    "Environment:\n"
    "  VONDREL_DISPLAY=N    open the view on monitor N (0 is the first)\n"
    "  VONDREL_UI_SCALE=S   scale dialogs and text by S, from 1 to 4\n"
    "  VONDREL_FRAME_RATE=R frames a second, 1 to 1000, or unlimited; by default\n"
    "                       the display's refresh (60 where it does not say)\n"
    "  VONDREL_MIDI=jack    take MIDI inputs from JACK even where the ALSA\n"
    "                       sequencer runs\n"
    "  XDG_STATE_HOME       the recovery copy is kept in $XDG_STATE_HOME/vondrel\n"
    "                       (else ~/.local/state/vondrel)\n";

// Wrong means that the problem has already been printed, so whoever receives it must not report it
// again.
enum class Request { Run, Help, Version, OscAddresses, Wrong };

struct CommandLine {
    // A line with nothing on it is a plain run, which is why an untouched CommandLine can be
    // returned for it.
    Request What = Request::Run;
    std::optional<std::string> Scene;
    // The text as typed after --osc, not checked here; set for Run alone.
    std::optional<std::string> Osc;
};

// The command line's request; a wrong one is reported in one line.
CommandLine ReadOtherOptions(int argc, char** argv);

// "--osc WHERE" may stand anywhere before "--"; the rest is read as without
// it.
CommandLine ReadCommandLine(int argc, char** argv) {
    // A copy of the pointers, so that taking --osc out leaves argv as it was; the strings
    // themselves are still argv's.
    std::vector<char*> rest(argv, argv + argc);
    std::optional<std::string> where;
    for (std::size_t i = 1; i < rest.size(); ++i) {
        const std::string_view option = rest[i];
        // After "--" even the word --osc is left in place, to be read as a scene name.
        if (option == "--")
            break;
        if (option != "--osc")
            continue;
        // The next word is taken whatever it looks like, so "--osc --help" gives --help as the
        // address. A second --osc is refused rather than replacing the first.
        if (i + 1 >= rest.size() || where) {
            std::fprintf(stderr, where ? "vondrel: --osc given twice (try 'vondrel --help')\n"
                                       : "vondrel: --osc needs a PORT or HOST:PORT (try "
                                         "'vondrel --help')\n");
            return CommandLine{.What = Request::Wrong, .Scene = std::nullopt, .Osc = std::nullopt};
        }
        where = rest[i + 1];
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i),
                   rest.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        // The words after the pair have moved down to index i, so the loop's ++i must land on i
        // again or it would skip one. It cannot wrap, as i is at least 1 here.
        --i;
    }
    // With the pair gone, the argument counts tested there hold: "vondrel --osc 9000 --help"
    // arrives as two words and is a plain request for help.
    CommandLine line = ReadOtherOptions(static_cast<int>(rest.size()), rest.data());
    if (line.What == Request::Run)
        line.Osc = where;
    return line;
}

// Expects the arguments without --osc, which it would call an unknown option. Apart from "--" it
// accepts one word at most: an option that prints and exits, or a scene.
CommandLine ReadOtherOptions(int argc, char** argv) {
    CommandLine line;
    if (argc <= 1)
        return line;
    const std::string_view option = argv[1];
    if (argc == 2 && option == "--help")
        return CommandLine{.What = Request::Help, .Scene = std::nullopt, .Osc = std::nullopt};
    if (argc == 2 && option == "--version")
        return CommandLine{.What = Request::Version, .Scene = std::nullopt, .Osc = std::nullopt};
    if (argc == 2 && option == "--osc-addresses")
        return CommandLine{
            .What = Request::OscAddresses, .Scene = std::nullopt, .Osc = std::nullopt};
    // "--" ends the options, so a scene whose name starts with a dash opens.
    const int first = option == "--" ? 2 : 1;
    // A lone "-" is too short to be an option and is taken as a scene name; after "--" nothing
    // counts as an option.
    const bool isOption = first == 1 && option.size() > 1 && option[0] == '-';
    // Reached with further words behind the option, since the option standing alone has returned
    // above.
    if (option == "--help" || option == "--version") {
        std::fprintf(stderr, "vondrel: %s takes no arguments (try 'vondrel --help')\n", argv[1]);
    } else if (isOption) {
        std::fprintf(stderr, "vondrel: unknown option '%s' (try 'vondrel --help')\n", argv[1]);
    } else if (argc > first + 1) {
        // Names the first word too many: for "vondrel a b" first is 1 and argc 3, so 'b' is
        // reported.
        std::fprintf(stderr, "vondrel: unexpected argument '%s' (try 'vondrel --help')\n",
                     argv[first + 1]);
    } else {
        // "vondrel --" has first equal to argc, so it runs without a scene instead of reading past
        // the end.
        if (first < argc)
            line.Scene = argv[first];
        return line;
    }
    return CommandLine{.What = Request::Wrong, .Scene = std::nullopt, .Osc = std::nullopt};
}

} // namespace

int main(int argc, char** argv) {
    const CommandLine line = ReadCommandLine(argc, argv);
    // Requests that print and exit return from here, before any window system is needed.
    switch (line.What) {
    case Request::Help:
        std::fputs(HelpText, stdout);
        return 0;
    case Request::Version:
        std::printf("vondrel %s Beta Release\n", VONDREL_VERSION);
        return 0;
    case Request::OscAddresses:
        std::fputs(OscAddressList().c_str(), stdout);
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
    // Stays 1 when StartVondrel fails; once the program has started, the message loop's result
    // replaces it.
    int exitCode = 1;
    if (StartVondrel(platform::SW_SHOWDEFAULT)) {
        // A copy that a run which did not end properly left comes first; the
        // scene asked for opens unless that copy was reopened.
        if (line.Osc)
            StartOscServer(*line.Osc);
        // The offer is the left operand so that it is made even when no scene was asked for.
        if (!OfferRecoveryCopy() && line.Scene)
            OpenSceneFile(*line.Scene);
        // Blocks until the loop ends; the two calls after it depend on that, as the server and the
        // copies serve the running program.
        exitCode = platform::RunMessageLoop();
        // Called whether or not --osc was given, and before the platform goes, because the
        // server's thread reaches the program's objects.
        StopOscServer();
        EndRecoveryCopies();
    }
    // Also reached when StartVondrel failed, since the platform was already up by then.
    platform::ShutdownPlatform();
    return exitCode;
}

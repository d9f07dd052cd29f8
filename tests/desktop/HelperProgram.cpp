// A small program on the desktop backend for the tests that need a process
// of their own: "open-file FOLDER" shows the open-file dialog there and
// prints the chosen path or "cancelled"; "tones" plays two tones and the
// default beep, then ends.
#include "platform/FileDialog.h"
#include "platform/Messages.h"
#include "platform/Sound.h"
#include "platform/Window.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace {

using namespace platform;

int OpenFile(const std::string& folder) {
    OpenFileRequest request;
    request.Filters = {{"Bitmap Files", "*.BMP"}, {"All Files", "*.*"}};
    request.InitialDirectory = folder;
    std::optional<std::string> chosen = ShowOpenFileDialog(request);
    std::printf("%s\n", chosen ? chosen->c_str() : "cancelled");
    return 0;
}

// Keeps the loop running for ms, long enough for the tones to play out.
void RunLoopFor(int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end)
        if (PumpMessage(false) == PumpResult::Idle)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

int Tones() {
    Beep(440, 300);
    Beep(1000, 300);
    MessageBeep(MB_OK);
    RunLoopFor(1800);
    std::printf("done\n");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string_view command = argc > 1 ? argv[1] : "";
    if (!InitializePlatform()) {
        std::fprintf(stderr, "%s\n", PlatformStartError().c_str());
        return 2;
    }
    int result = 2;
    if (command == "open-file" && argc > 2)
        result = OpenFile(argv[2]);
    else if (command == "tones")
        result = Tones();
    else
        std::fprintf(stderr, "usage: %s open-file FOLDER | tones\n", argv[0]);
    std::fflush(stdout);
    ShutdownPlatform();
    return result;
}

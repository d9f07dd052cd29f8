#include "app/Entry.h"
#include "platform/Messages.h"
#include "platform/Window.h"

#include <cstdio>

int main() {
    if (!platform::InitializePlatform()) {
        std::fprintf(stderr, "vondrel: %s\n", platform::PlatformStartError().c_str());
        return 1;
    }
    const int exitCode = VondrelMain(platform::SW_SHOWDEFAULT);
    platform::ShutdownPlatform();
    return exitCode;
}

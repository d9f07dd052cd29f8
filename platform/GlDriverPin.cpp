/*
 * Finds the loaded Mesa libraries by file name and marks them with RTLD_NODELETE; RTLD_NOLOAD
 * keeps dlopen from loading anything new.
 */
#include "platform/GlDriverPin.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>

namespace platform {
namespace {

bool IsMesaLibrary(const char* path) {
    return std::strstr(path, "_dri.so") || std::strstr(path, "libEGL_mesa.so") ||
           std::strstr(path, "libGLX_mesa.so");
}

} // namespace

void KeepGlDriverLoaded() {
    std::vector<std::string> loaded;
    // The names are copied out during the walk and opened after it, so dlopen does not run inside
    // the loader's own iteration.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            if (info->dlpi_name && IsMesaLibrary(info->dlpi_name))
                static_cast<std::vector<std::string>*>(data)->push_back(info->dlpi_name);
            return 0;
        },
        &loaded);
    // Opened once more, never to be unloaded; the handle is not needed.
    for (const std::string& path : loaded)
        dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

} // namespace platform

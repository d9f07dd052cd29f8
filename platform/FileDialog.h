// The open-file dialog.
#pragma once

#include "platform/Types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct FileFilter {
    std::string Name;    // "Bitmap Files"
    std::string Pattern; // "*.BMP"; matched without regard to case, ';' separates several
};

struct OpenFileRequest {
    WindowHandle Owner{};
    std::vector<FileFilter> Filters;
    int FilterIndex = 1; // 1-based, as the first filter is 1
    // Empty: the folder chosen last, else the user's home.
    std::string InitialDirectory;
    bool FileMustExist = true;
    bool PathMustExist = true;
};

// Modal; the chosen full path, or none when cancelled.
std::optional<std::string> ShowOpenFileDialog(const OpenFileRequest& request);
// The name without its folder.
std::string FileTitle(std::string_view path);
// The user's home folder, standing in for the system folder a dialog starts in.
std::string DefaultStartDirectory();

} // namespace platform

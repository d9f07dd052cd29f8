// The file dialog, in an open and a save mode.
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

enum class FileDialogMode {
    // Caption "Open": chooses a file to read.
    Open,
    // Caption "Save As", OK reads "Save": chooses a name to write to.
    Save,
};

struct OpenFileRequest {
    FileDialogMode Mode = FileDialogMode::Open;
    WindowHandle Owner{};
    std::vector<FileFilter> Filters;
    int FilterIndex = 1; // 1-based, as the first filter is 1
    // Empty: the folder chosen last, else the user's home.
    std::string InitialDirectory;
    bool FileMustExist = true;
    bool PathMustExist = true;
    // The name field's text when the dialog opens.
    std::string InitialFileName;
    // Without a dot ("vondrel"): added to a chosen name that does not end in
    // it already (without regard to case). Empty adds nothing.
    std::string DefaultExtension;
    // A chosen file that exists must be confirmed in a message box first.
    bool OverwritePrompt = false;
};

// Modal; the chosen full path, or none when cancelled.
std::optional<std::string> ShowOpenFileDialog(const OpenFileRequest& request);
// The same dialog in the save mode, whatever the request's mode.
std::optional<std::string> ShowSaveFileDialog(OpenFileRequest request);
// The name without its folder.
std::string FileTitle(std::string_view path);
// The user's home folder, standing in for the system folder a dialog starts in.
std::string DefaultStartDirectory();

} // namespace platform

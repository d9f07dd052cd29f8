// What the tests read back of the files and the memory a case used: the
// names in a folder, sorted, and the process's peak resident memory.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testfolders {

// Every entry of the folder by name, hidden ones too, sorted; none when the
// folder is missing.
inline std::vector<std::string> NamesIn(const std::filesystem::path& where) {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(where, error), end; !error && it != end;
         it.increment(error))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The process's peak resident memory so far, in KiB; -1 when unknown.
inline long PeakResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// Sets the peak back to what the process holds now, so that a case measures
// only its own; false when the system does not let it.
inline bool ResetPeakResident() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

} // namespace testfolders

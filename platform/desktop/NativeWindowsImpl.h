// Template parts of NativeWindows.h.
#pragma once

#include <map>
#include <memory>

namespace platform::desktop {

// Every native window, by the window system's handle. UI thread only.
std::map<std::uint32_t, std::unique_ptr<NativeWindow>>& NativeWindowTable();

template <typename Visit> void ForEachNative(Visit visit) {
    for (auto& [id, native] : NativeWindowTable())
        visit(*native);
}

} // namespace platform::desktop

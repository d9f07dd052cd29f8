// What the "Midi Sources" and "Wave Sources" pages share: a list of the
// inputs by name and a box that enables the one chosen. Each page passes the
// operations on its kind of record.
#pragma once

#include "platform/Types.h"

#include <string>
#include <utility>
#include <vector>

// The text of a record's entry: its name, marked while the machine lacks it.
std::string ListedName(const std::string& name, bool present);

struct SourcesPageKind {
    // Every record in list order, with its name.
    void (*Records)(std::vector<std::pair<std::string, const void*>>& records) = nullptr;
    // The record when the pointer still is one, else null.
    void* (*Find)(const void* record) = nullptr;
    // The box's tick: whether it runs, or while absent whether it will.
    int (*Enabled)(void* record) = nullptr;
    int (*SetEnabled)(void* record, int on) = nullptr;
    // The remembered choice.
    void* (*Selected)() = nullptr;
    void (*Select)(void* record) = nullptr;
    // The open page, for refreshing it.
    platform::WindowHandle* OpenPage = nullptr;
};

platform::LResult SourcesPageMessage(const SourcesPageKind& kind, platform::WindowHandle page,
                                     platform::Message message, platform::WParam wParam,
                                     platform::LParam lParam);
// Lists the records again, the chosen one still chosen, and ticks the box by it.
void RefreshSourcesPage(const SourcesPageKind& kind);

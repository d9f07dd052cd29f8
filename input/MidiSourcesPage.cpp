/*
 * Adapts the MIDI input records to the shared sources page code through one table of callbacks.
 * The page procedure and the refresh both pass that table, so they work on the same list, choice
 * and open page handle. Records cross it as untyped pointers, cast back here.
 */
#include "input/MidiSourcesPage.h"

#include "input/InputPrivateState.h"
#include "input/MidiInputDevice.h"
#include "input/SourcesPage.h"
#include "platform/Dialog.h"
#include "resources/MidiSourcesPageTemplate.h"

using namespace platform;

namespace {

// Built once, on the first call; its lambdas read the globals each time they run, so later changes
// to the list or the choice still show.
const SourcesPageKind& MidiKind() {
    static const SourcesPageKind kind{
        .Records =
            [](std::vector<std::pair<std::string, const void*>>& records) {
                for (const MidiInputDevice* r = MidiInputList; r; r = r->Next)
                    records.emplace_back(ListedName(r->Name, r->Present), r);
            },
        .Find = [](const void* record) -> void* { return FindMidiInput(record); },
        .Enabled =
            [](void* record) {
                const auto* r = static_cast<MidiInputDevice*>(record);
                // SetEnabled changes only Ticked while the port is absent: from Enabled 0, ticking
                // it leaves Enabled 0 and Ticked 1, and the page is told 1.
                return r->Present ? r->Enabled : r->Ticked;
            },
        .SetEnabled = [](void* record,
                         int on) { return static_cast<MidiInputDevice*>(record)->SetEnabled(on); },
        .Selected = []() -> void* { return SelectedMidiSource; },
        .Select = [](void* record) { SelectedMidiSource = static_cast<MidiInputDevice*>(record); },
        .OpenPage = &InputPrivate.OpenMidiPage,
    };
    return kind;
}

} // namespace

WindowHandle CreateMidiSourcesPage(WindowHandle owner) {
    return CreateDialogFromTemplate(MidiSourcesPageTemplate(), owner, MidiSourcesPageProc, 0);
}

LResult MidiSourcesPageProc(WindowHandle page, Message message, WParam wParam, LParam lParam) {
    return SourcesPageMessage(MidiKind(), page, message, wParam, lParam);
}

void RefreshMidiSourcesPage() {
    RefreshSourcesPage(MidiKind());
}

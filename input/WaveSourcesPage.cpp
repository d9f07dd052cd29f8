/*
 * Plugs the wave inputs into the shared sources page and adds a pitch method list of its own.
 * WaveKind holds the callbacks through which SourcesPageMessage and RefreshSourcesPage list, find,
 * tick and select inputs, while WaveSourcesPageProc keeps the pitch list's commands to itself and
 * passes other messages on. The choice lives in SelectedWaveSource, and both pitch functions look
 * it up again with FindWaveInput, so a choice that is no longer found is never dereferenced.
 */
#include "input/WaveSourcesPage.h"

#include "input/InputPrivateState.h"
#include "input/SourcesPage.h"
#include "input/WaveInputDevice.h"
#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "resources/WaveSourcesPageTemplate.h"

using namespace platform;

namespace {

const SourcesPageKind& WaveKind() {
    static const SourcesPageKind kind{
        .Records =
            [](std::vector<std::pair<std::string, const void*>>& records) {
                for (const WaveInputDevice* r = WaveInputList; r; r = r->Next)
                    records.emplace_back(ListedName(r->Name, r->Present), r);
            },
        .Find = [](const void* record) -> void* { return FindWaveInput(record); },
        .Enabled =
            [](void* record) {
                const auto* r = static_cast<WaveInputDevice*>(record);
                // A present input shows its live Enabled; an absent one shows Ticked instead.
                return r->Present ? r->Enabled.load() : r->Ticked;
            },
        .SetEnabled = [](void* record,
                         int on) { return static_cast<WaveInputDevice*>(record)->SetEnabled(on); },
        .Selected = []() -> void* { return SelectedWaveSource; },
        .Select = [](void* record) { SelectedWaveSource = static_cast<WaveInputDevice*>(record); },
        .OpenPage = &InputPrivate.OpenWavePage,
    };
    return kind;
}

// In the order of WaveInputDevice::PitchMethodKind.
constexpr const char* PitchMethodNames[] = {"Classic", "Accurate"};

// The chosen input's pitch method, none while no input is chosen.
void ShowPitchMethod(WindowHandle page) {
    const WaveInputDevice* record = FindWaveInput(SelectedWaveSource);
    // Index -1 leaves the list with nothing selected.
    ComboSetCurSel(GetDialogItem(page, wavesourcespage::PitchMethodList),
                   record ? static_cast<int>(record->PitchMethod.load()) : -1);
}

void PitchMethodChosen(WindowHandle page) {
    WaveInputDevice* record = FindWaveInput(SelectedWaveSource);
    const int index = ComboGetCurSel(GetDialogItem(page, wavesourcespage::PitchMethodList));
    // A negative index means no entry is selected, and casting it would store a value outside the
    // enumeration.
    if (!record || index < 0)
        return;
    record->PitchMethod = static_cast<WaveInputDevice::PitchMethodKind>(index);
}

} // namespace

WindowHandle CreateWaveSourcesPage(WindowHandle owner) {
    return CreateDialogFromTemplate(WaveSourcesPageTemplate(), owner, WaveSourcesPageProc, 0);
}

LResult WaveSourcesPageProc(WindowHandle page, Message message, WParam wParam, LParam lParam) {
    using wavesourcespage::PitchMethodList;
    // Every notification of the pitch list ends here, but only a confirmed choice is stored.
    if (message == WM_COMMAND && LowWord(wParam) == PitchMethodList) {
        if (HighWord(wParam) == CBN_SELENDOK)
            PitchMethodChosen(page);
        return 0;
    }
    // The shared handler goes first, so any change it makes to SelectedWaveSource is done before
    // ShowPitchMethod reads it below.
    const LResult result = SourcesPageMessage(WaveKind(), page, message, wParam, lParam);
    if (message == WM_INITDIALOG) {
        const WindowHandle methods = GetDialogItem(page, PitchMethodList);
        ComboResetContent(methods);
        for (const char* name : PitchMethodNames)
            ComboAddString(methods, name);
        ShowPitchMethod(page);
    }
    if (message == WM_COMMAND && LowWord(wParam) == wavesourcespage::SourceList &&
        HighWord(wParam) == LBN_SELCHANGE)
        ShowPitchMethod(page);
    return result;
}

void RefreshWaveSourcesPage() {
    RefreshSourcesPage(WaveKind());
}

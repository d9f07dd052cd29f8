#include "input/WaveSourcesPage.h"

#include "input/InputPrivateState.h"
#include "input/SourcesPage.h"
#include "input/WaveInputDevice.h"
#include "platform/Dialog.h"
#include "resources/WaveSourcesPageTemplate.h"

using namespace platform;

namespace {

const SourcesPageKind& WaveKind() {
    static const SourcesPageKind kind{
        .Records =
            [](std::vector<std::pair<std::string, const void*>>& records) {
                for (const WaveInputDevice* r = WaveInputList; r; r = r->Next)
                    records.emplace_back(r->Name, r);
            },
        .Find = [](const void* record) -> void* { return FindWaveInput(record); },
        .Enabled =
            [](void* record) { return static_cast<WaveInputDevice*>(record)->Enabled.load(); },
        .SetEnabled = [](void* record,
                         int on) { return static_cast<WaveInputDevice*>(record)->SetEnabled(on); },
        .Selected = []() -> void* { return SelectedWaveSource; },
        .Select = [](void* record) { SelectedWaveSource = static_cast<WaveInputDevice*>(record); },
        .OpenPage = &InputPrivate.OpenWavePage,
    };
    return kind;
}

} // namespace

WindowHandle CreateWaveSourcesPage(WindowHandle owner) {
    return CreateDialogFromTemplate(WaveSourcesPageTemplate(), owner, WaveSourcesPageProc, 0);
}

LResult WaveSourcesPageProc(WindowHandle page, Message message, WParam wParam, LParam lParam) {
    return SourcesPageMessage(WaveKind(), page, message, wParam, lParam);
}

void RefreshWaveSourcesPage() {
    RefreshSourcesPage(WaveKind());
}

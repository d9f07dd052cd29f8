#include "ui/RecoveryOffer.h"

#include "document/RecoveryCopy.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "ui/SceneCommands.h"

#include <optional>
#include <string>

namespace {

// What the copy is a copy of, and when it was made, for the question.
std::string DescribeCopy(const std::filesystem::path& copy) {
    const std::optional<RecoveryCopyOrigin> origin = ReadRecoveryCopyOrigin(copy);
    if (!origin)
        return "the scene it showed";
    const std::string of =
        origin->Of.empty()
            ? std::string("the new scene it showed")
            : "the scene \"" + std::filesystem::path(origin->Of).filename().string() + "\"";
    return origin->Time.empty() ? of : of + ", from " + origin->Time;
}

} // namespace

bool OfferRecoveryCopy() {
    const std::optional<LeftRecoveryCopy> left = FindLeftRecoveryCopy();
    if (!left)
        return false;
    const std::string question = "Vondrel did not end properly the last time it ran. It kept a "
                                 "recovery copy of " +
                                 DescribeCopy(left->Copy) + ".\n\nOpen the recovery copy?";
    const int answer = platform::ShowMessageBox(platform::WindowHandle{}, question, "Vondrel",
                                                platform::MB_YESNO | platform::MB_ICONQUESTION);
    bool opened = false;
    if (answer == platform::IDYES && OpenRecoveredScene(left->Copy.string())) {
        opened = true;
        // The old copy goes only once this run holds the scene in one of its own.
        if (!WriteRecoveryCopyNow())
            return true;
    }
    RemoveLeftRecoveryCopy(*left);
    return opened;
}

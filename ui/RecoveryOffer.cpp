/*
 * Asks at start whether to reopen the copy a badly ended run left, and later in the run tells when
 * copies cannot be kept. The offer ends in one of three ways: a declined copy is removed, one that
 * fails to open is kept, and one that opens is removed once a new copy has been written. Finding,
 * moving and removing copies is left to document/RecoveryCopy.h, and opening to
 * ui/SceneCommands.h.
 */
#include "ui/RecoveryOffer.h"

#include "document/RecoveryCopy.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "ui/SceneCommands.h"

#include <optional>
#include <string>

namespace {

constexpr const char* Caption = "Vondrel";

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// What the copy is a copy of, and when it was made, for the question.
std::string DescribeCopy(const std::filesystem::path& copy) {
    const std::optional<RecoveryCopyOrigin> origin = ReadRecoveryCopyOrigin(copy);
    if (!origin)
        return "the scene it showed";
    // Only the file name is shown, without its folder: a copy of shows/a.vondrel with the time
    // 12:30 reads: the scene "a.vondrel", from 12:30.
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
    const int answer = platform::ShowMessageBox(platform::WindowHandle{}, question, Caption,
                                                platform::MB_YESNO | platform::MB_ICONQUESTION);
    // Anything but Yes counts as declined.
    if (answer != platform::IDYES) {
        RemoveLeftRecoveryCopy(*left);
        return false;
    }
    std::string problem;
    if (!OpenRecoveredScene(left->Copy.string(), problem)) {
        // What cannot be opened now may open elsewhere or later: it is never
        // removed, and asked about only once.
        const std::filesystem::path kept = KeepUnopenedRecoveryCopy(*left);
        // An unchanged path means the copy still lies where the next start looks, so the box must
        // promise another offer.
        const bool moved = kept != left->Copy;
        platform::ShowMessageBox(
            platform::WindowHandle{},
            "Could not open the recovery copy " + Quoted(kept.string()) + ":\n" + problem +
                ".\n\nThe copy is kept there" +
                (moved ? " and is not offered again." : " and is offered again at the next start."),
            Caption, platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    // The old copy goes only once this run holds the scene in one of its own.
    if (WriteRecoveryCopyNow())
        RemoveLeftRecoveryCopy(*left);
    return true;
}

void TellRecoveryCopyProblem() {
    // Tested before the problem is taken, so one that comes up under an open box is still there
    // for a later frame.
    if (platform::IsModalOpen())
        return;
    const std::optional<RecoveryCopyProblem> problem = TakeRecoveryCopyProblem();
    if (!problem)
        return;
    const std::string where =
        problem->Folder.empty() ? std::string() : " in " + Quoted(problem->Folder);
    platform::ShowMessageBox(platform::WindowHandle{},
                             "Vondrel cannot keep recovery copies" + where + ":\n" +
                                 problem->Reason +
                                 ".\n\nChanges that are not saved are lost if the program "
                                 "ends unexpectedly.",
                             Caption, platform::MB_OK | platform::MB_ICONWARNING);
}

// The file dialog: a modal dialog of the layer's own controls that browses
// folders, to open a file or to choose a name to save under. What the user
// types is only ever used as a path.
#include "platform/FileDialog.h"

#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/Messages.h"
#include "platform/NoCase.h"
#include "platform/PlatformState.h"
#include "platform/UserInput.h"
#include "platform/Window.h"
#include "platform/WindowSystem.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Runs a modal file browser and hands back the chosen path as text; the chosen file itself is
// neither opened nor created here. ShowOpenFileDialog keeps a Session on its stack, and the
// pointer travels through the dialog's init parameter into the window's user-data slot, where the
// handlers find it again. FileDialogProc turns clicks into calls: EnterFolder and FillList change
// the folder shown, while Accept checks a name and passes it to Choose, which stores the result
// and ends the dialog. The folder chosen last is the one piece of changing state that outlives a
// dialog, so Initialise can start there.
constexpr int FolderTextId = 1120;
constexpr int FileListId = 1121;
constexpr int FileNameId = 1122;
constexpr int FilterListId = 1123;
// Room for the path and its terminator in the caller's 4096-byte buffer.
constexpr std::size_t MaxPathBytes = 4095;
constexpr std::string_view OpenCaption = "Open";
constexpr std::string_view SaveCaption = "Save As";

// Built once and shared by both modes. It carries the open mode's wording, which Initialise
// replaces when saving.
const DialogTemplate& FileDialogTemplate() {
    constexpr std::uint32_t Tab = WS_TABSTOP;
    static const DialogTemplate dialogTemplate{
        .Id = 0,
        .Caption = OpenCaption,
        .Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER,
        .Width = 260,
        .Height = 176,
        .Controls =
            {
                {StaticClass, FolderTextId, "", 5, 5, 250, 10, SS_LEFT},
                // The name field comes first, so it has the focus when the
                // dialog opens and Tab goes on to the list.
                {StaticClass, -1, "File name:", 5, 126, 48, 10, SS_LEFT},
                {EditClass, FileNameId, "", 55, 124, 145, 12, ES_AUTOHSCROLL | WS_BORDER | Tab},
                {ListBoxClass, FileListId, "", 5, 18, 250, 100,
                 LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | Tab},
                {StaticClass, -1, "Files of type:", 5, 143, 48, 10, SS_LEFT},
                {ComboBoxClass, FilterListId, "", 55, 141, 145, 60,
                 CBS_DROPDOWNLIST | WS_VSCROLL | Tab},
                {ButtonClass, IDOK, "OK", 210, 123, 45, 14, BS_DEFPUSHBUTTON | Tab},
                {ButtonClass, IDCANCEL, "Cancel", 210, 140, 45, 14, BS_PUSHBUTTON | Tab},
            },
    };
    return dialogTemplate;
}

// The folder of the file chosen last, where the next dialog starts. UI thread only.
std::string& LastChosenFolder() {
    return detail::Platform().LastChosenFolder;
}

struct ListedEntry {
    // The bare name, without the "/" that FillList shows after a folder, so it can be joined to
    // the session's folder as it is.
    std::string Name;
    bool Folder = false;
};

// One open dialog; lives on ShowOpenFileDialog's stack, reached through the
// dialog's user-data slot.
struct Session {
    // Borrowed from the caller of ShowOpenFileDialog, which does not return before the modal loop
    // ends.
    const OpenFileRequest* Request = nullptr;
    // Written by EnterFolder alone, once the folder has proved readable; kept without a trailing
    // slash except at the root.
    fs::path Folder;
    // What each list entry stands for, by the entry's item datum.
    std::vector<ListedEntry> Entries;
    int Filter = 0; // 0-based
    // Set by Choose just before it ends the dialog with IDOK.
    std::optional<std::string> Result;
};

Session* SessionOf(WindowHandle dialog) {
    return reinterpret_cast<Session*>(GetWindowUserData(dialog));
}

// Folds ASCII letters only; other bytes, such as those of a UTF-8 sequence, have to match exactly.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// '*' and '?' wildcards, without regard to case.
bool MatchesGlob(std::string_view name, std::string_view pattern) {
    // n and p walk the name and the pattern; starP remembers the last star met and starN where the
    // text it covers ends. With "*.BMP" and "a.b.bmp", the star first covers nothing, then "a";
    // ".b" fits but the next "." is not "M", so the star grows to "a.b" and ".bmp" matches to the
    // end.
    std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            // On a mismatch the last star takes one more character and the pattern resumes right
            // after it. Going back to the last star is enough, so no recursion is needed.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up, so the pattern may have only stars left, each matching nothing.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// True when one of the ';'-separated patterns of the current filter fits. A request without
// filters lets every name through, which also keeps Filter from indexing an empty vector; a filter
// with an empty pattern lets none through.
bool MatchesFilter(const Session& session, std::string_view name) {
    const auto& filters = session.Request->Filters;
    if (filters.empty())
        return true;
    std::string_view patterns = filters[static_cast<std::size_t>(session.Filter)].Pattern;
    while (!patterns.empty()) {
        // For the last pattern end is npos, and substr then takes all that is left. Trimming lets
        // "*.BMP; *.DIB" be written with a space.
        std::size_t end = patterns.find(';');
        std::string_view one = Trim(patterns.substr(0, end));
        // "*.*" means every file, names without a dot included.
        if (one == "*.*" || (!one.empty() && MatchesGlob(name, one)))
            return true;
        if (end == std::string_view::npos)
            break;
        patterns.remove_prefix(end + 1);
    }
    return false;
}

bool Saving(const Session& session) {
    return session.Request->Mode == FileDialogMode::Save;
}

std::string_view CaptionOf(WindowHandle dialog) {
    Session* session = SessionOf(dialog);
    return session && Saving(*session) ? SaveCaption : OpenCaption;
}

void Warn(WindowHandle dialog, const std::string& text) {
    ShowMessageBox(dialog, text, CaptionOf(dialog), MB_OK | MB_ICONWARNING);
}

// The name with the default extension, unless it ends in it already.
fs::path WithDefaultExtension(const Session& session, fs::path path) {
    const std::string& extension = session.Request->DefaultExtension;
    // A path ending in a slash has no name to extend, and would otherwise gain a file called just
    // ".ext".
    if (extension.empty() || !path.has_filename())
        return path;
    const std::string name = path.filename().string();
    const std::string suffix = "." + extension;
    // The name must be longer than the suffix, so something stands before it. With the extension
    // "vondrel", "map.VONDREL" stays as it is, "map.txt" becomes "map.txt.vondrel", and a bare
    // ".vondrel" still gets the suffix added.
    if (name.size() > suffix.size() &&
        detail::CompareNoCase(std::string_view(name).substr(name.size() - suffix.size()), suffix) ==
            0)
        return path;
    path.replace_filename(name + suffix);
    return path;
}

// Names that differ only in case fall back to an exact comparison, so their order is fixed
// although std::sort is not stable.
bool ByName(const ListedEntry& a, const ListedEntry& b) {
    int order = detail::CompareNoCase(a.Name, b.Name);
    return order != 0 ? order < 0 : a.Name < b.Name;
}

// Lists the session's folder: "..", the folders, then the files the filter
// lets through, each group by name. Hidden (dot) entries are left out.
void FillList(WindowHandle dialog) {
    Session* session = SessionOf(dialog);
    if (!session)
        return;
    std::vector<ListedEntry> folders;
    std::vector<ListedEntry> files;
    std::error_code error;
    // The error_code forms keep file system failures from throwing through the dialog procedure. A
    // failure part way ends the loop, and the entries read so far are still listed.
    for (fs::directory_iterator it(session->Folder, error), end; !error && it != end;
         it.increment(error)) {
        std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.')
            continue;
        std::error_code typeError;
        // Follows symbolic links, so a link to a folder is listed as a folder. An entry whose type
        // cannot be read, such as a broken link, goes through the filter as a file.
        if (it->is_directory(typeError))
            folders.push_back(ListedEntry{name, true});
        else if (MatchesFilter(*session, name))
            files.push_back(ListedEntry{name, false});
    }
    std::sort(folders.begin(), folders.end(), ByName);
    std::sort(files.begin(), files.end(), ByName);
    session->Entries.clear();
    // The root has no parent to offer.
    if (session->Folder != session->Folder.root_path())
        session->Entries.push_back(ListedEntry{"..", true});
    session->Entries.insert(session->Entries.end(), folders.begin(), folders.end());
    session->Entries.insert(session->Entries.end(), files.begin(), files.end());

    WindowHandle list = GetDialogItem(dialog, FileListId);
    ListResetContent(list);
    for (std::size_t i = 0; i < session->Entries.size(); ++i) {
        const ListedEntry& entry = session->Entries[i];
        bool parent = entry.Name == "..";
        int index = ListAddString(list, entry.Folder && !parent ? entry.Name + "/" : entry.Name);
        // The datum is the index into Entries, so a selection is looked up by it and not by its
        // position in the list box.
        ListSetItemData(list, index, static_cast<LParam>(i));
    }
    SetDialogItemText(dialog, FolderTextId, session->Folder.string());
}

// Makes folder the one shown; false (after telling the user) when it cannot
// be read.
bool EnterFolder(WindowHandle dialog, const fs::path& folder, bool quiet = false) {
    Session* session = SessionOf(dialog);
    if (!session)
        return false;
    std::error_code error;
    // Opening the folder for listing shows at once that it exists, is a folder and may be read.
    // This comes before the session changes, so after a failure the dialog still shows the old
    // folder.
    fs::directory_iterator probe(folder, error);
    if (error) {
        if (!quiet)
            Warn(dialog, "The folder \"" + folder.string() + "\" cannot be opened.");
        return false;
    }
    // Resolves ".." by text: from "/a/b", the entry ".." gives "/a/b/..", which becomes "/a/" here
    // and "/a" below. "/" has no relative part and is left alone.
    session->Folder = folder.lexically_normal();
    // "/a/b/" and "/a/b" are one folder; show it without the trailing slash.
    if (session->Folder.has_relative_path() && !session->Folder.has_filename())
        session->Folder = session->Folder.parent_path();
    FillList(dialog);
    return true;
}

// Turns typed text into a path: "~" and "~/maps" start at the default start folder, "/maps" is
// taken as it is, and anything else, "~maps" included, is relative to the folder shown.
fs::path Resolve(const Session& session, const std::string& typed) {
    fs::path path;
    if (typed == "~" || typed.rfind("~/", 0) == 0)
        path = fs::path(DefaultStartDirectory()) /
               typed.substr(std::min<std::size_t>(2, typed.size()));
    else if (!typed.empty() && typed.front() == '/')
        path = typed;
    else
        path = session.Folder / typed;
    return path.lexically_normal();
}

// Needs a live session, which Accept has checked. A path that is too long leaves the dialog open
// for another try; otherwise the result is stored before EndDialog lets the modal loop return.
void Choose(WindowHandle dialog, const fs::path& path) {
    Session* session = SessionOf(dialog);
    std::string full = path.string();
    if (full.size() > MaxPathBytes) {
        Warn(dialog, "The path is longer than " + std::to_string(MaxPathBytes) + " characters.");
        return;
    }
    session->Result = full;
    LastChosenFolder() = path.parent_path().string();
    EndDialog(dialog, IDOK);
}

// OK: a folder (typed or selected) is entered; a file is chosen.
void Accept(WindowHandle dialog) {
    Session* session = SessionOf(dialog);
    if (!session)
        return;
    std::string typed = GetDialogItemText(dialog, FileNameId);
    // With no name typed, OK acts on the list selection, and only on a folder. A selected file
    // needs no case here, as selecting it has put its name in the field.
    if (typed.empty()) {
        WindowHandle list = GetDialogItem(dialog, FileListId);
        int selected = ListGetCurSel(list);
        if (selected < 0)
            return;
        auto index = static_cast<std::size_t>(ListGetItemData(list, selected));
        if (index < session->Entries.size() && session->Entries[index].Folder)
            EnterFolder(dialog, session->Folder / session->Entries[index].Name);
        return;
    }
    fs::path path = Resolve(*session, typed);
    std::error_code error;
    // A missing file is no exception here: the status simply says it was not found, and the tests
    // below read the status, not the error.
    fs::file_status status = fs::status(path, error);
    if (fs::is_directory(status)) {
        // The text is cleared only once the folder is open, so a refused one stays in the field to
        // be corrected.
        if (EnterFolder(dialog, path))
            SetDialogItemText(dialog, FileNameId, "");
        return;
    }
    if (Saving(*session)) {
        // Comes after the folder test, so typing the name of an existing folder enters it instead
        // of saving beside it with an extension added. The path may have changed, so its status is
        // read again.
        path = WithDefaultExtension(*session, path);
        status = fs::status(path, error);
        if (fs::is_directory(status)) {
            Warn(dialog, "\"" + path.string() + "\" is a folder.");
            return;
        }
    }
    if (fs::exists(status)) {
        // A device or a pipe would never finish loading, nor take a save.
        if (!fs::is_regular_file(status)) {
            Warn(dialog, "\"" + path.string() + "\" is not a file that can be " +
                             (Saving(*session) ? "written." : "opened."));
            return;
        }
        // Any answer but Yes returns to the dialog, which is still open with the name in place.
        if (Saving(*session) && session->Request->OverwritePrompt &&
            ShowMessageBox(dialog,
                           "\"" + path.string() + "\" already exists.\nDo you want to replace it?",
                           SaveCaption, MB_YESNO | MB_ICONWARNING) != IDYES)
            return;
        Choose(dialog, path);
        return;
    }
    fs::path folder = path.parent_path();
    // Checked before the file, so the message names the missing folder rather than the file in it.
    if (session->Request->PathMustExist && !fs::is_directory(folder, error)) {
        Warn(dialog, "The folder \"" + folder.string() + "\" does not exist.");
        return;
    }
    // Applies in both modes, so saving under a new name needs a request with FileMustExist set to
    // false, which is not its default.
    if (session->Request->FileMustExist) {
        Warn(dialog, "The file \"" + path.string() + "\" does not exist.");
        return;
    }
    Choose(dialog, path);
}

// The entry under the list's selection, or null without one. The pointer goes into Entries and is
// valid only until the next FillList.
const ListedEntry* SelectedEntry(WindowHandle dialog) {
    Session* session = SessionOf(dialog);
    WindowHandle list = GetDialogItem(dialog, FileListId);
    int selected = ListGetCurSel(list);
    if (!session || selected < 0)
        return nullptr;
    auto index = static_cast<std::size_t>(ListGetItemData(list, selected));
    return index < session->Entries.size() ? &session->Entries[index] : nullptr;
}

void Initialise(WindowHandle dialog, Session* session) {
    SetWindowUserData(dialog, reinterpret_cast<LParam>(session));
    SendDialogItemMessage(dialog, FileNameId, EM_LIMITTEXT, MaxPathBytes, 0);
    WindowHandle filters = GetDialogItem(dialog, FilterListId);
    const auto& list = session->Request->Filters;
    for (const FileFilter& filter : list)
        ComboAddString(filters, filter.Name);
    if (!list.empty()) {
        session->Filter =
            std::clamp(session->Request->FilterIndex - 1, 0, static_cast<int>(list.size()) - 1);
        ComboSetCurSel(filters, session->Filter);
    }
    if (Saving(*session)) {
        SetWindowText(dialog, SaveCaption);
        SetDialogItemText(dialog, IDOK, "Save");
    }
    std::string start = session->Request->InitialDirectory;
    if (start.empty())
        start = LastChosenFolder();
    // A start folder that has gone falls back to the default one, then the top.
    if (start.empty() || !EnterFolder(dialog, start, true))
        if (!EnterFolder(dialog, DefaultStartDirectory(), true))
            EnterFolder(dialog, "/", true);
    const std::string& name = session->Request->InitialFileName;
    if (!name.empty())
        SetDialogItemText(dialog, FileNameId, name);
    SetFocus(GetDialogItem(dialog, FileNameId));
    // The proposed name is selected without its extension, so that typing
    // replaces the name and keeps the extension. A name without one (a
    // leading dot starts a name, not an extension) is selected whole.
    std::size_t dot = name.rfind('.');
    auto stem = static_cast<LParam>(dot == std::string::npos || dot == 0 ? name.size() : dot);
    SendDialogItemMessage(dialog, FileNameId, EM_SETSEL, 0, stem);
}

LResult FileDialogProc(WindowHandle dialog, Message message, WParam wParam, LParam lParam) {
    switch (message) {
    case WM_INITDIALOG:
        Initialise(dialog, reinterpret_cast<Session*>(lParam));
        // The focus is set already.
        return 0;
    case WM_COMMAND: {
        int id = LowWord(wParam);
        std::uint32_t code = HighWord(wParam);
        if (id == IDOK) {
            Accept(dialog);
        } else if (id == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
        } else if (id == FileListId && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
            const ListedEntry* entry = SelectedEntry(dialog);
            if (!entry)
                return 1;
            // Selecting a file copies its name to the field; a double click then goes on through
            // Accept, with the same checks as OK. A folder reacts to a double click only.
            if (!entry->Folder) {
                SetDialogItemText(dialog, FileNameId, entry->Name);
                if (code == LBN_DBLCLK)
                    Accept(dialog);
            } else if (code == LBN_DBLCLK) {
                Session* session = SessionOf(dialog);
                // Refills Entries, so entry must not be used after this call. The joined path is a
                // separate object and is not affected.
                if (EnterFolder(dialog, session->Folder / entry->Name))
                    SetDialogItemText(dialog, FileNameId, "");
            }
        } else if (id == FilterListId && code == CBN_SELENDOK) {
            Session* session = SessionOf(dialog);
            int selected = ComboGetCurSel(GetDialogItem(dialog, FilterListId));
            if (session && selected >= 0) {
                session->Filter = selected;
                // Reads the folder again under the new filter; the text in the name field stays.
                FillList(dialog);
            }
        }
        return 1;
    }
    case WM_CLOSE:
        EndDialog(dialog, IDCANCEL);
        return 1;
    default:
        return 0;
    }
}

// Looks at the topmost modal only. While one of another kind lies over the file dialog, the handle
// is empty and ChooseFile and CancelFileDialog do nothing.
WindowHandle OpenFileDialogWindow() {
    detail::ModalInfo top = detail::TopModal();
    return top.Kind == ModalKind::FileDialog ? top.Window : WindowHandle{};
}

} // namespace

std::optional<std::string> ShowOpenFileDialog(const OpenFileRequest& request) {
    Session session;
    session.Request = &request;
    LResult result =
        detail::RunModalDialogOfKind(FileDialogTemplate(), request.Owner, FileDialogProc,
                                     reinterpret_cast<LParam>(&session), ModalKind::FileDialog);
    // IDOK comes from Choose, with a result stored; a cancelled or closed dialog yields none.
    if (result != IDOK || !session.Result)
        return std::nullopt;
    return session.Result;
}

// Takes the request by value, so the mode is changed on a copy that lives until the dialog has
// ended.
std::optional<std::string> ShowSaveFileDialog(OpenFileRequest request) {
    request.Mode = FileDialogMode::Save;
    return ShowOpenFileDialog(request);
}

std::string FileTitle(std::string_view path) {
    // Trailing slashes are dropped first, so "/a/b/" gives "b". A lone "/" is kept by the loop and
    // gives an empty title.
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string DefaultStartDirectory() {
    std::error_code error;
    // HOME counts only when it is set, not empty and names an existing folder; next comes the
    // current folder, then "/".
    if (const char* home = std::getenv("HOME"); home && *home && fs::is_directory(home, error))
        return home;
    fs::path current = fs::current_path(error);
    return error ? std::string("/") : current.string();
}

void ChooseFile(std::string_view path) {
    WindowHandle dialog = OpenFileDialogWindow();
    if (!dialog)
        return;
    // The path goes into the name field, so Accept resolves and checks it like typed text.
    ReplaceText(GetDialogItem(dialog, FileNameId), path);
    // Tested again after the text has changed, so that OK is clicked only in a dialog that still
    // exists and is shown.
    if (IsWindow(dialog) && IsWindowVisible(dialog))
        ClickButton(GetDialogItem(dialog, IDOK));
}

void CancelFileDialog() {
    if (WindowHandle dialog = OpenFileDialogWindow())
        ClickButton(GetDialogItem(dialog, IDCANCEL));
}

} // namespace platform

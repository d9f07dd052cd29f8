// The first interface of every surface, effect and modifier: its place in the
// hierarchy tree and its property page.
#pragma once

#include "platform/Types.h"

#include <cstdint>

class MidiInputDevice;
class WaveInputDevice;

class SceneObject {
  public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    // Makes sure the object has an item under parentItem in the tree view and
    // refreshes its children's items.
    virtual int AddToTree(platform::WindowHandle tree, platform::TreeItem parentItem) = 0;
    // The property page's message handler, reached through PageDialogProc; the
    // answer is the dialog procedure's answer. The base handles nothing.
    virtual platform::LResult PageProc(platform::WindowHandle page, platform::Message message,
                                       platform::WParam wParam, platform::LParam lParam);

    // Sends the open page the refresh message (WM_INITDIALOG with 0, 0) so it
    // shows values that changed outside it; nothing when no page is open.
    void RefreshPage();

    // A wave or MIDI input (the other is null) appeared or came back while
    // the program runs: an object whose scene file named an input of that
    // name that was absent takes it now. The base does nothing.
    virtual void InputAppeared(WaveInputDevice* wave, MidiInputDevice* midi);

    // The template id of the object's property page.
    std::uint16_t PageTemplateId = 0;
    // The open page, or none.
    platform::WindowHandle PageWindow{};

  protected:
    SceneObject() = default;
    // The item under parentItem (the root items when it is 0 or TVI_ROOT)
    // whose datum is this object; inserted as the last child with the text and
    // no children when there is none. Existing items keep their text.
    platform::TreeItem FindOrInsertTreeItem(platform::WindowHandle tree,
                                            platform::TreeItem parentItem, const char* text);
    // Objects are destroyed through their ParameterSet view, never through
    // this one, so this interface's slots are only its operations.
    ~SceneObject() = default;
};

// The tree stores the SceneObject view as an item's datum.
inline platform::LParam TreeDatumOf(const SceneObject* object) {
    return reinterpret_cast<platform::LParam>(object);
}
inline SceneObject* SceneObjectOfDatum(platform::LParam datum) {
    return reinterpret_cast<SceneObject*>(datum);
}

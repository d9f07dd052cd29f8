/*
 * Keeps an effect's modifiers as a singly linked list in the order they were added, and runs the
 * effect's shared work over it. Each frame the base Apply prepares WorkingValues and lets the
 * modifiers add to them, and a derived effect then deforms from the result. Preset operations act
 * on the effect's own parameters first, then pass down the same list. Changes to the list are
 * asserted to be on the UI thread.
 */
#include "scene/Effect.h"

#include "platform/Check.h"
#include "platform/Controls.h"
#include "scene/Modifier.h"

const char* const SurfaceMethodNames[SurfaceMethodCount] = {
    "Disabled", "Addition", "Multiplication", "Maximum", "Minimum",
};

Effect::~Effect() {
    while (Modifiers) {
        Modifier* next = Modifiers->Next;
        delete static_cast<ParameterSet*>(Modifiers);
        Modifiers = next;
    }
}

namespace {

// Modifiers are listed newest first: the one met first in the list goes after.
int CompareModifierItems(platform::LParam first, platform::LParam second,
                         platform::LParam sortParam) {
    const auto* effect = reinterpret_cast<const Effect*>(sortParam);
    // With A listed before B, comparing (A, B) meets A first and answers 1, so B's item is placed
    // above A's.
    for (const Modifier* modifier = effect->Modifiers; modifier; modifier = modifier->Next) {
        const platform::LParam datum = TreeDatumOf(modifier);
        if (datum == first)
            return 1;
        if (datum == second)
            return -1;
    }
    return 0;
}

} // namespace

int Effect::AddToTree(platform::WindowHandle tree, platform::TreeItem parentItem) {
    const platform::TreeItem item = FindOrInsertTreeItem(tree, parentItem, ParameterName(255));
    int children = 0;
    for (Modifier* modifier = Modifiers; modifier; modifier = modifier->Next)
        children += modifier->AddToTree(tree, item);
    // A modifier whose item already exists still answers 1, so a repeated call gives the same
    // count.
    platform::TreeSetChildCount(tree, item, children);
    platform::TreeSortChildren(tree, item, CompareModifierItems,
                               reinterpret_cast<platform::LParam>(this));
    return 1;
}

int Effect::Apply(Surface&) {
    StepRunningTransition(*this, *this);
    // Starting afresh from CurrentValues keeps the modifiers' additions from piling up: 2 plus 0.5
    // is 2.5 in every frame, not 3 in the second.
    WorkingValues = CurrentValues;
    for (Modifier* modifier = Modifiers; modifier; modifier = modifier->Next)
        modifier->Apply(*this);
    return 1;
}

int Effect::StorePreset(std::int32_t presetId) {
    ParameterSet::StorePreset(presetId);
    for (Modifier* modifier = Modifiers; modifier; modifier = modifier->Next)
        modifier->StorePreset(presetId);
    return 1;
}

int Effect::DeletePreset(std::int32_t presetId) {
    ParameterSet::DeletePreset(presetId);
    for (Modifier* modifier = Modifiers; modifier; modifier = modifier->Next)
        modifier->DeletePreset(presetId);
    return 1;
}

int Effect::BeginTransition(std::int32_t presetId) {
    ParameterSet::BeginTransition(presetId);
    for (Modifier* modifier = Modifiers; modifier; modifier = modifier->Next)
        modifier->BeginTransition(presetId);
    return 1;
}

int Effect::AddModifier(Modifier* modifier) {
    platform::AssertUiThread("adding a modifier");
    // Walking the links rather than the nodes lets an empty list take the same path. The modifier
    // must not be in the list already: appending the last one again would link it to itself.
    Modifier** link = &Modifiers;
    while (*link)
        link = &(*link)->Next;
    modifier->Next = nullptr;
    *link = modifier;
    return 1;
}

int Effect::AddModifiers(const std::vector<Modifier*>& modifiers) {
    platform::AssertUiThread("adding modifiers");
    Modifier** link = &Modifiers;
    while (*link)
        link = &(*link)->Next;
    for (Modifier* modifier : modifiers) {
        modifier->Next = nullptr;
        *link = modifier;
        link = &modifier->Next;
    }
    return 1;
}

int Effect::RemoveModifier(Modifier* modifier) {
    platform::AssertUiThread("removing a modifier");
    // As link may be Modifiers itself, removing the first entry needs no special case.
    for (Modifier** link = &Modifiers; *link; link = &(*link)->Next) {
        if (*link == modifier) {
            *link = modifier->Next;
            // The caller now holds the modifier, which no longer leads into this list.
            modifier->Next = nullptr;
            return 1;
        }
    }
    return 0;
}

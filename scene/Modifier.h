// The base of every modifier: animates parameters of the effect that owns it
// by adding into that effect's WorkingValues once per frame.
#pragma once

#include "scene/ParameterSet.h"
#include "scene/SceneObject.h"

#include <cstdint>

// TargetParameter of a modifier that drives nothing ("Disabled").
inline constexpr std::uint8_t NoTargetParameter = 255;

class Modifier : public SceneObject, public ParameterSet {
  public:
    // An item under the effect's item, text ParameterName(255), no children;
    // a second call adds nothing. Answers 1.
    int AddToTree(platform::WindowHandle tree, platform::TreeItem parentItem) override;
    // Called by the owning effect each frame with the effect's own parameter
    // set; adds into its WorkingValues only. The base does nothing.
    virtual int Apply(ParameterSet& effectParameters);

    // The following modifier in the owning effect's Modifiers list.
    Modifier* Next = nullptr;

  protected:
    Modifier() = default;
};

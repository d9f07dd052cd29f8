// What the modifiers' tests share: an effect's parameter set of three values
// for a modifier to drive, one frame of a modifier on it, and the scene put
// back after each test.
#pragma once

#include "scene/FrameClock.h"
#include "scene/Modifier.h"
#include "scene/Presets.h"
#include "scene/SceneState.h"
#include "unit/scene/SceneTestObjects.h"

#include <gtest/gtest.h>

#include <vector>

namespace modifiertest {

class ModifierTest : public ::testing::Test {
  protected:
    void TearDown() override { ResetSceneState(); }

    // One frame of the given length as an effect runs it: WorkingValues
    // from CurrentValues, then the modifier. Answers what it added to each.
    std::vector<double> Frame(Modifier& modifier, double seconds) {
        FrameSeconds = seconds;
        effect.WorkingValues = effect.CurrentValues;
        EXPECT_EQ(modifier.Apply(effect), 1);
        std::vector<double> added(effect.CurrentValues.size());
        for (std::size_t i = 0; i < added.size(); ++i)
            added[i] = effect.WorkingValues[i] - effect.CurrentValues[i];
        return added;
    }

    // Values that show a wrong index at once.
    TestParameters effect{0.25, -0.5, 0.75};
};

} // namespace modifiertest

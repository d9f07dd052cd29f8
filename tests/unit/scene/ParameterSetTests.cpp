/*
 * Checks how a parameter set keeps numbered snapshots of its values and blends from its present
 * values to a stored snapshot. A table of short scripts drives PresetStorage: each script works on
 * a fresh set, then the test compares the stored ids, the snapshots' values and the current
 * values. BeginTransition comes before the steps because it fixes the start and the target.
 * StepTransition then mixes the two by the global TransitionProgress, which the scripts set by
 * hand. ResetSceneState puts the shared globals back after each test, so no case sees another's
 * progress.
 */
#include "SceneTestObjects.h"

#include "scene/FrameClock.h"
#include "scene/SceneState.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Walks the linked list from its head, so the result shows the order of the snapshots and would
// also show an id stored twice.
std::vector<int> StoredIds(const ParameterSet& set) {
    std::vector<int> ids;
    for (const PresetSnapshot* s = set.Presets; s; s = s->Next)
        ids.push_back(s->PresetId);
    return ids;
}

// An unknown id gives an empty vector, so a missing snapshot fails the comparison with the
// expected values instead of being read through a null pointer.
std::vector<double> StoredValues(const ParameterSet& set, int id) {
    const PresetSnapshot* snapshot = set.FindPreset(id);
    return snapshot ? snapshot->Values : std::vector<double>{};
}

struct PresetCase {
    // Becomes part of the test's name, so it may hold only letters and digits and must be unique
    // within the table.
    std::string Name;
    // Acts on a set whose values start at {1, 2}.
    std::function<void(TestParameters&)> Steps;
    // The ids in list order. Values is read at the same indexes, so it needs an entry for each id
    // here.
    std::vector<int> Ids;
    // The values stored under each id, in Ids order.
    std::vector<std::vector<double>> Values;
    std::vector<double> Current;
};

// The cases step transitions; the scene's clock and transition go back after
// each.
class PresetStorage : public testing::TestWithParam<PresetCase> {
  protected:
    void TearDown() override { ResetSceneState(); }
};

TEST_P(PresetStorage, LeavesTheSnapshotsAndValuesExpected) {
    TestParameters set{1, 2};
    // Checks inside a script are EXPECTs, which don't stop the test, so the comparisons below
    // still run after one of them fails.
    GetParam().Steps(set);
    EXPECT_EQ(StoredIds(set), GetParam().Ids);
    for (std::size_t i = 0; i < GetParam().Ids.size(); ++i)
        EXPECT_EQ(StoredValues(set, GetParam().Ids[i]), GetParam().Values[i])
            << "id " << GetParam().Ids[i];
    EXPECT_EQ(set.CurrentValues, GetParam().Current);
}

// Storing, deleting and starting transitions, each case a short script.
INSTANTIATE_TEST_SUITE_P(
    Cases, PresetStorage,
    testing::Values(PresetCase{"StoreTwiceKeepsOneSnapshotWithTheSecondValues",
                               [](TestParameters& s) {
                                   s.StorePreset(2);
                                   s.Set({5, 6});
                                   // The second store under id 2 replaces {1, 2} with {5, 6} in
                                   // place, so the list still has one entry.
                                   s.StorePreset(2);
                               },
                               {2},
                               {{5, 6}},
                               {5, 6}},
                    PresetCase{"RestoreInTheMiddleLeavesTheOthers",
                               [](TestParameters& s) {
                                   s.StorePreset(1);
                                   s.Set({3, 4});
                                   s.StorePreset(2);
                                   s.Set({5, 6});
                                   s.StorePreset(3);
                                   s.Set({7, 8});
                                   // Id 2 already sits between 1 and 3. Its values change from {3,
                                   // 4} to {7, 8}, but it keeps its place and doesn't move to the
                                   // end.
                                   s.StorePreset(2);
                               },
                               {1, 2, 3},
                               {{1, 2}, {7, 8}, {5, 6}},
                               {7, 8}},
                    PresetCase{"DeleteUnknownIdChangesNothing",
                               [](TestParameters& s) {
                                   s.StorePreset(1);
                                   // Deleting answers 1 even when no snapshot has the id, so the
                                   // result can't be used to learn whether one was removed.
                                   EXPECT_EQ(s.DeletePreset(9), 1);
                               },
                               {1},
                               {{1, 2}},
                               {1, 2}},
                    PresetCase{"DeleteMiddleKeepsTheOrderOfTheRest",
                               [](TestParameters& s) {
                                   s.StorePreset(1);
                                   s.StorePreset(2);
                                   s.StorePreset(3);
                                   // The three snapshots hold the same {1, 2}, so it is the ids
                                   // that show which one went and that 1 is now linked to 3.
                                   EXPECT_EQ(s.DeletePreset(2), 1);
                               },
                               {1, 3},
                               {{1, 2}, {1, 2}},
                               {1, 2}},
                    PresetCase{"TransitionToUnknownIdStaysPut",
                               [](TestParameters& s) {
                                   s.StorePreset(1);
                                   s.Set({9, 9});
                                   // The 0 says that id 4 isn't stored. Steps may still follow,
                                   // and whatever the progress they must leave {9, 9} and not
                                   // drift towards snapshot 1.
                                   EXPECT_EQ(s.BeginTransition(4), 0);
                                   for (double p : {0.0, 0.3, 1.0}) {
                                       TransitionProgress = p;
                                       s.StepTransition();
                                   }
                               },
                               {1},
                               {{1, 2}},
                               {9, 9}},
                    PresetCase{"StepAtAQuarterMixesThreeQuartersStartAndAQuarterTarget",
                               [](TestParameters& s) {
                                   s.Set({10, 20});
                                   s.StorePreset(1);
                                   s.Set({2, -4});
                                   EXPECT_EQ(s.BeginTransition(1), 1);
                                   // With the start {2, -4} and the target {10, 20} this gives 1.5
                                   // + 2.5 = 4 and -3 + 5 = 2. These numbers are exact in binary,
                                   // so comparing doubles for equality works.
                                   TransitionProgress = 0.25;
                                   s.StepTransition();
                               },
                               {1},
                               {{10, 20}},
                               {0.75 * 2 + 0.25 * 10, 0.75 * -4 + 0.25 * 20}},
                    PresetCase{"StepAtTheEndsGivesFromAndTo",
                               [](TestParameters& s) {
                                   s.Set({10, 20});
                                   s.StorePreset(1);
                                   s.Set({0, 0});
                                   s.BeginTransition(1);
                                   // Progress 0 must give the start and progress 1 the target
                                   // exactly, with no rounding left over, as the vectors are
                                   // compared with ==.
                                   TransitionProgress = 0;
                                   s.StepTransition();
                                   EXPECT_EQ(s.CurrentValues, (std::vector<double>{0, 0}));
                                   TransitionProgress = 1;
                                   s.StepTransition();
                               },
                               {1},
                               {{10, 20}},
                               {10, 20}},
                    PresetCase{"SecondTransitionStartsFromTheValuesReachedSoFar",
                               [](TestParameters& s) {
                                   s.Set({8, 8});
                                   s.StorePreset(1);
                                   s.Set({0, 0});
                                   s.StorePreset(2);
                                   s.BeginTransition(1);
                                   TransitionProgress = 0.5;
                                   s.StepTransition(); // {4, 4}
                                   // The new start is {4, 4}, not the {0, 0} the first transition
                                   // began with. A quarter of the way to {0, 0} is 0.75 * 4 + 0.25
                                   // * 0 = 3.
                                   s.BeginTransition(2);
                                   TransitionProgress = 0.25;
                                   s.StepTransition();
                               },
                               {1, 2},
                               {{8, 8}, {0, 0}},
                               {3, 3}},
                    PresetCase{"ValueTypedDuringATransitionIsOverwrittenByTheNextStep",
                               [](TestParameters& s) {
                                   s.Set({4, 4});
                                   s.StorePreset(1);
                                   s.Set({0, 0});
                                   s.BeginTransition(1);
                                   // A step mixes the start saved by BeginTransition with the
                                   // target and doesn't read CurrentValues, so the 100 is lost:
                                   // 0.5 * 0 + 0.5 * 4 = 2.
                                   s.CurrentValues[0] = 100; // typed into the page
                                   TransitionProgress = 0.5;
                                   s.StepTransition();
                               },
                               {1},
                               {{4, 4}},
                               {2, 2}}),
    [](const testing::TestParamInfo<PresetCase>& info) { return info.param.Name; });

// Doesn't call CreateValueArrays, so it has no values and shows what the base class answers by
// itself.
class NoParameters : public ParameterSet {};

class ParameterSetTest : public testing::Test {
  protected:
    void TearDown() override { ResetSceneState(); }
};

TEST_F(ParameterSetTest, WithoutParametersStoresNothing) {
    NoParameters set;
    EXPECT_EQ(set.StorePreset(1), 0);
    EXPECT_EQ(set.Presets, nullptr);
    EXPECT_EQ(set.BeginTransition(1), 0);
    // Having nothing to step isn't a failure: this returns 1, while storing and starting a
    // transition return 0.
    EXPECT_EQ(set.StepTransition(), 1);
    EXPECT_EQ(set.ParameterName(255), nullptr);
}

TEST_F(ParameterSetTest, ObjectCreatedDuringATransitionKeepsItsDefaults) {
    // Sets the globals as if a transition to preset 3 were 40 percent done. The constructor of
    // TestParameters calls BeginTransition(CurrentPresetId), and the new set has no snapshot 3, so
    // its own {7, -1} must survive the steps at 0.4 and at 1.
    TransitionProgress = 0.4;
    TransitionActive = true;
    CurrentPresetId = 3;
    TestParameters set{7, -1};
    set.StepTransition();
    TransitionProgress = 1.0;
    set.StepTransition();
    EXPECT_EQ(set.CurrentValues, (std::vector<double>{7, -1}));
}

} // namespace

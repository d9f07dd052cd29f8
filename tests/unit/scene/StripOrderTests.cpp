/*
 * Checks the order in which the vertices of an n by n grid are drawn as n strips, for each of the
 * four far edges. StripsFor spells out a plan as grid positions, which the tests compare with
 * lists written by hand.
 */
#include "scene/SurfaceDrawing.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Strip = std::vector<std::pair<int, int>>;

std::vector<Strip> StripsFor(int farEdge, int n) {
    const StripPlan plan = StripPlanFor(farEdge, n);
    std::vector<Strip> strips;
    for (int s = 0; s < n; ++s) {
        Strip strip;
        // A strip passes n + 1 grid lines and takes two vertices at each, so 6 for n = 2 and 4 for
        // n = 1.
        for (int t = 0; t < 2 * (n + 1); ++t)
            strip.push_back(StripVertex(plan.Columns, plan.FirstLine + s * plan.LineStep, t, n));
        strips.push_back(strip);
    }
    return strips;
}

// The drawing order for a 2 x 2 grid, written out from the far-edge table.
TEST(StripOrder, FollowsTheFarEdgeTable) {
    const std::vector<Strip> columnsUp = {{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}},
                                          {{1, 0}, {2, 0}, {1, 1}, {2, 1}, {1, 2}, {2, 2}}};
    const std::vector<Strip> rowsUp = {{{2, 0}, {2, 1}, {1, 0}, {1, 1}, {0, 0}, {0, 1}},
                                       {{2, 1}, {2, 2}, {1, 1}, {1, 2}, {0, 1}, {0, 2}}};
    EXPECT_EQ(StripsFor(0, 2), columnsUp);
    EXPECT_EQ(StripsFor(1, 2), rowsUp);
    // Edges 2 and 3 use the strips of edges 0 and 1 in reverse, with the vertex order inside each
    // strip unchanged.
    EXPECT_EQ(StripsFor(2, 2), (std::vector<Strip>{columnsUp[1], columnsUp[0]}));
    EXPECT_EQ(StripsFor(3, 2), (std::vector<Strip>{rowsUp[1], rowsUp[0]}));
}

TEST(StripOrder, DetailOneIsOneQuad) {
    for (int edge = 0; edge < 4; ++edge) {
        const std::vector<Strip> strips = StripsFor(edge, 1);
        ASSERT_EQ(strips.size(), 1u);
        EXPECT_EQ(strips[0].size(), 4u);
    }
}

} // namespace

// The generated exhaust flame: it leaves the pipe at the pipe's width and narrows to its tip a
// metre back; its colours are warm, white-hot at the mouth, and fade out towards the tip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/CarDesigns.h"
#include "platform/render/Mesh.h"
#include "tools/makeassets/CarFlame.h"

using namespace cc;

TEST(CarFlame, LeavesThePipeAtItsWidthAndNarrowsToItsTipAMetreBack) {
    auto m = makeassets::carFlameMesh();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->subMeshCount(), 1);
    EXPECT_EQ(m->uv.size(), m->vertices.size());
    const Bounds& b = m->bounds();
    EXPECT_NEAR(b.max().z, 0.0f, 0.01f) << "the flame starts at the pipe's end";
    EXPECT_NEAR(b.min().z, -1.0f, 0.01f) << "one metre long, so its Z scale is its length";
    // The widest the flame is between two depths (metres behind the pipe's end, as negative Z).
    auto widest = [&](float from, float to) {
        float most = 0.0f;
        for (const Vector3& v : m->vertices)
            if (v.z <= from && v.z >= to) most = std::max(most, std::hypot(v.x, v.y));
        return most;
    };
    const float pipe = content::kExhaustPipeRadius;
    const float mouth = widest(0.0f, -0.01f);
    EXPECT_GT(mouth, 0.8f * pipe);
    EXPECT_LE(mouth, pipe) << "wider than the pipe it leaves";
    EXPECT_LT(widest(0.0f, -1.0f), 1.3f * pipe);
    EXPECT_GT(widest(-0.1f, -0.2f), widest(-0.45f, -0.55f));
    EXPECT_GT(widest(-0.45f, -0.55f), widest(-0.85f, -0.95f));
    EXPECT_LT(widest(-0.98f, -1.0f), 0.2f * pipe) << "it closes in a point";
}

TEST(CarFlame, ColoursAreWarmWhiteHotAtTheMouthAndFadeOutAtTheTip) {
    auto m = makeassets::carFlameMesh();
    const makeassets::Image pic = makeassets::carFlamePicture();
    // The picture as the renderer samples it (v up from the bottom row), at each vertex.
    auto at = [&](const Vector2& uv) {
        const int x = std::clamp(static_cast<int>(uv.x * static_cast<float>(pic.w)), 0, pic.w - 1);
        const int y = std::clamp(static_cast<int>(std::lround((1.0f - uv.y) * static_cast<float>(pic.h - 1))), 0, pic.h - 1);
        return pic.get(x, y);
    };
    float hottest = 0.0f;
    for (size_t i = 0; i < m->vertices.size(); ++i) {
        const Color c = at(m->uv[i]);
        const float back = -m->vertices[i].z;
        EXPECT_GE(c.r + 1e-3f, c.g) << "not warm at " << back << " m";
        EXPECT_GE(c.g + 1e-3f, c.b) << "not warm at " << back << " m";
        if (back < 0.02f) hottest = std::max(hottest, c.b);
        if (back > 0.99f) {
            EXPECT_LT(c.a, 0.02f) << "the tip does not fade out";
        }
    }
    EXPECT_GT(hottest, 0.8f) << "no white-hot core at the mouth";
    // Along every shell the flame fades and cools.
    for (int x = 0; x < pic.w; ++x)
        for (int y = 1; y < pic.h; ++y) {
            EXPECT_LE(pic.get(x, y - 1).a, pic.get(x, y).a + 1e-3f) << x << ", " << y;
            EXPECT_LE(pic.get(x, y - 1).g, pic.get(x, y).g + 1e-3f) << x << ", " << y;
        }
}

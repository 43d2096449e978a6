// The order of places against a plain sort by x, then y, then z: whole and half places of the
// area, places off them, outside the area on every side, a second z at a place, -0; and the
// neighbours it gives a point still to come against the sorted points around it.
#include "geometry/tree_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "framework/random.h"

namespace {

struct CPlace {
    float x, y, z;
};

bool PlainBefore(const CPlace& a, const CPlace& b) { return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z); }

uint32_t ZOf(const void* places, uint32_t entry) {
    const auto& all = *static_cast<const std::vector<CPlace>*>(places);
    return CTreeOrder::KeyOf(0, 0, all[entry].z, entry).z;
}

// A place of an area of 6 x 4 units, or around it: whole and half places mostly, some off them,
// some outside, some with another z.
CPlace RandomPlace() {
    const auto coordinate = [](int units) {
        const int kind = Random() % 10;
        if (kind == 0) return static_cast<float>(Random() % (units * 8) - units * 2) / 4;    // quarters, outside too
        if (kind == 1) return static_cast<float>(Random() % 2000 - 300) / 97.0f;           // off the half places
        if (kind == 2) return Random() % 2 ? -40.0f - static_cast<float>(Random() % 5) : 90.0f;  // far outside
        return static_cast<float>(Random() % (units * 2 + 3) - 1) / 2;                      // whole and half
    };
    const float z = Random() % 6 == 0 ? -10.0f + static_cast<float>(Random() % 3 - 1) / 100 : -10.0f;
    return {coordinate(6), coordinate(4), z};
}

TEST(TreeOrder, VisitsInThePlainOrderAndFindsThePlainNeighbours) {
    SeedRandom(11);
    for (int run = 0; run < 300; ++run) {
        const bool table = run % 4 != 3;
        std::vector<CPlace> places;
        std::set<std::tuple<float, float, float>> taken;
        const int count = 1 + Random() % 120;
        while (static_cast<int>(places.size()) < count) {
            CPlace p = RandomPlace();
            if (Random() % 25 == 0) p.x = -0.0f;
            if (!taken.emplace(p.x == 0 ? 0.0f : p.x, p.y, p.z).second) continue;  // -0 and 0 are one place
            places.push_back(p);
        }
        // The first ones go in at once; each later one asks for its neighbours, then goes in.
        const size_t first = static_cast<size_t>(Random() % (count + 1));
        CTreeOrder order(6, 4, table, &ZOf, &places);
        for (size_t i = 0; i < first; ++i) order.Add(places[i].x, places[i].y, places[i].z, static_cast<uint32_t>(i));
        order.Seal();
        for (size_t i = first; i < places.size(); ++i) {
            std::vector<uint32_t> sorted(i);
            for (uint32_t k = 0; k < i; ++k) sorted[k] = k;
            std::sort(sorted.begin(), sorted.end(), [&](uint32_t a, uint32_t b) { return PlainBefore(places[a], places[b]); });
            const auto after = std::upper_bound(sorted.begin(), sorted.end(), places[i],
                                                [&](const CPlace& p, uint32_t k) { return PlainBefore(p, places[k]); });
            uint32_t before = 0, next = 0;
            if (order.Neighbours(places[i].x, places[i].y, places[i].z, &before, &next)) {
                EXPECT_EQ(before, after == sorted.begin() ? CTreeOrder::kNone : *std::prev(after)) << run << " " << i;
                EXPECT_EQ(next, after == sorted.end() ? CTreeOrder::kNone : *after) << run << " " << i;
            }
            ASSERT_TRUE(order.AddSorted(places[i].x, places[i].y, places[i].z, static_cast<uint32_t>(i)));
        }
        std::vector<uint32_t> expected(places.size());
        for (uint32_t k = 0; k < places.size(); ++k) expected[k] = k;
        std::stable_sort(expected.begin(), expected.end(), [&](uint32_t a, uint32_t b) { return PlainBefore(places[a], places[b]); });
        std::vector<uint32_t> visited;
        int64_t asked = 0;
        order.Visit([&](uint32_t i) { visited.push_back(i); }, [&](int64_t work) { asked += work; });
        EXPECT_EQ(visited, expected) << run;
        EXPECT_EQ(asked > 0, table) << run;
        if (HasFailure()) return;
    }
}

// A point off the places of the table, or outside it, falls between the held places and others
// around it; only a second point at a place, or an order without a table, is answered false so
// that the caller walks the tree.
TEST(TreeOrder, GivesNeighboursOffThePlacesButNoneAtAPlaceTaken) {
    std::vector<CPlace> places = {{1, 1, -10}, {2.5f, 3, -10}, {1, 1.5f, -10}, {1.25f, 0.5f, -10}};
    CTreeOrder order(6, 4, true, &ZOf, &places);
    order.Add(1, 1, -10, 0);
    order.Add(2.5f, 3, -10, 1);
    order.Add(1, 1.5f, -10, 2);
    order.Add(1.25f, 0.5f, -10, 3);  // an other of the column x = 1
    order.Seal();
    const uint32_t kNone = CTreeOrder::kNone;
    const struct {
        float x, y;
        uint32_t before, after;
    } cases[] = {
        {2, 1, 3, 1},          // a free place of the table
        {1, 1.25f, 0, 2},      // on a column, between two of its places
        {1, -3, kNone, 0},     // on a column, above the table
        {1, 70, 2, 3},         // on a column, below the table
        {1.25f, 0.25f, 2, 3},  // between columns, before an other there
        {1.25f, 2, 3, 1},      // between columns, after it
        {-5, 1, kNone, 0},     // left of the table
        {40, 1, 1, kNone},     // right of it
    };
    for (const auto& c : cases) {
        uint32_t before = 7, after = 7;
        ASSERT_TRUE(order.Neighbours(c.x, c.y, -10, &before, &after)) << c.x << " " << c.y;
        EXPECT_EQ(before, c.before) << c.x << " " << c.y;
        EXPECT_EQ(after, c.after) << c.x << " " << c.y;
    }
    uint32_t before = 7, after = 7;
    EXPECT_FALSE(order.Neighbours(1, 1, -9.99f, &before, &after));  // a second z at a place
    CTreeOrder without(6, 4, false, &ZOf, &places);
    EXPECT_FALSE(without.Neighbours(2, 1, -10, &before, &after));
}

// Others are kept sorted one by one only in short runs: a point that would lengthen a long run
// is refused, and the caller walks the tree from then on.
TEST(TreeOrder, RefusesToLengthenALongRunOfOthers) {
    std::vector<CPlace> places;
    CTreeOrder order(6, 4, true, &ZOf, &places);
    for (uint32_t i = 0; i < 1024; ++i) order.Add(1, static_cast<float>(i) / 1000 + 0.0001f, -10, i);
    order.Seal();
    EXPECT_TRUE(order.AddSorted(2, 1, -10, 1024));         // a place of the table
    EXPECT_TRUE(order.AddSorted(3.1f, 1, -10, 1025));      // a short run
    EXPECT_FALSE(order.AddSorted(1, 0.0005f, -10, 1026));  // the long one
}

}  // namespace

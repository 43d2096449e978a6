// The points of a hashed set in the order of the ordered tree (x, then y, then z), for growing
// the tree's shape without its walks. The tracer's points lie almost all on whole and half
// places of its area: those take their place from a table of the area's half-unit places, column
// by column; the others (off those places, a second z at a place) are kept sorted by the column
// of places they follow and merged in.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

class CTreeOrder {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    // A point's place in the order as numbers, with its entry in the set.
    struct CKey {
        uint32_t x, y, z;
        uint32_t entry;
        bool operator<(const CKey& other) const {
            if (x != other.x) return x < other.x;
            if (y != other.y) return y < other.y;
            return z < other.z;
        }
    };
    static CKey KeyOf(float x, float y, float z, uint32_t entry);
    // A coordinate's place in the order as an unsigned number; -0 and 0 are one place.
    static uint32_t OrderBits(float v);

    // The z of an entry, as KeyOf numbers it, for the rare comparisons that come down to it.
    typedef uint32_t (*ZOf)(const void* context, uint32_t entry);

    // For the points of an area of columns x rows whole units, with a table of its places when
    // useTable (else every point is one of the others). Throws std::bad_alloc.
    CTreeOrder(size_t columns, size_t rows, bool useTable, ZOf zOf, const void* context);

    // While filling: the points in any order. Seal() then sorts what needs it.
    void Add(float x, float y, float z, uint32_t entry);
    void Seal();
    bool HasTable() const { return places_ != nullptr; }
    // Once sealed: one point more, in its place. False (and the order no longer usable) where it
    // would join a long run of others, which would take longer to keep sorted than to walk.
    bool AddSorted(float x, float y, float z, uint32_t entry);
    // visit(entry) for every point in the order. `ask(work)` is called as the walk over the
    // table goes, for the host's say over a long walk.
    template <typename V, typename A>
    void Visit(V visit, A ask) const;
    // The points before and after (x, y, z) in the order, which is not one of them (kNone for
    // none); false without a table, or where its place of the table is taken.
    bool Neighbours(float x, float y, float z, uint32_t* before, uint32_t* after) const;

private:
    struct CFree {
        void operator()(uint32_t* table) const { std::free(table); }
    };
    static constexpr int64_t kBlock = 64;  // places a bit of heldBlocks_ stands for
    static constexpr size_t kLongestSortedRun = 1024;

    int64_t Count() const { return columns_ * rows_; }
    // The place of (x, y) in the table, or -1.
    int64_t PlaceOf(float x, float y) const;
    void Hold(int64_t place, uint32_t entry);
    // Holds the point's place in the table where it has a free one (null), else gives the
    // others it belongs with.
    std::vector<CKey>* HoldOrOthers(float x, float y, uint32_t entry);
    // The key of the point at a held place, but for its z.
    CKey KeyAt(int64_t column, int64_t row) const;
    // The column whose places an other of this x follows, -1 before the first, columns_ after
    // the last.
    int64_t ColumnOf(float x) const;
    std::vector<CKey>& OthersOf(int64_t column);
    const std::vector<CKey>& OthersOf(int64_t column) const;
    // The first place of the table after (x, y), which is none of its places: Count() for none.
    int64_t SplitOf(float x, float y) const;
    // The nearest place before (or after) `place` that holds a point: -1 (Count()) for none.
    int64_t NearestHeld(int64_t place, bool before) const;

    // Per half-unit place, column by column from (-1, -1): the entry there plus one (0: none).
    std::unique_ptr<uint32_t[], CFree> places_;
    int64_t columns_ = 0, rows_ = 0;
    std::vector<uint64_t> heldBlocks_;  // a bit for every kBlock places that hold any point
    // The others of each column (x from the column's to the next one's), sorted; first those
    // before the first column, last those after the last.
    std::vector<std::vector<CKey>> others_;
    ZOf zOf_;
    const void* context_;
};

template <typename V, typename A>
void CTreeOrder::Visit(V visit, A ask) const {
    for (int64_t column = -1; column <= columns_; ++column) {
        const std::vector<CKey>& others = OthersOf(column);
        const size_t count = others.size();
        size_t next = 0;  // of the others
        if (column >= 0 && column < columns_) {
            ask(rows_);
            const uint32_t* held = &places_[static_cast<size_t>(column * rows_)];
            for (int64_t row = 0; row < rows_; ++row) {
                if (held[row] == 0) continue;
                const CKey here = KeyAt(column, row);
                // The others of the column come before its places only at the column's own x;
                // z is read only where it decides, and keys alike in all three keep their order.
                const auto otherFirst = [&] {
                    const CKey& o = others[next];
                    if (o.x != here.x) return o.x < here.x;
                    if (o.y != here.y) return o.y < here.y;
                    return o.z < zOf_(context_, here.entry);
                };
                for (; next < count && otherFirst(); ++next) visit(others[next].entry);
                visit(here.entry);
            }
        }
        for (; next < count; ++next) visit(others[next].entry);
    }
}

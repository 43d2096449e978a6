/*
 * Numbers points by the bits of x, y and z so that unsigned comparison follows float order. Each
 * point goes either into a column-major table of half-unit places, one entry per place, or into
 * sorted per-column lists of others. A bitset marks the 64-place blocks that hold anything, so
 * NearestHeld skips empty stretches. Points are added in any order, and Seal sorts the lists
 * before AddSorted, Neighbours and Visit rely on them.
 */
#include "geometry/tree_order.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>

#include "geometry/large_block.h"

uint32_t CTreeOrder::OrderBits(float v) {
    uint32_t bits = 0;
    // -0 == 0 holds, so both map to the bits of +0 and to one key.
    const float plain = v == 0 ? 0.0f : v;
    std::memcpy(&bits, &plain, sizeof bits);
    // Negatives have every bit flipped and positives gain the sign bit, so larger floats give
    // larger numbers: 1.0f (0x3F800000) becomes 0xBF800000 and -1.0f (0xBF800000) becomes
    // 0x407FFFFF.
    return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}

namespace {
// Twice v, rounded down, as a whole number; false for a v too large to number so.
bool HalfUnitsBelow(float v, int64_t* halves) {
    const float twice = std::floor(v * 2);
    // Keeps the cast to int64_t in range; NaN fails the test too.
    if (!(std::fabs(twice) < 0x1p60f)) return false;
    *halves = static_cast<int64_t>(twice);
    return true;
}
}  // namespace

CTreeOrder::CKey CTreeOrder::KeyOf(float x, float y, float z, uint32_t entry) {
    return {OrderBits(x), OrderBits(y), OrderBits(z), entry};
}

CTreeOrder::CTreeOrder(size_t columns, size_t rows, bool useTable, ZOf zOf, const void* context)
    : zOf_(zOf), context_(context) {
    // Places reach from -1 to a unit past the area, on either axis.
    if (useTable && columns > 0 && rows > 0) {
        // Half-unit places from -1 to one unit past the area: 2 * (columns + 2) + 1 of them, e.g.
        // 7 for one column (-1, -0.5, 0, 0.5, 1, 1.5, 2).
        columns_ = 2 * static_cast<int64_t>(columns) + 5;
        rows_ = 2 * static_cast<int64_t>(rows) + 5;
        places_.reset(static_cast<uint32_t*>(std::calloc(static_cast<size_t>(Count()), sizeof(uint32_t))));
        if (places_ == nullptr) throw std::bad_alloc();
        AdviseLargeBlock(places_.get(), static_cast<size_t>(Count()) * sizeof(uint32_t));
        // One bit per kBlock places and 64 bits per word, with the count rounded up.
        heldBlocks_.assign(static_cast<size_t>(Count() / kBlock / 64 + 1), 0);
    }
    // Two extra lists, for others before the first column and after the last; OthersOf shifts the
    // column by one.
    others_.resize(static_cast<size_t>(columns_) + 2);
}

int64_t CTreeOrder::ColumnOf(float x) const {
    int64_t halves = 0;
    if (!HalfUnitsBelow(x, &halves)) return x < 0 ? -1 : columns_;
    // Index 2 holds x = 0, so x = 0.3 gives floor(0.6) + 2 = 2, the column at or just below it.
    return std::clamp<int64_t>(halves + 2, -1, columns_);
}

int64_t CTreeOrder::PlaceOf(float x, float y) const {
    // Doubled, a place's coordinates are whole numbers of the table's span (doubling is exact;
    // NaN fails the comparisons).
    const float columnAt = x * 2, rowAt = y * 2;
    if (!(columnAt >= -2 && columnAt < static_cast<float>(columns_ - 2) && rowAt >= -2 &&
          rowAt < static_cast<float>(rows_ - 2)))
        return -1;
    const int64_t column = static_cast<int64_t>(columnAt), row = static_cast<int64_t>(rowAt);
    // Only exact half units have a place; 0.3 fails here.
    if (static_cast<float>(column) != columnAt || static_cast<float>(row) != rowAt) return -1;
    // For example, (0.5, 1) with rows_ = 9 gives (1 + 2) * 9 + 2 + 2 = 31.
    return (column + 2) * rows_ + row + 2;
}

CTreeOrder::CKey CTreeOrder::KeyAt(int64_t column, int64_t row) const {
    return {OrderBits(static_cast<float>(column - 2) / 2), OrderBits(static_cast<float>(row - 2) / 2), 0,
            places_[static_cast<size_t>(column * rows_ + row)] - 1};
}

std::vector<CTreeOrder::CKey>& CTreeOrder::OthersOf(int64_t column) { return others_[static_cast<size_t>(column + 1)]; }
const std::vector<CTreeOrder::CKey>& CTreeOrder::OthersOf(int64_t column) const {
    return others_[static_cast<size_t>(column + 1)];
}

void CTreeOrder::Hold(int64_t place, uint32_t entry) {
    // Stored plus one so that zero can mean an empty place.
    places_[place] = entry + 1;
    heldBlocks_[static_cast<size_t>(place / kBlock / 64)] |= uint64_t{1} << (place / kBlock % 64);
}

std::vector<CTreeOrder::CKey>* CTreeOrder::HoldOrOthers(float x, float y, uint32_t entry) {
    const int64_t place = PlaceOf(x, y);
    // An off-table or already taken place sends the point to the others of its column.
    if (place < 0 || places_[place] != 0) return &OthersOf(ColumnOf(x));
    Hold(place, entry);
    return nullptr;
}

void CTreeOrder::Add(float x, float y, float z, uint32_t entry) {
    if (std::vector<CKey>* others = HoldOrOthers(x, y, entry)) others->push_back(KeyOf(x, y, z, entry));
}

void CTreeOrder::Seal() {
    // The binary searches of AddSorted and Neighbours and the merge in Visit need every list
    // sorted.
    for (std::vector<CKey>& others : others_) std::sort(others.begin(), others.end());
}

bool CTreeOrder::AddSorted(float x, float y, float z, uint32_t entry) {
    std::vector<CKey>* others = HoldOrOthers(x, y, entry);
    if (others == nullptr) return true;
    if (others->size() >= kLongestSortedRun) return false;
    const CKey key = KeyOf(x, y, z, entry);
    // After any equal keys, so equal keys keep the order they came in.
    others->insert(std::upper_bound(others->begin(), others->end(), key), key);
    return true;
}

int64_t CTreeOrder::NearestHeld(int64_t place, bool before) const {
    const int64_t step = before ? -1 : 1, none = before ? -1 : Count();
    // The rest of the place's own block, then the nearest block that holds any.
    const int64_t blockEnd = before ? place / kBlock * kBlock - 1 : (place / kBlock + 1) * kBlock;
    for (int64_t p = place + step; p != blockEnd && p != none; p += step)
        if (places_[p] != 0) return p;
    int64_t block = place / kBlock + step;
    for (;;) {
        if (block < 0 || block * kBlock >= Count()) return none;
        const uint64_t word = heldBlocks_[static_cast<size_t>(block / 64)];
        const int bit = static_cast<int>(block % 64);
        // Keeps the bits of this block and those in the direction of the walk.
        const uint64_t ahead = before ? word & (~uint64_t{0} >> (63 - bit)) : word & (~uint64_t{0} << bit);
        if (ahead != 0) {
            // The highest set bit when walking back, the lowest when walking forward.
            block = block / 64 * 64 + (before ? 63 - std::countl_zero(ahead) : std::countr_zero(ahead));
            break;
        }
        // On to the last block of the previous word or the first of the next.
        block = before ? block / 64 * 64 - 1 : (block / 64 + 1) * 64;
    }
    const int64_t first = before ? std::min(Count(), (block + 1) * kBlock) - 1 : block * kBlock;
    // A set bit means the block holds a place, so this scan stops within it.
    for (int64_t p = first;; p += step)
        if (places_[p] != 0) return p;
}

int64_t CTreeOrder::SplitOf(float x, float y) const {
    const int64_t column = ColumnOf(x);
    if (column < 0) return 0;
    if (column >= columns_) return Count();
    // Off the column's x, the point follows all of that column's places.
    if (static_cast<float>(column - 2) / 2 != x) return (column + 1) * rows_;
    // On the column's x: its places above y come first.
    int64_t halves = 0;
    if (!HalfUnitsBelow(y, &halves)) return y < 0 ? column * rows_ : (column + 1) * rows_;
    // y = 0.3 gives halves 0 and row 3 (y = 0.5), the first place above it; at an exact y = 0.5
    // the place of that y itself.
    const int64_t above = halves + (static_cast<float>(halves) / 2 == y ? 2 : 3);
    return column * rows_ + std::clamp<int64_t>(above, 0, rows_);
}

bool CTreeOrder::Neighbours(float x, float y, float z, uint32_t* before, uint32_t* after) const {
    if (places_ == nullptr) return false;
    const int64_t place = PlaceOf(x, y);
    if (place >= 0 && places_[place] != 0) return false;
    const CKey key = KeyOf(x, y, z, kNone);
    // Whether the point at a held place comes before an other (after: after it); its z is read
    // only where x and y are alike.
    const auto heldFirst = [this](int64_t held, const CKey& other, bool after) {
        CKey k = KeyAt(held / rows_, held % rows_);
        // Only when x and y tie does the held point's z decide.
        if (k.x == other.x && k.y == other.y) k.z = zOf_(context_, k.entry);
        return after ? other < k : k < other;
    };
    // The nearest held places on either side of the point's place, or of where it falls between
    // places; then any other between them and the point: only in the columns from theirs to the
    // point's, the nearest one found first.
    int64_t previous = 0, next = 0;
    if (place >= 0) {
        previous = NearestHeld(place, true);
        next = NearestHeld(place, false);
    } else {
        const int64_t split = SplitOf(x, y);
        previous = NearestHeld(split, true);
        // A held split place is itself the next one.
        next = split >= Count() ? Count() : (places_[split] != 0 ? split : NearestHeld(split, false));
    }
    const int64_t column = ColumnOf(x);
    *before = previous >= 0 ? places_[previous] - 1 : kNone;
    *after = next < Count() ? places_[next] - 1 : kNone;
    const int64_t firstColumn = previous >= 0 ? previous / rows_ : -1;
    // Others between the previous place and the point lie in these columns; the highest column
    // that has one below the key holds the nearest.
    for (int64_t c = column; c >= firstColumn; --c) {
        const std::vector<CKey>& others = OthersOf(c);
        // The others below the key end just before the first one not below it.
        const auto last = std::lower_bound(others.begin(), others.end(), key);
        if (last == others.begin()) continue;
        if (previous < 0 || heldFirst(previous, *std::prev(last), false)) *before = std::prev(last)->entry;
        break;
    }
    const int64_t lastColumn = next < Count() ? next / rows_ : columns_;
    for (int64_t c = column; c <= lastColumn; ++c) {
        const std::vector<CKey>& others = OthersOf(c);
        // The first other strictly after the key.
        const auto first = std::upper_bound(others.begin(), others.end(), key);
        if (first == others.end()) continue;
        if (next >= Count() || heldFirst(next, *first, true)) *after = first->entry;
        break;
    }
    return true;
}

// What the tests of the tracer's pieces make them from.
#pragma once

#include "geometry/mesh_point.h"
#include "geometry/trace_arena.h"

// A point of this thread's pool, held by a reference from the start: its life shows in
// CMyPoint::LiveCount, where a point of a trace arena's pool ends only with the arena.
inline TCRefPtr<CMyPoint> MakePoint(float x, float y, float z) { return TCRefPtr<CMyPoint>(CMyPoint::Create(x, y, z)); }

// The arena of a CTestPointSet, made before the set and ending after it.
struct CTestArena {
    CTraceArena arena;
};

// A point set as the tracer keeps one, in a trace arena of its own; lines of its points take their
// nodes from the same arena.
class CTestPointSet : private CTestArena, public CMyPointSet {
public:
    explicit CTestPointSet(EPointIndex index = EPointIndex::kOrderedTree) : CMyPointSet(index, arena) {}
    CNodePool& LineNodes() { return arena.Blocks(); }
};

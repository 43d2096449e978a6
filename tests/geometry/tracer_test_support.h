// What the tests of the tracer's pieces make them from.
#pragma once

#include "geometry/mesh_point.h"

// A point of this thread's pool, held by a reference from the start: its life shows in
// CMyPoint::LiveCount, where a point of a trace arena's pool ends only with the arena.
inline TCRefPtr<CMyPoint> MakePoint(float x, float y, float z) { return TCRefPtr<CMyPoint>(CMyPoint::Create(x, y, z)); }

#include "geometry/mesh_point.h"

#include <cmath>

namespace {
thread_local long t_livePoints = 0;

bool Near(float a, float b) { return static_cast<double>(std::fabs(a - b)) < 0.01; }
}  // namespace

CMyPoint::CMyPoint(float px, float py, float pz) : x(px), y(py), z(pz) { ++t_livePoints; }

CMyPoint::~CMyPoint() { --t_livePoints; }

long CMyPoint::LiveCount() { return t_livePoints; }

bool CMyPoint::IsEqual(const CMyPoint& other) const {
    return Near(x, other.x) && Near(y, other.y) && Near(z, other.z);
}

float CMyPoint::ManhattanDistance(const TCRefPtr<CMyPoint>& a, const TCRefPtr<CMyPoint>& b) {
    return std::fabs(a->x - b->x) + std::fabs(a->y - b->y);
}

bool CMyPointLess::operator()(const TCRefPtr<CMyPoint>& a, const TCRefPtr<CMyPoint>& b) const {
    if (a->IsEqual(*b)) return false;
    if (a->x < b->x) return true;
    if (a->x == b->x && a->y < b->y) return true;
    return a->x == b->x && a->y == b->y && a->z < b->z;
}

TCRefPtr<CMyPoint> CMyPointSet::Insert(const TCRefPtr<CMyPoint>& p) { return *points_.insert(p).first; }

void CMyPointSet::RemoveWith(int mask) {
    std::erase_if(points_, [mask](const TCRefPtr<CMyPoint>& p) { return p->HasFlags(mask); });
}

void CMyPointSet::RemoveWithout(int mask) {
    std::erase_if(points_, [mask](const TCRefPtr<CMyPoint>& p) { return !p->HasFlags(mask); });
}

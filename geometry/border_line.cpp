/*
 * Keeps a border line as a list of shared point handles. AddTail and AddHead skip a point equal to
 * the neighbouring end and mark the line closed when it equals the far end, which is still stored,
 * so a closed line ends on a repeat of its start. First or Last places a cursor and fixes its
 * direction for Next.
 */
#include "geometry/border_line.h"

#include <utility>

void CBorderLine::AddTail(TCRefPtr<CMyPoint> p) {
    if (!points_.empty() && p->IsEqual(*points_.front())) closed_ = true;
    if (points_.empty() || !p->IsEqual(*points_.back())) points_.push_back(std::move(p));
}

void CBorderLine::AddHead(TCRefPtr<CMyPoint> p) {
    if (!points_.empty() && p->IsEqual(*points_.back())) closed_ = true;
    if (points_.empty() || !p->IsEqual(*points_.front())) points_.push_front(std::move(p));
}

TCRefPtr<CMyPoint> CBorderLine::First() {
    cursorForward_ = true;
    cursor_ = points_.begin();
    return cursor_ == points_.end() ? TCRefPtr<CMyPoint>() : *cursor_;
}

TCRefPtr<CMyPoint> CBorderLine::Last() {
    cursorForward_ = false;
    if (points_.empty()) {
        cursor_ = points_.end();
        return TCRefPtr<CMyPoint>();
    }
    cursor_ = std::prev(points_.end());
    return *cursor_;
}

TCRefPtr<CMyPoint> CBorderLine::Next() {
    if (cursor_ == points_.end()) return TCRefPtr<CMyPoint>();
    if (cursorForward_) {
        ++cursor_;
    } else {
        // Stepping back from the first point parks the cursor at end(), so this call and every
        // later one give null.
        cursor_ = cursor_ == points_.begin() ? points_.end() : std::prev(cursor_);
    }
    return cursor_ == points_.end() ? TCRefPtr<CMyPoint>() : *cursor_;
}

void CBorderLine::SetFlags(int mask) {
    for (const TCRefPtr<CMyPoint>& p : points_) p->SetFlags(mask);
}

void CBorderLine::ClearFlags(int mask) {
    for (const TCRefPtr<CMyPoint>& p : points_) p->ClearFlags(mask);
}

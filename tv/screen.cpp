#include "tv/screen.h"

#include <algorithm>
#include <climits>

#include "tv/app.h"
#include "tv/backend.h"

namespace {
TRect limit(INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2);

TView* after(TGroup* g, TView* s) { return s == g->last ? nullptr : s->next; }

// Passes on the parts of the span [x1, x2) of screen row y that the views in front of v leave free. s is
// the next sibling of v still to look at; `fresh` means a new level whose owner clip is not yet applied.
template <class Out>
void expose(TView* v, TView* s, bool fresh, int y, int x1, int x2, const Out& out) {
    for (;;) {
        TGroup* g = v->owner;
        if (!g) {
            if (x1 < x2) out(x1, x2);
            return;
        }
        TPoint go = g->makeGlobal({0, 0});
        if (fresh) {
            if (y < go.y || y >= go.y + g->size.y) return;
            x1 = std::max(x1, go.x);
            x2 = std::min(x2, go.x + g->size.x);
            if (x1 >= x2) return;
            s = after(g, v);
        }
        for (; s; s = after(g, s)) {
            if (!(s->state & sfVisible)) continue;
            int ax = go.x + s->origin.x, ay = go.y + s->origin.y;
            if (y < ay || y >= ay + s->size.y || ax + s->size.x <= x1 || ax >= x2) continue;
            if (x1 < ax) expose(v, after(g, s), false, y, x1, ax, out);
            if (ax + s->size.x < x2) expose(v, after(g, s), false, y, ax + s->size.x, x2, out);
            return;
        }
        v = g;
        fresh = true;
    }
}
}  // namespace

namespace tvscreen {

void write(TView* v, int x, int y, int count, const ushort* cells) {
    if (count <= 0 || y < 0 || y >= v->size.y || !v->exposed()) return;
    int x1 = std::max(x, 0), x2 = std::min(x + count, v->size.x);
    if (x1 >= x2) return;
    TPoint g = v->makeGlobal({0, y});
    TPoint screen = backend().screenSize();
    if (g.y < std::max(limit.a.y, 0) || g.y >= std::min(limit.b.y, screen.y)) return;
    int gx1 = std::max({g.x + x1, limit.a.x, 0});
    int gx2 = std::min({g.x + x2, limit.b.x, screen.x});
    if (gx1 >= gx2) return;
    int first = g.x + x;  // the screen column of cells[0]
    expose(v, nullptr, true, g.y, gx1, gx2,
           [&](int a, int b) { backend().writeCells(a, g.y, cells + (a - first), b - a); });
}

bool visibleAt(TView* v, TPoint p) {
    if (!v->exposed() || !v->getExtent().contains(p)) return false;
    TPoint g = v->makeGlobal(p);
    TPoint screen = backend().screenSize();
    if (g.x < 0 || g.y < 0 || g.x >= screen.x || g.y >= screen.y) return false;
    bool seen = false;
    expose(v, nullptr, true, g.y, g.x, g.x + 1, [&](int, int) { seen = true; });
    return seen;
}

DrawLimit::DrawLimit(const TRect& r) : saved(limit) { limit.intersect(r); }
DrawLimit::~DrawLimit() { limit = saved; }

void placeCursor() {
    TView* v = TView::theTopView ? TView::theTopView : TProgram::application;
    while (auto* g = dynamic_cast<TGroup*>(v)) {
        if (!g->current) break;
        v = g->current;
    }
    if (v && (v->state & sfCursorVis) && (v->state & sfFocused) && visibleAt(v, v->cursor)) {
        TPoint g = v->makeGlobal(v->cursor);
        backend().setCursor(g.x, g.y, true, (v->state & sfCursorIns) != 0);
    } else {
        backend().setCursor(0, 0, false, false);
    }
}

void waitEvent(TEvent& event) {
    TBackend& b = backend();
    for (;;) {
        if (TProgram::application) TProgram::application->checkScreenSize();
        if (b.waitEvent(event, 0)) return;
        if (TProgram::application) TProgram::application->idle();
        placeCursor();
        b.flush();
        if (b.waitEvent(event, -1)) return;
    }
}

}  // namespace tvscreen

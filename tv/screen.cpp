#include "tv/screen.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <vector>

#include "tv/app.h"
#include "tv/backend.h"

namespace {
TRect limit(INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2);

TView* after(TGroup* g, TView* s) { return s == g->last ? nullptr : s->next; }

// Passes on the parts of the span [x1, x2) of screen row y that the views in front of v leave free, each
// with whether a shadow of one of them falls there (`shade` says so for the whole span). s is the next
// sibling of v still to look at; `fresh` means a new level whose owner clip is not yet applied.
template <class Out>
void expose(TView* v, TView* s, bool fresh, int y, int x1, int x2, bool shade, const Out& out) {
    for (;;) {
        TGroup* g = v->owner;
        if (!g) {
            if (x1 < x2) out(x1, x2, shade);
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
            TRect bounds = s->getBounds();
            bounds.move(go.x, go.y);
            // The span that s covers on row y and the one that its shadow falls on (empty when none).
            int cover1 = 0, cover2 = 0, shadow1 = 0, shadow2 = 0;
            if (y >= bounds.a.y && y < bounds.b.y) cover1 = bounds.a.x, cover2 = bounds.b.x;
            if (s->state & sfShadow) {
                for (const TRect& r : tvscreen::shadowStrips(bounds)) {
                    if (y < r.a.y || y >= r.b.y || r.a.x >= r.b.x) continue;
                    // On the bottom row the two strips meet: one span.
                    bool first = shadow1 >= shadow2;
                    shadow1 = first ? r.a.x : std::min(shadow1, r.a.x);
                    shadow2 = first ? r.b.x : std::max(shadow2, r.b.x);
                }
            }
            if (std::max(x1, cover1) >= std::min(x2, cover2) && std::max(x1, shadow1) >= std::min(x2, shadow2))
                continue;
            // Cut the span where s or its shadow begin and end; each piece goes on to the views further
            // in front, except those under s itself.
            int cuts[] = {x1, x2, cover1, cover2, shadow1, shadow2};
            for (int& c : cuts) c = std::clamp(c, x1, x2);
            std::sort(std::begin(cuts), std::end(cuts));
            for (int i = 0; i + 1 < 6; i++) {
                int a = cuts[i], b = cuts[i + 1];
                if (a >= b || (a >= cover1 && a < cover2)) continue;
                expose(v, after(g, s), false, y, a, b, shade || (a >= shadow1 && a < shadow2), out);
            }
            return;
        }
        v = g;
        fresh = true;
    }
}
}  // namespace

namespace tvscreen {

std::array<TRect, 2> shadowStrips(const TRect& r) {
    if (r.isEmpty()) return {};
    return {TRect(r.b.x, r.a.y + shadowSize.y, r.b.x + shadowSize.x, r.b.y + shadowSize.y),
            TRect(r.a.x + shadowSize.x, r.b.y, r.b.x, r.b.y + shadowSize.y)};
}

TRect boundsWithShadow(const TView* v) {
    TRect r = v->getBounds();
    if ((v->state & sfShadow) && !r.isEmpty()) r.b += shadowSize;
    return r;
}

void drawShadow(TView* v) {
    if (v->state & sfShadow)
        for (const TRect& r : shadowStrips(v->getBounds()))
            if (!r.isEmpty()) v->drawUnder(r);
}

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
    expose(v, nullptr, true, g.y, gx1, gx2, false, [&](int a, int b, bool shade) {
        if (!shade) {
            backend().writeCells(a, g.y, cells + (a - first), b - a);
            return;
        }
        std::vector<ushort> shaded(cells + (a - first), cells + (b - first));
        for (ushort& c : shaded) c = ushort(shadowAttr << 8 | (c & 0xFF));
        backend().writeCells(a, g.y, shaded.data(), b - a);
    });
}

bool visibleAt(TView* v, TPoint p) {
    if (!v->exposed() || !v->getExtent().contains(p)) return false;
    TPoint g = v->makeGlobal(p);
    TPoint screen = backend().screenSize();
    if (g.x < 0 || g.y < 0 || g.x >= screen.x || g.y >= screen.y) return false;
    bool seen = false;
    expose(v, nullptr, true, g.y, g.x, g.x + 1, false, [&](int, int, bool) { seen = true; });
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

// Inside the framework: writing cells to the screen through the views in front, the text cursor, and
// waiting for events. Not for use outside tv/.
#pragma once

#include <array>

#include "tv/views.h"

namespace tvscreen {
// A view with sfShadow casts a shadow two columns right and one row down: the cells beneath keep their
// characters and take the shadow attribute (dark grey on black). It is clipped like the view, by its owners.
const TPoint shadowSize = {2, 1};
const uchar shadowAttr = 0x08;
// The strip right of bounds r and the strip below it that such a shadow covers (empty for an empty r).
std::array<TRect, 2> shadowStrips(const TRect& r);
// The bounds of v in its owner with the cells of its shadow, when it casts one.
TRect boundsWithShadow(const TView* v);
// Redraws what lies under the shadow of v (after v came to the front, was shown or moved).
void drawShadow(TView* v);
// Writes count cells at local (x, y) of v where v is visible on the screen: clipped to v and its owners,
// to the current draw limit, hidden by the views in front and shaded where their shadows fall.
void write(TView* v, int x, int y, int count, const ushort* cells);
// True when the cell at local point p of v reaches the screen.
bool visibleAt(TView* v, TPoint p);
// Only cells inside r (screen coordinates) are written while a DrawLimit lives.
struct DrawLimit {
    explicit DrawLimit(const TRect& r);
    ~DrawLimit();
    TRect saved;
};
// Places the terminal cursor at the cursor of the focused view of the top view (or hides it).
void placeCursor();
// The next event from the backend: idles the program (when there is one) and flushes before blocking.
void waitEvent(TEvent& event);
}  // namespace tvscreen

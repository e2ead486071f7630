// Inside the framework: writing cells to the screen through the views in front, the text cursor, and
// waiting for events. Not for use outside tv/.
#pragma once

#include "tv/views.h"

namespace tvscreen {
// Writes count cells at local (x, y) of v where v is visible on the screen: clipped to v and its owners,
// to the current draw limit, and hidden by the views in front.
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

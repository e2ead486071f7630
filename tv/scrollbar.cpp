/*
 * Draws a one-column bar and turns mouse presses on it into values. A press is mapped to a part,
 * the part decides between stepping and dragging, and the result goes through setParams, which
 * clamps, stores, redraws and tells the owner. thumbRow and valueAt are opposite rounded
 * proportions over the same track of size.y - 2 rows.
 */
#include "tv/scrollbar.h"

#include <algorithm>

namespace {
const char upArrow = '\x1E', downArrow = '\x1F', pageArea = '\xB1', thumb = '\xFE';
}  // namespace

TScrollBar::TScrollBar(const TRect& bounds) : TView(bounds) {
    growMode = gfGrowLoX | gfGrowHiX | gfGrowHiY;
}

TPalette& TScrollBar::getPalette() const {
    static TPalette p("\x04\x05\x05", 3);
    return p;
}

int TScrollBar::thumbRow() const {
    int track = size.y - 2;
    if (track <= 1 || maxVal <= minVal) return 1;
    // Rounded to the nearest row: with size.y 12 the track is 10, so value 50 in 0..100 gives
    // offset 450, (450 + 50) / 100 = 5 and row 6.
    long long offset = (long long)(value - minVal) * (track - 1);
    return 1 + int((offset + (maxVal - minVal) / 2) / (maxVal - minVal));
}

int TScrollBar::valueAt(int row) const {
    int track = size.y - 2;
    // A track of one row would divide by zero below, so the value stays as it is.
    if (track <= 1) return value;
    row = std::clamp(row, 1, track);
    long long offset = (long long)(row - 1) * (maxVal - minVal);
    return minVal + int((offset + (track - 1) / 2) / (track - 1));
}

void TScrollBar::draw() {
    uchar page = mapColor(1), arrows = mapColor(2), marker = mapColor(3);
    int at = thumbRow();
    for (int y = 0; y < size.y; y++) {
        TDrawBuffer b;
        if (y == 0)
            b.moveChar(0, upArrow, arrows, 1);
        else if (y == size.y - 1)
            b.moveChar(0, downArrow, arrows, 1);
        else if (y == at)
            b.moveChar(0, thumb, marker, 1);
        else
            b.moveChar(0, pageArea, page, 1);
        writeLine(0, y, 1, 1, b);
    }
}

void TScrollBar::scrollDraw() { message(owner, evBroadcast, cmScrollBarChanged, this); }

void TScrollBar::setParams(int aValue, int aMin, int aMax, int aPgStep, int aArStep) {
    // Raised first because std::clamp needs a lower bound that is not above the upper one.
    aMax = std::max(aMax, aMin);
    aValue = std::clamp(aValue, aMin, aMax);
    bool moved = aValue != value;
    bool changed = moved || aMin != minVal || aMax != maxVal;
    value = aValue;
    minVal = aMin;
    maxVal = aMax;
    pgStep = aPgStep;
    arStep = aArStep;
    if (changed) drawView();
    // Sent after the fields are stored, so a handler reads the new value; setting the same value
    // again sends nothing.
    if (moved) scrollDraw();
}

void TScrollBar::setValue(int aValue) { setParams(aValue, minVal, maxVal, pgStep, arStep); }

TScrollBar::Part TScrollBar::partAt(int row) const {
    if (row <= 0) return upArrowPart;
    if (row >= size.y - 1) return downArrowPart;
    int at = thumbRow();
    return row < at ? pageUpPart : row > at ? pageDownPart : thumbPart;
}

void TScrollBar::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what != evMouseDown) return;
    int pressed = makeLocal(event.mouse.where).y;
    Part part = partAt(pressed);
    if (part == thumbPart) {
        // Once the mouse leaves the row it was pressed on, the value follows its row up to the release.
        bool dragged = false;
        auto follow = [&] {
            int row = makeLocal(event.mouse.where).y;
            // A press that stays on its row must not change the value: in 0..100 on a ten-row
            // track, rounding would turn 50 on row 6 into 56.
            if (row != pressed || dragged) {
                dragged = true;
                setValue(valueAt(row));
            }
        };
        while (mouseEvent(event, evMouseMove)) follow();
        follow();  // where it was released
    } else {
        // An arrow or a page area: one step now, and one for each repeat while the mouse stays on that part.
        int step = (part == upArrowPart || part == downArrowPart) ? arStep : pgStep;
        if (part == upArrowPart || part == pageUpPart) step = -step;
        do {
            // The part is looked up again because the thumb moves: once it reaches the mouse row,
            // paging stops.
            if (partAt(makeLocal(event.mouse.where).y) == part) setValue(value + step);
        } while (mouseEvent(event, evMouseAuto));
    }
    clearEvent(event);
}

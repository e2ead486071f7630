// A vertical scroll bar, one column wide: an arrow at each end, the page areas between them and the thumb,
// whose place shows the value within its range.
#pragma once

#include "tv/views.h"

// A press on an arrow steps the value by arStep, on a page area by pgStep, both repeating while the button
// is held; the thumb follows the mouse while it is dragged. Every change of the value is told to the owner
// by the cmScrollBarChanged broadcast (infoPtr: the scroll bar), and the view that it scrolls follows.
class TScrollBar : public TView {
public:
    explicit TScrollBar(const TRect& bounds);
    void draw() override;
    void handleEvent(TEvent& event) override;
    TPalette& getPalette() const override;  // page areas, arrows, thumb
    virtual void scrollDraw();              // the value has changed: tells the owner
    // The value is kept within aMin..aMax (aMax below aMin counts as aMin).
    void setParams(int aValue, int aMin, int aMax, int aPgStep, int aArStep);
    void setValue(int aValue);

    int value = 0, minVal = 0, maxVal = 0, pgStep = 1, arStep = 1;

private:
    enum Part { upArrowPart, pageUpPart, thumbPart, pageDownPart, downArrowPart };
    Part partAt(int row) const;
    int thumbRow() const;        // the row of the thumb, 1 .. size.y - 2
    int valueAt(int row) const;  // the value whose thumb stands on that row
};

/*
 * Frames draw a window's border, title and close box, and turn mouse presses in the top row into a
 * drag or a posted cmClose. The window answers that command by destroying itself or, during a
 * modal run, by posting cmCancel, which a dialog uses to end the run. Window and dialog handlers
 * call their base class first and act only on what it left uncleared. The frame's look depends on
 * the window's active state and on TView::theTopView, so setState redraws it when the active bit
 * is set or cleared.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "tv/app.h"
#include "tv/views.h"

namespace {
// Window frame palette entries: passive frame, passive title, active frame, active title, icons.
const char framePalette[] = "\x01\x01\x02\x02\x03";
// A window maps onto the application palette's window range; a dialog onto its dialog range.
const char windowPalette[] = "\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F";
const char dialogPalette[] =
    "\x20\x21\x22\x23\x24\x25\x26\x27\x28\x29\x2A\x2B\x2C\x2D\x2E\x2F"
    "\x30\x31\x32\x33\x34\x35\x36\x37\x38\x39\x3A\x3B\x3C\x3D\x3E\x3F";
// The box covers columns 2 to 4 of the top row. Drawing and hit testing share these numbers, and
// the width must match the three characters that draw writes.
const int closeBoxX = 2, closeBoxWidth = 3;

// The corners and edges of a border. The tables below are filled by position, so the order of the
// members must stay.
struct FrameChars {
    char tl, h, tr, v, bl, br;
};
const FrameChars singleFrame = {'\xDA', '\xC4', '\xBF', '\xB3', '\xC0', '\xD9'};
const FrameChars doubleFrame = {'\xC9', '\xCD', '\xBB', '\xBA', '\xC8', '\xBC'};

// Null when the frame has no owner or its owner is not a TWindow; callers check for that.
TWindow* windowOf(TView* frame) { return dynamic_cast<TWindow*>(frame->owner); }

// A frame is drawn active while its window is active and on top: no modal window runs in front of it
// (a modal window inside it, such as a history list, leaves it on top).
bool drawnActive(TView* frame) {
    TView* w = frame->owner;
    if (!w || !(w->state & sfActive)) return false;
    TView* top = TView::theTopView;
    // Only a modal TWindow counts as lying in front; another kind of modal view leaves the frame
    // active.
    if (!top || !dynamic_cast<TWindow*>(top)) return true;
    for (TView* v = top; v; v = v->owner)
        if (v == w) return true;
    return false;
}

bool showsCloseBox(TView* frame) {
    TWindow* w = windowOf(frame);
    return w && (w->flags & wfClose) && drawnActive(frame);
}
}  // namespace

// ---------------------------------------------------------------- TFrame

TFrame::TFrame(const TRect& bounds) : TView(bounds) {
    growMode = gfGrowHiX | gfGrowHiY;
    eventMask |= evBroadcast;
}

void TFrame::draw() {
    bool active = drawnActive(this);
    const FrameChars& c = active ? doubleFrame : singleFrame;
    uchar frameAttr = mapColor(active ? 3 : 1), titleAttr = mapColor(active ? 4 : 2);
    int w = std::min<int>(size.x, TDrawBuffer::maxWidth);
    TDrawBuffer b;
    // Top row with the title and the close box.
    b.moveChar(0, c.h, frameAttr, w);
    b.putChar(0, c.tl);
    b.putChar(w - 1, c.tr);
    if (TWindow* win = windowOf(this); win && win->title) {
        std::string t = win->title;
        // Leaves five cells at each side for the close box and its margin, and two for the spaces
        // around the title. With w = 40 the room is 28; a full title with its spaces takes 30
        // cells from column 5, just right of the box.
        int room = w - 2 * (closeBoxX + closeBoxWidth) - 2;
        if (room > 0) {
            if (int(t.size()) > room) t.resize(room);
            t = " " + t + " ";
            b.moveStr((w - int(t.size())) / 2, t.c_str(), titleAttr);
        }
    }
    // The box needs at least seven columns, so that it stays clear of the right corner.
    if (showsCloseBox(this) && w > closeBoxX + closeBoxWidth + 1) b.moveStr(closeBoxX, "[\xFE]", mapColor(5));
    writeLine(0, 0, w, 1, b);
    // Sides and the inside.
    b.moveChar(0, ' ', frameAttr, w);
    b.putChar(0, c.v);
    b.putChar(w - 1, c.v);
    // This also fills the inside of the window, so the frame must lie behind the other subviews.
    // With a height of 2 or less no row is written.
    writeLine(0, 1, w, size.y - 2, b);
    // Bottom row.
    b.moveChar(0, c.h, frameAttr, w);
    b.putChar(0, c.bl);
    b.putChar(w - 1, c.br);
    // A window one row high keeps its top row instead of having the bottom drawn over it.
    if (size.y > 1) writeLine(0, size.y - 1, w, 1, b);
}

namespace {
// Where a window may be dragged: its owner's area; for one run on the application itself (the help window),
// the desktop's part of the screen.
TRect dragLimits(TWindow* w) {
    // dragView expects limits in the coordinates of the window's owner, and the desktop's bounds
    // are in those of the application, which is the owner here.
    if (w->owner == TProgram::application && TProgram::deskTop) return TProgram::deskTop->getBounds();
    return w->owner->getExtent();
}
}  // namespace

void TFrame::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what != evMouseDown) return;
    TPoint m = makeLocal(event.mouse.where);
    if (m.y != 0) return;
    if (m.x < closeBoxX || m.x >= closeBoxX + closeBoxWidth || !showsCloseBox(this)) {
        // The rest of the title bar moves the window.
        TWindow* w = windowOf(this);
        if (w && (w->flags & wfMove) && w->owner) {
            // dragView does nothing without dmDragMove; the window's own dragMode adds the sides
            // it must stay within.
            w->dragView(event, w->dragMode | dmDragMove, dragLimits(w));
            clearEvent(event);
        }
        // For a window that cannot be moved the press is left uncleared.
        return;
    }
    // Waits for the release and ignores the movement, so the user can still back out by leaving
    // the box before letting go.
    while (mouseEvent(event, evMouseMove | evMouseAuto)) {
    }
    // The event now holds the release, so the position has to be worked out again.
    m = makeLocal(event.mouse.where);
    if (m.y == 0 && m.x >= closeBoxX && m.x < closeBoxX + closeBoxWidth) {
        // The owner goes along as infoPtr so that other windows ignore the command. It is posted,
        // not handled at once, because closing would free this frame while its handler is still
        // running.
        TEvent e = messageEvent(evCommand, cmClose, owner);
        putEvent(e);
    }
    clearEvent(event);
}

TPalette& TFrame::getPalette() const {
    // The array's closing zero is left out, or it would count as one more palette entry.
    static TPalette p(framePalette, sizeof(framePalette) - 1);
    return p;
}

// ---------------------------------------------------------------- TWindow

TWindowInit::TWindowInit(TFrame* (*cFrame)(TRect)) : createFrame(cFrame) {}
TFrame* TWindowInit::defaultFrame(TRect r) { return new TFrame(r); }
TFrame* TWindow::initFrame(TRect r) { return new TFrame(r); }

TWindow::TWindow(const TRect& bounds, const char* aTitle, short aNumber)
    : TGroup(bounds), number(aNumber), title(newStr(aTitle)) {
    options |= ofSelectable | ofTopSelect;
    state |= sfShadow;
    growMode = gfGrowAll | gfGrowRel;
    dragMode = dmLimitAll;
    // createFrame lies in a virtual base, which is built before this body runs, so a derived class
    // can supply its own creator. The frame goes in first and therefore lies behind views inserted
    // later. A null creator or result leaves the window without one.
    if (createFrame && (frame = createFrame(getExtent())) != nullptr) insert(frame);
}

TWindow::~TWindow() { delete[] title; }

void TWindow::shutDown() {
    // Cleared first because setState draws through this pointer, and the subviews are about to be
    // taken down.
    frame = nullptr;
    TGroup::shutDown();
}

void TWindow::close() {
    // A view that is not valid for cmClose keeps the window open. Otherwise the object is gone on
    // return.
    if (valid(cmClose)) destroy(this);
}

TPalette& TWindow::getPalette() const {
    static TPalette p(windowPalette, sizeof(windowPalette) - 1);
    return p;
}

void TWindow::handleEvent(TEvent& event) {
    TGroup::handleEvent(event);
    if (event.what == evCommand && event.message.command == cmClose && (flags & wfClose) &&
        (!event.message.infoPtr || event.message.infoPtr == this)) {
        // Must come before close, since clearEvent uses this window, and callers need to see the
        // event as handled.
        clearEvent(event);
        // A modal window is still in use by the code running it, so it asks for the run to end
        // instead of freeing itself.
        if (state & sfModal) {
            TEvent e = messageEvent(evCommand, cmCancel);
            putEvent(e);
        } else {
            close();  // frees this window: nothing of it may be touched afterwards
        }
    } else if (event.what == evKeyDown && (event.keyDown.keyCode == kbTab || event.keyDown.keyCode == kbShiftTab)) {
        // Reached only when no subview has taken the Tab key.
        focusNext(event.keyDown.keyCode == kbTab);
        clearEvent(event);
    }
}

void TWindow::setState(ushort aState, Boolean enable) {
    TGroup::setState(aState, enable);
    // Selecting a window also activates it. The nested call carries only sfActive, so it goes no
    // deeper, and it redraws the frame after the bit has been stored, as drawnActive needs.
    if (aState & sfSelected) setState(sfActive, enable);
    if ((aState & sfActive) && frame) frame->drawView();
}

// ---------------------------------------------------------------- TDialog

TDialog::TDialog(const TRect& bounds, const char* aTitle) : TWindow(bounds, aTitle, wnNoNumber) {
    // Drops the grow bits that TWindow's constructor has just set.
    growMode = 0;
    flags = wfMove | wfClose;
}

TPalette& TDialog::getPalette() const {
    static TPalette p(dialogPalette, sizeof(dialogPalette) - 1);
    return p;
}

void TDialog::handleEvent(TEvent& event) {
    // This call may free the dialog through close. The event has been cleared by then, so both
    // tests below fail on event.what before state is read.
    TWindow::handleEvent(event);
    if (event.what == evKeyDown && (event.keyDown.keyCode == kbEsc || event.keyDown.keyCode == kbEnter)) {
        bool esc = event.keyDown.keyCode == kbEsc;
        // Esc comes back later as a cmCancel command and takes the branch below; Enter becomes a
        // cmDefault broadcast for the subviews.
        TEvent e = esc ? messageEvent(evCommand, cmCancel) : messageEvent(evBroadcast, cmDefault);
        putEvent(e);
        clearEvent(event);
    } else if (event.what == evCommand && (state & sfModal)) {
        switch (event.message.command) {
        case cmOK: case cmCancel: case cmYes: case cmNo:
            endModal(event.message.command);
            clearEvent(event);
            break;
        default: break;
        }
    }
}

// Cancelling skips the subviews' checks, so unfinished input cannot hold the user in the dialog.
Boolean TDialog::valid(ushort command) { return command == cmCancel ? True : TGroup::valid(command); }

/*
 * Draw buffers hold cells that views hand to tvscreen, while a view finds its position, colours
 * and events by walking up its chain of owners. A change of state or bounds repaints what it
 * affects: drawView paints the view itself, and drawUnder has the owner repaint an area the view
 * has left. Focus climbs the same chain, since an owner must accept it before the view is
 * selected. Views sit in their owner's circular list, so destroy runs shutDown to hide and remove
 * the view before its memory is freed.
 */
#include "tv/views.h"

#include <algorithm>
#include <cstring>

#include "tv/app.h"
#include "tv/backend.h"
#include "tv/screen.h"
#include "tv/streams.h"

// ---------------------------------------------------------------- TDrawBuffer

void TDrawBuffer::moveChar(ushort indent, char c, uchar attr, ushort count) {
    for (int i = indent; i < indent + count && i < maxWidth; i++) {
        // A zero c or attr leaves that half of the cell alone, so one call can recolour text
        // without changing it: a cell 0x1741 given c = 0 and attr 0x4F becomes 0x4F41.
        if (c) data[i] = ushort((data[i] & 0xFF00) | uchar(c));
        if (attr) data[i] = ushort((data[i] & 0x00FF) | attr << 8);
    }
}

void TDrawBuffer::moveStr(ushort indent, const char* str, uchar attr) {
    // A null string writes nothing, and text that runs past maxWidth is cut.
    for (int i = indent; str && *str && i < maxWidth; i++, str++) {
        data[i] = ushort((data[i] & 0xFF00) | uchar(*str));
        if (attr) data[i] = ushort((data[i] & 0x00FF) | attr << 8);
    }
}

void TDrawBuffer::moveCStr(ushort indent, const char* str, ushort attrs) {
    bool hot = false;
    for (int i = indent; str && *str && i < maxWidth; str++) {
        // A tilde switches the attribute and takes no column, which is why i advances only for
        // drawn characters. "~F~ile" with attrs 0x7470 fills four cells: F in 0x74, then ile in
        // 0x70.
        if (*str == '~') {
            hot = !hot;
            continue;
        }
        uchar attr = hot ? attrs >> 8 : attrs & 0xFF;
        data[i++] = ushort(attr << 8 | uchar(*str));
    }
}

void TDrawBuffer::moveBuf(ushort indent, const void* source, uchar attr, ushort count) {
    const uchar* s = static_cast<const uchar*>(source);
    // Zero bytes are copied like others, so source must hold count bytes, or as many as fit before
    // maxWidth.
    for (int i = indent; i < indent + count && i < maxWidth; i++, s++) {
        data[i] = ushort((data[i] & 0xFF00) | *s);
        if (attr) data[i] = ushort((data[i] & 0x00FF) | attr << 8);
    }
}

void TDrawBuffer::putAttribute(ushort indent, uchar attr) {
    if (indent < maxWidth) data[indent] = ushort((data[indent] & 0x00FF) | attr << 8);
}

void TDrawBuffer::putChar(ushort indent, char c) {
    if (indent < maxWidth) data[indent] = ushort((data[indent] & 0xFF00) | uchar(c));
}

// ---------------------------------------------------------------- TPalette

TPalette::TPalette(const char* entries, ushort len) {
    // The length sits at index 0, so 1-based colour entries index the string directly. The cap of
    // 255 keeps it within one byte.
    data.push_back(char(std::min<ushort>(len, 255)));
    data.append(entries, std::min<ushort>(len, 255));
}

uchar TPalette::operator[](int index) const {
    if (index < 0 || index >= int(data.size())) return 0;
    return uchar(data[index]);
}

// ---------------------------------------------------------------- TView

TView* TView::theTopView = nullptr;

TView::TView(const TRect& bounds) : origin(bounds.a), size(bounds.b - bounds.a) {}

TView::TView(StreamableInit) {}

TView::~TView() {
    // A view deleted without shutDown must still leave its owner's list, or the list would point
    // at freed memory. theTopView is cleared for the same reason.
    if (owner) owner->remove(this);
    if (theTopView == this) theTopView = nullptr;
}

void TView::draw() {
    TDrawBuffer b;
    b.moveChar(0, ' ', getColor(1), size.x);
    writeLine(0, 0, size.x, size.y, b);
}

Boolean TView::exposed() const {
    const TView* v = this;
    // The loop tests each view below the root and the return tests the root itself. A view inside
    // a group that has not yet been inserted ends at another root and is not drawn.
    for (; v->owner; v = v->owner)
        if (!(v->state & sfVisible)) return False;
    return v == TProgram::application && (v->state & sfVisible) && size.x > 0 && size.y > 0;
}

void TView::drawView() {
    if (exposed()) draw();
}

void TView::handleEvent(TEvent& event) {
    if (event.what == evMouseDown && !(state & (sfSelected | sfDisabled)) && (options & ofSelectable)) {
        // The click that focuses a view is used up, unless focus succeeded and ofFirstClick lets
        // the same click act on the view as well.
        if (!focus() || !(options & ofFirstClick)) clearEvent(event);
    }
}

void TView::setState(ushort aState, Boolean enable) {
    ushort old = state;
    if (enable)
        state |= aState;
    else
        state &= ~aState;
    // Without an owner the bits are stored but nothing is drawn or announced. The same early
    // return keeps an unchanged state from sending a second focus broadcast.
    if (!owner || old == state) return;
    if (aState & sfVisible) {
        if (enable) {
            drawView();
            tvscreen::drawShadow(this);
            if ((options & ofSelectable) && !owner->current) owner->setCurrent(this, TGroup::normalSelect);
        } else {
            // The visible bit is already clear here, so drawView on this view does nothing while
            // the owner repaints the area.
            drawUnder(tvscreen::boundsWithShadow(this));
            if (owner->current == this) owner->resetCurrent();
        }
    }
    if (aState & sfFocused) message(owner, evBroadcast, enable ? cmReceivedFocus : cmReleasedFocus, this);
}

void TView::drawUnder(TRect r) {
    if (!owner) return;
    // The owner's origin on screen turns r from owner coordinates into screen coordinates. limit
    // stays in scope until the owner has been drawn.
    TPoint o = owner->makeGlobal({0, 0});
    r.move(o.x, o.y);
    tvscreen::DrawLimit limit(r);
    owner->drawView();
}

ushort TView::dataSize() { return 0; }
void TView::getData(void*) {}
void TView::setData(void*) {}
Boolean TView::valid(ushort) { return True; }

ushort TView::getHelpCtx() {
    if (state & sfDragging) return hcDragging;
    return helpCtx;
}

TPalette& TView::getPalette() const {
    // A length of 0 makes mapColor pass this view by, so its colour indexes go to the owner
    // unchanged.
    static TPalette empty("", 0);
    return empty;
}

namespace {
const uchar errorAttr = 0x4F;
}

uchar TView::mapColor(uchar color) {
    if (color == 0) return errorAttr;
    // Each palette turns the index into one for the next owner, and the last palette found yields
    // the attribute. If entry 2 of this view's palette holds 9, colour 2 is looked up as entry 9
    // further up. An index beyond a palette's length, or an entry of 0, gives errorAttr.
    for (TView* v = this; v; v = v->owner) {
        const TPalette& p = v->getPalette();
        if (p[0] == 0) continue;
        if (color > p[0]) return errorAttr;
        color = p[color];
        if (color == 0) return errorAttr;
    }
    return color;
}

ushort TView::getColor(ushort color) {
    ushort lo = mapColor(color & 0xFF);
    // A zero high byte means that no second colour was asked for; mapColor would turn it into
    // errorAttr.
    ushort hi = (color >> 8) ? mapColor(color >> 8) : 0;
    return ushort(hi << 8 | lo);
}

ushort TView::execute() { return cmCancel; }

void TView::shutDown() {
    // Hiding must come before removal, because setState repaints the uncovered area only while the
    // view has an owner.
    hide();
    if (owner) owner->remove(this);
}

void destroy(TView* p) {
    if (!p) return;
    // shutDown is virtual and has to run while the derived object is whole; called from ~TView it
    // would no longer reach the overrides.
    p->shutDown();
    delete p;
}

void TView::select() {
    if (!(options & ofSelectable) || !owner) return;
    if (options & ofTopSelect) makeFirst();
    owner->setCurrent(this, TGroup::normalSelect);
}

void TView::makeFirst() {
    if (!owner || owner->last == this) return;
    TGroup* g = owner;
    // Move to the end of the owner's list: the front of its views.
    TView* prev = g->last;
    while (prev->next != this) prev = prev->next;
    // Unlinking before reading g->last->next matters when this view is the first. In A, B, C with
    // last C, moving A sets C.next to B, A.next to B, then C.next to A, giving B, C, A. In the
    // other order A would point to itself.
    prev->next = next;
    next = g->last->next;
    g->last->next = this;
    g->last = this;
    drawView();
    tvscreen::drawShadow(this);
}

void TView::show() {
    if (!(state & sfVisible)) setState(sfVisible, True);
}

void TView::hide() {
    if (state & sfVisible) setState(sfVisible, False);
}

Boolean TView::focus() {
    // The climb stops at a modal view, so focus is not sought outside the modal run.
    if (state & sfModal) return True;
    if (!owner) return True;
    if (state & sfSelected) return owner->focus();
    if (!owner->focus()) return False;
    TView* cur = owner->current;
    // The view losing focus can refuse when it has ofValidate, and then the selection stays as it
    // was.
    if (cur && (cur->options & ofValidate) && !cur->valid(cmReleasedFocus)) return False;
    select();
    // select does nothing for a view without ofSelectable, so the result is read from the state.
    return (state & sfSelected) != 0;
}

void TView::setCursor(int x, int y) { cursor = {x, y}; }
void TView::showCursor() { setState(sfCursorVis, True); }
void TView::hideCursor() { setState(sfCursorVis, False); }
void TView::normalCursor() { setState(sfCursorIns, False); }
void TView::blockCursor() { setState(sfCursorIns, True); }

void TView::writeLine(short x, short y, short w, short h, const TDrawBuffer& b) {
    for (int row = 0; row < h; row++) tvscreen::write(this, x, y + row, std::min<int>(w, TDrawBuffer::maxWidth), b.data);
}

void TView::writeBuf(short x, short y, short w, short h, const TDrawBuffer& b) {
    if (w <= 0) return;
    // Rows lie end to end in the buffer, w cells each, and a row that would not fit whole is not
    // written: with w = 80 at most three rows are, since a fourth would need 320 of the 256 cells.
    for (int row = 0; row < h && (row + 1) * w <= TDrawBuffer::maxWidth; row++)
        tvscreen::write(this, x, y + row, w, b.data + row * w);
}

void TView::writeChar(short x, short y, char c, uchar color, short count) {
    TDrawBuffer b;
    b.moveChar(0, c, mapColor(color), std::min<int>(count, TDrawBuffer::maxWidth));
    tvscreen::write(this, x, y, std::min<int>(count, TDrawBuffer::maxWidth), b.data);
}

void TView::writeStr(short x, short y, const char* str, uchar color) {
    TDrawBuffer b;
    b.moveStr(0, str, mapColor(color));
    tvscreen::write(this, x, y, std::min<int>(str ? std::strlen(str) : 0, TDrawBuffer::maxWidth), b.data);
}

TPoint TView::makeGlobal(TPoint source) {
    // The view's own origin is included, so source is in this view's coordinates. For a view at
    // (2,1) in a window at (10,5) under a root at (0,0), (0,0) becomes (12,6).
    for (TView* v = this; v; v = v->owner) source += v->origin;
    return source;
}

TPoint TView::makeLocal(TPoint source) {
    for (TView* v = this; v; v = v->owner) source -= v->origin;
    return source;
}

Boolean TView::mouseInView(TPoint mouse) { return getExtent().contains(makeLocal(mouse)); }

Boolean TView::mouseEvent(TEvent& event, ushort mask) {
    // Kept so that a release made up below still carries mouse data, which a key or command event
    // would not supply.
    TEvent last = event;
    for (;;) {
        getEvent(event);
        if (event.what & (mask | evMouseUp)) break;
        if (event.what & (evKeyDown | evCommand | evBroadcast)) {
            // Something else came while the button was held: take it as the release and keep the event.
            putEvent(event);
            event = last;
            event.what = evMouseUp;
            break;
        }
    }
    return event.what != evMouseUp;
}

void TView::clearEvent(TEvent& event) {
    event.what = evNothing;
    // message returns this pointer when it finds evNothing, which tells the sender who took the
    // event.
    event.message.infoPtr = this;
}

void TView::getEvent(TEvent& event) {
    if (owner)
        owner->getEvent(event);
    else if (TProgram::application && TProgram::application != this)
        TProgram::application->getEvent(event);
    else
        tvscreen::waitEvent(event);
}

void TView::putEvent(TEvent& event) {
    if (owner)
        owner->putEvent(event);
    else if (TProgram::application && TProgram::application != this)
        TProgram::application->putEvent(event);
}

void TView::endModal(ushort command) {
    TView* top = TopView();
    // A plain view has no modal loop of its own, so the request goes to the modal view on top; if
    // that is this view, nothing happens.
    if (top && top != this) top->endModal(command);
}

TView* TView::TopView() {
    if (theTopView) return theTopView;
    for (TView* v = this; v; v = v->owner)
        if (v->state & sfModal) return v;
    return nullptr;
}

TRect TView::getBounds() const { return TRect(origin, origin + size); }
TRect TView::getExtent() const { return TRect(0, 0, size.x, size.y); }

TRect TView::getClipRect() const {
    TRect r = getBounds();
    // Both rectangles are in the owner's coordinates, and the move below makes the result local.
    // Bounds (2,1)-(12,6) in a root of 8 by 4 cells are cut to (2,1)-(8,4), which becomes
    // (0,0)-(6,3).
    if (owner) r.intersect(owner->getClipRect());
    r.move(-origin.x, -origin.y);
    return r;
}

void TView::locate(TRect& bounds) {
    // Taken before the change, because the old area can no longer be worked out once origin and
    // size are overwritten.
    TRect old = tvscreen::boundsWithShadow(this);
    // A negative size becomes an empty one, and the correction is written back into the caller's
    // rectangle.
    if (bounds.b.x - bounds.a.x < 0) bounds.b.x = bounds.a.x;
    if (bounds.b.y - bounds.a.y < 0) bounds.b.y = bounds.a.y;
    if (bounds == getBounds()) return;
    changeBounds(bounds);
    if (owner && (state & sfVisible)) {
        drawUnder(old);
        tvscreen::drawShadow(this);
    }
}

void TView::changeBounds(const TRect& bounds) {
    origin = bounds.a;
    size = bounds.b - bounds.a;
    drawView();
}

void TView::moveTo(int x, int y) {
    TRect r(x, y, x + size.x, y + size.y);
    locate(r);
}

void TView::growTo(int x, int y) {
    // x and y are the new size, not an increase; the top left corner stays.
    TRect r(origin.x, origin.y, origin.x + x, origin.y + y);
    locate(r);
}

namespace {
// A place along one axis for a view of `length` within lo..hi: wholly inside on a limited side, else with
// at least one cell inside. The low side wins when the view is longer than the room.
int limitAxis(int pos, int length, int lo, int hi, bool limitLo, bool limitHi) {
    // For length 10 in 0..80, position 75 becomes 70 when the high side is limited and stays 75
    // otherwise. On the low side -12 becomes 0 when limited, else -9, which leaves one cell
    // inside.
    pos = std::min(pos, limitHi ? hi - length : hi - 1);
    return std::max(pos, limitLo ? lo : lo - length + 1);
}
}  // namespace

void TView::dragView(TEvent& event, uchar mode, const TRect& limits) {
    if (!owner || !(mode & dmDragMove)) return;
    TPoint grip = makeLocal(event.mouse.where);  // the point of the view that the mouse holds
    // While this bit is set, getHelpCtx answers hcDragging.
    setState(sfDragging, True);
    auto follow = [&] {
        // Subtracting the grip keeps the same cell under the mouse: with grip (3,0) and the mouse
        // at (20,7) in the owner, the view goes to (17,7). At a limit the position stays the same
        // and locate returns without redrawing.
        TPoint to = owner->makeLocal(event.mouse.where) - grip;
        moveTo(limitAxis(to.x, size.x, limits.a.x, limits.b.x, mode & dmLimitLoX, mode & dmLimitHiX),
               limitAxis(to.y, size.y, limits.a.y, limits.b.y, mode & dmLimitLoY, mode & dmLimitHiY));
    };
    while (mouseEvent(event, evMouseMove)) follow();
    follow();  // where it was released
    setState(sfDragging, False);
}

TView* TView::nextView() { return (owner && owner->last != this) ? next : nullptr; }

TView* TView::prevView() {
    if (!owner || owner->first() == this) return nullptr;
    return prev();
}

TView* TView::prev() {
    TView* p = this;
    while (p->next != this) p = p->next;
    return p;
}

const char* TView::streamableName() const { return "TView"; }

void TView::write(opstream& os) {
    // read must take the fields in this same order and width. The links to owner and siblings are
    // not stored.
    for (int v : {origin.x, origin.y, size.x, size.y, cursor.x, cursor.y}) os.writeWord(ushort(v));
    os.writeByte(growMode);
    os.writeByte(dragMode);
    os.writeWord(helpCtx);
    os.writeWord(state);
    os.writeWord(options);
    os.writeWord(eventMask);
}

void* TView::read(ipstream& is) {
    int* fields[] = {&origin.x, &origin.y, &size.x, &size.y, &cursor.x, &cursor.y};
    // The cast to short restores the sign: -1 is stored as 0xFFFF and would otherwise come back as
    // 65535.
    for (int* f : fields) *f = short(is.readWord());
    growMode = is.readByte();
    dragMode = is.readByte();
    helpCtx = is.readWord();
    // A view read from a stream is not yet owned: it is neither selected, focused, active nor modal.
    state = is.readWord() & ~(sfSelected | sfFocused | sfActive | sfModal | sfExposed);
    options = is.readWord();
    eventMask = is.readWord();
    owner = nullptr;
    next = nullptr;
    return this;
}

void* message(TView* receiver, ushort what, ushort command, void* infoPtr) {
    if (!receiver) return nullptr;
    TEvent e = messageEvent(what, command, infoPtr);
    // The handler is called directly, past the event queue, so the answer is known on return.
    receiver->handleEvent(e);
    return e.what == evNothing ? e.message.infoPtr : nullptr;
}

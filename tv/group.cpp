/*
 * Keeps a group's subviews in a circular singly linked list and passes events, state changes, data
 * records and modal runs through it. `last` is the front-most view and last->next the back-most,
 * so one pointer reaches both ends. Walks go over a snapshot of the list, because a called view
 * may insert or remove others. Focus changes meet in setCurrent, which execView also uses to enter
 * and leave a modal view.
 */
#include <vector>

#include "tv/screen.h"
#include "tv/views.h"

namespace {
std::vector<TView*> subviewsOf(TGroup* g) {
    std::vector<TView*> list;
    if (TView* p = g->first()) {
        do {
            list.push_back(p);
            p = p->next;
        } while (p != g->first());
    }
    return list;
}

// Compares pointers without dereferencing v, so a snapshot entry that has since been deleted can
// still be tested.
bool isChild(TGroup* g, TView* v) {
    if (TView* p = g->first()) {
        do {
            if (p == v) return true;
            p = p->next;
        } while (p != g->first());
    }
    return false;
}

// Redraws the frames of the active windows in g and in the groups inside it, which show whether a modal
// window runs in front of them.
void redrawFrames(TGroup* g) {
    g->forEach([](TView* v) {
        if (auto* w = dynamic_cast<TWindow*>(v); w && w->frame && (w->state & sfActive)) w->frame->drawView();
        if (auto* sub = dynamic_cast<TGroup*>(v)) redrawFrames(sub);
    });
}

TGroup* rootOf(TGroup* g) {
    while (g->owner) g = g->owner;
    return g;
}

bool canSelect(TView* v) {
    return (v->options & ofSelectable) && (v->state & sfVisible) && !(v->state & sfDisabled);
}
}  // namespace

TGroup::TGroup(const TRect& bounds) : TView(bounds) {
    options |= ofSelectable | ofBuffered;
    // Accepts every event class, since an event masked out here would not reach the subviews
    // either.
    eventMask = 0xFFFF;
}

TGroup::~TGroup() {
    // Free the subviews without any redrawing or focus traffic: the whole group goes.
    while (last) {
        TView* p = first();
        if (p == last)
            last = nullptr;
        else
            last->next = p->next;
        // The view is already out of the list and has no owner when it is deleted, so its
        // destructor finds no group to act on.
        p->owner = nullptr;
        p->next = nullptr;
        delete p;
    }
    current = nullptr;
}

TView* TGroup::first() { return last ? last->next : nullptr; }

void TGroup::insert(TView* p) { insertBefore(p, nullptr); }

// A null view, one that already has an owner, the group itself or a target from another group is
// silently ignored. A null target puts p in front of all others.
void TGroup::insertBefore(TView* p, TView* target) {
    if (!p || p->owner || p == this || (target && target->owner != this)) return;
    // A view 30 wide in a group 80 wide gets x = (80 - 30) / 2 = 25.
    if (p->options & ofCenterX) p->origin.x = (size.x - p->size.x) / 2;
    if (p->options & ofCenterY) p->origin.y = (size.y - p->size.y) / 2;
    // Hidden while it is being linked; the final setState then shows it with owner and neighbours
    // in place.
    bool visible = p->state & sfVisible;
    p->state &= ~sfVisible;
    if (!last) {
        p->next = p;
        last = p;
    } else if (!target) {
        p->next = last->next;
        last->next = p;
        last = p;
    } else {
        // When target is the first view, its predecessor is `last`, so p becomes the new first and
        // `last` stays.
        TView* before = target->prev();
        p->next = target;
        before->next = p;
    }
    p->owner = this;
    if (state & sfActive) p->setState(sfActive, True);
    if (visible) p->setState(sfVisible, True);
}

void TGroup::remove(TView* p) {
    if (!p || p->owner != this) return;
    bool visible = p->state & sfVisible;
    // Taken while p is still linked, in the group's coordinates; moved to screen coordinates
    // before the redraw.
    TRect area = tvscreen::boundsWithShadow(p);
    // Done before unlinking, so p loses focus and selection while it still has its owner. No
    // successor is chosen.
    if (current == p) setCurrent(nullptr, normalSelect);
    if (p == last && p->next == p) {
        last = nullptr;
    } else {
        TView* before = p->prev();
        before->next = p->next;
        if (last == p) last = before;
    }
    p->owner = nullptr;
    p->next = nullptr;
    if (visible) {
        TPoint o = makeGlobal({0, 0});
        area.move(o.x, o.y);
        tvscreen::DrawLimit limit(area);
        drawView();
    }
}

// Views that f removes are skipped from then on; views that f inserts are not visited in this
// walk.
void TGroup::forEach(const std::function<void(TView*)>& f) {
    for (TView* v : subviewsOf(this))
        if (isChild(this, v)) f(v);
}

void TGroup::draw() {
    for (TView* v : subviewsOf(this))
        if (v->state & sfVisible) v->drawView();
}

void TGroup::redraw() { draw(); }

void TGroup::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    auto deliver = [&](TView* p) {
        if (!p || event.what == evNothing) return;
        // Hidden and disabled views take no keys, commands or clicks (broadcasts reach every view).
        if ((p->state & sfDisabled || !(p->state & sfVisible)) && (event.what & (evMouse | evKeyboard | evCommand)))
            return;
        // The current view is also in the list, so with ofPreProcess or ofPostProcess set it can
        // see the same event twice unless it clears it.
        if (phase == phPreProcess && !(p->options & ofPreProcess)) return;
        if (phase == phPostProcess && !(p->options & ofPostProcess)) return;
        if (event.what & p->eventMask) p->handleEvent(event);
    };
    if (event.what & (evKeyboard | evCommand)) {
        phase = phPreProcess;
        forEach(deliver);
        phase = phFocused;
        deliver(current);
        phase = phPostProcess;
        forEach(deliver);
        phase = phFocused;
    } else if (event.what & evMouse) {
        phase = phFocused;
        TView* hit = nullptr;
        for (TView* v : subviewsOf(this))
            if ((v->state & sfVisible) && v->mouseInView(event.mouse.where)) hit = v;  // the front-most
        // Only the front-most view under the mouse is tried: if it is disabled, the click does not
        // fall through to one behind it.
        deliver(hit);
    } else {
        phase = phFocused;
        forEach(deliver);
    }
}

void TGroup::setState(ushort aState, Boolean enable) {
    TView::setState(aState, enable);
    // Active and dragging apply to all subviews, focus only to the current one; other bits stay
    // with the group.
    if (aState & (sfActive | sfDragging))
        forEach([&](TView* v) { v->setState(aState & (sfActive | sfDragging), enable); });
    if ((aState & sfFocused) && current) current->setState(sfFocused, enable);
}

// The group's record is its subviews' records end to end in list order, so changing the insertion
// order changes the layout. Views of 11 and 2 bytes give 13, the second at offset 11. The buffer
// given to getData and setData must hold that many.
ushort TGroup::dataSize() {
    ushort n = 0;
    forEach([&](TView* v) { n += v->dataSize(); });
    return n;
}

void TGroup::getData(void* rec) {
    std::size_t offset = 0;
    forEach([&](TView* v) {
        v->getData(static_cast<char*>(rec) + offset);
        offset += v->dataSize();
    });
}

void TGroup::setData(void* rec) {
    std::size_t offset = 0;
    forEach([&](TView* v) {
        v->setData(static_cast<char*>(rec) + offset);
        offset += v->dataSize();
    });
}

// Stops at the first view that refuses. Releasing focus concerns the current view alone.
Boolean TGroup::valid(ushort command) {
    if (command == cmReleasedFocus) return current ? current->valid(command) : True;
    for (TView* v : subviewsOf(this))
        if (isChild(this, v) && !v->valid(command)) return False;
    return True;
}

ushort TGroup::getHelpCtx() {
    ushort h = current ? current->getHelpCtx() : hcNoContext;
    return h == hcNoContext ? TView::getHelpCtx() : h;
}

void TGroup::shutDown() {
    TView::shutDown();  // off the screen and out of the owner first: the subviews then go unseen
    setCurrent(nullptr, normalSelect);
    while (TView* p = first()) destroy(p);
}

void TGroup::changeBounds(const TRect& bounds) {
    TPoint delta = (bounds.b - bounds.a) - size;
    origin = bounds.a;
    size = bounds.b - bounds.a;
    // Subview positions are relative to the group, so a pure move leaves them alone.
    if (delta.x || delta.y) {
        forEach([&](TView* v) {
            TRect r = v->getBounds();
            // If the group grows from 80 to 100 columns, gfGrowHiX alone widens a view by 20;
            // together with gfGrowLoX it shifts the view by 20 at the same width.
            if (v->growMode & gfGrowLoX) r.a.x += delta.x;
            if (v->growMode & gfGrowHiX) r.b.x += delta.x;
            if (v->growMode & gfGrowLoY) r.a.y += delta.y;
            if (v->growMode & gfGrowHiY) r.b.y += delta.y;
            if (r.b.x < r.a.x) r.b.x = r.a.x;
            if (r.b.y < r.a.y) r.b.y = r.a.y;
            if (r != v->getBounds()) v->changeBounds(r);
        });
    }
    drawView();
}

// Runs p modally and returns its end command. A view without an owner is inserted for the run and
// removed afterwards, but not deleted. The previous theTopView is kept in a local, so modal runs
// can nest.
ushort TGroup::execView(TView* p) {
    if (!p) return cmCancel;
    ushort saveOptions = p->options;
    TGroup* saveOwner = p->owner;
    TView* saveTop = theTopView;
    TView* saveCurrent = current;
    if (!saveOwner) insert(p);
    if (p->owner != this) return cmCancel;  // p belongs to another group
    setCurrent(p, enterSelect);
    p->setState(sfModal, True);
    theTopView = p;
    redrawFrames(rootOf(this));
    ushort result = p->execute();
    p->setState(sfModal, False);
    // The run may have removed the earlier current view; its pointer must not be used then.
    if (saveCurrent && !isChild(this, saveCurrent)) saveCurrent = nullptr;
    setCurrent(saveCurrent, leaveSelect);
    if (!saveOwner) remove(p);
    p->options = saveOptions;
    theTopView = saveTop;
    redrawFrames(rootOf(this));
    return result;
}

ushort TGroup::execute() {
    do {
        // Reset on each round: after valid() refuses to close, the inner loop must wait for a new
        // end command. Zero means "still running", so it cannot end the loop.
        endState = 0;
        do {
            TEvent e;
            getEvent(e);
            handleEvent(e);
        } while (endState == 0);
    } while (!valid(endState));
    return endState;
}

void TGroup::endModal(ushort command) {
    if (state & sfModal)
        endState = command;
    else
        TView::endModal(command);
}

namespace {
// The next (or previous) selectable view after `from` in insertion order, wrapping; null when none.
TView* nextSelectable(TGroup* g, TView* from, bool forwards) {
    std::vector<TView*> list = subviewsOf(g);
    int n = int(list.size());
    if (n == 0) return nullptr;
    // Used when `from` is null or not in the list: forwards then begins at index 0, backwards at n
    // - 1.
    int start = forwards ? -1 : 0;
    for (int i = 0; i < n; i++)
        if (list[i] == from) start = i;
    for (int step = 1; step <= n; step++) {
        // Adding n keeps the index from going negative: with n = 3, one step back from 0 gives (-1
        // + 3) % 3 = 2.
        int i = ((start + (forwards ? step : -step)) % n + n) % n;
        if (list[i] != from && canSelect(list[i])) return list[i];
    }
    return nullptr;
}
}  // namespace

void TGroup::selectNext(Boolean forwards) {
    if (TView* p = nextSelectable(this, current, forwards)) p->select();
}

// With no other view to go to, nothing has to give up focus, so the answer is True.
Boolean TGroup::focusNext(Boolean forwards) {
    TView* p = nextSelectable(this, current, forwards);
    return p ? p->focus() : True;
}

void TGroup::resetCurrent() { setCurrent(nextSelectable(this, current, true), normalSelect); }

void TGroup::setCurrent(TView* p, int mode) {
    if (current == p) return;
    TView* old = current;
    if (old && (old->state & sfFocused)) old->setState(sfFocused, False);
    // enterSelect leaves the old view marked as selected under the modal one, and leaveSelect
    // therefore does not mark it again.
    if (mode != enterSelect && old) old->setState(sfSelected, False);
    current = p;
    if (mode != leaveSelect && p) p->setState(sfSelected, True);
    if (p && (state & sfFocused)) p->setState(sfFocused, True);
}

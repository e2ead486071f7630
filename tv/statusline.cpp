/*
 * Shows a row of command items for the current help context and turns a click or an item's key
 * into a command event. update notices a changed context, and findItems then picks the list that
 * draw, itemAt and handleEvent walk. pressed links the mouse loop to draw, which highlights that
 * item. The + operators build the chain of definitions that the line takes over and deletes.
 */
#include <algorithm>

#include "tv/menus.h"

namespace {
// Status line and menus: normal, disabled, shortcut, selected, selected disabled, selected shortcut.
const char menuPalette[] = "\x02\x03\x04\x05\x06\x07";
}  // namespace

TPalette& menuColors() {
    static TPalette p(menuPalette, sizeof(menuPalette) - 1);
    return p;
}

TStatusDef& operator+(TStatusDef& s1, TStatusItem& s2) {
    // The item goes to the last definition of the chain, so in a + b + item it lands in b, not in
    // a.
    TStatusDef* def = &s1;
    while (def->next) def = def->next;
    TStatusItem** p = &def->items;
    while (*p) p = &(*p)->next;
    *p = &s2;
    return s1;
}

TStatusDef& operator+(TStatusDef& s1, TStatusDef& s2) {
    TStatusDef* def = &s1;
    while (def->next) def = def->next;
    def->next = &s2;
    return s1;
}

TStatusLine::TStatusLine(const TRect& bounds, TStatusDef& aDefs) : TView(bounds), defs(&aDefs) {
    options |= ofPreProcess;
    eventMask |= evBroadcast;
    growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
    findItems();
}

TStatusLine::~TStatusLine() {
    // Definitions and items are freed with delete, so they must come from new and belong to one
    // status line.
    while (defs) {
        TStatusDef* d = defs;
        defs = d->next;
        while (d->items) {
            TStatusItem* i = d->items;
            d->items = i->next;
            delete i;
        }
        delete d;
    }
}

// The first definition whose min..max, both ends included, holds helpCtx wins; without one the
// line has no items.
void TStatusLine::findItems() {
    TStatusDef* d = defs;
    while (d && (helpCtx < d->min || helpCtx > d->max)) d = d->next;
    items = d ? d->items : nullptr;
}

void TStatusLine::draw() {
    uchar normal = mapColor(1), shortcut = mapColor(3), selected = mapColor(4), selShortcut = mapColor(6);
    TDrawBuffer b;
    b.moveChar(0, ' ', normal, size.x);
    int x = 1;
    for (TStatusItem* i = items; i; i = i->next) {
        // An item without text takes no room on the line, yet its key still works in handleEvent.
        if (!i->text) continue;
        int len = cstrlen(i->text);
        if (x + len >= size.x) break;
        bool hi = i == pressed;
        b.moveCStr(x, i->text, ushort((hi ? selShortcut : shortcut) << 8 | (hi ? selected : normal)));
        x += len + 2;
    }
    writeLine(0, 0, size.x, 1, b);
}

TStatusItem* TStatusLine::itemAt(TPoint p) {
    if (p.y != 0) return nullptr;
    int x = 1;
    for (TStatusItem* i = items; i; i = i->next) {
        if (!i->text) continue;
        // Same steps as in draw: texts of 10 and 8 cells cover columns 1..10 and 13..20, and the
        // gap between them hits nothing.
        int len = cstrlen(i->text);
        if (p.x >= x && p.x < x + len) return i;
        x += len + 2;
    }
    return nullptr;
}

void TStatusLine::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    switch (event.what) {
    case evMouseDown: {
        if (event.mouse.buttons != mbLeftButton) break;  // only the left button presses items
        do {
            TStatusItem* i = itemAt(makeLocal(event.mouse.where));
            if (i != pressed) {
                pressed = i;
                drawView();
            }
        } while (mouseEvent(event, evMouseMove | evMouseAuto));
        // Kept before pressed is cleared, so the highlight goes before the command is queued; a
        // release off the items leaves it null.
        TStatusItem* chosen = pressed;
        pressed = nullptr;
        drawView();
        if (chosen && chosen->command) {
            TEvent e = messageEvent(evCommand, chosen->command);
            putEvent(e);
        }
        clearEvent(event);
        break;
    }
    case evKeyDown:
        for (TStatusItem* i = items; i; i = i->next) {
            if (i->keyCode && event.keyDown.keyCode == i->keyCode && i->command) {
                // The key becomes the item's command in place, so it also works inside modal views.
                event = messageEvent(evCommand, i->command);
                return;
            }
        }
        break;
    case evBroadcast:
        if (event.message.command == cmCommandSetChanged) drawView();
        break;
    default: break;
    }
}

TPalette& TStatusLine::getPalette() const { return menuColors(); }

void TStatusLine::update() {
    TView* top = TopView();
    ushort h = top ? top->getHelpCtx() : hcNoContext;
    if (h != helpCtx) {
        helpCtx = h;
        findItems();
        drawView();
    }
}

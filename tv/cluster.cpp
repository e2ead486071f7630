/*
 * Draws and drives a set of labelled items that fill columns as tall as the view, from top to
 * bottom. TCluster turns clicks, arrows, hot keys and the space bar into a new sel and into calls
 * of press and movedTo; the radio button and check box classes decide through these and mark what
 * happens to value. value is what getData and setData carry, while sel is the item with the focus.
 */
#include <algorithm>
#include <cctype>
#include <cstring>

#include "tv/controls.h"

namespace {
const char clusterPalette[] = "\x10\x11\x12\x12\x1F";  // normal, focused item, shortcut, shortcut, disabled

// The item that an arrow key moves the selection `sel` to, in `count` items laid out in columns of `rows`;
// -1 for any other key.
int arrowStep(int sel, int count, int rows, ushort key) {
    int r = sel % rows, c = sel / rows, s = -1;
    switch (key) {
    case kbUp: s = (sel + count - 1) % count; break;
    case kbDown: s = (sel + 1) % count; break;
    case kbRight:
        // The same row of the next column, else the next row of the first column.
        s = (c + 1) * rows + r;
        // With 5 items in 3 rows, Right from item 3 finds no item 6 and goes to item 1; from item
        // 2, in the bottom row, it returns to item 0.
        if (s >= count) s = (r + 1 < rows && r + 1 < count) ? r + 1 : 0;
        break;
    case kbLeft:
        // In the first column Left goes to the last column that has the row above: with 5 items in
        // 3 rows, item 1 moves to 4 / 3 * 3 + 0 = 3, and item 0 to the last item, 4.
        if (c > 0)
            s = sel - rows;
        else if (r == 0)
            s = count - 1;
        else
            s = (count - 1 - (r - 1)) / rows * rows + (r - 1);
        break;
    default: break;
    }
    return s;
}
}

TCluster::TCluster(const TRect& bounds, TSItem* aStrings) : TView(bounds) {
    options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    for (TSItem* p = aStrings; p; p = p->next) itemCount++;
    strings = new std::string[std::max(itemCount, 1)];
    int i = 0;
    // The list is used up here: its nodes are deleted once their texts are copied, so the caller
    // must not touch it again.
    while (aStrings) {
        TSItem* p = aStrings;
        strings[i++] = p->value ? p->value : "";
        aStrings = p->next;
        delete p;
    }
    setCursor(2, 0);
    showCursor();
}

TCluster::~TCluster() { delete[] strings; }

ushort TCluster::dataSize() { return sizeof(ushort); }
void TCluster::getData(void* rec) { std::memcpy(rec, &value, sizeof value); }

void TCluster::setData(void* rec) {
    std::memcpy(&value, rec, sizeof value);
    drawView();
}

int TCluster::count() const { return itemCount; }

void TCluster::movedTo(int) {}

int TCluster::column(int item) const {
    // Each column is as wide as its longest text plus the marker and the gaps around it.
    int rows = std::max(size.y, 1), x = 0;
    for (int c = 0; c < item / rows; c++) {
        int width = 0;
        for (int i = c * rows; i < std::min((c + 1) * rows, itemCount); i++)
            width = std::max(width, cstrlen(strings[i].c_str()));
        // Five cells for the icon and one blank: a longest text of 5 characters puts the next
        // column at x = 11.
        x += width + 6;
    }
    return x;
}

int TCluster::findSel(TPoint p) const {
    if (!getExtent().contains(p)) return -1;
    int rows = std::max(size.y, 1);
    for (int c = 0; c * rows < itemCount; c++) {
        // column() accepts an index past the last item, since it stops measuring at itemCount;
        // that gives the right edge of the last column.
        int x0 = column(c * rows), x1 = column((c + 1) * rows);
        if (p.x >= x0 && p.x < x1) {
            int item = c * rows + p.y;
            return item < itemCount ? item : -1;
        }
    }
    return -1;
}

void TCluster::drawBox(const char* icon, char marker) {
    uchar normal = mapColor((state & sfDisabled) ? 5 : 1), focusedItem = mapColor(2);
    TDrawBuffer b;
    for (int y = 0; y < size.y; y++) {
        b.moveChar(0, ' ', normal, size.x);
        for (int item = y; item < itemCount; item += std::max(size.y, 1)) {
            int x = column(item);
            if (x >= TDrawBuffer::maxWidth) break;
            uchar attr = (item == sel && (state & sfFocused) && !(state & sfDisabled)) ? focusedItem : normal;
            // The shortcut's foreground on the item's own background: 0x7E over a focused 0x1F
            // gives 0x1E, so the focus bar has no gap.
            uchar hot = uchar((mapColor(3) & 0x0F) | (attr & 0xF0));
            b.moveStr(x, icon, normal);
            if (mark(item)) b.putChar(x + 2, marker);
            b.moveCStr(x + 5, strings[item].c_str(), ushort(hot << 8 | attr));
        }
        writeLine(0, y, size.x, 1, b);
    }
    setCursor(column(sel) + 2, row(sel));
}

void TCluster::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what == evMouseDown) {
        int item = findSel(makeLocal(event.mouse.where));
        if (item >= 0 && (state & sfSelected)) {
            sel = item;
            drawView();
            // Takes events until the button is released. The item is pressed only if the release
            // is over it too; after a drag away sel has moved, but value is untouched.
            while (mouseEvent(event, evMouseMove | evMouseAuto)) {
            }
            if (findSel(makeLocal(event.mouse.where)) == sel) {
                press(sel);
                movedTo(sel);
            }
            drawView();
        }
        clearEvent(event);
        return;
    }
    if (event.what != evKeyDown || itemCount == 0) return;
    if (state & sfFocused) {
        int s = arrowStep(sel, itemCount, std::max(size.y, 1), ctrlToArrow(event.keyDown.keyCode));
        if (s >= 0) {
            sel = s;
            movedTo(sel);
            drawView();
            clearEvent(event);
            return;
        }
    }
    // A plain letter counts with the focus, or once the focused view has let the key pass, so that
    // typing in an input line does not trigger items. Alt with the letter needs neither.
    bool plain = (owner && owner->phase == TGroup::phPostProcess) || (state & sfFocused);
    for (int i = 0; i < itemCount; i++) {
        char c = hotKey(strings[i].c_str());
        if (!c) continue;
        if (event.keyDown.keyCode == getAltCode(c) ||
            (plain && event.keyDown.charScan.charCode && std::toupper(event.keyDown.charScan.charCode) == uchar(c))) {
            // When the focus cannot be moved here, nothing is pressed, yet the key is still used
            // up.
            if (focus()) {
                sel = i;
                movedTo(sel);
                press(sel);
                drawView();
            }
            clearEvent(event);
            return;
        }
    }
    if ((state & sfFocused) && event.keyDown.charScan.charCode == ' ') {
        press(sel);
        drawView();
        clearEvent(event);
    }
}

void TCluster::setState(ushort aState, Boolean enable) {
    TView::setState(aState, enable);
    if (aState & (sfSelected | sfFocused | sfActive | sfDisabled)) drawView();
}

TPalette& TCluster::getPalette() const {
    static TPalette p(clusterPalette, sizeof(clusterPalette) - 1);
    return p;
}

void TRadioButtons::draw() { drawBox(" ( ) ", '\x07'); }
Boolean TRadioButtons::mark(int item) { return item == value; }
void TRadioButtons::press(int item) { value = ushort(item); }
// Arrow keys choose as they move, so for radio buttons value follows sel.
void TRadioButtons::movedTo(int item) { value = ushort(item); }

void TRadioButtons::setData(void* rec) {
    TCluster::setData(rec);
    sel = value < itemCount ? value : 0;  // a value that names no item marks none and keeps the focus on the first
    drawView();
}

void TCheckBoxes::draw() { drawBox(" [ ] ", 'X'); }
// One bit for an item: value 5 marks items 0 and 2. The shift is kept to the 16 bits of value, so
// items from 16 on are never marked, and press ignores them.
Boolean TCheckBoxes::mark(int item) { return item < 16 && ((value >> item) & 1); }

void TCheckBoxes::press(int item) {
    if (item < 16) value ^= ushort(1 << item);
}

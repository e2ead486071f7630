/*
 * Builds menu trees, draws them as a bar with drop-down boxes, and runs the open menu until a
 * command is chosen or the menu is left. The + operators chain items and submenus into a tree that
 * the bar owns and deletes. TMenuBar::handleEvent turns a click, a key or cmMenu into a call of
 * openMenu, or a shortcut straight into its command. openMenu sets up a Run, which records the
 * open levels and is reached through active, and has execute feed events to mouseStep and keyStep.
 * The boxes read their menu and highlight from that Run, so it must outlive them. The chosen
 * command is posted only after everything is closed.
 */
#include <algorithm>
#include <cctype>
#include <vector>

#include "tv/menus.h"

// ---------------------------------------------------------------- menu items

TMenuItem::TMenuItem(const char* aName, ushort aCommand, ushort aKeyCode, ushort aHelpCtx, const char* p,
                     TMenuItem* aNext)
    : next(aNext), name(aName), command(aCommand), keyCode(aKeyCode), helpCtx(aHelpCtx), param(p) {}

// Takes over aSubMenu, which the destructor deletes. The command is 0, since choosing such an item
// opens its box.
TMenuItem::TMenuItem(const char* aName, ushort aKeyCode, TMenu* aSubMenu, ushort aHelpCtx, TMenuItem* aNext)
    : next(aNext), name(aName), command(0), keyCode(aKeyCode), helpCtx(aHelpCtx), subMenu(aSubMenu) {}

// next is not deleted here; the TMenu that holds the chain walks it and deletes item after item.
TMenuItem::~TMenuItem() { delete subMenu; }

// aNext may itself head a chain, which is then joined on whole.
void TMenuItem::append(TMenuItem* aNext) {
    TMenuItem* p = this;
    while (p->next) p = p->next;
    p->next = aNext;
}

// The null name is what marks a separator: the drawing code makes a line of it and selectable()
// skips it.
TMenuItem& newLine() { return *new TMenuItem(nullptr, 0, 0, hcNoContext, nullptr, nullptr); }

TSubMenu::TSubMenu(const char* nm, ushort key, ushort helpCtx) : TMenuItem(nm, key, new TMenu(), helpCtx) {}

// The item goes into the last submenu of the chain, not into s. In File + Open + Edit + Cut, Open
// lands in File and Cut in Edit, while the result is still File, the head of the chain.
TSubMenu& operator+(TSubMenu& s, TMenuItem& i) {
    TMenuItem* sub = &s;
    while (sub->next) sub = sub->next;
    if (!sub->subMenu) sub->subMenu = new TMenu();
    TMenu* m = sub->subMenu;
    if (!m->items)
        m->items = m->deflt = &i;
    else
        m->items->append(&i);
    return s;
}

// Links s2 beside s1, not inside it; items added after this go into s2, now the last of the chain.
TSubMenu& operator+(TSubMenu& s1, TSubMenu& s2) {
    s1.append(&s2);
    return s1;
}

TMenuItem& operator+(TMenuItem& i1, TMenuItem& i2) {
    i1.append(&i2);
    return i1;
}

// next is read before the item is deleted. Each item deletes its own submenu, so this clears the
// whole tree, and an item may therefore belong to one menu only.
TMenu::~TMenu() {
    while (items) {
        TMenuItem* p = items;
        items = p->next;
        delete p;
    }
}

// ---------------------------------------------------------------- the open menu

namespace {
// Disabled items count as selectable: the highlight can rest on them, but choose() does not run
// them.
bool selectable(const TMenuItem* i) { return i && i->name; }

// Two columns part the name from the shortcut text, and two more hold a submenu's arrow. A name of
// 4 columns with the text "F3" needs 8. The item must have a name.
int itemWidth(const TMenuItem* i) {
    return cstrlen(i->name) + (i->param ? cstrlen(i->param) + 2 : 0) + (i->subMenu ? 2 : 0);
}

TMenuItem* firstItem(TMenu* m) {
    for (TMenuItem* i = m ? m->items : nullptr; i; i = i->next)
        if (selectable(i)) return i;
    return nullptr;
}

// The next (or previous) item of a menu that is not a separator, wrapping around.
TMenuItem* stepItem(TMenu* m, TMenuItem* from, bool forwards) {
    std::vector<TMenuItem*> list;
    for (TMenuItem* i = m->items; i; i = i->next)
        if (selectable(i)) list.push_back(i);
    if (list.empty()) return nullptr;
    auto at = std::find(list.begin(), list.end(), from);
    // A null or unlisted starting item leads to the first item going forwards and to the last
    // going backwards.
    if (at == list.end()) return forwards ? list.front() : list.back();
    int n = int(list.size()), k = int(at - list.begin());
    // Adding n keeps the index from going negative: with 3 items, a step back from 0 gives -1 % 3
    // = -1, then 2.
    return list[((k + (forwards ? 1 : -1)) % n + n) % n];
}

// A c of 0 matches nothing, so a key without a letter cannot hit a name without a hot letter.
TMenuItem* findHot(TMenu* m, char c) {
    for (TMenuItem* i = m ? m->items : nullptr; i; i = i->next)
        if (selectable(i) && c && hotKey(i->name) == c) return i;
    return nullptr;
}

// The command item anywhere in a menu tree whose shortcut is `key`.
TMenuItem* findShortcut(TMenu* m, ushort key) {
    for (TMenuItem* i = m ? m->items : nullptr; i; i = i->next) {
        if (!selectable(i)) continue;
        // A submenu item's own keyCode is not compared here; TMenuBar::handleEvent tests the
        // titles on the bar itself.
        if (i->subMenu) {
            if (TMenuItem* found = findShortcut(i->subMenu, key)) return found;
        } else if (i->keyCode == key && i->command && !i->disabled) {
            return i;
        }
    }
    return nullptr;
}

// The attribute of an item and of its hot letter, as the bar and the boxes draw them.
struct ItemColors {
    uchar attr, hot;
};

ItemColors itemColors(TView* v, const TMenuItem* i, bool highlighted) {
    // Palette entries 1 to 3 are normal, disabled and hot letter; 4 to 6 are highlighted,
    // highlighted disabled and highlighted hot letter. A disabled item's hot letter looks like the
    // rest of its name.
    uchar attr = v->mapColor(highlighted ? (i->disabled ? 5 : 4) : (i->disabled ? 2 : 1));
    uchar hot = i->disabled ? attr : v->mapColor(highlighted ? 6 : 3);
    return {attr, hot};
}

class TMenuBox;
}  // namespace

// The state of one open menu, kept on the stack of openMenu. Level 0 is the bar, and the menu of
// level k + 1 is the submenu of the current item of level k, so whoever changes a current item
// must also close the levels after it.
struct TMenuBar::Run {
    struct Level {
        TMenu* menu;
        // Null when the box holds nothing but separators.
        TMenuItem* current;
        TView* box;  // null for the bar itself
    };
    std::vector<Level> levels;
    bool fromBar = false;  // entered on the bar (F10): Esc in the first box goes back to the bar
};

namespace {
class TMenuBox : public TView {
public:
    TMenuBox(const TRect& bounds, TMenuBar* aBar, int aLevel) : TView(bounds), bar(aBar), level(aLevel) {
        state |= sfShadow;
    }

    // Found by index on every call, because the vector of levels may move its elements when it
    // grows. Valid only while bar->active is set and this level exists.
    TMenu* menu() const { return bar->active->levels[level].menu; }
    TMenuItem* current() const { return bar->active->levels[level].current; }

    void draw() override {
        uchar normal = mapColor(1);
        TDrawBuffer b;
        auto border = [&](int y, char l, char m, char r) {
            b.moveChar(0, m, normal, size.x);
            b.putChar(0, l);
            b.putChar(size.x - 1, r);
            writeLine(0, y, size.x, 1, b);
        };
        border(0, '\xDA', '\xC4', '\xBF');
        int y = 1;
        for (TMenuItem* i = menu()->items; i && y < size.y - 1; i = i->next, y++) {
            if (!i->name) {
                border(y, '\xC3', '\xC4', '\xB4');
                continue;
            }
            auto [attr, hot] = itemColors(this, i, i == current());
            b.moveChar(0, ' ', attr, size.x);
            b.moveChar(0, '\xB3', normal, 1);
            b.moveChar(size.x - 1, '\xB3', normal, 1);
            b.moveCStr(2, i->name, ushort(hot << 8 | attr));
            // Right-aligned, with one blank left before the frame.
            if (i->param) b.moveStr(size.x - 2 - cstrlen(i->param), i->param, attr);
            if (i->subMenu) b.putChar(size.x - 3, '\x10');
            writeLine(0, y, size.x, 1, b);
        }
        border(size.y - 1, '\xC0', '\xC4', '\xD9');
    }

    // p is in the box's own coordinates. Row 0 is the frame, and separators take up a row though
    // they are never returned.
    TMenuItem* itemAt(TPoint p) {
        if (p.x <= 0 || p.x >= size.x - 1 || p.y <= 0) return nullptr;
        int y = 1;
        for (TMenuItem* i = menu()->items; i; i = i->next, y++)
            if (y == p.y) return selectable(i) ? i : nullptr;
        return nullptr;
    }

    TPalette& getPalette() const override { return menuColors(); }

    TMenuBar* bar;
    int level;
};

// Starts at 1 for the frame row, so the second item of a menu is on row 2.
int rowOf(TMenu* m, TMenuItem* item) {
    int y = 1;
    for (TMenuItem* i = m->items; i && i != item; i = i->next) y++;
    return y;
}
}  // namespace

// ---------------------------------------------------------------- TMenuBar

TMenuBar::TMenuBar(const TRect& bounds, TSubMenu& aMenu) : TMenuBar(bounds, new TMenu(aMenu)) {}

// Takes over aMenu. Null becomes an empty menu, so the rest of the class can use menu without a
// check.
TMenuBar::TMenuBar(const TRect& bounds, TMenu* aMenu) : TView(bounds), menu(aMenu ? aMenu : new TMenu()) {
    // Pre-processing shows the bar each key before the focused view gets it, which makes the
    // shortcuts work everywhere.
    options |= ofPreProcess;
    eventMask |= evBroadcast;
    growMode = gfGrowHiX;
}

TMenuBar::~TMenuBar() { delete menu; }

// A title takes its length plus a blank on each side: with names of 4 and 4 columns the titles
// start at 1 and 7. Separators take no room on the bar.
int TMenuBar::itemX(TMenuItem* item) {
    int x = 1;
    for (TMenuItem* i = menu->items; i; i = i->next) {
        if (!i->name) continue;
        if (i == item) return x;
        x += cstrlen(i->name) + 2;
    }
    return x;
}

TMenuItem* TMenuBar::itemAt(TPoint p) {
    if (p.y != 0) return nullptr;
    for (TMenuItem* i = menu->items; i; i = i->next) {
        if (!i->name) continue;
        int x = itemX(i);
        if (p.x >= x && p.x < x + cstrlen(i->name) + 2) return i;
    }
    return nullptr;
}

void TMenuBar::draw() {
    uchar normal = mapColor(1);
    TMenuItem* hiItem = active ? active->levels[0].current : nullptr;
    TDrawBuffer b;
    b.moveChar(0, ' ', normal, size.x);
    for (TMenuItem* i = menu->items; i; i = i->next) {
        if (!i->name) continue;
        int x = itemX(i), len = cstrlen(i->name);
        // x + len + 1 is the title's trailing blank; a title that does not fit whole is left out,
        // with all after it.
        if (x + len + 1 >= size.x) break;
        auto [attr, hot] = itemColors(this, i, i == hiItem);
        b.moveChar(x, ' ', attr, len + 2);
        b.moveCStr(x + 1, i->name, ushort(hot << 8 | attr));
    }
    writeLine(0, 0, size.x, 1, b);
}

TPalette& TMenuBar::getPalette() const { return menuColors(); }

ushort TMenuBar::getHelpCtx() {
    if (active) {
        // Innermost level first, so the help offered is that of the item the user is looking at.
        for (auto l = active->levels.rbegin(); l != active->levels.rend(); ++l)
            if (l->current) return l->current->helpCtx;
    }
    return TView::getHelpCtx();
}

void TMenuBar::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    // While the menu is open, execute() reads the events itself; acting on them here too would
    // open a second menu.
    if (active) return;
    switch (event.what) {
    case evMouseDown:
        if (event.mouse.buttons != mbLeftButton) break;
        if (TMenuItem* i = itemAt(makeLocal(event.mouse.where))) {
            clearEvent(event);
            openMenu(i, true);
        }
        break;
    case evKeyDown: {
        ushort key = event.keyDown.keyCode;
        if (key == kbF10) {
            clearEvent(event);
            openMenu(nullptr, false);
            break;
        }
        char alt = getAltChar(key);
        for (TMenuItem* i = menu->items; i; i = i->next) {
            if (selectable(i) && ((alt && hotKey(i->name) == alt) || (i->keyCode && i->keyCode == key))) {
                clearEvent(event);
                openMenu(i, true);
                return;
            }
        }
        // Reached only when no title on the bar matched. The key is replaced by the command of the
        // item it belongs to.
        if (TMenuItem* i = findShortcut(menu, key)) {
            clearEvent(event);
            TEvent e = messageEvent(evCommand, i->command);
            putEvent(e);
        }
        break;
    }
    case evCommand:
        if (event.message.command == cmMenu) {
            clearEvent(event);
            openMenu(nullptr, false);
        }
        break;
    default: break;
    }
}

namespace {
// Closes the boxes of the levels after level k.
void closeAbove(TMenuBar* bar, std::size_t k) {
    // Works from the innermost box outwards and leaves level k open. A box leaves its owner before
    // it is deleted, so that the owner keeps no pointer to it.
    auto& levels = bar->active->levels;
    while (levels.size() > k + 1) {
        TView* box = levels.back().box;
        levels.pop_back();
        if (box) {
            if (box->owner) box->owner->remove(box);
            delete box;
        }
    }
}

// Opens the drop-down box of the highlighted item of level k (a submenu), as level k + 1.
void openBox(TMenuBar* bar, std::size_t k) {
    auto& levels = bar->active->levels;
    // The old boxes go even when the new item has nothing to open.
    closeAbove(bar, k);
    TMenuItem* item = levels[k].current;
    if (!item || !item->subMenu || !item->subMenu->items || item->disabled || !bar->owner) return;
    TMenu* m = item->subMenu;
    // h starts with the two frame rows and grows by one for each item, separators included.
    int w = 0, h = 2;
    for (TMenuItem* i = m->items; i; i = i->next, h++)
        if (i->name) w = std::max(w, itemWidth(i));
    w += 4;  // the frame and a blank on each side
    TPoint at;
    if (k == 0) {
        // One column left of the title, which puts the names in the box right under the title's
        // text: a title at x = 7 has its text at 8, and a box at 6 starts its names at 8.
        at = {bar->origin.x + bar->itemX(item) - 1, bar->origin.y + 1};
    } else {
        TRect parent = levels[k].box->getBounds();
        at = {parent.a.x + 3, parent.a.y + rowOf(levels[k].menu, item) + 1};
    }
    TPoint room = bar->owner->size;
    // Shifts the box left or up until it fits the owner. If it is larger than the owner, the top
    // left corner stays visible.
    at.x = std::max(0, std::min(at.x, room.x - w));
    at.y = std::max(0, std::min(at.y, room.y - h));
    // The level is added before the box is made and inserted, because the box looks itself up in
    // levels as soon as it is drawn.
    levels.push_back({m, firstItem(m), nullptr});
    TView* box = new TMenuBox(TRect(at.x, at.y, at.x + w, at.y + h), bar, int(k + 1));
    levels.back().box = box;
    bar->owner->insert(box);
}

// Goes from the bar inwards, since an inner box may cover part of the one it came from.
void redrawLevels(TMenuBar* bar) {
    bar->drawView();
    for (auto& l : bar->active->levels)
        if (l.box) l.box->drawView();
}
}  // namespace

void TMenuBar::openMenu(TMenuItem* item, bool withBox) {
    Run run;
    run.fromBar = !withBox;
    run.levels.push_back({menu, item ? item : firstItem(menu), nullptr});
    if (!run.levels[0].current) return;
    // Must be set before openBox, which reaches the levels through it.
    active = &run;
    if (withBox) openBox(this, 0);
    drawView();
    // Returns only when the menu has ended; execView runs execute() as a modal loop.
    ushort command = owner ? owner->execView(this) : execute();
    // The boxes must be gone before active is cleared, because they read it to draw.
    closeAbove(this, 0);
    active = nullptr;
    drawView();
    // Posted with the menu already closed, so the command's handler finds the bar idle. 0 means
    // there is nothing to post.
    if (command) {
        TEvent e = messageEvent(evCommand, command);
        putEvent(e);
    }
}

namespace {
// Picks an item of level k: a submenu opens, a command ends the menu with it.
bool choose(TMenuBar* bar, std::size_t k, TMenuItem* i, ushort& result) {
    if (!i) return false;
    bar->active->levels[k].current = i;
    // Comes before the disabled test because openBox itself refuses a disabled submenu.
    if (i->subMenu) {
        openBox(bar, k);
        redrawLevels(bar);
        return false;
    }
    if (i->disabled) return false;
    result = i->command;
    return true;
}

// The innermost box or the bar under the mouse, and the item there.
struct MouseHit {
    bool inside = false;
    std::size_t level = 0;
    TMenuItem* item = nullptr;
};

MouseHit hitTest(TMenuBar* bar, TPoint where) {
    auto& levels = bar->active->levels;
    // Boxes overlap, so the innermost is asked first and wins. Testing k before the decrement ends
    // the loop at 0 without an unsigned wrap.
    for (std::size_t k = levels.size(); k-- > 0;) {
        TView* v = k ? levels[k].box : bar;
        if (!v->mouseInView(where)) continue;
        TMenuItem* item =
            k ? static_cast<TMenuBox*>(v)->itemAt(v->makeLocal(where)) : bar->itemAt(bar->makeLocal(where));
        return {true, k, item};
    }
    return {};
}

// A mouse event in the open menu: true when it ends the menu, with `result` set when it chose a command.
bool mouseStep(TMenuBar* bar, const TEvent& e, ushort& result) {
    auto& levels = bar->active->levels;
    MouseHit hit = hitTest(bar, e.mouse.where);
    // A release on an enabled command runs it. On a title, a separator or the frame it leaves the
    // menu open, so a plain click on a title opens a box that stays.
    if (e.what == evMouseUp) {
        if (hit.item && !hit.item->subMenu && !hit.item->disabled) {
            result = hit.item->command;
            return true;
        }
        return !hit.inside;
    }
    // Outside the menu only a new press ends it; dragging across empty space does not.
    if (!hit.inside) return e.what == evMouseDown;
    if (hit.item && hit.item != levels[hit.level].current) {
        closeAbove(bar, hit.level);
        levels[hit.level].current = hit.item;
        if (hit.item->subMenu) openBox(bar, hit.level);
        redrawLevels(bar);
    } else if (hit.item && hit.item->subMenu && levels.size() == hit.level + 1) {
        // The item was highlighted already but its box was closed, as after F10 and a click on the
        // same title.
        openBox(bar, hit.level);
        redrawLevels(bar);
    }
    return false;
}

// A letter, an Alt+letter or an item's shortcut in the open menu: true when it ends the menu.
bool hotKeyStep(TMenuBar* bar, const TEvent& e, ushort& result) {
    auto& levels = bar->active->levels;
    std::size_t depth = levels.size() - 1;
    ushort key = e.keyDown.keyCode;
    bool done = false;
    TMenuItem* hot = nullptr;
    if (char alt = getAltChar(key)) {
        // Alt+letter goes to the titles on the bar from any depth; a plain letter searches only
        // the innermost level.
        if ((hot = findHot(bar->menu, alt))) {
            closeAbove(bar, 0);
            done = choose(bar, 0, hot, result);
            redrawLevels(bar);
        }
    } else if (e.keyDown.charScan.charCode >= ' ') {
        // Upper case, so that a small letter finds its item as well.
        if ((hot = findHot(levels.back().menu, char(std::toupper(e.keyDown.charScan.charCode))))) {
            done = choose(bar, depth, hot, result);
            redrawLevels(bar);
        }
    }
    // The shortcut of any item (F3, Alt-X) closes the menu and runs its command. Help is the help of
    // the highlighted item, which the status line's F1 gives without closing the menu.
    if (!hot) {
        if (TMenuItem* i = findShortcut(bar->menu, key); i && i->command != cmHelp) {
            result = i->command;
            done = true;
        }
    }
    return done;
}

// A key in the open menu: true when it ends the menu, with `result` set when it chose a command.
bool keyStep(TMenuBar* bar, const TEvent& e, ushort& result) {
    auto& levels = bar->active->levels;
    // Taken before anything is closed; the cases below rely on how deep the menu was when the key
    // came.
    std::size_t depth = levels.size() - 1;
    auto& top = levels.back();
    ushort key = e.keyDown.keyCode;
    switch (key) {
    case kbEsc:
        // After F10 and Down, Esc goes back to the bar; after Alt+letter the first box closes the
        // whole menu. In deeper boxes Esc goes back one level.
        if (depth == 0 || (depth == 1 && !bar->active->fromBar)) return true;
        closeAbove(bar, depth - 1);
        redrawLevels(bar);
        return false;
    case kbF10: return true;
    case kbLeft: case kbRight:
        // Left in a nested box closes just that box. Otherwise both keys move along the bar, and
        // if a box was open the new title's box opens in its place.
        if (depth >= 2 && key == kbLeft) {
            closeAbove(bar, depth - 1);
        } else {
            levels[0].current = stepItem(bar->menu, levels[0].current, key == kbRight);
            closeAbove(bar, 0);
            if (depth > 0) openBox(bar, 0);
        }
        redrawLevels(bar);
        return false;
    case kbUp: case kbDown: case kbHome: case kbEnd:
        if (depth == 0) {
            if (key == kbDown) choose(bar, 0, top.current, result);
        } else {
            // End steps backwards from the first item, which wraps around to the last.
            if (key == kbHome)
                top.current = firstItem(top.menu);
            else if (key == kbEnd)
                top.current = stepItem(top.menu, firstItem(top.menu), false);
            else
                top.current = stepItem(top.menu, top.current, key == kbDown);
            closeAbove(bar, depth);
            redrawLevels(bar);
        }
        return false;
    case kbEnter: return choose(bar, depth, top.current, result);
    default: return hotKeyStep(bar, e, result);
    }
}
}  // namespace

// Called through openMenu, which sets active first; without an open menu there is nothing to run.
// Events other than mouse, key and command are dropped while the menu is open.
ushort TMenuBar::execute() {
    if (!active) return 0;
    ushort result = 0;
    for (bool done = false; !done;) {
        TEvent e;
        getEvent(e);
        if (e.what & evMouse) {
            done = mouseStep(this, e, result);
        } else if (e.what == evCommand) {
            putEvent(e);  // leave the menu; the command is not lost
            break;
        } else if (e.what == evKeyDown) {
            done = keyStep(this, e, result);
        }
    }
    return result;
}

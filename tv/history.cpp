/*
 * Remembers recent input texts in lists chosen by id, newest first, and lets the user pick one
 * from a drop-down window. THistory sits beside an input line: it records the line's text on
 * certain broadcasts and just before it opens the window. The window runs modally over a
 * THistoryList that holds its own copies of the entries, and ends with cmOK or cmCancel. On cmOK
 * THistory copies the selected entry into the input line's buffer. The lists live as long as the
 * program and are shared by every THistory with the same id.
 */
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "tv/controls.h"

// ---------------------------------------------------------------- the lists

namespace {
const std::size_t maxHistory = 20;  // entries kept per list

std::map<uchar, std::vector<std::string>>& lists() {
    static std::map<uchar, std::vector<std::string>> l;
    return l;
}
}  // namespace

// An entry already in the list moves to the front instead of appearing twice: adding "b" to a, b,
// c gives b, a, c. Null and empty texts are ignored. text must not point into the list itself,
// since the removal shifts the stored strings before text is read again for the insert.
void historyAdd(uchar id, const char* text) {
    if (!text || !*text) return;
    auto& l = lists()[id];
    l.erase(std::remove(l.begin(), l.end(), text), l.end());
    l.insert(l.begin(), text);
    if (l.size() > maxHistory) l.resize(maxHistory);
}

// Looks the id up with find, because lists()[id] would create an empty list just by asking.
int historyCount(uchar id) {
    auto it = lists().find(id);
    return it == lists().end() ? 0 : int(it->second.size());
}

// The pointer is into the stored string, so it holds only until that list changes. An unknown id
// or an index out of range gives null.
const char* historyStr(uchar id, int index) {
    auto it = lists().find(id);
    if (it == lists().end() || index < 0 || index >= int(it->second.size())) return nullptr;
    return it->second[index].c_str();
}

// ---------------------------------------------------------------- the drop-down list

namespace {
// Frame passive, frame active, icons, (scroll bar page, controls), list text, selected entry: all mapped
// into the dialog's input line and list colours.
const char historyWindowPalette[] = "\x13\x13\x15\x18\x19\x1A\x1B";

class THistoryList : public TView {
public:
    THistoryList(const TRect& bounds, uchar id) : TView(bounds) {
        for (int i = 0; i < historyCount(id); i++) items.push_back(historyStr(id, i));
        options |= ofSelectable | ofFirstClick;
    }

    void draw() override {
        uchar normal = mapColor(6), selected = mapColor(7);
        TDrawBuffer b;
        for (int y = 0; y < size.y; y++) {
            int i = top + y;
            uchar attr = i == sel ? selected : normal;
            b.moveChar(0, ' ', attr, size.x);
            if (i < int(items.size())) b.moveStr(1, items[i].substr(0, std::max(size.x - 1, 0)).c_str(), attr);
            writeLine(0, y, size.x, 1, b);
        }
    }

    // Scrolls just far enough to keep sel visible: with 6 rows and top at 0, moving to entry 8
    // sets top to 3. An empty list leaves sel at 0.
    void moveTo(int i) {
        sel = std::clamp(i, 0, std::max(int(items.size()) - 1, 0));
        if (sel < top) top = sel;
        if (sel >= top + size.y) top = sel - size.y + 1;
        drawView();
    }

    void handleEvent(TEvent& event) override {
        TView::handleEvent(event);
        if (event.what == evMouseDown) {
            int i = top + makeLocal(event.mouse.where).y;
            if (i < int(items.size())) {
                // The selection is set before the modal run ends, so a double click returns the
                // entry under the mouse.
                moveTo(i);
                if (event.mouse.eventFlags & meDoubleClick) endModal(cmOK);
            }
            clearEvent(event);
        } else if (event.what == evKeyDown) {
            switch (ctrlToArrow(event.keyDown.keyCode)) {
            case kbUp: moveTo(sel - 1); break;
            case kbDown: moveTo(sel + 1); break;
            case kbPgUp: moveTo(sel - size.y); break;
            case kbPgDn: moveTo(sel + size.y); break;
            case kbHome: moveTo(0); break;
            case kbEnd: moveTo(int(items.size()) - 1); break;
            // Other keys stay uncleared, so that THistoryWindow still sees Enter and Esc after the
            // list has had its turn.
            default: return;
            }
            clearEvent(event);
        }
    }

    std::vector<std::string> items;
    int sel = 0, top = 0;
};

class THistoryWindow : public TWindow {
public:
    THistoryWindow(const TRect& bounds, uchar id) : TWindow(bounds, nullptr, wnNoNumber) {
        flags = wfClose;
        TRect r = getExtent();
        r.grow(-1, -1);
        insert(list = new THistoryList(r, id));
    }

    TPalette& getPalette() const override {
        static TPalette p(historyWindowPalette, sizeof(historyWindowPalette) - 1);
        return p;
    }

    void handleEvent(TEvent& event) override {
        // Tested before TWindow gets the event: a press outside the window closes it without a
        // choice.
        if (event.what == evMouseDown && !mouseInView(event.mouse.where)) {
            endModal(cmCancel);
            clearEvent(event);
            return;
        }
        TWindow::handleEvent(event);
        if (event.what == evKeyDown &&
            (event.keyDown.keyCode == kbEnter || event.keyDown.keyCode == kbEsc)) {
            endModal(event.keyDown.keyCode == kbEnter ? cmOK : cmCancel);
            clearEvent(event);
        }
    }

    THistoryList* list;
};

const char historyPalette[] = "\x16\x17";  // arrow, sides
}  // namespace

// ---------------------------------------------------------------- THistory

THistory::THistory(const TRect& bounds, TInputLine* aLink, ushort aHistoryId)
    : TView(bounds), link(aLink), historyId(aHistoryId) {
    // With post-processing the Down key arrives here although the focus is on the input line.
    options |= ofPostProcess;
    eventMask |= evBroadcast;
}

void THistory::draw() {
    TDrawBuffer b;
    b.moveCStr(0, "\xDE~\x19~\xDD", getColor(0x0102));
    writeLine(0, 0, size.x, size.y, b);
}

TPalette& THistory::getPalette() const {
    static TPalette p(historyPalette, sizeof(historyPalette) - 1);
    return p;
}

void THistory::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (!link) return;
    bool open = event.what == evMouseDown ||
                (event.what == evKeyDown && ctrlToArrow(event.keyDown.keyCode) == kbDown &&
                 (link->state & sfFocused));
    if (open) {
        clearEvent(event);
        if (!link->focus() || !owner) return;
        // The line's present text goes in first, so it heads the list and can be picked again.
        historyAdd(uchar(historyId), link->data);
        // Below the input line, as wide as the line and its arrow, inside the owner.
        TRect r = link->getBounds();
        // The frame goes one cell outside the line, so the first entry covers the line's own row.
        // A line at (10,5)-(30,6) whose arrow ends at column 33 gives (9,4)-(34,13): nine rows,
        // seven of them for entries.
        r.a.x--;
        r.b.x = std::max(r.b.x, origin.x + size.x) + 1;
        r.a.y--;
        r.b.y += 7;
        r.intersect(owner->getExtent());
        // After the cut to the owner there must be room for the frame, one row and two columns,
        // and there must be an entry to show.
        if (r.b.y - r.a.y < 3 || r.b.x - r.a.x < 4 || historyCount(uchar(historyId)) == 0) return;
        auto* w = new THistoryWindow(r, uchar(historyId));
        if (owner->execView(w) == cmOK && !w->list->items.empty()) {
            const std::string& s = w->list->items[w->list->sel];
            // The buffer needs maxLen + 1 bytes. Zeroing all of it first leaves a terminator after
            // the copy, also when the entry is cut to maxLen.
            std::memset(link->data, 0, link->maxLen + 1);
            std::memcpy(link->data, s.data(), std::min<std::size_t>(s.size(), link->maxLen));
            link->selectAll(True);
        }
        // Comes last because s refers to a string inside the window's list.
        destroy(w);
    } else if (event.what == evBroadcast &&
               (event.message.command == cmRecordHistory ||
                (event.message.command == cmReleasedFocus && event.message.infoPtr == link))) {
        historyAdd(uchar(historyId), link->data);
    }
}

// History lists: the texts entered earlier in input lines, kept per history id for the whole run.
#include <algorithm>
#include <cstring>
#include <array>
#include <deque>
#include <string>

#include "tv/controls.h"
#include "tv/stddlg.h"

namespace {

const std::size_t maxEntries = 20;   // per list; the oldest goes first
const std::size_t maxTextLen = 255;  // an input line holds no more

// Most recent entry first.
std::array<std::deque<std::string>, 256>& lists() {
    static std::array<std::deque<std::string>, 256> all;
    return all;
}

}  // namespace

void historyAdd(uchar id, const char* text) {
    if (!text) return;
    std::string s(text, std::find(text, text + maxTextLen, '\0'));
    if (s.find_first_not_of(' ') == std::string::npos) return;  // blank texts are not worth keeping
    auto& list = lists()[id];
    list.erase(std::remove(list.begin(), list.end(), s), list.end());  // an old copy moves to the front
    list.push_front(std::move(s));
    if (list.size() > maxEntries) list.pop_back();
}

int historyCount(uchar id) { return static_cast<int>(lists()[id].size()); }

const char* historyStr(uchar id, int index) {
    const auto& list = lists()[id];
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(index)].c_str();
}

// ---------------------------------------------------------------- THistory

namespace {

// The drop-down list: the entries of one history list, most recent first.
class THistoryViewer : public TListViewer {
public:
    using TListViewer::TListViewer;
    TPalette& getPalette() const override {
        static TPalette palette("\x06\x06\x07\x06\x06", 5);
        return palette;
    }
    void selectItem(int item) override {
        if (item >= 0 && item < count()) endModal(cmOK);
    }
};

class THistoryWindow : public TWindow {
public:
    THistoryWindow(const TRect& bounds, ushort historyId) : TWindow(bounds, nullptr, wnNoNumber) {
        flags = wfClose;
        TRect r = getExtent();
        r.grow(-1, -1);
        viewer = new THistoryViewer(r);
        insert(viewer);
        std::vector<std::string> entries;
        for (int i = 0; i < historyCount(static_cast<uchar>(historyId)); ++i)
            entries.emplace_back(historyStr(static_cast<uchar>(historyId), i));
        viewer->newList(std::move(entries));
    }
    TPalette& getPalette() const override {
        static TPalette palette("\x13\x13\x15\x18\x17\x13\x14", 7);
        return palette;
    }
    void handleEvent(TEvent& event) override {
        TWindow::handleEvent(event);
        if (event.what == evKeyDown && event.keyDown.keyCode == kbEsc) {
            endModal(cmCancel);
            clearEvent(event);
        } else if (event.what == evMouseDown && !mouseInView(event.mouse.where)) {
            endModal(cmCancel);  // a click outside closes the list
            clearEvent(event);
        }
    }
    std::string selection() const {
        if (viewer->focused < 0 || viewer->focused >= viewer->count()) return {};
        return viewer->items[static_cast<std::size_t>(viewer->focused)];
    }
    THistoryViewer* viewer;
};

}  // namespace

THistory::THistory(const TRect& bounds, TInputLine* aLink, ushort aHistoryId)
    : TView(bounds), link(aLink), historyId(aHistoryId) {
    options |= ofPostProcess;
    eventMask |= evBroadcast;
}

TPalette& THistory::getPalette() const {
    static TPalette palette("\x16\x17", 2);  // arrow, sides
    return palette;
}

void THistory::draw() {
    TDrawBuffer b;
    b.moveCStr(0, "\xDE~\x19~\xDD", getColor(0x0102));
    writeLine(0, 0, static_cast<short>(size.x), static_cast<short>(size.y), b);
}

void THistory::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    bool open = (event.what == evMouseDown && mouseInView(event.mouse.where)) ||
                (event.what == evKeyDown && ctrlToArrow(event.keyDown.keyCode) == kbDown && link &&
                 link->getState(sfFocused));
    if (open) {
        clearEvent(event);
        if (!link || !owner || !link->focus()) return;
        if (historyCount(static_cast<uchar>(historyId)) == 0) return;
        // Below the input line, as wide as the line and the arrow, at most 8 entries high.
        TRect r = link->getBounds();
        r.b.x = getBounds().b.x;
        r.a.x -= 1;
        r.b.x += 1;
        r.a.y -= 1;
        r.b.y += std::min(historyCount(static_cast<uchar>(historyId)), 8) + 1;
        r.intersect(owner->getExtent());
        auto* w = new THistoryWindow(r, historyId);
        ushort end = owner->execView(w);
        std::string chosen = w->selection();
        destroy(w);
        if (end == cmOK) {
            std::size_t n = std::min<std::size_t>(chosen.size(), static_cast<std::size_t>(std::max(0, link->maxLen)));
            std::memcpy(link->data, chosen.data(), n);
            link->data[n] = '\0';
            link->selectAll(True);
            link->drawView();
        }
    } else if (event.what == evBroadcast && link && event.message.command == cmRecordHistory) {
        historyAdd(static_cast<uchar>(historyId), link->data);
    }
}

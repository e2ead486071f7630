#include "tv/headless.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "tv/cp437.h"

namespace {
const ushort blankCell = 0x0720;
// A script that has run out is answered with this many cmCancel / cmQuit commands at most; a program that
// still waits for input after them is stopped, so that a test can never hang.
const int maxUnwind = 1000;
}  // namespace

THeadless::THeadless(int c, int r) : cols(std::max(c, 1)), rows(std::max(r, 1)), cells(cols * rows, blankCell) {
    setBackend(this);
}

THeadless::~THeadless() {
    if (currentBackend() == this) setBackend(nullptr);
}

void THeadless::key(ushort keyCode) {
    Step s;
    s.event.what = evKeyDown;
    s.event.keyDown.keyCode = keyCode;
    s.event.keyDown.controlKeyState = 0;
    script.push_back(std::move(s));
}

void THeadless::type(std::string_view text) {
    for (char c : text) key(keyCodeOf(uchar(c)));
}

void THeadless::alt(char letter) { key(getAltCode(letter)); }

void THeadless::click(int x, int y, bool doubleClick) {
    mouse(evMouseDown, x, y, mbLeftButton, doubleClick ? meDoubleClick : 0);
    mouse(evMouseUp, x, y, 0);
}

void THeadless::mouse(ushort what, int x, int y, uchar buttons, uchar flags) {
    Step s;
    s.event.what = what;
    s.event.mouse.where = {x, y};
    s.event.mouse.buttons = buttons;
    s.event.mouse.eventFlags = flags;
    s.event.mouse.controlKeyState = 0;
    script.push_back(std::move(s));
}

void THeadless::command(ushort cmd) {
    Step s;
    s.event = messageEvent(evCommand, cmd);
    script.push_back(std::move(s));
}

void THeadless::then(std::function<void()> step) {
    Step s;
    s.action = std::move(step);
    script.push_back(std::move(s));
}

void THeadless::resize(int c, int r) {
    Step s;
    s.newCols = std::max(c, 1);
    s.newRows = std::max(r, 1);
    script.push_back(std::move(s));
}

std::string THeadless::textAt(int x, int y, int width) const {
    std::string out;
    if (y < 0 || y >= rows) return out;
    for (int i = std::max(x, 0); i < std::min(x + width, cols); i++) appendUtf8(out, cp437ToUnicode(charAt(i, y)));
    return out;
}

std::string THeadless::row(int y) const { return textAt(0, y, cols); }

std::string THeadless::text() const {
    std::string out;
    for (int y = 0; y < rows; y++) out += row(y) + '\n';
    return out;
}

bool THeadless::contains(std::string_view s) const { return text().find(s) != std::string::npos; }

uchar THeadless::attrAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= cols || y >= rows) return 0;
    return cells[y * cols + x] >> 8;
}

uchar THeadless::charAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= cols || y >= rows) return 0;
    return cells[y * cols + x] & 0xFF;
}

void THeadless::writeCells(int x, int y, const ushort* src, int count) {
    if (y < 0 || y >= rows) return;
    for (int i = 0; i < count; i++)
        if (x + i >= 0 && x + i < cols) cells[y * cols + x + i] = src[i];
}

ushort THeadless::cellAt(int x, int y) {
    if (x < 0 || y < 0 || x >= cols || y >= rows) return blankCell;
    return cells[y * cols + x];
}

void THeadless::setCursor(int x, int y, bool visible, bool block) {
    cursor = {x, y};
    cursorOn = visible;
    cursorBlock = block;
}

bool THeadless::waitEvent(TEvent& event, int) {
    for (;;) {
        // Before a step that looks at the screen, and before giving up, the program gets one turn with no
        // input, as a real terminal would give it: idle work (the status line) and the cursor are done.
        bool needsTurn = script.empty() || script.front().action || script.front().newCols;
        if (needsTurn && idlePolls == 0) {
            idlePolls = 1;
            return false;
        }
        idlePolls = 0;
        if (script.empty()) {
            starvedFlag = true;
            if (++unwindCount > maxUnwind) {
                std::fprintf(stderr, "THeadless: the program still waits for input after %d cmCancel/cmQuit\n",
                             maxUnwind);
                std::abort();
            }
            event = messageEvent(evCommand, (unwindCount % 2) ? cmCancel : cmQuit);
            return true;
        }
        Step s = std::move(script.front());
        script.pop_front();
        if (s.action) {
            s.action();
            continue;
        }
        if (s.newCols) {
            cols = s.newCols;
            rows = s.newRows;
            cells.assign(std::size_t(cols) * rows, blankCell);
            return false;  // the program sees the new size on its next turn
        }
        event = s.event;
        return true;
    }
}

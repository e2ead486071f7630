/*
 * Chooses the backend that the framework talks to: an installed one wins, else a terminal backend
 * built on the first call of backend() and then kept. stopRequested and wakeEventLoop ask
 * currentBackend instead, so that neither of them creates a terminal as a side effect.
 */
#include "tv/backend.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "tv/controls.h"

namespace {
TBackend* installed = nullptr;
std::unique_ptr<TBackend>& terminal() {
    static std::unique_ptr<TBackend> t;
    return t;
}
}  // namespace

TBackend& backend() {
    if (installed) return *installed;
    if (!terminal()) terminal() = makeTerminalBackend();
    return *terminal();
}

// The pointer is borrowed: nothing here deletes it, so the caller keeps the backend alive while it
// is installed.
void setBackend(TBackend* b) { installed = b; }

TBackend* currentBackend() { return installed ? installed : terminal().get(); }

bool stopRequested() {
    TBackend* b = currentBackend();
    return b && b->stopRequested();
}

void writeScreenText(int col, int row, const char* text) {
    TBackend& b = backend();
    TPoint size = b.screenSize();
    if (!text || row < 0 || row >= size.y) return;
    for (int x = col; *text && x < size.x; x++, text++) {
        // Columns left of the screen still use up their characters: "abcd" at col -2 shows "cd"
        // from column 0.
        if (x < 0) continue;
        ushort cell = ushort((b.cellAt(x, row) & 0xFF00) | uchar(*text));
        b.writeCells(x, row, &cell, 1);
    }
    b.flush();
}

std::vector<std::string> tooSmallMessage(int cols, int rows, int minCols, int minRows) {
    std::string text = "The terminal is " + std::to_string(cols) + " by " + std::to_string(rows) +
                       ". This program needs at least " + std::to_string(minCols) + " columns by " +
                       std::to_string(minRows) + " rows: please make the window larger.";
    std::vector<std::string> lines;
    for (TextLine& l : wrapText(text.c_str(), std::max(cols, 1))) lines.push_back(std::move(l.text));
    return lines;
}

void wakeEventLoop() {
    if (TBackend* b = currentBackend()) b->wake();
}

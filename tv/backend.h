// The seam between the framework and a terminal: write cells, place the cursor, flush, read the screen size,
// wait for the next event. The ncurses backend serves the product; THeadless (tv/headless.h) serves tests.
#pragma once

#include <memory>

#include "tv/types.h"

class TBackend {
public:
    virtual ~TBackend() = default;
    virtual TPoint screenSize() = 0;
    // count cells of TDrawBuffer form (character low byte, attribute high byte) at column x of row y.
    virtual void writeCells(int x, int y, const ushort* cells, int count) = 0;
    virtual void setCursor(int x, int y, bool visible, bool block) = 0;
    virtual void flush() = 0;
    // The next input event; blocks up to timeoutMs (-1: until one comes) and returns false on a time-out.
    virtual bool waitEvent(TEvent& event, int timeoutMs) = 0;
    virtual void restore() {}  // give the terminal back (exit, signals, crash)
};

// The backend in use: the one installed, else the ncurses backend, made on first use.
TBackend& backend();
void setBackend(TBackend* b);  // null: back to the default
TBackend* currentBackend();    // the backend in use, or null while none is installed or made yet
std::unique_ptr<TBackend> makeTerminalBackend();  // the ncurses backend

// The seam between the framework and a terminal: write cells, place the cursor, flush, read the screen size,
// wait for the next event. The ncurses backend serves the product; THeadless (tv/headless.h) serves tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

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
    virtual void wake() {}     // makes a blocked waitEvent return (false) soon; safe from any thread or signal
    virtual ushort cellAt(int x, int y) = 0;  // the cell now shown there (0x0720 outside the screen)
    virtual bool stopRequested() { return false; }  // see ::stopRequested below
};

// The backend in use: the one installed, else the ncurses backend, made on first use.
TBackend& backend();
void setBackend(TBackend* b);  // null: back to the default
TBackend* currentBackend();    // the backend in use, or null while none is installed or made yet
std::unique_ptr<TBackend> makeTerminalBackend();  // the ncurses backend

// What a terminal of cols by rows shows while it is smaller than minCols by minRows: the message in lines
// of at most cols characters, broken between words.
std::vector<std::string> tooSmallMessage(int cols, int rows, int minCols, int minRows);

// Writes text (code page 437) at column col of row row (both counted from 0: DOS gotoxy(60, 1) is
// writeScreenText(59, 0, ...)) in the colours already there, and shows it at once, also while no event loop
// turns. Cut at the screen's edge; a later redraw of the views there paints over it.
void writeScreenText(int col, int row, const char* text);

// Makes the event loop's blocking wait return, so that it looks at its other sources (safe from any thread
// and from signal handlers).
void wakeEventLoop();

// SIGTERM, SIGINT and SIGHUP (the terminal closed) ask the program to end; each further one moves the
// ending a step on. The first: what runs finishes (a radio transfer too), then, on the main thread from the
// event loop's wait, the handler runs once (save the document there), and the loop is fed cmCancel and
// cmQuit commands until every modal run and run() have ended, so that the program shuts down the normal
// way (destructors run, the terminal is given back). The next one asks for an end at once: stopRequested()
// turns true, so that a transfer stops at its next tick and gives back what it holds. One more after that,
// or one that comes while the handler saves, gives the terminal back, writes the leave notice on the
// error stream and ends the program with status 1 (a SIGHUP never does: the kernel sends one on every
// hang-up, also one the program has already noticed). A program that does not end is ended with status 1.
// SIGQUIT and crash signals give the terminal back and then take their default action. The ncurses
// backend only.
void setTerminationHandler(void (*handler)());
// The line for the error stream when a signal ends the program before the handler has finished (cut at
// 255 characters; none by default).
void setLeaveNotice(const char* line);

// True once the program has been asked to end at once (see above; a test's backend can ask it too):
// loops that wait for time or a device stop at their next tick.
bool stopRequested();

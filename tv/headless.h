// A backend for tests: a screen of character and attribute cells and a scripted event queue, so that a test
// can press keys, type text, click, and read the screen back, while the real views run.
//
//   THeadless screen;                 // installs itself as the backend (removes itself when destroyed)
//   TApplication app;                 // or the program's own application class
//   screen.type("450.1250");
//   screen.key(kbTab);
//   screen.then([&] { EXPECT_TRUE(screen.contains("Trunking System")); });
//   screen.key(kbEnter);
//   ushort end = TProgram::deskTop->execView(dialog);
//
// Events are taken in order. Before a then() step (and a resize) the program gets one turn without input, as
// on a real terminal: it idles (the status line follows the help context) and places the cursor, so the step
// sees the screen as a user would. When the queue is empty and the program still waits for input, the
// backend reports starved() and sends cmCancel and cmQuit commands (alternately) until the loops end, so a
// test whose script is short fails instead of hanging; a program that never ends is stopped after 1000.
// Scripted events can also be read without a program: TView::getEvent on a view with no owner and no
// application takes them straight from the backend.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tv/backend.h"

class THeadless : public TBackend {
public:
    explicit THeadless(int cols = 80, int rows = 25);
    ~THeadless() override;

    // Input script.
    void key(ushort keyCode);                      // one key press (a framework key code)
    void type(std::string_view text);              // each character as a key press
    void alt(char letter);                         // Alt + letter
    void click(int x, int y, bool doubleClick = false);  // left press and release at screen position x, y
    void mouse(ushort what, int x, int y, uchar buttons, uchar flags = 0);  // any mouse event
    void command(ushort cmd);                      // an evCommand event
    void then(std::function<void()> step);         // runs when the program reaches this point of the script
    void resize(int cols, int rows);               // the terminal changes size at this point
    bool starved() const { return starvedFlag; }
    // From now on stopRequested() is true, as after a second termination signal (safe from any thread).
    void requestStop() { stopping = true; }
    std::size_t pending() const { return script.size(); }

    // The screen.
    std::string row(int y) const;                  // the row as UTF-8 text (box characters as Unicode)
    std::string text() const;                      // all rows, each ended by '\n'
    std::string textAt(int x, int y, int width) const;
    bool contains(std::string_view s) const;
    uchar attrAt(int x, int y) const;
    uchar charAt(int x, int y) const;              // code page 437
    TPoint cursorPos() const { return cursor; }
    bool cursorVisible() const { return cursorOn; }
    bool cursorIsBlock() const { return cursorBlock; }  // the block (overwrite) shape, else the normal one

    // TBackend
    TPoint screenSize() override { return {cols, rows}; }
    void writeCells(int x, int y, const ushort* cells, int count) override;
    void setCursor(int x, int y, bool visible, bool block) override;
    ushort cellAt(int x, int y) override;
    void flush() override {}
    bool waitEvent(TEvent& event, int timeoutMs) override;
    bool stopRequested() override { return stopping; }

private:
    struct Step {
        TEvent event;
        std::function<void()> action;
        int newCols = 0, newRows = 0;
    };
    int cols, rows;
    std::vector<ushort> cells;
    std::deque<Step> script;
    TPoint cursor;
    bool cursorOn = false, cursorBlock = false, starvedFlag = false;
    int idlePolls = 0, unwindCount = 0;
    std::atomic<bool> stopping{false};
};

// Terminal input as pure data processing: bytes in, framework events out. Time is an argument, so a lone
// Esc (no byte follows within escDelayMs) and Alt+key (Esc and the key together) are told apart, and
// double clicks and mouse auto-repeat are timed, without any waiting or clock inside.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "pc/cp437.h"  // unicodeToCp437
#include "tv/types.h"

struct TKeySequence {
    std::string bytes;
    ushort keyCode;
};

// Key tables: where the framework's key codes come from.
struct TControlKey {
    uchar byte;
    ushort keyCode;
};
struct TTerminfoKey {
    const char* capName;  // terminfo capability ("kcuu1", "kf1", ...)
    ushort keyCode;
};
struct TCursesKey {
    int cursesCode;  // KEY_UP, KEY_F(1), ...
    ushort keyCode;
};
extern const TControlKey controlKeys[];
extern const std::size_t controlKeyCount;
extern const TTerminfoKey terminfoKeys[];
extern const std::size_t terminfoKeyCount;
extern const TCursesKey cursesKeys[];
extern const std::size_t cursesKeyCount;
// The escape sequences of xterm-like terminals, tmux / screen, rxvt and the Linux console.
std::vector<TKeySequence> builtinSequences();

class TTermInput {
public:
    static constexpr long escDelayMs = 100;      // a lone Esc is an Esc once this long has passed
    static constexpr long doubleClickMs = 400;   // two presses at one place within this are a double click
    static constexpr long autoFirstMs = 400;     // a held button repeats (evMouseAuto) after this
    static constexpr long autoRepeatMs = 100;    // and then this often

    // Sequences given first take precedence over the built-in ones.
    explicit TTermInput(std::vector<TKeySequence> extra = {});

    void feed(std::string_view bytes, long nowMs);
    // The next event that is complete at nowMs; false when none is.
    bool next(TEvent& event, long nowMs);
    // When next() may give an event without further input (a pending Esc, an auto-repeat), or -1.
    long wakeAt() const;
    bool buttonHeld() const { return held != 0; }

private:
    enum Match { none, partial, full };
    Match matchSequence(std::size_t& length, ushort& key) const;
    Match parseCsi(std::size_t& length, TEvent& event, long nowMs);
    bool decodeText(std::size_t& length, ushort& key) const;
    bool mouseReport(int button, int x, int y, bool release, bool motion, TEvent& event, long nowMs);
    static void keyEvent(TEvent& event, ushort key);

    std::vector<TKeySequence> sequences;
    std::string buf;
    long lastFeed = 0;
    // Mouse state.
    uchar held = 0;
    TPoint lastPos;
    long lastPress = -1000000, nextAuto = -1;
    TPoint lastPressPos{-1, -1};
    bool lastWasDouble = false;
};


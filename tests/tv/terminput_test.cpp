// The terminal input parser: bytes and times in, events out.
#include <gtest/gtest.h>

#include "tv/terminput.h"

namespace {

std::vector<TEvent> drain(TTermInput& in, long now) {
    std::vector<TEvent> out;
    TEvent e;
    while (in.next(e, now)) out.push_back(e);
    return out;
}

std::vector<ushort> keys(TTermInput& in, long now) {
    std::vector<ushort> out;
    for (const TEvent& e : drain(in, now))
        if (e.what == evKeyDown) out.push_back(e.keyDown.keyCode);
    return out;
}

TEST(TermInput, KeySequences) {
    struct Case {
        const char* bytes;
        std::vector<ushort> keys;
    } cases[] = {
        {"a", {0x1E61}},
        {"A1 ", {0x1E41, 0x0231, kbSpace}},
        {"\r\t\x7f\x08", {kbEnter, kbTab, kbBack, kbBack}},
        {"\x19\x03", {0x0019, 0x0003}},                                    // Ctrl+Y, Ctrl+C
        {"\x1b[A\x1b[B\x1b[C\x1b[D", {kbUp, kbDown, kbRight, kbLeft}},      // normal mode
        {"\x1bOA\x1bOH\x1bOF", {kbUp, kbHome, kbEnd}},                      // application mode
        {"\x1b[1;5D\x1b[1;5C\x1b[1;2A", {kbCtrlLeft, kbCtrlRight, kbUp}},   // with modifiers
        {"\x1bOP\x1b[15~\x1b[21~", {kbF1, kbF5, kbF10}},                    // xterm
        {"\x1b[[A\x1b[[E", {kbF1, kbF5}},                                   // the Linux console
        {"\x1b[11~\x1b[1~\x1b[4~", {kbF1, kbHome, kbEnd}},                  // rxvt, tmux
        {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~\x1b[Z", {kbIns, kbDel, kbPgUp, kbPgDn, kbShiftTab}},
        {"\x1b" "f\x1bX\x1b" "1", {kbAltF, kbAltX, getAltCode('1')}},        // Alt as an Esc prefix
        {"\x1b\x1b", {kbEsc, kbEsc}},
        {"\x1b[99~x", {0x2D78}},                                            // unknown sequences are dropped
        {"\xc3\xa9\xe2\x96\x91", {0x0082, 0x00B0}},                         // UTF-8 into code page 437
        {"\xe2\x82\xac!", {0x0021}},                                        // no cell form: dropped
    };
    for (const Case& c : cases) {
        TTermInput in;
        in.feed(c.bytes, 0);
        EXPECT_EQ(keys(in, 1000), c.keys) << testing::PrintToString(std::string(c.bytes));
    }
}

TEST(TermInput, LoneEscWaitsForTheDelayAltKeyDoesNot) {
    TTermInput in;
    in.feed("\x1b", 0);
    EXPECT_TRUE(keys(in, 10).empty());
    EXPECT_EQ(in.wakeAt(), TTermInput::escDelayMs);
    in.feed("x", 20);  // came in time: Alt+X
    EXPECT_EQ(keys(in, 20), std::vector<ushort>{kbAltX});
    in.feed("\x1b", 100);
    EXPECT_EQ(keys(in, 100 + TTermInput::escDelayMs), std::vector<ushort>{kbEsc});
    EXPECT_EQ(in.wakeAt(), -1);
    // A sequence split between two reads is still one key.
    in.feed("\x1b[", 300);
    EXPECT_TRUE(keys(in, 310).empty());
    in.feed("1;5C", 320);
    EXPECT_EQ(keys(in, 320), std::vector<ushort>{kbCtrlRight});
    // The terminal's own table (from terminfo) goes first.
    TTermInput own({{"\x1b[25~", kbF3}});
    own.feed("\x1b[25~", 0);
    EXPECT_EQ(keys(own, 0), std::vector<ushort>{kbF3});
}

TEST(TermInput, MouseClicksDragsDoubleClicksAndAutoRepeat) {
    TTermInput in;
    in.feed("\x1b[<0;11;6M", 0);  // left press at column 10, row 5
    auto e = drain(in, 0);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].what, evMouseDown);
    EXPECT_EQ(e[0].mouse.where, (TPoint{10, 5}));
    EXPECT_EQ(e[0].mouse.buttons, mbLeftButton);
    EXPECT_EQ(e[0].mouse.eventFlags, 0);
    // Held: repeats after the first delay, then faster.
    EXPECT_EQ(in.wakeAt(), TTermInput::autoFirstMs);
    e = drain(in, TTermInput::autoFirstMs);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].what, evMouseAuto);
    EXPECT_EQ(in.wakeAt(), TTermInput::autoFirstMs + TTermInput::autoRepeatMs);
    in.feed("\x1b[<32;13;6M\x1b[<0;13;6m", 500);  // drag, release
    e = drain(in, 500);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].what, evMouseMove);
    EXPECT_EQ(e[0].mouse.where, (TPoint{12, 5}));
    EXPECT_EQ(e[1].what, evMouseUp);
    EXPECT_EQ(in.wakeAt(), -1);
    // Two quick presses at one place: the second is a double click; a third starts over.
    in.feed("\x1b[<0;2;2M\x1b[<0;2;2m\x1b[<0;2;2M\x1b[<0;2;2m\x1b[<0;2;2M", 1000);
    e = drain(in, 1000);
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].mouse.eventFlags, 0);
    EXPECT_EQ(e[2].mouse.eventFlags, meDoubleClick);
    EXPECT_EQ(e[4].mouse.eventFlags, 0);
    in.feed("\x1b[<0;2;2m\x1b[<0;2;2M", 2000);  // too late for a double click
    e = drain(in, 2000);
    EXPECT_EQ(e[1].mouse.eventFlags, 0);
    // Right button, the wheel and plain movement; the old X10 form.
    TTermInput other;
    other.feed("\x1b[<2;5;5M\x1b[<2;5;5m\x1b[<64;5;5M\x1b[<35;6;6M\x1b[M !!", 0);
    e = drain(other, 0);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].mouse.buttons, mbRightButton);
    EXPECT_EQ(e[1].what, evMouseUp);
    EXPECT_EQ(e[2].what, evMouseDown);
    EXPECT_EQ(e[2].mouse.buttons, mbLeftButton);
    EXPECT_EQ(e[2].mouse.where, (TPoint{0, 0}));
}

TEST(TermInput, KeyTablesAreConsistent) {
    for (std::size_t i = 0; i < terminfoKeyCount; i++) EXPECT_NE(terminfoKeys[i].keyCode, 0) << terminfoKeys[i].capName;
    for (std::size_t i = 0; i < cursesKeyCount; i++) EXPECT_NE(cursesKeys[i].keyCode, 0);
    for (const TKeySequence& s : builtinSequences()) EXPECT_EQ(s.bytes[0], '\x1b');
    EXPECT_EQ(unicodeToCp437(U'\u2550'), 0xCD);
    EXPECT_EQ(unicodeToCp437(U'A'), 'A');
    EXPECT_EQ(unicodeToCp437(U'\u20AC'), 0);
}

}  // namespace

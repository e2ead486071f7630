/*
 * Checks the conversion between code page 437 bytes and UTF-8 in both directions, and the mapping
 * of single typed characters. Whole texts must survive the round trip; a host text with no code
 * page form gives nullopt, and a character that cannot be typed gives 0.
 */
#include "pc/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Cp437Text, EveryDosTextHasAUtf8FormThatComesBackTheSame) {
    std::string all;
    // Byte 0 is left out, so positions 0 to 126 hold the bytes 1 to 127, the 127 characters
    // compared as ASCII below.
    for (int c = 1; c < 256; ++c) all += char(c);
    std::string host = cp437TextToUtf8(all);
    EXPECT_EQ(host.substr(0, 127), all.substr(0, 127));  // ASCII, controls included, stays as it is
    EXPECT_EQ(utf8TextToCp437(host), all);
    EXPECT_EQ(cp437TextToUtf8("\x8E.FPD"), "\u00C4.FPD");
    EXPECT_EQ(cp437TextToUtf8("\xC9\xCD\xBB"), "\u2554\u2550\u2557");
}

TEST(Cp437Text, HostTextsWithoutADosForm) {
    struct Case {
        const char* host;
        const char* why;
    } cases[] = {
        {"\u20AC.FPD", "a character the code page lacks"},
        {"A\u0308.FPD", "a combining mark (decomposed A with diaeresis)"},
        {"\xC4.FPD", "Latin-1, not UTF-8"},
        {"\xC3", "cut short"},
        {"\xC3\x28", "a lead byte without its continuation"},
        {"\xC1\x81", "an overlong form of A"},
        {"\xE0\x83\x84", "an overlong form of a diaeresis"},
        {"\xF0\x9F\x98\x80", "a character beyond the code page (four bytes)"},
        {"\x80", "a stray continuation byte"},
    };
    // One bad character rejects the whole text, even when the rest, such as .FPD, is plain ASCII.
    for (const Case& c : cases) EXPECT_EQ(utf8TextToCp437(c.host), std::nullopt) << c.why;
}

TEST(Cp437Text, TypedCharactersMapToCellsButControlsDoNot) {
    EXPECT_EQ(unicodeToCp437(U'\u00C4'), 0x8E);
    EXPECT_EQ(unicodeToCp437(U'\u00A0'), 0xFF);
    EXPECT_EQ(unicodeToCp437(U'\u263A'), 0);  // the smiley glyph of 0x01 is no character to type
    EXPECT_EQ(unicodeToCp437(U'\x7F'), 0);
}

}  // namespace

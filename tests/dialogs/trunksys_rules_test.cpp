// The trunking system editor's rules and the repeater frequency check, without a screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "dialogs/freqcheck.h"
#include "dialogs/trunkrules.h"

namespace {

// The checks return null when there is no error; turned into an empty string, it can be compared
// with the tables and printed.
std::string msg(const char* e) { return e ? e : ""; }

void setFreq(char* field, const char* text) {
    // Clearing the whole field and copying one byte less than its size leaves a closing NUL, even
    // when the text is too long.
    std::memset(field, 0, freqTextSize);
    std::memcpy(field, text, std::min<size_t>(std::strlen(text), freqTextSize - 1));
}

}  // namespace

// The range runs from 445 to 512 MHz with both ends included. On the 12.5 kHz raster 450.0125 is
// one step above 450, while 450.0100 is 0.8 of a step and wrong. With step 0 both rasters must
// fit: 450.0500 is five steps of 10 kHz and four of 12.5 kHz, but 450.0125 is 1.25 steps of 10
// kHz.
TEST(RepeaterFreq, RangeRasterAndUnenteredTexts) {
    struct Case {
        const char* text;
        // The low bit decides: 1 and 3 select 12.5 kHz, 0 and 2 select 10 kHz.
        int pllStep;
        bool transmit;
        // When false, a text that is empty or starts with a blank or '0' passes without a check;
        // when true, it is judged like any other.
        bool checkUnentered;
        const char* expect;
    } cases[] = {
        {"450", 1, true, false, ""},  // fewer than 5 characters: whole MHz
        {"abcd", 1, true, false, "Tx Frequency Out of range"},
        {"445.0000", 1, true, false, ""},
        {"512.0000", 1, false, false, ""},
        {"444.9999", 1, true, false, "Tx Frequency Out of range"},
        {"512.0001", 1, false, false, " Rx Frequency Out of range"},
        {"450.125", 1, true, false, ""},  // filled up to 450.1250 for the check
        {"45.125", 1, true, false, ""},   // 45.12500: 451.2500 MHz
        // not entered: passes unchecked, unless the caller checks every text
        {" 470.000", 1, true, false, ""},
        {"0470.000", 1, true, false, ""},
        {"", 1, false, false, ""},
        {"", 1, true, true, "Tx Frequency Out of range"},
        {"", 1, false, true, " Rx Frequency Out of range"},
        {"0470.000", 1, true, true, "Tx Frequency Out of range"},
        // 12.5 kHz: what the radio keeps exactly
        {"450.0125", 1, true, false, ""},
        {"450.0100", 1, true, false, "Wrong Tx Frequency"},
        {"450.1300", 1, false, false, "Wrong Rx Frequency"},
        {"450.0010", 1, true, false, "Wrong Tx Frequency"},
        // 10 kHz: also on the 10 kHz raster, so multiples of 50 kHz
        {"450.0500", 0, true, false, ""},
        {"450.1000", 0, true, false, ""},
        {"450.0100", 0, true, false, "Wrong Tx Frequency"},
        {"450.0125", 0, false, false, "Wrong Rx Frequency"},
        // a step value from a damaged file counts by its low bit, as the radio image does
        {"450.0125", 3, true, false, ""},
        {"450.0125", 2, true, false, "Wrong Tx Frequency"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "' step " + std::to_string(c.pllStep));
        char field[freqTextSize];
        setFreq(field, c.text);
        EXPECT_EQ(msg(repeaterFreqError(field, c.pllStep, c.transmit, c.checkUnentered)), c.expect);
        // A short text such as "450.125" is filled up for the check, which must not alter the
        // caller's field.
        EXPECT_STREQ(field, c.text);  // the field keeps what was typed
    }
}

TEST(RepeaterFreq, TextWithoutItsNul) {
    char field[freqTextSize];
    // The digits fill the field to its last byte, so a reader that looked for a NUL would run past
    // its end.
    std::memcpy(field, "999999999", freqTextSize);
    EXPECT_EQ(msg(repeaterFreqError(field, 1, true)), "Tx Frequency Out of range");
}

namespace {

// A system that passes every rule: repeaters 1 and 2 have frequencies, home repeater 1, no TAC.
TTrunkSysData passing() {
    // Starts from a new record, so the fields not set below keep their defaults, which have to
    // pass the rules too.
    TSysRecord r;
    TTrunkSysData d = r.trunk;
    setFreq(d.repeater[0].txFreq, "450.0000");
    setFreq(d.repeater[0].rxFreq, "455.0000");
    setFreq(d.repeater[1].txFreq, "451.0000");
    setFreq(d.repeater[1].rxFreq, "456.0000");
    d.tacRepeater = 0;
    // Repeater numbers count from 1 while the array counts from 0: home repeater 1 uses
    // repeater[0], and the cases that choose repeater 3 fill repeater[2].
    d.homeRepeater = 1;
    return d;
}

}  // namespace

// Each case takes a fresh passing system and edits it, so the message can come from that edit
// alone. A 0 means not entered for the TX inhibit limits, the TAC numbers and the adjacent
// systems. TX inhibit limits are checked for range before completeness and order: -1 with 5 gives
// the range message, 10 alone asks for the missing limit, and 20 with 10 is an order error.
// Adjacent systems may repeat but may not follow a gap, as 5, 0, 7 does.
TEST(TrunkSysRules, EachRuleInOrder) {
    using Edit = void (*)(TTrunkSysData&);
    struct Case {
        const char* expect;
        Edit edit;
    } cases[] = {
        {"", [](TTrunkSysData&) {}},
        {"Tx Frequency Out of range", [](TTrunkSysData& d) { setFreq(d.repeater[2].txFreq, "444.0000"); }},
        {" Rx Frequency Out of range", [](TTrunkSysData& d) { setFreq(d.repeater[19].rxFreq, "512.0001"); }},
        {"Wrong Tx Frequency", [](TTrunkSysData& d) { setFreq(d.repeater[5].txFreq, "450.0100"); }},
        {"TX Inhibit should be 1 to 250", [](TTrunkSysData& d) { d.txInhibitLow = -1, d.txInhibitHigh = 5; }},
        {"TX Inhibit should be 1 to 250", [](TTrunkSysData& d) { d.txInhibitLow = 5, d.txInhibitHigh = 251; }},
        {"TX Inhibit High should be entered", [](TTrunkSysData& d) { d.txInhibitLow = 10; }},
        {"TX Inhibit Low should be entered", [](TTrunkSysData& d) { d.txInhibitHigh = 10; }},
        {"TX Inhibit High Low Error", [](TTrunkSysData& d) { d.txInhibitLow = 20, d.txInhibitHigh = 10; }},
        {"", [](TTrunkSysData& d) { d.txInhibitLow = 10, d.txInhibitHigh = 20; }},
        {"Enter TAC Repeater Number", [](TTrunkSysData& d) { d.tacId = 5; }},
        {"Enter TAC ID Number", [](TTrunkSysData& d) { d.tacRepeater = 2; }},
        {"TAC ID Out of range", [](TTrunkSysData& d) { d.tacId = 251, d.tacRepeater = 1; }},
        {"TAC Repeater Number Out of range", [](TTrunkSysData& d) { d.tacId = 5, d.tacRepeater = 25; }},
        {"TAC Repeater Number Out of range", [](TTrunkSysData& d) { d.tacId = 5, d.tacRepeater = -1; }},
        {"Enter TX Frequency for TAC Repeater", [](TTrunkSysData& d) { d.tacId = 5, d.tacRepeater = 3, setFreq(d.repeater[2].rxFreq, "455.0000"); }},
        {"Enter RX Frequency for TAC Repeater", [](TTrunkSysData& d) { d.tacId = 5, d.tacRepeater = 3, setFreq(d.repeater[2].txFreq, "450.0000"); }},
        {"", [](TTrunkSysData& d) { d.tacId = 5, d.tacRepeater = 2; }},
        {"Home Repeater Number Out of range", [](TTrunkSysData& d) { d.homeRepeater = 21; }},
        {"Home Repeater Number Out of range", [](TTrunkSysData& d) { d.homeRepeater = -1; }},
        {" Enter Home Repeater Number", [](TTrunkSysData& d) { d.homeRepeater = 0; }},
        {" Enter TX Frequency for this Home Repeater", [](TTrunkSysData& d) { d.homeRepeater = 3, setFreq(d.repeater[2].rxFreq, "455.0000"); }},
        {" Enter RX Frequency for this Home Repeater", [](TTrunkSysData& d) { d.homeRepeater = 3, setFreq(d.repeater[2].txFreq, "450.0000"); }},
        // a blank counts as entered for the home and TAC repeaters: only a first NUL is an empty text
        {"", [](TTrunkSysData& d) { d.homeRepeater = 3, setFreq(d.repeater[2].txFreq, " "), setFreq(d.repeater[2].rxFreq, " "); }},
        {" Fill in the Adjacent system in order ", [](TTrunkSysData& d) { d.adjacent[0] = 5, d.adjacent[2] = 7; }},
        {" Fill in the Adjacent system in order ", [](TTrunkSysData& d) { d.adjacent[3] = 1; }},
        {"", [](TTrunkSysData& d) { d.adjacent[0] = 5, d.adjacent[1] = 7; }},
        {"", [](TTrunkSysData& d) { d.adjacent[0] = d.adjacent[1] = d.adjacent[2] = d.adjacent[3] = 50; }},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The case number is needed because several cases expect the same message or none.
        SCOPED_TRACE("case " + std::to_string(n++) + ": " + c.expect);
        TTrunkSysData d = passing();
        c.edit(d);
        // Copied after the edit, so the comparison below covers what the rule check itself might
        // change.
        const TTrunkSysData before = d;
        EXPECT_EQ(msg(trunkSysError(d)), c.expect);
        EXPECT_EQ(std::memcmp(&before, &d, sizeof d), 0);  // the rules change nothing
    }
}

// Three faults are present at once and are removed one by one, which shows the order of the
// checks: frequencies, then TAC, then home repeater. Even the last repeater's frequency comes
// before the TAC rules.
TEST(TrunkSysRules, EarlierRuleWins) {
    TTrunkSysData d = passing();
    d.homeRepeater = 0;
    d.tacId = 5;                                          // rule 7
    setFreq(d.repeater[19].txFreq, "600.0000");         // rule 1
    EXPECT_EQ(msg(trunkSysError(d)), "Tx Frequency Out of range");
    // An emptied frequency counts as not entered and passes, so the TAC fault comes to light.
    setFreq(d.repeater[19].txFreq, "");
    EXPECT_EQ(msg(trunkSysError(d)), "Enter TAC Repeater Number");
    // With the TAC repeater also 0, no TAC is set up and its rules pass, which leaves the missing
    // home repeater.
    d.tacId = 0;
    EXPECT_EQ(msg(trunkSysError(d)), " Enter Home Repeater Number");
}

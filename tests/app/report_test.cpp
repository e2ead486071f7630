/*
 * Compares the report text of a document with stored fixtures, then checks how that text reaches a
 * file. One filler sets up the calls, slots, systems and features for both kinds of test, so the
 * text and the written file are held to the same fixture. The file tests run on a temporary drive
 * and record the message boxes, which lets them check after a failure both what is on the disk and
 * what the user was told.
 */
#include "app/document.h"
#include "tests/support/box_recorder.h"
#include "tests/support/files.h"
#include "tests/support/temp_drive.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

std::string fixture(const char* name) {
    return readFile(std::string(QVR_TEST_DATA) + "/" + name);
}

// N comes from the array itself, so the copy cannot run past the field. "023" in a longer field
// copies three characters and sets field[3] to NUL; the bytes after that keep their old values.
template <std::size_t N>
void put(char (&field)[N], const char* text) {
    // A text of N characters fills the field without its NUL.
    std::size_t n = std::min(std::strlen(text), N);
    std::memcpy(field, text, n);
    if (n < N) field[n] = 0;
}

TSysSlot slot(int record, int16_t type) {
    TSysSlot s;
    s.recIndex = int16_t(record);
    s.type = type;
    return s;
}

// Calls, systems and features with the edge cases of every block.
void fillMixed(TDocument& d) {
    // calls[1] stays as constructed, which leaves an unused entry between used ones. sysPos counts
    // slots from 0, so this call belongs to slot 1 and through it to systems[0].
    TCallRecord& a = d.calls[0];  // a trunking call
    a.type = callTrunk;
    a.sysPos = 1;
    put(a.trunk.name, "ALPHA");
    a.trunk.callType = 0;
    a.trunk.callOptions = 5;
    a.trunk.rxId = 123;
    a.trunk.txId = -5;
    a.trunk.txPower = 0;
    TCallRecord& b = d.calls[2];  // conventional, CSQ on transmit and DCS on receive: both tone lines
    b.type = callConv;
    b.sysPos = 0;
    put(b.conv.name, "BRAVO");
    b.conv.rxCode = 3;
    put(b.conv.rxTone, "023");
    b.conv.repeaterNo = 2;
    // The low 16 bits of 65537 are 1, so only a test of the whole value tells it from a type of 1.
    d.calls[3].type = 65537;  // not a trunking call
    put(d.calls[3].trunk.name, "HIDDEN");
    TCallRecord& c = d.calls[4];  // a name without its NUL; tone lines follow the receive code alone
    c.type = callConv;
    c.sysPos = 0;
    put(c.conv.name, "ABCDEFGHIJK");
    c.conv.callOptions = 3;
    c.conv.callType = 0;
    c.conv.txPower = 0;
    c.conv.txCode = 2;
    put(c.conv.txTone, "67.0");
    c.conv.repeaterNo = 1;
    TCallRecord& e = d.calls[5];  // coded values without a wording
    e.type = callTrunk;
    // Slot 4 holds a conventional system, although this call is a trunking one.
    e.sysPos = 4;
    e.trunk.callType = 5;
    e.trunk.txPower = 7;

    // Slot order and record order differ on purpose: slot 0 leads to systems[3] and slot 1 to
    // systems[0]. A report that used the slot position as the record index would print the wrong
    // data. Slot 2 stays empty, so there is also a gap in the list.
    d.slots[0] = slot(3, sysConv);
    TConvSysData& cs = d.systems[3].conv;
    d.systems[3].type = sysConv;
    put(cs.repeater[0].txFreq, "451.0250");
    put(cs.repeater[0].rxFreq, "456.0250");
    put(cs.repeater[1].txFreq, " 451");  // a leading blank leaves the line out
    cs.bandWidth = 0;
    d.slots[1] = slot(0, sysTrunk);
    TTrunkSysData& ts = d.systems[0].trunk;
    d.systems[0].type = sysTrunk;
    ts.repeater[0].ric = 1;
    put(ts.repeater[2].txFreq, "460.1250");
    put(ts.repeater[2].rxFreq, "465.1250");
    ts.homeRepeater = 3;
    ts.tacId = 42;
    ts.txInhibitLow = 10;
    ts.txInhibitHigh = 20;
    // Entry 1 keeps its zero, so the list holds positive, zero and negative values side by side.
    ts.adjacent[0] = 1;
    ts.adjacent[2] = 50;
    ts.adjacent[3] = -1;
    ts.area = 1;
    ts.txDataPolarity = 0;
    ts.bandWidth = 0;
    d.slots[3] = slot(77, sysTrunk);  // names no record
    d.slots[4] = slot(5, sysConv);
    d.systems[5].type = sysConv;
    d.systems[5].conv.bandWidth = 9;
    d.systems[5].conv.pllStep = 0;
    d.systems[5].conv.txData = 0;
    d.slots[5] = slot(6, sysTrunk);
    d.systems[6].type = sysTrunk;
    d.systems[6].trunk.area = 3;
    d.systems[6].trunk.pllStep = 2;

    TFeatureRecord& f = *d.features;
    // 0xD021 is above 32767, so the field holds the negative number -12255 with the same bit
    // pattern.
    f.featureFlags = int16_t(0xD021);  // bits 0, 5 and 12, and the unreported 14 and 15
    f.revert = 2;
    f.directSelect = 2;
    f.scanDropDelay = 5;
    f.txDwell = 9;
    f.voxHangTime = 2;
    f.dtmfRedial = 2;
    f.dtmfKeyPadEncode = 1;
    f.dtmfHangTime = 2;
    f.phoneTimeOut = 6;
    f.keyA = 7;
    f.keyB = 8;
    // Neither -1 nor 300 fits an unsigned byte, so a report that narrowed these values would
    // differ from the fixture.
    f.sqWideOpen = -1;
    f.sqWideClose = 300;
}

TEST(Report, EmptyDocument) {
    TDocument d;
    EXPECT_EQ(d.reportText(), fixture("report_empty.txt"));
}

TEST(Report, CallsSystemsAndFeaturesWithTheirEdgeCases) {
    TDocument d;
    fillMixed(d);
    EXPECT_EQ(d.reportText(), fixture("report_mixed.txt"));
}

TEST(Report, OtherFeatureValues) {
    TDocument d;
    TFeatureRecord& f = *d.features;
    // Sets bits 0 to 13 and leaves 14 and 15 clear, so every reported flag is on at once.
    f.featureFlags = 0x3FFF;
    f.revert = 3;
    f.directSelect = 1;
    f.scanDropDelay = 0;
    f.txDwell = 10;
    // The default is 1 and the mixed document uses 2, so 0 adds a further case; dtmfHangTime below
    // follows the same pattern.
    f.voxHangTime = 0;
    f.dtmfRedial = 1;
    f.dtmfHangTime = 0;
    f.phoneTimeOut = 1;
    f.dispatchTimeOut = 5;
    f.keyA = 3;
    f.keyB = 3;
    EXPECT_EQ(d.reportText(), fixture("report_features.txt"));
}

TEST(Report, SystemsAreNumberedByTheirPositionAfterAnInsert) {
    TDocument d;
    d.insertTrunkSystem();
    d.calls[0].type = callTrunk;
    d.calls[0].sysPos = 0;
    d.insertConvSystem();  // before the trunking system
    std::string text = d.reportText();
    // The newline in the searched text ends the number, so "Number 1" cannot match the start of
    // "Number 10".
    std::size_t conv = text.find("Conventional System : System Number 1\n");
    std::size_t trunk = text.find("Trunking System : System Number 2\n");
    EXPECT_NE(conv, std::string::npos);
    EXPECT_LT(conv, trunk);
    // The call was attached to position 0. The insert moves its system to position 1, printed as
    // 2, so the attachment has to move with the system.
    EXPECT_NE(text.find("System attached to :2\n"), std::string::npos);
}

TEST(Report, FileIsWrittenInTextModeOverAnyEarlierFile) {
    TempDrive drive;
    // Long old content exposes a file that is overwritten without being cut: leftover x characters
    // would break the exact comparison below.
    drive.put("REPORT.TXT", std::string(100000, 'x'));
    TDocument d;
    fillMixed(d);
    d.printReport("report.txt");
    std::string expected;
    // The fixture has bare newlines, while the file on the drive must have a carriage return
    // before each one.
    for (char c : fixture("report_mixed.txt")) expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(drive.get("REPORT.TXT"), expected);
}

// Whatever stands in the way is named with the reason, and nothing there changes.
TEST(Report, TargetThatCannotBeWrittenIsShownAndLeftAsItIs) {
    TempDrive drive;
    ASSERT_EQ(::mkfifo(drive.host("PIPE.TXT").c_str(), 0644), 0);  // would wait in open() for a reader
    std::filesystem::create_directories(drive.host("DIR.TXT"));
    const struct {
        const char* path;
        const char* box;
    } cases[] = {
        {"\\NO\\REPORT.TXT", "Could not print to D:\\NO\\REPORT.TXT: No such file or directory"},
        {"pipe.txt", "Could not print to D:\\PIPE.TXT: Not a regular file"},
        {"DIR.TXT", "Could not print to D:\\DIR.TXT: Is a directory"},
    };
    // A plain open() of the pipe for writing would block for lack of a reader, so the guard has to
    // exist before the loop starts.
    HangGuard guard;
    for (const auto& c : cases) {
        BoxRecorder boxes;
        TDocument d;
        d.printReport(c.path);
        ASSERT_EQ(boxes.shown.size(), 1u) << c.path;
        EXPECT_EQ(boxes.shown[0].text, c.box);
        EXPECT_EQ(boxes.shown[0].options, 0x0401);
    }
    // Just the pipe and the folder remain: no temporary file was left, and the absent folder NO
    // was not created.
    EXPECT_EQ(drive.count(""), 2u);
    EXPECT_TRUE(std::filesystem::is_fifo(drive.host("PIPE.TXT")));
    EXPECT_TRUE(std::filesystem::is_empty(drive.host("DIR.TXT")));
}

TEST(Report, WriteThatFailsKeepsTheEarlierFileAndIsShownWithTheReason) {
    TempDrive drive;
    drive.put("REPORT.TXT", "the report of last week");
    BoxRecorder boxes;
    TDocument d;
    fillMixed(d);
    {
        // The mixed report is longer than 100 bytes, so writing fails partway. The old text can
        // survive that only if the new report is completed elsewhere before it takes the place of
        // the earlier file.
        FileSizeLimit full(100);
        d.printReport("report.txt");
    }
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Could not print to D:\\REPORT.TXT: File too large");
    EXPECT_EQ(drive.get("REPORT.TXT"), "the report of last week");
    EXPECT_EQ(drive.count(""), 1u);  // no temporary file left behind
}

}  // namespace

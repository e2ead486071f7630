// The controls of the four dialogs in insertion order: bounds, kind and texts, help contexts.
#include <gtest/gtest.h>

#include "dialogs/aboutdlg.h"
#include "dialogs/addsysdlg.h"
#include "dialogs/featdlg.h"
#include "dialogs/setupdlg.h"
#include "tests/support/uitest.h"

namespace {

// Captions of a radio group joined by blanks, ten of them for a group ten rows high; the scan drop
// out delay and the transmit dwell share them.
const std::string delays = "0s 1s 3s 5s 10s 15s 20s 30s 45s 60s";
// The place in this list, from 0, is the value stored for the key: Off is 0 and Call Select is 7.
const std::string keys = "Off TAC Scan Dial Memo Key Lock Manual Revert Power Call Select";

TEST(DialogLayout, RadioFeatures) {
    // The dialog gets this record's address, so the record is declared first and is destroyed
    // after the dialog.
    TFeatureRecord rec;
    TFeatureDialog d(&rec);
    // Turbo Vision centres a view when it is inserted into its owner. This dialog has none, so
    // these are the bounds it was built with.
    EXPECT_EQ(d.getBounds(), TRect(1, 0, 79, 24));
    EXPECT_STREQ(d.title, "Radio Features");
    // ofCentered is two bits, one for each axis; comparing with the whole mask demands both.
    EXPECT_EQ(d.options & ofCentered, ofCentered);
    // A data transfer moves dataSize() bytes, so any other size would leave fields out or run past
    // the record.
    EXPECT_EQ(d.dataSize(), sizeof(TFeatureRecord));
    // Right and bottom edges are excluded: the first group covers rows 1 to 14, one for each of
    // its 14 captions. The order is also the Tab order, Cancel to OK and round to these check
    // boxes, and the feature editor's tests count their Tabs by it.
    expectLayout(&d, {
        {{1, 1, 26, 15}, "check Scan Menu Memo Dial Menu TAC Menu Power Menu Key Tone Menu Key Lock Menu VOX Menu "
                         "Power On Tone Battery Low Tone Connect Tone Priority Tone Priority Scan "
                         "Busy channel Lockout Electronic Stop", 16},
        {{27, 3, 36, 13}, "radio " + delays, 30},
        {{27, 1, 37, 2}, "text Scan Drop", 0},
        {{27, 2, 37, 3}, "text Out Delay", 0},
        {{37, 3, 46, 13}, "radio " + delays, 40},
        {{38, 1, 47, 2}, "text Transmit", 0},
        {{38, 2, 44, 3}, "text Dwell", 0},
        {{47, 3, 56, 6}, "radio 0s 1s 2s", 63},
        {{49, 1, 53, 2}, "text VOX", 0},
        {{47, 2, 57, 3}, "text Hang Time", 0},
        {{56, 3, 68, 5}, "radio Call System", 66},
        {{59, 1, 66, 2}, "text Direct", 0},
        {{57, 2, 67, 3}, "text Selection", 0},
        {{68, 3, 77, 9}, "radio 0s 1s 2s 3s 4s 5s", 68},
        {{70, 1, 75, 2}, "text DTMF", 0},
        {{67, 2, 77, 3}, "text Hang Time", 0},
        {{62, 6, 68, 7}, "num 4 0..255", 74},
        {{46, 6, 61, 7}, "text SQ Narrow Open", 0},
        {{62, 7, 68, 8}, "num 4 0..255", 75},
        {{46, 7, 62, 8}, "text SQ Narrow Close", 0},
        {{62, 8, 68, 9}, "num 4 0..255", 76},
        {{46, 8, 59, 9}, "text SQ Wide Open", 0},
        {{62, 9, 68, 10}, "num 4 0..255", 77},
        {{46, 9, 60, 10}, "text SQ Wide Close", 0},
        {{1, 16, 23, 19}, "radio No Revert Last Call Revert Talkback Revert", 11},
        {{2, 15, 19, 16}, "text Revert Operation", 0},
        {{1, 20, 19, 21}, "check DTMF Redial", 14},
        {{1, 21, 26, 22}, "check DTMF KeyPad Encode", 15},
        {{27, 16, 38, 23}, "radio Off 2min 3min 4min 5min 8min 10min", 50},
        {{27, 13, 33, 14}, "text Phone", 0},
        {{27, 14, 36, 15}, "text Time Out", 0},
        {{27, 15, 33, 16}, "text Timer", 0},
        {{38, 16, 47, 22}, "radio 0s 15s 30s 45s 60s 90s", 57},
        {{39, 13, 48, 14}, "text Dispatch", 0},
        {{39, 14, 48, 15}, "text Time Out", 0},
        {{39, 15, 45, 16}, "text Timer", 0},
        {{49, 11, 54, 19}, "radio " + keys, 78},
        {{49, 10, 55, 11}, "text A Key", 0},
        {{53, 11, 71, 19}, "radio " + keys, 78},
        {{56, 10, 71, 11}, "text B Key Function", 0},
        {{47, 19, 53, 20}, "num 4 0..100", 86},
        {{54, 19, 60, 20}, "num 4 0..100", 86},
        {{61, 19, 70, 20}, "text Key Call", 0},
        {{56, 21, 66, 23}, "button ~C~ancel 11", 88},
        {{66, 21, 76, 23}, "button ~O~K 10", 89},
        {{61, 20, 71, 21}, "text Selection", 0},
    });
}

TEST(DialogLayout, Setup) {
    TComSetting setting;
    TSetupDialog d(&setting);
    EXPECT_EQ(d.getBounds(), TRect(6, 6, 74, 19));
    EXPECT_STREQ(d.title, "Setup");
    EXPECT_EQ(d.options & ofCentered, ofCentered);
    EXPECT_EQ(d.dataSize(), sizeof(TComSetting));
    // OK is inserted before Cancel here, the other way round from the features editor, so Tab
    // leads from OK to Cancel.
    expectLayout(&d, {
        {{7, 2, 17, 3}, "text COM Port", 0},
        {{7, 3, 32, 5}, "radio COM 1 COM 2 COM 3 COM 4", 0},
        {{57, 10, 67, 12}, "button ~O~K 10", 114},
        {{43, 10, 53, 12}, "button ~C~ancel 11", 115},
    });
}

TEST(DialogLayout, AddSystem) {
    int16_t cell = 0;
    // Null pointers will do because the dialog is only built and inspected, never run.
    TAddSysDialog d(nullptr, nullptr, 0, nullptr, &cell);
    EXPECT_EQ(d.getBounds(), TRect(6, 7, 69, 16));
    EXPECT_STREQ(d.title, "Add System");
    EXPECT_EQ(d.options & ofCentered, ofCentered);
    // The two system buttons come before the radio group, so Tab reaches them first; they are told
    // apart by their commands, 208 and 206.
    expectLayout(&d, {
        {{21, 6, 33, 8}, "button ~T~runking 208", 108},
        {{35, 6, 51, 8}, "button Con~v~entional 206", 108},
        {{5, 2, 47, 4}, "radio Add System Before the current System Add System After the current System", 108},
        {{52, 6, 62, 8}, "button ~C~ancel 11", 115},
    });
}

TEST(DialogLayout, About) {
    TAboutDialog d;
    EXPECT_EQ(d.getBounds(), TRect(6, 6, 74, 19));
    EXPECT_STREQ(d.title, "About");
    // Neither centring bit may be set, so inserting this dialog leaves it where its bounds put it,
    // unlike Setup, which has the same bounds.
    EXPECT_EQ(d.options & ofCentered, 0);
    expectLayout(&d, {
        {{17, 3, 50, 4}, "text QVR530 - Ostrel Radio Programmer", 0},
        {{56, 10, 66, 12}, "button ~O~K 10", 0},
        {{23, 5, 48, 6}, "text Version 1.06", 0},
    });
}

}  // namespace

// The radio features editor on the headless screen: its rules in order, and what it stores.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/featdlg.h"
#include "dialogs/layout.h"
#include "tests/support/app_fixture.h"

namespace {

class FeatureDialogTest : public AppFixture {
protected:
    TFeatureRecord& rec() { return *app->features; }
    // A member because the blocks that set and compare it run later, inside runApp(), when a local
    // of the loop body would be gone.
    TFeatureRecord before;
};

// Compares raw bytes, so bits that no control shows count as well.
bool sameBytes(const TFeatureRecord& a, const TFeatureRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The change is made to a cleared record, so a case states only what differs from the defaults,
// and its outcome rests on those defaults.
struct RuleCase {
    const char* name;
    std::function<void(TFeatureRecord&)> change;  // applied to a default record
    const char* message;                          // null: accepted
    ushort options;
};

// The first broken rule gives the message: narrow squelch before wide. 51 is one above the default
// narrow close of 50. Both keys may share 0 (Off) or 7 (Call Select), but not 1 to 6. Key call 0
// means none chosen, so 7 with 0 and 6 with 5 are both refused; -1 counts as chosen and meets the
// range rule. A key call of 150 gets the editor's own message before the field's range check,
// while squelch 300 is left to the field, with options 0x0401.
const RuleCase ruleCases[] = {
    {"narrow open above close", [](TFeatureRecord& r) { r.sqNarrowOpen = 51; },
     "SQ Narrow Open is greater than SQ Narrow Close", 0x0400},
    {"narrow before wide", [](TFeatureRecord& r) { r.sqNarrowOpen = 51; r.sqWideOpen = 110; },
     "SQ Narrow Open is greater than SQ Narrow Close", 0x0400},
    {"wide open above close", [](TFeatureRecord& r) { r.sqWideOpen = 110; },
     "SQ Wide Open is greater than SQ Wide Close", 0x0400},
    {"both TAC", [](TFeatureRecord& r) { r.keyA = r.keyB = 1; },
     "Both Key A and Key B cannot have TAC Selected", 0x0400},
    {"both Scan", [](TFeatureRecord& r) { r.keyA = r.keyB = 2; },
     "Both Key A and Key B cannot have Scan Selected", 0x0400},
    {"both Dial Memo", [](TFeatureRecord& r) { r.keyA = r.keyB = 3; },
     "Both Key A and Key B cannot have Dial Memo Selected", 0x0400},
    {"both Key Lock", [](TFeatureRecord& r) { r.keyA = r.keyB = 4; },
     "Both Key A and Key B cannot have Key Lock Selected", 0x0400},
    {"both Manual Revert", [](TFeatureRecord& r) { r.keyA = r.keyB = 5; },
     "Both Key A and Key B cannot have Manual Revert Selected", 0x0400},
    {"both Power", [](TFeatureRecord& r) { r.keyA = r.keyB = 6; },
     "Both Key A and Key B cannot have Power Selected", 0x0400},
    {"key A Call Select without a call", [](TFeatureRecord& r) { r.keyA = 7; },
     "Select a Key Call for button A", 0x0400},
    {"key A call without Call Select", [](TFeatureRecord& r) { r.keyA = 6; r.keyACall = 5; },
     "Select Call Select for button A", 0x0400},
    {"key B Call Select without a call", [](TFeatureRecord& r) { r.keyB = 7; },
     "Select a Key Call for button B", 0x0400},
    {"key B call without Call Select", [](TFeatureRecord& r) { r.keyB = 6; r.keyBCall = 5; },
     "Select Call Select for button B", 0x0400},
    {"key call A 150 before the field's range", [](TFeatureRecord& r) { r.keyA = 7; r.keyACall = 150; },
     "Key Call A should be between 1 to 100", 0x0400},
    {"key call A below 0", [](TFeatureRecord& r) { r.keyA = 7; r.keyACall = -1; },
     "Key Call A should be between 1 to 100", 0x0400},
    {"key call B 150", [](TFeatureRecord& r) { r.keyB = 7; r.keyBCall = 150; },
     "Key Call B should be between 1 to 100", 0x0400},
    {"squelch 300 caught by the field", [](TFeatureRecord& r) { r.sqNarrowClose = 300; },
     "Number must be from 0 to 255.", 0x0401},
    {"open equal to close", [](TFeatureRecord& r) { r.sqNarrowOpen = r.sqNarrowClose = 30; r.sqWideOpen = r.sqWideClose; },
     nullptr, 0},
    {"both keys Off", [](TFeatureRecord& r) { r.keyA = r.keyB = 0; }, nullptr, 0},
    {"both keys Call Select, same call",
     [](TFeatureRecord& r) { r.keyA = r.keyB = 7; r.keyACall = r.keyBCall = 5; }, nullptr, 0},
    {"key calls at the top of the range",
     [](TFeatureRecord& r) { r.keyA = r.keyB = 7; r.keyACall = r.keyBCall = 100; }, nullptr, 0},
};

TEST_F(FeatureDialogTest, RulesInOrder) {
    // The loop only queues work; runApp() at the end plays the cases one after another. The blocks
    // may hold on to c because it refers to an element of the static table.
    for (const RuleCase& c : ruleCases) {
        // The reset is queued too, since the case before must have closed its editor before the
        // record changes.
        screen.then([&] {
            rec().clear();
            c.change(rec());
            before = rec();
            boxes.shown.clear();
        });
        radioFeatures();
        screen.alt('o');
        // An accepted OK has already closed the editor, so an Esc sent then would go to the
        // application instead.
        if (c.message) screen.key(kbEsc);  // OK was refused: leave the editor
        screen.then([&] {
            SCOPED_TRACE(c.name);
            // Holds both ways: a refusal stores nothing, and an acceptance stores the same values
            // back.
            EXPECT_TRUE(sameBytes(rec(), before));
            EXPECT_FALSE(screen.contains("Radio Features")) << "the editor is still open";
            if (c.message) {
                EXPECT_EQ(app->dialogEndCommand, cmCancel);
                ASSERT_EQ(boxes.shown.size(), 1u);
                EXPECT_EQ(boxes.shown[0].text, c.message);
                EXPECT_EQ(boxes.shown[0].options, c.options);
            } else {
                EXPECT_EQ(app->dialogEndCommand, cmOK);
                // shown[0] is read only if the expectation fails, which means there is a box to
                // read.
                EXPECT_TRUE(boxes.shown.empty()) << boxes.shown[0].text;
            }
        });
    }
    runApp();
}

TEST_F(FeatureDialogTest, RefusedOkThenCancelKeepsTheRecord) {
    before = rec();
    radioFeatures();
    // Tab follows insertion order: the first goes to OK, the second wraps to the feature check
    // boxes, five more pass the radio groups up to the DTMF hang time, and the eighth reaches the
    // field. Entering it selects its text, so the typed digits replace it. A control added on the
    // way would break the count.
    for (int i = 0; i < 8; ++i) screen.key(kbTab);  // from Cancel round to SQ Narrow Open
    screen.type("99");                               // above SQ Narrow Close (50)
    screen.alt('o');
    screen.then([&] {
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, "SQ Narrow Open is greater than SQ Narrow Close");
        EXPECT_TRUE(screen.contains("Radio Features")) << "a refused OK keeps the editor open";
    });
    screen.key(kbEsc);
    runApp();
    EXPECT_EQ(app->dialogEndCommand, cmCancel);
    EXPECT_TRUE(sameBytes(rec(), before));
}

TEST_F(FeatureDialogTest, AcceptedOkStoresEveryByte) {
        // Bit 0 is set here, so the Space below turns 0xD235 into 0xD234, and the two top bits
        // must come through unchanged.
        rec().featureFlags = int16_t(0xC000 | 0x1235);  // bits 14 and 15 have no check box
    rec().scanDropDelay = 9;
    rec().txDwell = 3;
    rec().voxHangTime = 2;
    rec().directSelect = 1;
    rec().dtmfHangTime = 5;
    // The values must satisfy the rules or OK would be refused: 10, and later 15, is not above 20,
    // 30 is not above 255, key A is 7 with a call, and key B is 3 without one.
    rec().sqNarrowOpen = 10;
    rec().sqNarrowClose = 20;
    rec().sqWideOpen = 30;
    rec().sqWideClose = 255;
    rec().revert = 2;
    rec().dtmfRedial = 1;
    rec().dtmfKeyPadEncode = 1;
    rec().phoneTimeOut = 6;
    rec().dispatchTimeOut = 5;
    rec().keyA = 7;
    rec().keyB = 3;
    rec().keyACall = 42;
    rec().keyBCall = 0;
    TFeatureRecord expected = rec();
    expected.featureFlags ^= 1;  // Space on the first check box
    expected.sqNarrowOpen = 15;

    radioFeatures();
    screen.key(kbTab);
    screen.key(kbTab);  // the feature check boxes
    screen.key(kbSpace);
    // Five radio groups, then SQ Narrow Open, where 15 replaces the selected 10.
    for (int i = 0; i < 6; ++i) screen.key(kbTab);
    screen.type("15");
    screen.alt('o');
    runApp();
    EXPECT_EQ(app->dialogEndCommand, cmOK);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(sameBytes(rec(), expected));
    EXPECT_EQ(rec().featureFlags & 0xC000, 0xC000);
}

TEST_F(FeatureDialogTest, CancelAndEscChangeNothing) {
    before = rec();
    // Each lambda only queues its key; both ways out must end the dialog with cmCancel.
    const std::function<void()> leaves[] = {[&] { screen.key(kbEsc); }, [&] { screen.alt('c'); }};
    for (const auto& leave : leaves) {
        radioFeatures();
        screen.key(kbTab);
        screen.key(kbTab);
        screen.key(kbSpace);  // a change on screen that must not reach the record
        leave();
        screen.then([&] {
            EXPECT_EQ(app->dialogEndCommand, cmCancel);
            EXPECT_TRUE(sameBytes(rec(), before));
        });
    }
    runApp();
}

}  // namespace

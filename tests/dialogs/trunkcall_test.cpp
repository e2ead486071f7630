// The trunking call editor on the headless backend.
#include "dialogs/trunkcall.h"

#include <cstring>

#include "dialogs/commands.h"
#include "dialogs/tinptfld.h"
#include "tests/support/uitest.h"

namespace {

// The dialog works directly on the calls array, which the tests fill in order of system position
// and inspect after the run. Input and screen.then steps are queued before runOnce plays them.
// Because runOnce also destroys the dialog, later checks may use just calls and boxes.
struct TrunkCall : UiTest {
    TCallRecord calls[numCalls];

    // n trunking calls of position pos from record `from`, named "A", "B", ... with Rx ID 5.
    void addCalls(int from, int n, int pos) {
        for (int i = 0; i < n; ++i) {
            TCallRecord& c = calls[from + i];
            c.type = callTrunk;
            c.sysPos = static_cast<int16_t>(pos);
            c.trunk.name[0] = static_cast<char>('A' + i);
            c.trunk.rxId = 5;
        }
    }
    // Opening can already change calls: for a position without calls the constructor makes one.
    TTrunkCallDialog* open(int pos) { return place(new TTrunkCallDialog(calls, pos)); }

    // These helpers find a control by its type and its place in the insertion order, which
    // LayoutInInsertionOrder pins down. Rx ID is inserted before Tx ID, so they are number fields
    // 0 and 1; a changed order would make the tests edit the wrong field.
    TInputLine* name(TTrunkCallDialog* d) { return nth<TInputLine>(d, 0); }
    TRadioButtons* callType(TTrunkCallDialog* d) { return nth<TRadioButtons>(d, 0); }
    TInputNum* rxId(TTrunkCallDialog* d) { return nth<TInputNum>(d, 0); }
    TInputNum* txId(TTrunkCallDialog* d) { return nth<TInputNum>(d, 1); }
    std::string callNumber(TTrunkCallDialog* d) {
        // Static text is copied out with up to 255 characters and a NUL.
        char s[256] = {};
        d->callNumberText->getText(s);
        return s;
    }
    // Runs and destroys the dialog as the system editor does.
    ushort runOnce(TTrunkCallDialog* d) {
        ushort end = run(d);
        // Takes the subviews down while the dialog is still a complete object; the delete then
        // frees the dialog itself.
        d->shutDown();
        delete d;
        return end;
    }
};

}  // namespace

TEST_F(TrunkCall, LayoutInInsertionOrder) {
    // Position 6 is shown as system "7". All records are free, so the new call goes into record 0
    // and is shown as call "1".
    auto* d = new TTrunkCallDialog(calls, 6);
    EXPECT_EQ(d->getBounds(), TRect(3, 1, 78, 24));
    EXPECT_TRUE((d->options & ofCentered) == ofCentered);
    EXPECT_STREQ(d->title, "Trunking Call");
    expectLayout(d, {
        {{21, 1, 28, 2}, "text 1", 0},
        {{3, 1, 15, 2}, "text Call Number", 0},
        {{17, 3, 21, 4}, "text 7", 0},
        {{3, 3, 17, 4}, "text System Number", 0},
        {{43, 3, 53, 4}, "text Call Name", 0},
        {{3, 6, 14, 7}, "text Call Type", 0},
        {{22, 6, 35, 7}, "text Call Options", 0},
        {{49, 9, 59, 10}, "text LTR Tx ID", 0},
        {{3, 11, 13, 12}, "text TX Power", 0},
        {{54, 3, 67, 4}, "line 11", 116},
        {{3, 7, 18, 9}, "radio Phone Dispatch", 119},
        {{22, 7, 39, 10}, "check Call Alert Talk Around Queuing", 133},
        {{63, 7, 69, 8}, "num 4 0..250", 136},
        {{49, 7, 59, 8}, "text LTR Rx ID", 0},
        {{63, 9, 69, 10}, "num 4 0..250", 137},
        {{3, 12, 14, 14}, "radio Low High", 121},
        {{38, 17, 48, 19}, "button ~D~elete 223", 0},
        {{49, 17, 61, 19}, "button ~P~revious 8", 0},
        {{63, 17, 73, 19}, "button ~N~ext 7", 0},
        {{38, 20, 48, 22}, "button ~O~K 10", 114},
        {{50, 20, 63, 22}, "button ~A~ddNewCall 222", 0},
    });
    // The qualifier is needed because the dialog has its own current, the index of the record
    // shown, which hides the group's selected view. Button 3 is OK, after Delete, Previous and
    // Next.
    EXPECT_EQ(d->TGroup::current, nth<TButton>(d, 3));  // OK is the selected view
    delete d;
}

TEST_F(TrunkCall, TheCallShown) {
    addCalls(0, 3, 0);
    addCalls(3, 2, 1);
    TTrunkCallDialog* d = open(1);
    // Records 0 to 2 belong to position 0, so the first call of position 1 is record 3.
    EXPECT_EQ(d->current, 3);
    EXPECT_EQ(d->getBounds(), TRect(2, 0, 77, 23));  // centred on the 80 by 23 desktop
    screen.then([&] {
        EXPECT_TRUE(screen.contains("Trunking Call"));
        // The dialog starts at column 2 and the desktop at screen row 1, so a text at (21, 1) in
        // the dialog is at (23, 2) on the screen.
        EXPECT_EQ(screen.textAt(2 + 21, 1 + 1, 1), "4");  // call number: record index + 1
        EXPECT_EQ(screen.textAt(2 + 17, 1 + 3, 1), "2");  // system number: position + 1
        EXPECT_EQ(screen.textAt(2 + 49, 1 + 7, 9), "LTR Rx ID");
        EXPECT_TRUE(nth<TButton>(d, 3)->getState(sfFocused));  // OK
    });
    screen.key(kbEsc);
    EXPECT_EQ(runOnce(d), cmCancel);
}

// The new call goes between the neighbouring systems, which keeps the records in order of
// position. Records 0 to 4 stay, the new one takes 5, and the first call of position 2 moves from
// 5 to 6.
TEST_F(TrunkCall, OpeningASystemWithoutCallsMakesOneThatEscKeeps) {
    addCalls(0, 5, 0);
    addCalls(5, 3, 2);
    TTrunkCallDialog* d = open(1);
    EXPECT_EQ(d->current, 5);
    EXPECT_EQ(callNumber(d), "6");
    screen.key(kbEsc);
    runOnce(d);
    EXPECT_EQ(int(calls[5].sysPos), 1);
    EXPECT_EQ(int(calls[5].type), callTrunk);
    // A new call starts as Dispatch, the second radio button, which counts as 1.
    EXPECT_EQ(int(calls[5].trunk.callType), 1);
    EXPECT_EQ(int(calls[6].sysPos), 2);
    EXPECT_EQ(calls[6].trunk.name[0], 'A');
}

TEST_F(TrunkCall, RefusedWhenEveryRecordIsUsed) {
    for (int i = 0; i < numCalls; ++i) addCalls(i, 1, i / 10);
    TCallRecord before[numCalls];
    std::memcpy(before, calls, sizeof calls);
    // When its check fails, validView destroys the dialog and returns null, so there is nothing to
    // delete here. The position without calls needs a record of its own and none is free.
    TView* v = app.validView(new TTrunkCallDialog(calls, 20));
    EXPECT_EQ(v, nullptr);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"All calls have been used"});
    EXPECT_EQ(std::memcmp(before, calls, sizeof calls), 0);
}

TEST_F(TrunkCall, PhoneNameRule) {
    struct Case {
        const char* name;
        bool phone;
        bool passes;
    } cases[] = {{"ABCDEFGHIJ", true, false},
                 {"ABCDEFGHI", true, true},
                 {"ABCDEFGHIJ", false, true},
                 {" BCDEFGHIJ", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a fresh record; otherwise the name and call type stored by the case
        // before would still be there.
        calls[0] = TCallRecord();
        addCalls(0, 1, 0);
        boxes.shown.clear();
        TTrunkCallDialog* d = open(0);
        retype(name(d), c.name);
        TPoint item = callType(d)->makeGlobal(TPoint{1, c.phone ? 0 : 1});  // Phone, Dispatch
        screen.click(item.x, item.y);
        screen.alt('o');
        // A refused OK leaves the dialog open, so Esc has to end the run. After an accepted OK the
        // dialog is already gone.
        if (!c.passes) screen.key(kbEsc);
        EXPECT_EQ(runOnce(d), c.passes ? cmOK : cmCancel);
        if (c.passes) {
            EXPECT_TRUE(boxes.shown.empty());
            EXPECT_STREQ(calls[0].trunk.name, c.name);
            EXPECT_EQ(int(calls[0].trunk.callType), c.phone ? 0 : 1);
        } else {
            EXPECT_EQ(boxes.texts(),
                      std::vector<std::string>{"Only 9 characters in the Call Name Field when Phone is selected"});
            EXPECT_STREQ(calls[0].trunk.name, "A");  // a refused OK stores nothing
        }
    }
}

TEST_F(TrunkCall, RxIdRuleAndTheTxIdFieldsOwnRange) {
    addCalls(0, 1, 0);
    TTrunkCallDialog* d = open(0);
    // The field itself accepts 0, as its range is 0 to 250. The refusal comes from the dialog's
    // own rule for the Rx ID.
    retype(rxId(d), "0");
    screen.alt('o');
    screen.then([&] { EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Rx ID should be 1 to 250"}); });
    retype(rxId(d), "7");
    retype(txId(d), "300");
    screen.key(kbTab);  // refused by the field: the focus stays
    screen.then([&] { EXPECT_TRUE(txId(d)->getState(sfFocused)); });
    // Moving the focus with the mouse does not check the field, so 300 stays behind and adds no
    // message. OK then checks all fields and shows the second range message.
    clickOn(name(d));
    screen.alt('o');  // the field's own rule keeps the dialog open
    // The field shows 7 by now, but a refused OK stores nothing, so the record still holds 5.
    screen.then([&] { EXPECT_EQ(int(calls[0].trunk.rxId), 5); });
    retype(txId(d), "0");  // Tx ID 0 passes
    screen.alt('o');
    EXPECT_EQ(runOnce(d), cmOK);
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"Rx ID should be 1 to 250", "Number must be from 0 to 250.",
                                               "Number must be from 0 to 250."}));
    EXPECT_EQ(int(calls[0].trunk.rxId), 7);
    EXPECT_EQ(int(calls[0].trunk.txId), 0);
}

// Position 1 has records 1 to 3, shown as calls 2 to 4, with other systems on both sides. Stepping
// must stay within these three, and adding must move the last system's record up.
TEST_F(TrunkCall, NextPreviousAndAddStoreFirst) {
    addCalls(0, 1, 0);
    addCalls(1, 3, 1);
    addCalls(4, 1, 2);
    TTrunkCallDialog* d = open(1);
    retype(name(d), "A2");
    screen.alt('n');
    screen.then([&] {
        EXPECT_STREQ(calls[1].trunk.name, "A2");
        EXPECT_EQ(callNumber(d), "3");
        EXPECT_STREQ(name(d)->data, "B");
    });
    screen.alt('p');
    // The first Previous returns from call 3 to call 2, the second wraps from the system's first
    // call to call 4.
    screen.alt('p');  // wraps to the system's last call
    screen.then([&] { EXPECT_EQ(callNumber(d), "4"); });
    screen.alt('a');  // a new call after the one shown
    screen.then([&] {
        EXPECT_EQ(callNumber(d), "5");
        EXPECT_STREQ(name(d)->data, "");
    });
    retype(rxId(d), "0");
    screen.alt('n');  // refused by the Rx ID rule: no store, no step
    screen.then([&] { EXPECT_EQ(callNumber(d), "5"); });
    screen.key(kbEsc);
    runOnce(d);
    EXPECT_EQ(int(calls[4].sysPos), 1);
    // Esc keeps the added call even though its Rx ID of 0 would not pass the rule.
    EXPECT_EQ(int(calls[4].trunk.rxId), 0);
    EXPECT_EQ(int(calls[5].sysPos), 2);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Rx ID should be 1 to 250"});
}

TEST_F(TrunkCall, AddWithEveryRecordUsed) {
    for (int i = 0; i < numCalls; ++i) addCalls(i, 1, i / 10);
    TTrunkCallDialog* d = open(3);
    screen.alt('a');
    // Ten calls for each position put the first call of position 3 in record 30. The refused Add
    // leaves that call on screen.
    screen.then([&] { EXPECT_EQ(callNumber(d), "31"); });
    screen.key(kbEsc);
    runOnce(d);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"All calls have been used"});
}

TEST_F(TrunkCall, DeleteAsksAndShowsTheNextCallThenEnds) {
    addCalls(0, 2, 0);
    addCalls(2, 1, 1);
    TTrunkCallDialog* d = open(0);
    // The answer is changed in steps because each Delete asks while the dialog runs. Answering No
    // must leave the record alone.
    screen.then([&] { boxes.confirm = cmNo; });
    screen.alt('d');
    screen.then([&] {
        EXPECT_EQ(calls[0].trunk.name[0], 'A');
        boxes.confirm = cmYes;
    });
    screen.alt('d');
    screen.then([&] {
        // Deleting closes the gap: B moves from record 1 to record 0 and is therefore shown as
        // call 1.
        EXPECT_STREQ(name(d)->data, "B");
        EXPECT_EQ(callNumber(d), "1");
    });
    retype(txId(d), "300");  // left out of range with the mouse: the closing check must not keep it open
    clickOn(name(d));
    screen.alt('d');
    EXPECT_EQ(runOnce(d), cmDeleteCall);
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"Are you sure you want to delete",
                                                       "Are you sure you want to delete",
                                                       "Are you sure you want to delete", "Last Call Deleted"}));
    EXPECT_EQ(int(calls[0].sysPos), 1);  // the other system's call, untouched
    // The other system's call has moved from record 2 to record 0, where the deleted call was. A
    // Tx ID still 0 shows that the 300 in the field was not stored into it.
    EXPECT_EQ(int(calls[0].trunk.txId), 0);
    EXPECT_TRUE(isFreeCall(calls[1]));
}

// Delete finding no call of the system at all (its records changed under the editor) ends the editor
// without deleting any record.
TEST_F(TrunkCall, DeleteWithNoCallOfTheSystemLeftEnds) {
    addCalls(0, 1, 0);
    TTrunkCallDialog* d = open(0);
    // The dialog was opened for position 0, so after this change its search for a call of that
    // position finds nothing.
    screen.then([&] { calls[0].sysPos = 4; });
    screen.alt('d');
    EXPECT_EQ(runOnce(d), cmDeleteCall);
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"Are you sure you want to delete", "No Call to  Delete"}));
    EXPECT_EQ(int(calls[0].sysPos), 4);
    EXPECT_EQ(calls[0].trunk.name[0], 'A');
}

TEST_F(TrunkCall, DamagedRecordsAreShownAndStoredInsideTheirFields) {
    addCalls(0, 1, 0);
    std::memset(&calls[0].trunk, 0x58, sizeof calls[0].trunk);  // "XXXX..." without a NUL, huge numbers
    // Neither value matches a radio button: the call type has 0 and 1, the power Low and High.
    calls[0].trunk.callType = 7;
    calls[0].trunk.txPower = -3;
    TTrunkCallDialog* d = open(0);
    screen.then([&] {
        EXPECT_STREQ(name(d)->data, "XXXXXXXXXX");
        EXPECT_STREQ(rxId(d)->text(), "999");
    });
    // Both IDs start as 999, the largest number that fits the field. They have to be replaced
    // before OK, since 999 is above 250.
    retype(rxId(d), "9");
    retype(txId(d), "9");
    clickOn(callType(d));  // Phone: the 10-character name is refused
    screen.alt('o');
    retype(name(d), "SHORT");
    screen.alt('o');
    EXPECT_EQ(runOnce(d), cmOK);
    EXPECT_STREQ(calls[0].trunk.name, "SHORT");
    EXPECT_EQ(int(calls[0].trunk.rxId), 9);
    EXPECT_EQ(int(calls[0].sysPos), 0);
}

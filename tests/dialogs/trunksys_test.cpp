// The trunking system editor on the headless backend.
#include "dialogs/trunksys.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "dialogs/calllist.h"
#include "dialogs/commands.h"
#include "dialogs/tinptfld.h"
#include "tests/support/uitest.h"

namespace {

// Drives the trunking system dialog with scripted keys and clicks over in-memory systems, slots
// and calls, then checks those arrays, the end command and the message boxes. A test usually fills
// the arrays with addSystems, opens the dialog, queues its script and lets runOnce play it.
// Callbacks queued with screen.then run at their place in that script, while the dialog is still
// alive, so they can see states that are gone once it closes. The arrays belong to the fixture and
// outlive each dialog, so what one dialog stores is what the next one in the same test starts
// from.
void setFreq(char* field, const char* text) {
    std::memset(field, 0, freqTextSize);
    std::memcpy(field, text, std::min<size_t>(std::strlen(text), freqTextSize - 1));
}

struct TrunkSys : UiTest {
    // The dialog gets pointers into these arrays, so the tests read its results here after it has
    // been deleted.
    TSysRecord systems[numSystems];
    TSysSlot slots[numSystems];
    TCallRecord calls[numCalls];

    // Trunking systems at positions 0..n-1, in records n-1..0 (so record and position differ), each of
    // them passing every rule.
    void addSystems(int n) {
        // With n = 3, positions 0, 1, 2 use records 2, 1, 0; with n = 2, position 1 uses record 0.
        // Slots are reset, but in a record only the fields assigned below change, so a repeated
        // call within a test leaves the other fields as the last dialog stored them.
        for (int p = 0; p < n; ++p) {
            const int rec = n - 1 - p;
            slots[p] = TSysSlot();
            slots[p].recIndex = static_cast<int16_t>(rec);
            slots[p].type = sysTrunk;
            TSysRecord& s = systems[rec];
            s.type = sysTrunk;
            setFreq(s.trunk.repeater[0].txFreq, "450.0000");
            setFreq(s.trunk.repeater[0].rxFreq, "455.0000");
            // With no TAC repeater set, typing only a TAC ID breaks a rule, which a case in
            // RulesThroughTheDialog depends on.
            s.trunk.tacRepeater = 0;
        }
    }
    // Placed on the desktop before the script is written, because clickOn and retype aim at the
    // place a field has on the screen.
    TTrunkSysDialog* open(int pos, int newSystemFlag = 0) {
        return place(new TTrunkSysDialog(systems, slots, pos, calls, newSystemFlag));
    }
    // Ends the dialog's life: d and the fields found through tx or num must not be used after this
    // returns. Callbacks that capture d are fine, as they run inside run.
    ushort runOnce(TTrunkSysDialog* d) {
        ushort end = run(d);
        d->shutDown();
        delete d;
        return end;
    }
    // Repeater n's Tx field (n from 1).
    TInputLine* tx(TTrunkSysDialog* d, int n) { return nth<TInputLine>(d, 2 * (n - 1)); }
    // The numbers in data order: 0..3 adjacent, 4 and 5 TX inhibit, 6 TAC ID, 7 TAC repeater, 8 home.
    TInputNum* num(TTrunkSysDialog* d, int i) { return nth<TInputNum>(d, i); }
};

}  // namespace

TEST_F(TrunkSys, LayoutTextsAndHelpInInsertionOrder) {
    // Each row holds the bounds inside the dialog, a description of the view and its help context,
    // 0 for plain texts. The order counts as much as the values, since tx, num and nth find views
    // by insertion order.
    std::vector<LayoutRow> expect{
        {{62, 1, 69, 2}, "text 3", 0},
        {{10, 2, 73, 3}, "text Rptr   Tx Freq   Rx Freq   RIC   Rptr  Tx Freq  Rx Freq  RIC", 0},
        {{46, 1, 60, 2}, "text System Number", 0},
        {{1, 9, 6, 10}, "text Area", 0},
        {{1, 13, 11, 14}, "text PLL Steps", 0},
        {{24, 14, 33, 15}, "text Adjacent", 0},
        {{20, 15, 34, 16}, "text System Number", 0},
        {{46, 13, 57, 14}, "text TX Inhibit", 0},
        {{49, 14, 56, 15}, "text TAC ID", 0},
        {{1, 16, 21, 17}, "text TAC Repeater Number", 0},
        {{1, 17, 15, 18}, "text Home Repeater", 0},
        {{1, 18, 18, 19}, "text Tx Data Polarity", 0},
        {{65, 13, 67, 14}, "text -", 0},
        {{42, 15, 44, 16}, "text 4", 0},
        {{42, 14, 44, 15}, "text 3", 0},
        {{34, 15, 36, 16}, "text 2", 0},
        {{34, 14, 36, 15}, "text 1", 0},
        {{20, 18, 36, 19}, "text BandWidth", 0},
    };
    // Repeaters 1 to 10 fill rows 3 to 12 of the left half.
    for (int n = 1; n <= 10; ++n) {
        const int r = n + 2;
        expect.push_back({{11, r, 13, r + 1}, "text " + std::to_string(n), 0});
        expect.push_back({{16, r, 26, r + 1}, "line 9", 92});
        expect.push_back({{27, r, 37, r + 1}, "line 9", 93});
        expect.push_back({{37, r, 42, r + 1}, "yn", 94});
    }
    // Repeaters 11 to 20 use the same rows in the right half: 11 - 8 = 3 and 20 - 8 = 12.
    for (int n = 11; n <= 20; ++n) {
        const int r = n - 8;
        expect.push_back({{43, r, 46, r + 1}, "text " + std::to_string(n), 0});
        expect.push_back({{47, r, 57, r + 1}, "line 9", 92});
        expect.push_back({{58, r, 68, r + 1}, "line 9", 93});
        expect.push_back({{68, r, 73, r + 1}, "yn", 94});
    }
    std::vector<LayoutRow> rest = {
        {{1, 10, 8, 12}, "radio 0 1", 95},
        {{1, 14, 14, 16}, "radio 10KHz 12.5KHz", 97},
        {{36, 14, 42, 15}, "num 3 0..50", 105},
        {{36, 15, 42, 16}, "num 3 0..50", 105},
        {{44, 14, 49, 15}, "num 3 0..50", 105},
        {{44, 15, 49, 16}, "num 3 0..50", 105},
        {{57, 13, 63, 14}, "num 4 0..250", 106},
        {{67, 13, 73, 14}, "num 4 0..250", 106},
        {{56, 14, 62, 15}, "num 4 0..250", 107},
        {{21, 16, 27, 17}, "num 3 0..20", 99},
        {{16, 17, 22, 18}, "num 3 0..20", 100},
        {{1, 19, 14, 21}, "radio Invert Normal", 101},
        {{20, 19, 32, 21}, "radio Narrow Wide", 103},
        {{39, 19, 50, 21}, "button ~D~elete 221", 113},
        {{39, 17, 50, 19}, "button ~E~ditCall 214", 110},
        {{50, 17, 62, 19}, "button ~P~revious 8", 111},
        {{63, 17, 73, 19}, "button ~N~ext 7", 112},
        {{60, 15, 73, 17}, "button ~A~ddSystem 216", 108},
        {{52, 19, 62, 21}, "button ~O~K 10", 114},
        {{63, 19, 73, 21}, "button ~C~ancel 11", 115},
    };
    expect.insert(expect.end(), rest.begin(), rest.end());

    addSystems(3);
    auto* d = new TTrunkSysDialog(systems, slots, 2, calls, 0);
    EXPECT_EQ(d->getBounds(), TRect(3, 1, 77, 23));
    // ofCentered combines the horizontal and the vertical flag, so the masked value is compared
    // with the whole constant; a plain non-zero test would pass with one of them.
    EXPECT_TRUE((d->options & ofCentered) == ofCentered);
    EXPECT_STREQ(d->title, "Trunking System");
    expectLayout(d, expect);
    EXPECT_EQ(d->current, nth<TButton>(d, 6));  // the focus starts on Cancel
    delete d;
}

TEST_F(TrunkSys, DataTransferIsExactlyTheTrunkingPart) {
    addSystems(1);
    TSysRecord& s = systems[0];
    // Frequencies differ for each repeater, so a mixed-up field would show: n = 0 gives 446.1250
    // and 470.5000, n = 10 (repeater 11) gives 456.1250 and 480.5000. The RIC alternates, so
    // repeater 2 shows Y and repeater 11 shows N.
    for (int n = 0; n < numRepeaters; ++n) {
        char t[freqTextSize];
        std::snprintf(t, sizeof t, "4%02d.1250", 46 + n);
        setFreq(s.trunk.repeater[n].txFreq, t);
        std::snprintf(t, sizeof t, "4%02d.5000", 70 + n);
        setFreq(s.trunk.repeater[n].rxFreq, t);
        s.trunk.repeater[n].ric = n % 2;
    }
    s.trunk.area = 1;
    s.trunk.pllStep = 1;
    s.trunk.adjacent[0] = 1, s.trunk.adjacent[1] = 2, s.trunk.adjacent[2] = 3, s.trunk.adjacent[3] = 50;
    s.trunk.txInhibitLow = 10, s.trunk.txInhibitHigh = 200;
    s.trunk.tacId = 7, s.trunk.tacRepeater = 3, s.trunk.homeRepeater = 4;
    s.trunk.txDataPolarity = 0, s.trunk.bandWidth = 0;
    // A pattern in the conventional part makes a store that runs past the trunking part visible in
    // the final comparison.
    std::memset(&s.conv, 0xAB, sizeof s.conv);
    const TSysRecord before = s;

    TTrunkSysDialog* d = open(0);
    EXPECT_EQ(d->dataSize(), sizeof(TTrunkSysData));
    TTrunkSysData out;
    // Bytes that getData leaves unwritten keep this pattern and make the comparison with the
    // record fail.
    std::memset(&out, 0x5A, sizeof out);
    d->getData(&out);
    EXPECT_EQ(std::memcmp(&out, &before.trunk, sizeof out), 0);

    screen.then([&] {
        // values where the layout puts them: the dialog stands at (3,1) of the screen
        EXPECT_EQ(screen.textAt(3 + 36, 1 + 14, 6), " 1    ");
        EXPECT_EQ(screen.textAt(3 + 44, 1 + 15, 5), " 50  ");
        EXPECT_EQ(screen.textAt(3 + 56, 1 + 14, 6), " 7    ");
        EXPECT_STREQ(tx(d, 11)->data, "456.1250");
        EXPECT_EQ(screen.textAt(3 + 68, 1 + 3, 3), " N ");           // repeater 11 RIC
        EXPECT_EQ(screen.textAt(3 + 37, 1 + 4, 3), " Y ");           // repeater 2 RIC
        EXPECT_EQ(screen.textAt(3 + 46, 1 + 1, 13), "System Number");
    });
    retype(num(d, 6), "9");
    screen.alt('n');
    EXPECT_EQ(runOnce(d), cmNext);
    // One field was typed, so the rest must come back from the dialog byte for byte.
    TSysRecord expectAfter = before;
    expectAfter.trunk.tacId = 9;
    EXPECT_EQ(std::memcmp(&s, &expectAfter, sizeof s), 0);  // conv part and type untouched
}

TEST_F(TrunkSys, OkWithABadValueShowsItsMessageOnceAndStoresNothing) {
    addSystems(1);
    const TSysRecord before = systems[0];
    TTrunkSysDialog* d = open(0);
    retype(tx(d, 3), "444.0000");
    screen.alt('o');
    screen.then([&] { EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Tx Frequency Out of range"}); });
    // The refused OK leaves the dialog open, so the script needs Esc to end it.
    screen.key(kbEsc);
    EXPECT_EQ(runOnce(d), cmCancel);
    EXPECT_EQ(std::memcmp(&systems[0], &before, sizeof before), 0);
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(TrunkSys, RulesThroughTheDialog) {
    struct Case {
        int field;  // TInputNum index: 0..3 adjacent, 4, 5 TX inhibit, 6 TAC ID, 7 TAC repeater, 8 home
        const char* typed;
        int32_t tacId;  // in the record before
        const char* expect;
    } cases[] = {
        {4, "10", 0, "TX Inhibit High should be entered"},
        {6, "5", 0, "Enter TAC Repeater Number"},
        {8, "0", 0, " Enter Home Repeater Number"},
        {2, "7", 0, " Fill in the Adjacent system in order "},
        {7, "25", 5, "TAC Repeater Number Out of range"},  // before the field's own range rule
    };
    addSystems(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expect);
        boxes.shown.clear();
        // The cases share one record. A refused OK followed by Cancel stores nothing, so the TAC
        // ID is the only field to set anew.
        systems[0].trunk.tacId = c.tacId;
        TTrunkSysDialog* d = open(0);
        retype(num(d, c.field), c.typed);
        // Moves the focus off the typed field before OK is pressed.
        clickOn(tx(d, 1));
        screen.alt('o');
        screen.key(kbEsc);
        EXPECT_EQ(runOnce(d), cmCancel);
        // Only the first message is compared, as further ones may follow it.
        ASSERT_FALSE(boxes.shown.empty());
        EXPECT_EQ(boxes.shown[0].text, c.expect);
    }
}

TEST_F(TrunkSys, NextPreviousAndAddSystemStoreBeforeTheCheck) {
    for (char key : {'n', 'p', 'a'}) {
        SCOPED_TRACE(key);
        addSystems(2);
        boxes.shown.clear();
        TTrunkSysDialog* d = open(1);
        retype(tx(d, 3), "444.0000");
        screen.alt(key);
        // Runs after the refusal with the dialog still open: the message has been shown and the
        // bad frequency is already in the record. Position 1 of two systems is record 0.
        screen.then([&] {
            EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Tx Frequency Out of range"});
            EXPECT_STREQ(systems[0].trunk.repeater[2].txFreq, "444.0000");
        });
        screen.key(kbEsc);
        EXPECT_EQ(runOnce(d), cmCancel);
        EXPECT_STREQ(systems[0].trunk.repeater[2].txFreq, "444.0000");  // Cancel does not take it back
        EXPECT_EQ(int(slots[1].type), sysTrunk);
    }
    struct Case {
        char key;
        ushort end;
    } ends[] = {{'n', cmNext}, {'p', cmPrev}, {'a', cmAddSystem}};
    for (const Case& c : ends) {
        addSystems(2);
        // Position 0 is record 1. Record 0 still holds the refused 444.0000 from the loop above,
        // and the rules would stop the dialog from ending there.
        TTrunkSysDialog* d = open(0);
        retype(tx(d, 2), "460.0125");
        screen.alt(c.key);
        EXPECT_EQ(runOnce(d), c.end);
        EXPECT_STREQ(systems[1].trunk.repeater[1].txFreq, "460.0125");
    }
}

TEST_F(TrunkSys, CancelOfAJustAddedSystemFreesItsPositionOnly) {
    addSystems(3);
    TSysSlot slotsBefore[numSystems];
    std::memcpy(slotsBefore, slots, sizeof slots);
    const TSysRecord rec0 = systems[0], rec2 = systems[2];
    // The second argument marks the system as just added, which is what makes Cancel free it. The
    // middle one of three has position 1 and record 1.
    TTrunkSysDialog* d = open(1, 1);
    screen.key(kbEsc);
    EXPECT_EQ(runOnce(d), cmCancel);
    EXPECT_EQ(int(slots[1].type), sysFree);
    // The freed slot keeps its record number; only its type changes.
    EXPECT_EQ(int(slots[1].recIndex), 1);
    EXPECT_EQ(int(systems[1].type), sysFree);
    EXPECT_STREQ(systems[1].trunk.repeater[0].txFreq, "");
    EXPECT_EQ(std::memcmp(&slots[0], &slotsBefore[0], sizeof(TSysSlot)), 0);
    // Compares the slots from position 2 to the end of the table in one go.
    EXPECT_EQ(std::memcmp(&slots[2], &slotsBefore[2], sizeof(TSysSlot) * (numSystems - 2)), 0);
    EXPECT_EQ(std::memcmp(&systems[0], &rec0, sizeof rec0), 0);
    EXPECT_EQ(std::memcmp(&systems[2], &rec2, sizeof rec2), 0);

    // a system that was not just added: Cancel changes nothing
    TSysRecord all[numSystems];
    // Taken again here, because the first half has freed position 1 and its record.
    std::memcpy(all, systems, sizeof systems);
    std::memcpy(slotsBefore, slots, sizeof slots);
    d = open(0);
    retype(tx(d, 1), "470.0000");
    screen.key(kbEsc);
    runOnce(d);
    EXPECT_EQ(std::memcmp(all, systems, sizeof systems), 0);
    EXPECT_EQ(std::memcmp(slotsBefore, slots, sizeof slots), 0);
}

TEST_F(TrunkSys, CancelOfAJustAddedSystemTakesTheCallsMadeForItAlong) {
    // The used records as "position name" tokens, in record order; a call made by the editor has no name.
    auto list = [&] {
        // Walks the records in array order, so the string shows where a call was inserted and
        // whether the later ones moved, not just which calls exist.
        std::string s;
        for (const TCallRecord& c : calls)
            if (!isFreeCall(c)) s += std::to_string(c.sysPos) + (c.trunk.name[0] ? c.trunk.name : "?") + " ";
        return s;
    };
    for (int newSystemFlag : {1, 0}) {
        SCOPED_TRACE(newSystemFlag);
        for (TCallRecord& c : calls) c.clear();
        const char* names[] = {"a", "b", "c", "d"};
        for (int i = 0; i < 4; ++i) {
            calls[i].type = callTrunk;
            // Positions 0 and 2 get two calls each and position 1 none, so the new call has to go
            // between them, into record 2, pushing c and d to records 3 and 4.
            calls[i].sysPos = static_cast<int16_t>(i < 2 ? 0 : 2);
            std::strcpy(calls[i].trunk.name, names[i]);
        }
        // Also brings back the type and frequencies of record 1, which the first pass frees.
        addSystems(3);
        TTrunkSysDialog* d = open(1, newSystemFlag);
        screen.alt('e');  // the call editor makes the system's first call as it opens, before position 2's
        screen.then([&] { EXPECT_EQ(list(), "0a 0b 1? 2c 2d "); });
        // The first Esc closes the call editor, the second the system dialog. Leaving the call
        // editor does not remove the call it made; only cancelling a just added system does.
        screen.key(kbEsc);
        screen.key(kbEsc);
        EXPECT_EQ(runOnce(d), cmCancel);
        EXPECT_EQ(list(), newSystemFlag ? "0a 0b 2c 2d " : "0a 0b 1? 2c 2d ");
        EXPECT_TRUE(isFreeCall(calls[numCalls - 1]));
        // With the flag set, the records close up again after the removal and record 4 is free;
        // otherwise it still holds d of position 2.
        EXPECT_EQ(int(calls[4].sysPos), newSystemFlag ? freeSysPos : 2);
    }
}

TEST_F(TrunkSys, DeleteAsksFirst) {
    addSystems(1);
    TTrunkSysDialog* d = open(0);
    retype(tx(d, 1), "444.0000");  // the rules do not run for Delete
    // The answer is set from inside the script, so that the first Delete meets No and the second
    // Yes.
    screen.then([&] { boxes.confirm = cmNo; });
    screen.alt('d');
    screen.then([&] {
        // After No the dialog stays open and the typed frequency has not been stored.
        EXPECT_STREQ(systems[0].trunk.repeater[0].txFreq, "450.0000");
        boxes.confirm = cmYes;
    });
    screen.alt('d');
    EXPECT_EQ(runOnce(d), cmDeleteSystem);
    EXPECT_EQ(boxes.texts(),
              (std::vector<std::string>{"Are you sure you want to delete", "Are you sure you want to delete"}));
    // After Yes the edits are stored, though they break the rules, and the dialog ends with the
    // command without clearing the record.
    EXPECT_STREQ(systems[0].trunk.repeater[0].txFreq, "444.0000");
}

TEST_F(TrunkSys, EditCallStoresFirstAndOpensTheCallEditor) {
    addSystems(2);
    TTrunkSysDialog* d = open(1);
    retype(tx(d, 2), "470.0000");
    screen.alt('e');
    // Runs while the call editor is open on top of the system dialog, so the store must have come
    // before the editor opened.
    screen.then([&] {
        EXPECT_TRUE(screen.contains("Trunking Call"));
        EXPECT_STREQ(systems[0].trunk.repeater[1].txFreq, "470.0000");
    });
    screen.key(kbEsc);
    screen.then([&] { EXPECT_FALSE(screen.contains("Trunking Call")); });
    screen.key(kbEsc);
    EXPECT_EQ(runOnce(d), cmCancel);
    // A call names its system by position, here 1, not by record, which is 0.
    EXPECT_EQ(int(calls[0].sysPos), 1);  // the call editor made the system's first call
    EXPECT_EQ(int(calls[0].type), callTrunk);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(TrunkSys, EditCallRefusedByTheRulesOrForWantOfRecords) {
    addSystems(1);
    TTrunkSysDialog* d = open(0);
    retype(tx(d, 2), "444.0000");
    screen.alt('e');
    screen.then([&] { EXPECT_FALSE(screen.contains("Trunking Call")); });
    screen.key(kbEsc);
    runOnce(d);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Tx Frequency Out of range"});
    EXPECT_TRUE(isFreeCall(calls[0]));

    // Gives every call record to position 9, so position 0 has no call and there is no free record
    // to make one in.
    for (TCallRecord& c : calls) c.type = callTrunk, c.sysPos = 9;
    boxes.shown.clear();
    d = open(0);
    screen.alt('e');
    screen.then([&] { EXPECT_TRUE(screen.contains("Trunking System")); });
    screen.key(kbEsc);
    EXPECT_EQ(runOnce(d), cmCancel);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"All calls have been used"});
}

TEST_F(TrunkSys, DamagedRecordIsShownAndStoredInsideItsFields) {
    addSystems(1);
    // Covers only the trunking part; the type lies outside it and must survive the store.
    std::memset(&systems[0].trunk, 0x7F, sizeof systems[0].trunk);  // no NULs, huge values everywhere
    TTrunkSysDialog* d = open(0);
    screen.then([&] {
        EXPECT_EQ(std::strlen(tx(d, 1)->data), 8u);
        // The value is far too large for the field's two digits and is shown as 99.
        EXPECT_STREQ(num(d, 0)->text(), "99");
    });
    screen.alt('n');  // stored, then refused by the rules
    screen.key(kbEsc);
    runOnce(d);
    EXPECT_FALSE(boxes.shown.empty());
    // Storing puts the terminating NUL back after the eight characters kept.
    EXPECT_EQ(systems[0].trunk.repeater[0].txFreq[8], 0);
    EXPECT_EQ(int(systems[0].type), sysTrunk);
}

TEST_F(TrunkSys, SlotNamingNoRecordTouchesNoRecord) {
    addSystems(1);
    // Lies beyond the end of systems, so using it as an index would reach outside the array.
    slots[0].recIndex = 300;
    TSysRecord all[numSystems];
    std::memcpy(all, systems, sizeof systems);
    // Opened as just added, so both the store on Next and the freeing on Cancel have to cope with
    // a slot that has no record.
    TTrunkSysDialog* d = open(0, 1);
    retype(tx(d, 1), "470.0000");
    screen.alt('n');
    screen.key(kbEsc);
    runOnce(d);
    EXPECT_EQ(std::memcmp(all, systems, sizeof systems), 0);
    EXPECT_EQ(int(slots[0].type), sysFree);  // the new system's position is still freed by Cancel
}

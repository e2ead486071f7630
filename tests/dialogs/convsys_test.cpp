// The conventional system editor on the headless backend: its layout and data, the frequency checks of its
// commands, and the "Calls" buttons that open the conventional call editor.
#include "dialogs/convsys.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/commands.h"
#include "dialogs/convcall.h"
#include "tests/dialogs/conv_fixture.h"

namespace {

// Two numberings meet here: a position indexes slots, a record indexes systems, and
// slots[pos].recIndex leads from one to the other. Tests queue keys, clicks and then() blocks
// first, and runOnce() plays them in that order, so a queue must end with something that closes
// the editor.
struct ConvSys : ConvTest {
    // Conventional systems at positions 0..n-1, in records n-1..0 (so record and position differ), each with
    // repeater 1 set.
    void addSystems(int n) {
        // With n = 3, positions 0, 1, 2 get records 2, 1, 0; with n = 2, position 1 is systems[0].
        // Code that took a position for a record would thus edit the wrong system. A second call
        // puts back just the fields set here, so a looping test must reset the rest itself.
        for (int p = 0; p < n; ++p) {
            const int rec = n - 1 - p;
            slots[p].recIndex = static_cast<int16_t>(rec);
            slots[p].type = sysConv;
            systems[rec].type = sysConv;
            setText(systems[rec].conv.repeater[0].txFreq, "450.0000");
            setText(systems[rec].conv.repeater[0].rxFreq, "455.0000");
        }
    }
    // The repeater number counts from 1 as on screen: after addSystems(2), repeater(1, 3) is
    // systems[0].conv.repeater[2]. recIndex is followed unchecked, so the slot must name a real
    // record.
    TConvRepeater& repeater(int pos, int n) { return systems[slots[pos].recIndex].conv.repeater[n - 1]; }

    // A nonzero newSystemFlag marks the system as just added, which lets Cancel take it back; 0
    // edits a system that was there before.
    TConvSysDialog* open(int pos, int newSystemFlag = 0) {
        return place(new TConvSysDialog(systems, slots, pos, calls, newSystemFlag));
    }
    // Repeater n's (from 1) fields and "Calls" button.
    static TInputLine* txField(TConvSysDialog* d, int n) { return nth<TInputLine>(d, 2 * (n - 1)); }
    // Tx and Rx lines are inserted in turn and are the dialog's only input lines, so repeater 3
    // owns numbers 4 and 5, counted from 0.
    static TInputLine* rxField(TConvSysDialog* d, int n) { return nth<TInputLine>(d, 2 * (n - 1) + 1); }
    static TButton* callsButton(TConvSysDialog* d, int n) { return nth<TButton>(d, n - 1); }

    int usedCalls() const {
        int n = 0;
        for (const TCallRecord& c : calls) n += !isFreeCall(c);
        return n;
    }
};

}  // namespace

// Insertion order matters beyond looks: Turbo Vision moves the focus with Tab in that order, and
// the helpers above find a field or button by its count. A row holds bounds, kind with text, and
// help context; a button's number is its command.
TEST_F(ConvSys, LayoutInInsertionOrder) {
    std::vector<LayoutRow> expect{{{21, 1, 29, 2}, "text 2", 0}, {{3, 1, 18, 2}, "text System Number", 0}};
    for (int n = 1; n <= 20; ++n) {
        // Two columns of ten: repeater 1 is at row 4 and 10 at row 22, then 11 starts again at row
        // 22 - 18 = 4, shifted 31 columns right. Its Tx line spans columns 34 to 44, right edge
        // excluded, and its button sends 234.
        const int r = n <= 10 ? 2 * n + 2 : 2 * n - 18, x = n <= 10 ? 0 : 31;
        expect.push_back({{3 + x, r, 13 + x, r + 1}, "line 9", 92});
        expect.push_back({{14 + x, r, 24 + x, r + 1}, "line 9", 93});
        expect.push_back({{24 + x, r, 32 + x, r + 2}, "button Calls " + std::to_string(223 + n), 110});
    }
    const std::vector<LayoutRow> rest{
        {{65, 2, 78, 4}, "radio Narrow Wide", 103},
        {{65, 1, 76, 2}, "text Band Width", 0},
        {{65, 5, 78, 7}, "radio 10KHz 12.5KHz", 97},
        {{65, 4, 75, 5}, "text PLL Steps", 0},
        {{65, 8, 77, 10}, "radio Invert Normal", 101},
        {{65, 7, 74, 8}, "text Tx Data", 0},
        {{65, 11, 78, 13}, "button ~A~ddSystem 216", 108},
        {{66, 13, 77, 15}, "button ~D~elete 221", 113},
        {{66, 15, 78, 17}, "button ~P~revious 8", 111},
        {{66, 17, 76, 19}, "button ~N~ext 7", 112},
        {{66, 19, 76, 21}, "button ~O~K 10", 114},
        {{66, 21, 76, 23}, "button ~C~ancel 11", 115},
        {{2, 2, 58, 3}, "text  Tx Freq    Rx Freq               Tx Freq    Rx Freq    ", 0},
    };
    expect.insert(expect.end(), rest.begin(), rest.end());
    for (int n = 1; n <= 20; ++n) {
        const int r = n <= 10 ? 2 * n + 2 : 2 * n - 18, x = n <= 10 ? 2 : 32;
        expect.push_back({{x, r, x + (n < 10 ? 1 : 2), r + 1}, "text " + std::to_string(n), 0});
    }

    addSystems(2);
    // This dialog goes through neither place() nor runOnce(), so the bounds are those it was built
    // with and the test must delete it itself.
    auto* d = new TConvSysDialog(systems, slots, 1, calls, 0);
    EXPECT_EQ(d->getBounds(), TRect(0, 1, 80, 25));
    EXPECT_TRUE((d->options & ofCentered) == ofCentered);
    EXPECT_STREQ(d->title, "Conventional System");
    expectLayout(d, expect);
    // Buttons 0 to 19 are the Calls buttons, then come Add System, Delete, Previous, Next, OK as
    // 24 and Cancel as 25.
    EXPECT_EQ(d->current, nth<TButton>(d, 25)) << "the focus starts on Cancel";
    delete d;
}

TEST_F(ConvSys, DataTransferIsExactlyTheConventionalPart) {
    addSystems(2);
    TSysRecord& s = systems[0];  // position 1
    // No two texts are alike, so a swapped or shifted field would show: index 0 gets 446.0000 and
    // 470.5000, index 19 gets 465.0000 and 489.5000. They must also pass the check of OK below;
    // whole and half MHz fit both the 10 and the 12.5 kHz step.
    for (int n = 0; n < numRepeaters; ++n) {
        char t[freqTextSize];
        std::snprintf(t, sizeof t, "4%02d.0000", 46 + n);
        setText(s.conv.repeater[n].txFreq, t);
        std::snprintf(t, sizeof t, "4%02d.5000", 70 + n);
        setText(s.conv.repeater[n].rxFreq, t);
    }
    s.conv.bandWidth = 0;
    s.conv.pllStep = 0;
    s.conv.txData = 0;
    // The pattern makes a stray write into this part show up when the whole record is compared at
    // the end.
    std::memset(&s.trunk, 0xAB, sizeof s.trunk);
    const TSysRecord before = s;

    TConvSysDialog* d = open(1);
    EXPECT_EQ(d->dataSize(), sizeof(TConvSysData));
    TConvSysData out;
    std::memset(&out, 0x5A, sizeof out);
    d->getData(&out);
    EXPECT_EQ(std::memcmp(&out, &before.conv, sizeof out), 0);

    screen.then([&] {
        EXPECT_EQ(textAt(d, 3, 1, 15), "System Number  ");
        EXPECT_EQ(textAt(d, 21, 1, 2), "2 ");
        // A full frequency text is shown whole, the cursor in the column after it.
        EXPECT_EQ(textAt(d, 4, 4, 8), "446.0000");    // repeater 1 Tx
        EXPECT_EQ(textAt(d, 46, 22, 8), "489.5000");  // repeater 20 Rx
        EXPECT_EQ(textAt(d, 32, 6, 2), "12");
        EXPECT_EQ(textAt(d, 65, 1, 10), "Band Width");
    });
    retype(txField(d, 11), "460.0000");
    screen.alt('o');
    EXPECT_EQ(runOnce(d), cmOK);
    TSysRecord expectAfter = before;
    setText(expectAfter.conv.repeater[10].txFreq, "460.0000");
    EXPECT_EQ(std::memcmp(&s, &expectAfter, sizeof s), 0) << "only the conventional part changes";
}

TEST_F(ConvSys, CallsChecksItsRepeaterAlsoWhenNotEntered) {
    // Tx is checked before Rx, so two blanks report only Tx. A leading space or zero is refused
    // although 450.000 and 470.000 lie in the range. 455.0125 MHz is 36401 steps of 12.5 kHz but
    // 45501.25 of 10 kHz; 450.0100 MHz is 45001 steps of 10 kHz but 36000.8 of 12.5 kHz. With
    // pllStep 0 both are refused. Messages must match exactly, down to a leading space.
    struct Case {
        const char* tx;
        const char* rx;
        int16_t pllStep;
        const char* message;
    } cases[] = {
        {"", "", 1, "Tx Frequency Out of range"},
        {"450.0000", "", 1, " Rx Frequency Out of range"},
        {" 450.000", "455.0000", 1, "Tx Frequency Out of range"},
        {"0470.000", "455.0000", 1, "Tx Frequency Out of range"},
        {"450.0000", "455.0125", 0, "Wrong Rx Frequency"},  // 12.5 kHz raster, but a 10 kHz step
        {"450.0100", "455.0000", 0, "Wrong Tx Frequency"},  // the radio keeps only the 12.5 kHz raster
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tx) + " / " + c.rx);
        boxes.shown.clear();
        addSystems(1);
        systems[0].conv.pllStep = c.pllStep;
        setText(repeater(0, 1).txFreq, c.tx);
        setText(repeater(0, 1).rxFreq, c.rx);
        TConvSysDialog* d = open(0);
        clickOn(callsButton(d, 1));
        screen.then([&] { EXPECT_FALSE(screen.contains("Conventional Call")); });
        screen.key(kbEsc);
        EXPECT_EQ(runOnce(d), cmCancel);
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(usedCalls(), 0) << "no call editor opened";
    }

    // OK skips the texts not entered.
    boxes.shown.clear();
    setText(repeater(0, 1).txFreq, "");
    setText(repeater(0, 1).rxFreq, "");
    TConvSysDialog* d = open(0);
    screen.alt('o');
    EXPECT_EQ(runOnce(d), cmOK);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ConvSys, CallsOpensTheCallEditorOfItsRepeaterWhileAnotherRepeaterIsWrong) {
    addSystems(2);
    setText(repeater(1, 3).txFreq, "460.0000");
    setText(repeater(1, 3).rxFreq, "465.0000");
    setText(repeater(1, 7).txFreq, "444.0000");
    TConvSysDialog* d = open(1);
    clickOn(callsButton(d, 3));
    screen.then([&] {
        EXPECT_TRUE(screen.contains("Conventional Call"));
        EXPECT_TRUE(screen.contains("460.0000"));
    });
    screen.key(kbEsc);  // closes the call editor
    // OK looks at repeater 7 as well, refuses its 444.0000 and keeps the editor open, hence the
    // second Esc.
    screen.alt('o');
    screen.key(kbEsc);
    EXPECT_EQ(runOnce(d), cmCancel);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Tx Frequency Out of range"});
    EXPECT_EQ(usedCalls(), 1);
    EXPECT_EQ(int(calls[0].type), callConv);
    // The call stores the system's position, 1, and not its record index, which is 0 here.
    EXPECT_EQ(int(calls[0].sysPos), 1);
    EXPECT_EQ(int(calls[0].conv.repeaterNo), 3);
}

TEST_F(ConvSys, AFrequencyTypedJustBeforeCallsReachesTheCallEditor) {
    addSystems(1);
    TConvSysDialog* d = open(0);
    // The record has no text for repeater 3, so what the call editor shows can only come from the
    // typing. 450.1250 MHz is 36010 steps of 12.5 kHz but no whole number of 10 kHz steps, so the
    // record's pllStep must not be 0.
    retype(txField(d, 3), "450.1250");
    retype(rxField(d, 3), "455.1250");
    clickOn(callsButton(d, 3));
    screen.then([&] {
        EXPECT_TRUE(screen.contains("Repeater Number"));
        EXPECT_TRUE(screen.contains("450.1250 "));
        EXPECT_TRUE(screen.contains("455.1250 "));
    });
    screen.key(kbEsc);
    screen.key(kbEsc);
    EXPECT_EQ(runOnce(d), cmCancel);
    EXPECT_STREQ(repeater(0, 3).txFreq, "450.1250") << "stored by the Calls press";
    EXPECT_STREQ(calls[0].repTxFreq, "450.1250");
    EXPECT_STREQ(calls[0].repRxFreq, "455.1250");
}

TEST_F(ConvSys, Repeater12OpenedTwiceFindsTheSameRecord) {
    addSystems(2);
    setText(repeater(0, 12).txFreq, "470.0000");
    setText(repeater(0, 12).rxFreq, "475.0000");
    putCall(0, 1, 1, "NEXT");  // the next position has calls: the new call goes before them
    TConvSysDialog* d = open(0);
    std::vector<int> shown;
    for (int i = 0; i < 2; ++i) {
        clickOn(callsButton(d, 12));
        screen.then([&] {
            auto* editor = dynamic_cast<TConvCallDialog*>(TProgram::deskTop->current);
            ASSERT_NE(editor, nullptr);
            shown.push_back(editor->current);
        });
        screen.key(kbEsc);
    }
    screen.key(kbEsc);
    EXPECT_EQ(runOnce(d), cmCancel);
    EXPECT_EQ(shown, (std::vector<int>{0, 0}));
    // NEXT plus one made call: if the second press made another call instead of finding the first,
    // there would be 3.
    EXPECT_EQ(usedCalls(), 2);
    EXPECT_EQ(int(calls[0].conv.repeaterNo), 12);
    EXPECT_STREQ(calls[1].conv.name, "NEXT");
}

TEST_F(ConvSys, CancelTakesBackOnlyAJustAddedSystem) {
    for (int newSystemFlag : {0, 1}) {
        SCOPED_TRACE(newSystemFlag);
        for (TSysRecord& s : systems) s.clear();
        addSystems(3);
        const std::vector<TSysSlot> slotsBefore(slots, slots + numSystems);
        const TSysRecord first = systems[2], last = systems[0], edited = systems[1];
        TConvSysDialog* d = open(1, newSystemFlag);
        retype(txField(d, 2), "460.0000");
        screen.key(kbEsc);
        EXPECT_EQ(runOnce(d), cmCancel);
        for (int p = 0; p < numSystems; ++p) {
            EXPECT_EQ(int(slots[p].recIndex), int(slotsBefore[p].recIndex)) << "no system moves";
            EXPECT_EQ(int(slots[p].type), p == 1 && newSystemFlag ? int(sysFree) : int(slotsBefore[p].type));
        }
        EXPECT_EQ(std::memcmp(&systems[2], &first, sizeof first), 0);
        EXPECT_EQ(std::memcmp(&systems[0], &last, sizeof last), 0);
        const TSysRecord expect = newSystemFlag ? TSysRecord() : edited;
        EXPECT_EQ(std::memcmp(&systems[1], &expect, sizeof expect), 0);
    }
}

TEST_F(ConvSys, CancelOfAJustAddedSystemTakesTheCallsMadeForItAlong) {
    // The used records as "position name:repeater" tokens, in record order; a made call has no name.
    auto list = [&] {
        std::string s;
        for (const TCallRecord& c : calls)
            if (!isFreeCall(c))
                s += std::to_string(c.sysPos) + (c.conv.name[0] ? c.conv.name : "?") + ":" +
                     std::to_string(c.conv.repeaterNo) + " ";
        return s;
    };
    for (int newSystemFlag : {1, 0}) {
        SCOPED_TRACE(newSystemFlag);
        for (TCallRecord& c : calls) c.clear();
        // The arguments are record, position, repeater and name. Position 1 has no calls yet, so
        // those made for it must go between a and b.
        putCall(0, 0, 1, "a");
        putCall(1, 2, 1, "b");
        putCall(2, 2, 3, "c");
        addSystems(3);
        setText(repeater(1, 4).txFreq, "460.0000");
        setText(repeater(1, 4).rxFreq, "465.0000");
        TConvSysDialog* d = open(1, newSystemFlag);
        clickOn(callsButton(d, 1));  // each call editor makes its repeater's first call as it opens
        screen.key(kbEsc);
        clickOn(callsButton(d, 4));
        screen.key(kbEsc);
        // The made calls stand between their neighbours, sorted by position and then by repeater,
        // so b and c now follow them.
        screen.then([&] { EXPECT_EQ(list(), "0a:1 1?:1 1?:4 2b:1 2c:3 "); });
        screen.key(kbEsc);
        EXPECT_EQ(runOnce(d), cmCancel);
        // With the flag, just the calls of position 1 go, and b and c keep position 2. Without it,
        // the made calls outlive the Cancel.
        EXPECT_EQ(list(), newSystemFlag ? "0a:1 2b:1 2c:3 " : "0a:1 1?:1 1?:4 2b:1 2c:3 ");
        EXPECT_TRUE(boxes.shown.empty());
    }
}

TEST_F(ConvSys, NextPreviousAndAddSystemStoreBeforeTheCheck) {
    struct Case {
        char key;
        ushort command;
    } cases[] = {{'n', cmNext}, {'p', cmPrev}, {'a', cmAddSystem}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        boxes.shown.clear();
        addSystems(1);
        TConvSysDialog* d = open(0);
        // 444.0000 is out of range: the command is refused, yet the record already has the text
        // while the editor is open. The second text passes and ends the editor with the command,
        // so one box is expected in all.
        retype(txField(d, 5), "444.0000");
        screen.alt(c.key);
        screen.then([&] { EXPECT_STREQ(repeater(0, 5).txFreq, "444.0000"); });
        retype(txField(d, 5), "460.0000");
        screen.alt(c.key);
        EXPECT_EQ(runOnce(d), c.command);
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Tx Frequency Out of range"});
        EXPECT_STREQ(repeater(0, 5).txFreq, "460.0000");
    }

    // A refused step leaves what it stored: Cancel does not take it back.
    boxes.shown.clear();
    TConvSysDialog* d = open(0);
    retype(txField(d, 5), "444.0000");
    screen.alt('n');
    screen.key(kbEsc);
    EXPECT_EQ(runOnce(d), cmCancel);
    EXPECT_STREQ(repeater(0, 5).txFreq, "444.0000");
}

TEST_F(ConvSys, DeleteAsksThenStoresWithoutTheCheck) {
    addSystems(1);
    boxes.confirm = cmNo;
    TConvSysDialog* d = open(0);
    // Answering No keeps the editor open with nothing stored: repeater 2 is still blank after the
    // Esc.
    retype(txField(d, 2), "444.0000");
    screen.alt('d');
    screen.key(kbEsc);
    EXPECT_EQ(runOnce(d), cmCancel);
    EXPECT_STREQ(repeater(0, 2).txFreq, "");

    boxes.confirm = cmYes;
    boxes.shown.clear();
    d = open(0);
    retype(txField(d, 2), "444.0000");
    screen.alt('d');
    EXPECT_EQ(runOnce(d), cmDeleteSystem);
    // The question is the only box, so the out of range 444.0000 draws no message. The record is
    // still in place after the return: the editor reports the command and does not remove the
    // system itself.
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Are you sure you want to delete"});
    EXPECT_STREQ(repeater(0, 2).txFreq, "444.0000");
}

TEST_F(ConvSys, DamagedDocumentStaysInsideItsArrays) {
    addSystems(1);
    std::memset(repeater(0, 1).txFreq, '4', freqTextSize);  // no NUL
    TConvSysDialog* d = open(0);
    // The field must stop at eight characters, the length of a full frequency, and not read on
    // into the next text.
    EXPECT_STREQ(txField(d, 1)->data, "44444444");
    screen.key(kbEsc);
    EXPECT_EQ(runOnce(d), cmCancel);

    // A slot that names no record: the editor works on a scratch record and the document stays as it was.
    slots[0].recIndex = 77;
    // From here repeater(0, n) would index systems[77], so whole records are compared instead, the
    // damaged text of record 0 included.
    std::vector<TSysRecord> before(systems, systems + numSystems);
    d = open(0, 1);
    retype(txField(d, 1), "460.0000");
    screen.alt('o');
    EXPECT_EQ(runOnce(d), cmOK);
    for (int i = 0; i < numSystems; ++i) EXPECT_EQ(std::memcmp(&systems[i], &before[i], sizeof before[i]), 0);
}

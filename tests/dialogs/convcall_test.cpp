// The conventional call editor on the headless backend: the call list rules with the repeater, the tone
// rules, what it stores and what Esc keeps.
#include "dialogs/convcall.h"

#include <cstring>
#include <string>
#include <vector>

#include "dialogs/commands.h"
#include "radio/codes.h"
#include "tests/dialogs/conv_fixture.h"

namespace {

// The call editor opened over the fixture's call records. The two frequency texts belong to the
// fixture so that they outlive the dialog and a test can damage them before opening it.
struct ConvCall : ConvTest {
    char tx[freqTextSize] = "450.1250";
    char rx[freqTextSize] = "455.1250";

    // Opening already picks the call to show, and makes one if the repeater has none at this
    // position. The dialog returned is placed but not yet running; runOnce runs it and deletes it,
    // so the pointer is dead afterwards.
    TConvCallDialog* open(int pos, const char* repeater) {
        return place(new TConvCallDialog(calls, pos, tx, rx, repeater));
    }
    // Fields are found by insertion order among the input lines: the name is 0, the Tx tone 1 and
    // the Rx tone 2. Reordering the inserts in the dialog breaks these helpers as well as the
    // layout test.
    static TInputLine* nameField(TConvCallDialog* d) { return nth<TInputLine>(d, 0); }
    static TInputLine* txToneField(TConvCallDialog* d) { return nth<TInputLine>(d, 1); }

    // Compares the bytes of all the records, free ones included, so a stray write outside the
    // shown call is caught too.
    bool callsAre(const TCallRecord (&before)[numCalls]) const {
        return std::memcmp(calls, before, sizeof calls) == 0;
    }
    // Reads at most 11 characters, so a name without a NUL cannot run into the next field.
    std::string name(int i) const { return std::string(calls[i].conv.name, strnlen(calls[i].conv.name, 11)); }
};

// The dialog is built and deleted without being placed or run. With no calls in the list the
// constructor makes one in record 0, hence call number 1, and position 4 is shown as system 5:
// both numbers count from one on screen.
TEST_F(ConvCall, LayoutInInsertionOrder) {
    const std::vector<LayoutRow> expect{
        {{65, 1, 72, 2}, "text 1", 0},
        {{51, 1, 63, 2}, "text Call Number", 0},
        {{17, 1, 21, 2}, "text 5", 0},
        {{1, 1, 15, 2}, "text System Number", 0},
        {{15, 5, 28, 6}, "line 11", 116},
        {{4, 5, 14, 6}, "text Call Name", 0},
        {{23, 1, 38, 2}, "text Repeater Number", 0},
        {{41, 1, 50, 2}, "text 20", 0},
        {{2, 3, 14, 4}, "text Tx Frequency", 0},
        {{16, 3, 25, 4}, "text 450.1250", 0},
        {{30, 3, 42, 4}, "text Rx Frequency", 0},
        {{45, 3, 54, 4}, "text 455.1250", 0},
        {{55, 5, 72, 7}, "check Call Alert Talk Around", 117},
        {{21, 7, 36, 9}, "radio Phone Dispatch", 119},
        {{21, 6, 32, 7}, "text Call Type", 0},
        {{38, 7, 49, 9}, "radio Low High", 121},
        {{38, 6, 48, 7}, "text Tx Power", 0},
        {{4, 10, 36, 14}, "radio CSQ CTCSS (Turn Off : Enable) CTCSS (Turn Off : Disable) DCS", 123},
        {{4, 9, 12, 10}, "text Tx Code", 0},
        {{38, 10, 62, 14}, "radio CSQ CTCSS (120 degree) CTCSS (180 degree) DCS", 127},
        {{38, 9, 46, 10}, "text Rx Code", 0},
        {{23, 15, 32, 16}, "line 6", 131},
        {{4, 15, 21, 16}, "text Tx - Tone Encode", 0},
        {{56, 15, 65, 16}, "line 6", 132},
        {{38, 15, 55, 16}, "text Rx - Tone Decode", 0},
        {{36, 18, 50, 20}, "button ~D~elete 223", 0},
        {{52, 18, 64, 20}, "button ~P~revious 8", 0},
        {{64, 18, 74, 20}, "button ~N~ext 7", 0},
        {{37, 21, 51, 23}, "button ~A~ddNewCall 222", 0},
        {{53, 21, 63, 23}, "button ~O~K 10", 114},
    };
    auto* d = new TConvCallDialog(calls, 4, tx, rx, "20");
    EXPECT_EQ(d->getBounds(), TRect(2, 0, 78, 24));
    EXPECT_TRUE((d->options & ofCentered) == ofCentered);
    EXPECT_STREQ(d->title, "Conventional Call");
    expectLayout(d, expect);
    // Buttons go in as Delete, Previous, Next, AddNewCall and OK, so index 4 is OK.
    EXPECT_EQ(static_cast<TGroup*>(d)->current, nth<TButton>(d, 4)) << "OK is the selected view";
    delete d;
}

// Record 0 has the right position but another repeater, and record 2 the right repeater but
// another position, so only a match on both finds record 1.
TEST_F(ConvCall, ShowsTheFirstCallOfItsRepeater) {
    putCall(0, 0, 1, "ONE");
    TCallRecord& three = putCall(1, 0, 3, "THREE");
    three.conv.callOptions = 3;
    three.conv.callType = 0;
    three.conv.txPower = 0;
    three.conv.txCode = toneCtcssShifted;
    three.conv.rxCode = toneDcs;
    setText(three.conv.txTone, "254.1");
    setText(three.conv.rxTone, "023");
    putCall(2, 1, 3, "OTHER");
    // Taken before the dialog opens, so changes made by opening it would show up as well.
    TCallRecord before[numCalls];
    std::memcpy(before, calls, sizeof calls);

    TConvCallDialog* d = open(0, "3");
    EXPECT_EQ(d->current, 1);
    // The dialog's data is the leading part of the conventional call record, so getData must fill
    // exactly convCallEditSize bytes equal to it.
    EXPECT_EQ(d->dataSize(), convCallEditSize);
    char out[convCallEditSize];
    d->getData(out);
    EXPECT_EQ(std::memcmp(out, &three.conv, sizeof out), 0);

    // Steps and keys are only queued here and take effect once runOnce starts the dialog. This one
    // is queued before Esc, so it sees the call on screen.
    screen.then([&] {
        EXPECT_EQ(textAt(d, 17, 1, 2), "1 ");  // system number
        EXPECT_EQ(textAt(d, 41, 1, 2), "3 ");  // repeater number
        EXPECT_EQ(textAt(d, 65, 1, 2), "2 ");  // call number
        EXPECT_EQ(textAt(d, 16, 3, 9), "450.1250 ");
        EXPECT_EQ(textAt(d, 45, 3, 9), "455.1250 ");
        EXPECT_EQ(textAt(d, 15, 5, 7), " THREE ");
        EXPECT_EQ(textAt(d, 23, 15, 7), " 254.1 ");
        EXPECT_EQ(textAt(d, 56, 15, 5), " 023 ");
    });
    screen.key(kbEsc);
    EXPECT_EQ(runOnce(d), cmCancel);
    EXPECT_TRUE(callsAre(before)) << "Esc stores nothing";
    EXPECT_TRUE(boxes.shown.empty());
}

// Typed fields come from the dialog, while repeater and frequencies come from the values it was
// opened with, so OK has to put both into the record.
TEST_F(ConvCall, OkStoresTheCallWithItsRepeaterAndItsFrequencies) {
    putCall(0, 0, 1, "ONE");
    putCall(1, 4, 1, "LATER");
    TConvCallDialog* d = open(2, "12");
    // No call of the repeater and none at position 3 (a later position has): the first free record, made at once.
    EXPECT_EQ(d->current, 2);
    retype(nameField(d), "NEW CALL");
    retype(txToneField(d), "67");
    screen.alt('o');
    EXPECT_EQ(runOnce(d), cmOK);
    EXPECT_TRUE(boxes.shown.empty());
    const TCallRecord& c = calls[2];
    EXPECT_EQ(int(c.type), callConv);
    EXPECT_EQ(int(c.sysPos), 2);
    EXPECT_EQ(int(c.conv.repeaterNo), 12);
    EXPECT_STREQ(c.conv.name, "NEW CALL");
    EXPECT_STREQ(c.conv.txTone, "67");  // CSQ, the default code, checks nothing
    EXPECT_EQ(int(c.conv.callType), 1);
    EXPECT_STREQ(c.repTxFreq, "450.1250");
    EXPECT_STREQ(c.repRxFreq, "455.1250");
    EXPECT_EQ(name(1), "LATER");
}

// Tones are matched by value, not by spelling: 67, 67.0 and 67.00 are the same tone, and 23 equals
// 023, but 67.1 fails although it lies between valid tones. The code decides which list applies,
// so 100 passes as CTCSS and fails as DCS.
TEST_F(ConvCall, ToneRulesOnOk) {
    struct Case {
        const char* what;
        bool rx;  // the rule's tone: Rx, else Tx
        int16_t code;
        const char* tone;
        const char* message;  // null: passes
    } cases[] = {
        {"CTCSS disable 254.1", false, toneCtcssShifted, "254.1", nullptr},
        {"CTCSS disable 255", false, toneCtcssShifted, "255", "Tx Tone Out of Range"},
        {"DCS 754", true, toneDcs, "754", nullptr},
        {"DCS 755", true, toneDcs, "755", "Rx Tone Out of Range"},
        {"67", false, toneCtcss, "67", nullptr},
        {"67.0", false, toneCtcss, "67.0", nullptr},
        {"67.00", false, toneCtcss, "67.00", nullptr},
        {"67.1", false, toneCtcss, "67.1", "Tx Tone Out of Range"},
        {"Rx 120 degree 69.3", true, toneCtcss, "69.3", nullptr},
        {"leading blanks", false, toneCtcss, "  100", nullptr},
        {"DCS 023", false, toneDcs, "023", nullptr},
        {"DCS 23", false, toneDcs, "23", nullptr},
        {"DCS 23.00", true, toneDcs, "23.00", nullptr},
        {"a CTCSS tone is no DCS code", false, toneDcs, "100", "Tx Tone Out of Range"},
        {"a DCS code is no CTCSS tone", true, toneCtcssShifted, "23", "Rx Tone Out of Range"},
        {"hexadecimal is no number", false, toneDcs, "0x17", "Tx Tone Out of Range"},
        {"empty with CSQ", false, toneCsq, "", nullptr},
        {"anything with CSQ", true, toneCsq, "abc", nullptr},
        {"empty with CTCSS", false, toneCtcss, "", "Tx Tone Out of Range"},
        {"empty with DCS", true, toneDcs, "", "Rx Tone Out of Range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The record is cleared for each case, so the tone not under test keeps the default code,
        // which checks nothing.
        TCallRecord& call = putCall(0, 0, 1, "TONE");
        if (c.rx) {
            call.conv.rxCode = c.code;
            setText(call.conv.rxTone, c.tone);
        } else {
            call.conv.txCode = c.code;
            setText(call.conv.txTone, c.tone);
        }
        // One fixture serves all the cases, so messages of the previous case must go first.
        boxes.shown.clear();
        TConvCallDialog* d = open(0, "1");
        screen.alt('o');
        // A refused OK leaves the dialog open, and without this key it would never end.
        if (c.message) screen.key(kbEsc);
        EXPECT_EQ(runOnce(d), c.message ? cmCancel : cmOK);
        EXPECT_EQ(boxes.texts(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
}

// The call starts with three faults: ten characters in a Phone name, and two empty tones under
// CTCSS. Each OK reports only the first fault left, so mending one at a time brings out the order
// name, Tx tone, Rx tone, and the fourth OK closes the dialog.
TEST_F(ConvCall, RulesInOrder) {
    TCallRecord& call = putCall(0, 0, 1, "ABCDEFGHIJ");
    call.conv.callType = 0;  // Phone: 9 characters at most
    call.conv.txCode = call.conv.rxCode = toneCtcss;
    TConvCallDialog* d = open(0, "1");
    screen.alt('o');
    // The step mends the record directly, and refresh makes the open dialog take up the change
    // before the next OK.
    screen.then([&] { call.conv.callType = 1; d->refresh(); });
    screen.alt('o');
    screen.then([&] { setText(call.conv.txTone, "67"); d->refresh(); });
    screen.alt('o');
    screen.then([&] { setText(call.conv.rxTone, "67"); d->refresh(); });
    screen.alt('o');
    EXPECT_EQ(runOnce(d), cmOK);
    EXPECT_EQ(boxes.texts(),
              (std::vector<std::string>{"Only 9 characters in the Call Name Field when Phone is selected",
                                        "Tx Tone Out of Range", "Rx Tone Out of Range"}));
}

// The stored Tx frequency differs on purpose from the one the dialog is opened with. If the
// refused OK stored anything, even just the frequencies, the comparison at the end would fail.
TEST_F(ConvCall, RefusedOkThenEscKeepsWhatWasStoredBefore) {
    TCallRecord& call = putCall(0, 0, 1, "OLD");
    call.conv.txCode = toneCtcss;
    setText(call.conv.txTone, "67.0");
    setText(call.repTxFreq, "470.0000");
    const TCallRecord before = call;
    TConvCallDialog* d = open(0, "1");
    retype(nameField(d), "NEW");
    retype(txToneField(d), "255");
    screen.alt('o');
    screen.then([&] { EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Tx Tone Out of Range"}); });
    screen.key(kbEsc);
    EXPECT_EQ(runOnce(d), cmCancel);
    EXPECT_EQ(std::memcmp(&call, &before, sizeof call), 0);
}

// Records 0 and 2 are the calls of repeater 1 at position 0. Stepping must skip record 1, which
// has another repeater, and record 3, which has another position, giving 0, 2, 0, 2, 0.
TEST_F(ConvCall, NextAndPreviousStayOnTheRepeater) {
    putCall(0, 0, 1, "A");
    putCall(1, 0, 3, "C");
    putCall(2, 0, 1, "B");
    putCall(3, 1, 1, "X");
    TConvCallDialog* d = open(0, "1");
    std::vector<int> seen{d->current};
    // Queues a look at the shown record right after the key before it. It holds d by reference, so
    // it follows the second dialog opened below.
    auto note = [&] { screen.then([&] { seen.push_back(d->current); }); };
    screen.alt('n'), note();  // to B
    screen.alt('n'), note();  // past C and X, back to A
    screen.alt('p'), note();  // to B, the last one
    screen.alt('p'), note();  // to A
    screen.key(kbEsc);
    EXPECT_EQ(runOnce(d), cmCancel);
    EXPECT_EQ(seen, (std::vector<int>{0, 2, 0, 2, 0}));

    // A repeater with one call: both leave it shown.
    seen.clear();
    d = open(0, "3");
    seen.push_back(d->current);
    screen.alt('n'), note();
    screen.alt('p'), note();
    screen.key(kbEsc);
    runOnce(d);
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 1}));
    EXPECT_TRUE(boxes.shown.empty());
}

// Record 2 also has repeater 2 but lies at position 1, so it does not keep the editor open. No Esc
// is queued: the delete itself has to end the dialog. The later records move down by one and
// record 2 becomes free.
TEST_F(ConvCall, DeletingTheOnlyCallOfARepeaterEndsTheEditor) {
    putCall(0, 0, 2, "TWO");
    putCall(1, 0, 5, "FIVE");
    putCall(2, 1, 2, "NEXT");
    TConvCallDialog* d = open(0, "2");
    screen.alt('d');
    EXPECT_EQ(runOnce(d), cmDeleteCall);
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"Are you sure you want to delete", "Last Call Deleted"}));
    EXPECT_EQ(name(0), "FIVE");
    EXPECT_EQ(name(1), "NEXT");
    EXPECT_TRUE(isFreeCall(calls[2]));
    EXPECT_EQ(int(calls[2].sysPos), freeSysPos);
}

TEST_F(ConvCall, DeleteShowsTheNextCallOfTheRepeaterOrNothingWithoutYes) {
    putCall(0, 0, 2, "A");
    putCall(1, 0, 2, "B");
    putCall(2, 0, 5, "C");
    TCallRecord before[numCalls];
    std::memcpy(before, calls, sizeof calls);

    // This is the answer the confirmation question gets, so it must be set before the dialog runs.
    boxes.confirm = cmNo;
    TConvCallDialog* d = open(0, "2");
    screen.alt('d');
    screen.key(kbEsc);
    EXPECT_EQ(runOnce(d), cmCancel);
    EXPECT_TRUE(callsAre(before));

    // B moves into A's place; the record after it is repeater 5's, so B is shown.
    boxes.confirm = cmYes;
    boxes.shown.clear();
    d = open(0, "2");
    screen.alt('d');
    screen.then([&] {
        EXPECT_EQ(d->current, 0);
        EXPECT_TRUE(screen.contains(" B "));
    });
    // Esc ends the editor but does not bring back the deleted call, as the names checked below
    // show.
    screen.key(kbEsc);
    EXPECT_EQ(runOnce(d), cmCancel);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Are you sure you want to delete"});
    EXPECT_EQ(name(0), "B");
    EXPECT_EQ(name(1), "C");
}

// The new call goes directly behind the shown one, in record 1, so B and Z move from 1 and 2 to 2
// and 3. It stays in the list although the editor ends with Esc.
TEST_F(ConvCall, AddPutsANewCallOfTheRepeaterAfterTheShownOne) {
    putCall(0, 0, 1, "A");
    putCall(1, 0, 1, "B");
    putCall(2, 1, 1, "Z");
    TConvCallDialog* d = open(0, "1");
    screen.alt('a');
    screen.then([&] { EXPECT_EQ(d->current, 1); });
    screen.key(kbEsc);
    EXPECT_EQ(runOnce(d), cmCancel);
    EXPECT_EQ(int(calls[1].type), callConv);
    EXPECT_EQ(int(calls[1].sysPos), 0);
    EXPECT_EQ(int(calls[1].conv.repeaterNo), 1);
    EXPECT_EQ(name(1), "");
    // The new call already has the frequencies without any OK.
    EXPECT_STREQ(calls[1].repTxFreq, "450.1250");
    EXPECT_EQ(name(2), "B");
    EXPECT_EQ(name(3), "Z");

    // Every record in use: refused with its own text, and nothing moves.
    for (int i = 4; i < numCalls; ++i) putCall(i, 2, 1, "FULL");
    setText(calls[0].repTxFreq, tx);  // as the store before the add writes them
    setText(calls[0].repRxFreq, rx);
    // Must follow the two frequency texts, because the shown call is stored even when the add is
    // then refused.
    TCallRecord before[numCalls];
    std::memcpy(before, calls, sizeof calls);
    boxes.shown.clear();
    d = open(0, "1");
    screen.alt('a');
    // The refused add leaves the editor open on the same call.
    screen.then([&] { EXPECT_EQ(d->current, 0); });
    screen.key(kbEsc);
    runOnce(d);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"All Calls have been used"});
    EXPECT_TRUE(callsAre(before));
}

// Position 0 has no call and there is no free record to make one in, so the dialog is not valid.
// validView destroys such a view and returns null, which is why nothing is deleted here. The
// message differs in case from the one for a refused add.
TEST_F(ConvCall, DoesNotOpenWhenEveryRecordIsUsed) {
    for (int i = 0; i < numCalls; ++i) putCall(i, 1, 1, "FULL");
    TCallRecord before[numCalls];
    std::memcpy(before, calls, sizeof calls);
    EXPECT_EQ(TProgram::application->validView(new TConvCallDialog(calls, 0, tx, rx, "1")), nullptr);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"All calls have been used"});
    EXPECT_TRUE(callsAre(before));
}

TEST_F(ConvCall, DamagedTextsAreShownAndStoredInsideTheirFields) {
    TCallRecord& call = putCall(0, 0, 7, "");
    std::memset(call.conv.name, 'A', sizeof call.conv.name);  // no NUL anywhere
    std::memset(call.conv.txTone, '9', sizeof call.conv.txTone);
    std::memset(call.conv.rxTone, '8', sizeof call.conv.rxTone);
    // With codes that name no tone mode, the nonsense tones cannot refuse the OK, so the test
    // reaches the storing of the damaged texts.
    call.conv.txCode = 9;  // names no tone mode: nothing to check
    call.conv.rxCode = -1;
    std::memset(tx, '4', sizeof tx);
    std::memset(rx, '5', sizeof rx);
    TConvCallDialog* d = open(0, "7");
    screen.then([&] {
        // The blanks on both sides prove that exactly ten characters are drawn and nothing from
        // the next field.
        EXPECT_TRUE(screen.contains(" AAAAAAAAAA "));
        EXPECT_TRUE(screen.contains("44444444 "));
    });
    screen.alt('o');
    EXPECT_EQ(runOnce(d), cmOK);
    // Each text is stored cut to its field with a closing NUL: ten characters for the name, five
    // for the tone and eight for a frequency.
    EXPECT_STREQ(call.conv.name, "AAAAAAAAAA");
    EXPECT_STREQ(call.conv.txTone, "99999");
    EXPECT_STREQ(call.repTxFreq, "44444444");
    EXPECT_STREQ(call.repRxFreq, "55555555");
    // The repeater number is unchanged, so storing the long texts did not spill into it.
    EXPECT_EQ(int(call.conv.repeaterNo), 7);
}

}  // namespace

/*
 * Checks how inserting, deleting and stepping through systems changes a document's order table,
 * its system records and the positions held by its calls. Most tests are rows of Case: check
 * builds a fresh document from a row, applies one operation through run and compares everything
 * that could have moved. Tables are written and read back as text, so setSlots and slotsText have
 * to agree on the notation. The remaining tests work on a document directly, where a row cannot
 * express the setup or the result.
 */
#include "app/document.h"
#include "tests/support/box_recorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <vector>

namespace {

// A system order table as text: one word per position up to the last one in use, "T" or "C" and the
// record index for a system, "--" for a free position ("T0 -- C1").
void setSlots(TDocument& d, const std::string& text) {
    std::istringstream in(text);
    std::string word;
    // A "--" still advances p, so "T0 -- C1" fills slots 0 and 2 and leaves slot 1 untouched. The
    // text may hold at most numSystems words, because p is not checked here.
    for (int p = 0; in >> word; ++p) {
        if (word == "--") continue;
        int16_t type = word[0] == 'T' ? sysTrunk : sysConv;
        int record = std::stoi(word.substr(1));
        d.slots[p].recIndex = int16_t(record);
        d.slots[p].type = type;
        // An index outside the records, as in "T77", is stored in the slot but touches no record,
        // so a case can describe a slot that names nothing.
        if (record >= 0 && record < numSystems) d.systems[record].type = type;
    }
}

// Free positions after the last used one are dropped and inner ones kept, so an empty table gives
// an empty string. Any type other than free or trunking prints as "C".
std::string slotsText(const TDocument& d) {
    int last = numSystems - 1;
    while (last >= 0 && d.slots[last].type == sysFree) --last;
    std::string out;
    for (int p = 0; p <= last; ++p) {
        if (p) out += ' ';
        const TSysSlot& s = d.slots[p];
        out += s.type == sysFree ? "--" : (s.type == sysTrunk ? "T" : "C") + std::to_string(s.recIndex);
    }
    return out;
}

// The text of n positions: "T0 T1 ... T(n-1)".
std::string trunkRun(int n) {
    std::string out;
    for (int p = 0; p < n; ++p) out += (p ? " T" : "T") + std::to_string(p);
    return out;
}

struct Call {
    int sysPos;
    int type;
};

enum Op { insTrunk, insConv, next, prev, delTrunk, delConv };

struct Case {
    const char* what;
    std::string slots;
    std::vector<Call> calls;
    // May lie outside the table, such as 300 or -3, to test how each operation treats a bad
    // position.
    int current;
    // Goes into insertAfter: 0 inserts before the current system, 1 after it, and 2 stands for a
    // choice that is neither.
    int after;
    Op op;
    // The kind the operation reports: 1 for trunking, 2 for conventional, 0 for none.
    int result;
    std::string slotsAfter;
    int currentAfter;
    std::vector<int> sysPosAfter;  // of the calls above, in order
    int boxes = 0;
};

int run(TDocument& d, Op op) {
    switch (op) {
    case insTrunk: return d.insertTrunkSystem();
    case insConv: return d.insertConvSystem();
    case next: return d.nextSystem();
    case prev: return d.prevSystem();
    case delTrunk: return d.deleteTrunkSystem();
    case delConv: return d.deleteConvSystem();
    }
    // No row expects -1, so an operation without a branch above fails its comparison.
    return -1;
}

// The recorder exists before the operation runs, so a message shown by it is counted. Each row
// gets its own document, which keeps rows independent of their order.
void check(const Case& c) {
    SCOPED_TRACE(c.what);
    BoxRecorder boxes;
    TDocument d;
    setSlots(d, c.slots);
    for (std::size_t i = 0; i < c.calls.size(); ++i) {
        d.calls[i].sysPos = int16_t(c.calls[i].sysPos);
        d.calls[i].type = c.calls[i].type;
    }
    d.currentSystem = int16_t(c.current);
    *d.insertAfter = int16_t(c.after);
    EXPECT_EQ(run(d, c.op), c.result);
    EXPECT_EQ(slotsText(d), c.slotsAfter);
    EXPECT_EQ(d.currentSystem, c.currentAfter);
    std::vector<int> sysPos;
    // The vectors are compared whole, so a row needs one expected position for each of its calls.
    for (std::size_t i = 0; i < c.calls.size(); ++i) sysPos.push_back(d.calls[i].sysPos);
    EXPECT_EQ(sysPos, c.sysPosAfter);
    // Rows leave boxes at 0 unless a message is expected, so an unexpected message fails them too.
    EXPECT_EQ(int(boxes.shown.size()), c.boxes);
    // Every record named by the table holds that system's type; every other record is free.
    int used[numSystems] = {};
    for (int p = 0; p < numSystems; ++p)
        if (d.slots[p].type != sysFree && d.slots[p].recIndex >= 0 && d.slots[p].recIndex < numSystems)
            used[d.slots[p].recIndex] = d.slots[p].type;
    for (int r = 0; r < numSystems; ++r) EXPECT_EQ(d.systems[r].type, used[r]) << "record " << r;
}

const int T = callTrunk, C = callConv, F = callFree;

// The new system takes the first free record: inserting after position 1 of "T0 C1 T2" puts record
// 3 at position 2 and moves the call at 2 to 3. The unused call keeps its 100.
TEST(SystemOrder, Insert) {
    std::string free48;  // positions 1 to 48 free
    for (int p = 1; p <= 48; ++p) free48 += " --";
    const Case cases[] = {
        {"empty document: position 0 even when after was chosen", "", {}, 0, 1, insTrunk, 1, "T0", 0, {}},
        {"after the current system", "T0 C1 T2", {{0, T}, {1, C}, {2, T}, {100, F}}, 1, 1, insConv, 2,
         "T0 C1 C3 T2", 2, {0, 1, 3, 100}},
        {"before the current system", "T0 C1 T2", {{0, T}, {1, C}, {2, T}, {100, F}}, 1, 0, insTrunk, 1,
         "T0 T3 C1 T2", 1, {0, 2, 3, 100}},
        {"neither before nor after: nothing", "T0 C1", {{1, C}}, 0, 2, insTrunk, 0, "T0 C1", 0, {1}},
        {"record 0 free: before, whatever was chosen", "T1 C2", {{1, C}}, 1, 1, insTrunk, 1, "T1 T0 C2", 1, {2}},
        {"after position 49: takes position 49", "T0", {{0, T}}, 49, 1, insConv, 2, "T0" + free48 + " C1", 49, {0}},
        {"current beyond the table counts as the last position", "T0", {}, 300, 0, insConv, 2,
         "T0" + free48 + " C1", 49, {}},
        {"last position in use: nothing (the shift would lose it)", trunkRun(50), {{49, T}}, 10, 1, insConv, 0,
         trunkRun(50), 10, {49}},
        {"calls with positions outside the table keep them", "T0", {{-3, T}, {49, C}, {100, F}, {7000, T}}, 0, 0,
         insConv, 2, "C1 T0", 0, {-3, 49, 100, 7000}},
    };
    for (const auto& c : cases) check(c);
}

// Records 0 to 48 are taken, so the new system gets record 49 at position 11. Old positions 11 to
// 48 each move up by one and their calls follow; calls at 0 and 10 stay.
TEST(SystemOrder, InsertIntoAFullButOneTableShiftsOnlyTheLaterCalls) {
    TDocument d;
    setSlots(d, trunkRun(49));
    const int16_t before[] = {0, 10, 11, 30, 48, 100};
    for (int i = 0; i < 6; ++i) {
        d.calls[i].sysPos = before[i];
        d.calls[i].type = before[i] == 100 ? callFree : callTrunk;
    }
    d.currentSystem = 10;
    *d.insertAfter = 1;
    EXPECT_EQ(d.insertConvSystem(), 2);
    EXPECT_EQ(d.currentSystem, 11);
    EXPECT_EQ(d.slots[11].recIndex, 49);
    EXPECT_EQ(d.slots[12].recIndex, 11);
    EXPECT_EQ(d.slots[49].recIndex, 48);
    const int16_t after[] = {0, 10, 12, 31, 49, 100};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(d.calls[i].sysPos, after[i]) << i;
}

// The table has 49 free positions, so only the lack of a free record can stop this insert.
TEST(SystemOrder, InsertWithoutAFreeRecordChangesNothing) {
    TDocument d;
    setSlots(d, "T0");
    for (int r = 0; r < numSystems; ++r) d.systems[r].type = sysConv;  // a table read from a bad file
    // The loop also overwrote record 0, which must match its trunking slot again.
    d.systems[0].type = sysTrunk;
    *d.insertAfter = 1;
    EXPECT_EQ(d.insertTrunkSystem(), 0);
    EXPECT_EQ(slotsText(d), "T0");
}

// Going back wraps from position 0, but not from position 2 with only free positions below it:
// there the current system stays and its kind is reported.
TEST(SystemOrder, NextAndPrevious) {
    const Case cases[] = {
        {"next from the last wraps to the first", "T0 T1 T2", {}, 2, 0, next, 1, "T0 T1 T2", 0, {}},
        {"previous from the first wraps to the last", "T0 C1 C2", {}, 0, 0, prev, 2, "T0 C1 C2", 2, {}},
        {"next with one system: none", "C0", {}, 0, 0, next, 0, "C0", 0, {}},
        {"previous with one system: the same one again", "C0", {}, 0, 0, prev, 2, "C0", 0, {}},
        {"next skips free positions", "-- T0 -- C1", {}, 1, 0, next, 2, "-- T0 -- C1", 3, {}},
        {"next from the end of gaps", "-- T0 -- C1", {}, 3, 0, next, 1, "-- T0 -- C1", 1, {}},
        {"previous looks only below the current one", "-- -- T0 -- C1", {}, 2, 0, prev, 1, "-- -- T0 -- C1", 2, {}},
        {"next from 50 or more starts as from 0", "T0 C1", {}, 50, 0, next, 2, "T0 C1", 1, {}},
        {"previous from below 0 starts at the top", "T0 C1", {}, -3, 0, prev, 2, "T0 C1", 1, {}},
        {"previous from beyond the table starts at the top", "T0 C1", {}, 400, 0, prev, 2, "T0 C1", 1, {}},
        {"empty document: next", "", {}, 0, 0, next, 0, "", 0, {}},
        {"empty document: previous", "", {}, 0, 0, prev, 0, "", 0, {}},
    };
    for (const auto& c : cases) check(c);

    // A position whose type is neither kind is skipped.
    TDocument d;
    setSlots(d, "T0 T1 T2");
    // Record 1 still says trunking, so skipping this position shows that the slot's own type
    // decides.
    d.slots[1].type = 7;
    EXPECT_EQ(d.nextSystem(), 1);
    EXPECT_EQ(d.currentSystem, 2);
}

// Removing a system moves later positions and their calls down by one. The result turns 0 once no
// system of the deleted kind is left, even if the other kind now fills the position, as when "T0
// C1" becomes "C1".
TEST(SystemOrder, Delete) {
    const Case cases[] = {
        {"the next one of the kind becomes current", "T0 T1 T2 T3", {{0, T}, {2, T}, {3, T}, {100, F}}, 1, 0, delTrunk,
         1, "T0 T2 T3", 1, {0, 1, 2, 100}},
        {"linked calls of the kind: refused", "T0 T1", {{1, T}}, 1, 0, delTrunk, 1, "T0 T1", 1, {1}, 1},
        {"a linked call of the other kind does not stop it", "T0 T1", {{1, C}}, 1, 0, delTrunk, 1, "T0", 0, {1}},
        {"the last of a kind: 0", "T0 C1", {{1, C}}, 0, 0, delTrunk, 0, "C1", 0, {0}},
        {"otherwise the first of the kind before it", "C0 T1 C2", {}, 2, 0, delConv, 2, "C0 T1", 0, {}},
        {"a conventional system between trunking ones", "T0 C1 T2", {{2, T}}, 1, 0, delConv, 0, "T0 T2", 1, {1}},
        {"the current system is of the other kind: nothing", "T0 C1", {}, 1, 0, delTrunk, 2, "T0 C1", 1, {}},
        {"the current position is free: nothing", "T0", {}, 4, 0, delTrunk, 0, "T0", 4, {}},
        {"the current position is outside the table: nothing", "T0", {}, 50, 0, delTrunk, 0, "T0", 50, {}},
        {"a slot naming no record is removed all the same", "T77 T1", {}, 0, 0, delTrunk, 1, "T1", 0, {}},
        {"calls with positions outside the table keep them", "T0 T1", {{-1, T}, {100, F}, {500, C}}, 0, 0, delTrunk, 1,
         "T1", 0, {-1, 100, 500}},
    };
    for (const auto& c : cases) check(c);
}

TEST(SystemOrder, DeleteClearsTheRecordAndShowsTheLinkedCallsMessage) {
    BoxRecorder boxes;
    TDocument d;
    // Record 4 sits at position 0, so clearing the record by position instead of by index would be
    // noticed.
    setSlots(d, "T4 T1");
    d.currentSystem = 0;
    std::strcpy(d.systems[4].trunk.repeater[0].txFreq, "451.0000");
    d.systems[4].trunk.area = 1;
    EXPECT_EQ(d.deleteTrunkSystem(), 1);
    TSysRecord fresh;
    EXPECT_EQ(std::memcmp(&d.systems[4], &fresh, sizeof fresh), 0) << "cleared";

    // T1 has moved to position 0, so this call now links to the current system and the second
    // delete is refused, still reporting 1.
    d.calls[0].sysPos = 0;
    d.calls[0].type = callTrunk;
    EXPECT_EQ(d.deleteTrunkSystem(), 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, " Delete the linked calls before deleting system");
    EXPECT_EQ(boxes.shown[0].options, 0x0400);
}

// The delete frees record 0, which the insert then reuses. That forces it before the current
// system although 1 was chosen, and the choice itself is set back to 0.
TEST(SystemOrder, AfterDeletingRecordZerosSystemTheNextInsertGoesBefore) {
    TDocument d;
    setSlots(d, "T0 T1");
    d.currentSystem = 0;
    EXPECT_EQ(d.deleteTrunkSystem(), 1);
    EXPECT_EQ(slotsText(d), "T1");
    *d.insertAfter = 1;
    EXPECT_EQ(d.insertConvSystem(), 2);
    EXPECT_EQ(slotsText(d), "C0 T1");
    EXPECT_EQ(*d.insertAfter, 0);
}

}  // namespace

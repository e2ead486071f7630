/*
 * Keeps the call records packed and grouped by moving whole records: an insertion shifts the tail
 * up, a deletion shifts it down. Indexes kept from before such a move may then point at other
 * calls, so the functions return the index to go on with. CallGroup::holds decides membership for
 * the searches, and mark gives a record the values that holds tests. Both insertions look at the
 * last record first, because openGap overwrites it.
 */
#include "dialogs/calllist.h"

namespace {

bool inRange(int index) { return index >= 0 && index < numCalls; }

// Records from..98 move up by one (record i + 1 receives record i); record 99, which is free, is lost.
void openGap(TCallRecord* calls, int from) {
    // Runs from the top down so that each record is copied before it is overwritten. With from 97,
    // record 98 goes to 99, 97 goes to 98, and 97 is cleared.
    for (int i = numCalls - 2; i >= from; --i) calls[i + 1] = calls[i];
    calls[from].clear();
}

int findFrom(const TCallRecord* calls, int from, int to, const CallGroup& g) {
    // The range excludes to, and a negative from counts as 0.
    for (int i = from < 0 ? 0 : from; i < to && i < numCalls; ++i)
        if (g.holds(calls[i])) return i;
    return -1;
}

}  // namespace

bool CallGroup::holds(const TCallRecord& r) const {
    return r.sysPos == pos && r.type == type && (repeater == 0 || r.conv.repeaterNo == repeater);
}

void CallGroup::mark(TCallRecord& r) const {
    r.sysPos = static_cast<int16_t>(pos);
    r.type = type;
    if (repeater != 0) r.conv.repeaterNo = static_cast<int16_t>(repeater);
}

bool isFreeCall(const TCallRecord& r) { return r.type == callFree; }

int firstCall(const TCallRecord* calls, const CallGroup& g) { return findFrom(calls, 0, numCalls, g); }

int pickCall(TCallRecord* calls, const CallGroup& g, bool* made) {
    if (made) *made = false;
    int current = firstCall(calls, g);
    if (current < 0) {
        if (!isFreeCall(calls[numCalls - 1])) return -1;
        // If the group is at position 2 and the first call of position 3 is record 12, the new
        // call becomes record 12 and that one moves to 13. The kind of the following calls does
        // not matter.
        for (int i = 0; i < numCalls && current < 0; ++i)
            if (calls[i].sysPos == g.pos + 1) current = i;
        if (current >= 0) {
            openGap(calls, current);
        } else {
            for (int i = 0; i < numCalls && current < 0; ++i)
                if (isFreeCall(calls[i])) current = i;
            // A free record from a damaged file may hold leftovers: the new call starts from the defaults.
            calls[current].clear();
        }
        if (made) *made = true;
    }
    // For a call that was found, this writes the values it already has.
    g.mark(calls[current]);
    return current;
}

int nextCall(const TCallRecord* calls, int current, const CallGroup& g) {
    int i = findFrom(calls, current + 1, numCalls, g);
    // With calls at 3, 4 and 5 and current 5, the first search finds nothing and this one returns
    // 3.
    if (i < 0) i = findFrom(calls, 0, current, g);
    return i < 0 ? current : i;
}

int prevCall(const TCallRecord* calls, int current, const CallGroup& g) {
    for (int i = current - 1; i >= 0; --i)
        if (inRange(i) && g.holds(calls[i])) return i;
    for (int i = numCalls - 1; i > current; --i)
        if (g.holds(calls[i])) return i;
    return current;
}

int addCall(TCallRecord* calls, int current, const CallGroup& g) {
    if (!isFreeCall(calls[numCalls - 1]) || current < 0 || current >= numCalls - 1) return -1;
    openGap(calls, current + 1);
    g.mark(calls[current + 1]);
    return current + 1;
}

int deleteCall(TCallRecord* calls, int current, const CallGroup& g) {
    if (!inRange(current) || !g.holds(calls[current])) return firstCall(calls, g);
    for (int i = current; i < numCalls - 1; ++i) calls[i] = calls[i + 1];
    calls[numCalls - 1].clear();
    // With calls at 3, 4 and 5, deleting 3 leaves them at 3 and 4, and 4 is returned. Deleting 5
    // instead finds nothing from 5 upward and wraps to 3.
    if (current + 1 < numCalls && g.holds(calls[current + 1])) return current + 1;
    int i = findFrom(calls, current, numCalls, g);
    return i >= 0 ? i : findFrom(calls, 0, current, g);
}

int deleteCalls(TCallRecord* calls, const CallGroup& g) {
    int deleted = 0;
    // Each pass removes one record of the group, so the loop ends when deleteCall returns -1.
    for (int i = firstCall(calls, g); i >= 0; i = deleteCall(calls, i, g)) ++deleted;
    return deleted;
}

const char* callNameError(const char* name, int callType) {
    int count = 0;
    for (int i = 0; i < 10; ++i)
        if (name[i] != 0) ++count;
    if (name[0] == ' ') count = 0;
    if (callType == 0 && count == 10) return "Only 9 characters in the Call Name Field when Phone is selected";
    return nullptr;
}

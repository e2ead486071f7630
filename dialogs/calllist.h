// The rules that keep the document's 100 call records grouped by system. A call editor uses them to pick
// the call it shows, to step through the calls of its system, and to add and delete calls. Used records lie
// from record 0 upward, the calls of one system next to each other; free records (type 0, sysPos 100)
// follow them, so record 99 is free whenever any record is.
#pragma once

#include "app/records.h"

// The calls one editor works on: those of the system at position `pos` of kind `type` (callTrunk or
// callConv) and, when `repeater` is not 0, of that repeater of a conventional system.
struct CallGroup {
    int pos;
    int32_t type;
    int repeater = 0;

    bool holds(const TCallRecord& r) const;
    void mark(TCallRecord& r) const;  // makes r a call of this group (its position, kind and repeater)
};

bool isFreeCall(const TCallRecord& r);

// Index of the group's first call, -1 when it has none.
int firstCall(const TCallRecord* calls, const CallGroup& g);

// The record an editor opens on: the group's first call; when the group has none, a cleared record made
// for it at once, in front of the calls of position pos + 1 when that position has calls, otherwise in the
// first free record. -1 when no record is free; nothing changes then. *made tells whether a record was made.
int pickCall(TCallRecord* calls, const CallGroup& g, bool* made = nullptr);

// The group's next call after `current`, wrapping to its first; `current` when it is the only one.
int nextCall(const TCallRecord* calls, int current, const CallGroup& g);
// The group's nearest call before `current`, wrapping to its last; `current` when it is the only one.
int prevCall(const TCallRecord* calls, int current, const CallGroup& g);

// Inserts a cleared call of the group right after `current` (the records above move up) and returns its
// index; -1 when no record is free, and nothing changes.
int addCall(TCallRecord* calls, int current, const CallGroup& g);

// Deletes call `current` (the records above move down, record 99 becomes free) and returns the call to
// show next: the record after the one that moved into its place when that is a call of the group, else the
// group's first call from `current` upward, else its first call below; -1 when the group has no call left.
// When `current` is not a call of the group nothing is deleted and the result is the group's first call.
int deleteCall(TCallRecord* calls, int current, const CallGroup& g);

// Deletes every call of the group, one by one as deleteCall does, so the remaining records stay together
// and grouped; the number deleted.
int deleteCalls(TCallRecord* calls, const CallGroup& g);

// The call editors' name rule: a Phone call (callType 0) keeps its name to 9 characters, counted as the
// non-NUL bytes among the first 10 of the 11-byte field; a name that begins with a blank counts as none.
// The refusal text, or null when the name passes.
const char* callNameError(const char* name, int callType);

// What the trunking and the conventional call editor share: each shows one call of its group (see
// dialogs/calllist.h) at a time, in place in the document's 100 call records, stores it, steps through the
// group's calls, adds a call after the one shown and deletes the one shown.
#pragma once

#include "app/records.h"
#include "dialogs/calllist.h"
#include "tv/controls.h"
#include "tv/views.h"

class TCallEditor : public TDialog {
public:
    // Without a call (refused, or its last call deleted) only "not cmValid"; else, for every command but
    // cmValid, cmCancel and cmDeleteCall, the editor's rules first (the first refusal shows in an error
    // box), then the controls' own checks.
    Boolean valid(ushort command) override;
    virtual void refresh() = 0;  // shows calls[current]

    int16_t pos;
    int16_t current = -1;  // the call shown (hides TGroup::current); -1 when there is none: refused, or its
                           // last call deleted
    TCallRecord* calls;
    TParamText* callNumberText = nullptr;

protected:
    // kind: callTrunk or callConv, the kind of the calls and the part of a call record that the controls hold.
    TCallEditor(const TRect& bounds, const char* title, TCallRecord* calls, int pos, int32_t kind);

    // The first four controls: the call number (callNumberText) and its label, the system number (pos + 1)
    // and its label.
    void insertNumbers(const TRect& callNumber, const TRect& callLabel, const TRect& systemNumber,
                       const TRect& systemLabel);
    CallGroup group() const { return {pos, kind, repeater}; }
    // Picks the call to show, making one at once for a group without calls. When every record is in use it
    // shows "All calls have been used" and current stays -1, so that validView refuses the editor.
    void pick();
    void store();  // the shown call: marked (see mark), then the controls copied into its part

    // The handling of the commands, in pieces that the editors call in their own order; a piece leaves
    // other events alone, and all events while there is no call.
    void okCommand(TEvent& event);    // cmOK: checked and stored, then on to TDialog; a refusal clears it
    void callCommand(TEvent& event);  // cmNext, cmPrev, cmAddNewCall (checked and stored first), cmDeleteCall

    // Makes a record a call of this editor: its group's position, kind and repeater, and whatever else the
    // kind keeps with each call.
    virtual void mark(TCallRecord& r) const { group().mark(r); }
    // The first of the editor's rules that the controls break (its text), or null.
    virtual const char* ruleError() = 0;

    int32_t kind;
    int repeater = 0;                                     // the group's repeater; 0 for any
    const char* addRefusal = "All calls have been used";  // AddNewCall finding no free record
    const char* noCallText = nullptr;  // when set, Delete ends with it when the group has no call at all

private:
    void add();
    void deleteShown();
    void endWithoutCall(const char* text);
};

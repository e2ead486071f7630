// What the trunking and the conventional system editor share: each edits one part of one system record in
// place, ends with OK, Next, Previous, AddSystem or Delete for the application to act on, takes a system
// that was just added back again on Cancel (with the calls made for it meanwhile), and opens a call editor
// on the system's calls.
#pragma once

#include <functional>

#include "app/records.h"
#include "tv/controls.h"
#include "tv/views.h"

class TSystemEditor : public TDialog {
public:
    // For every command but cmCancel, cmValid and cmDeleteSystem, the editor's rules first (the first
    // refusal shows in an error box); then the controls' own checks.
    Boolean valid(ushort command) override;

    int16_t newSystemFlag;
    int16_t recIndex;  // slots[pos].recIndex; -1 when that is no record (a damaged document)
    int16_t pos;
    TSysRecord* systems;
    TSysSlot* slots;
    TCallRecord* calls;
    TParamText* systemNumberText = nullptr;

protected:
    // callKind is the kind of the system's calls (callTrunk or callConv); the controls hold the record's
    // part of that kind. The system number text is inserted at numberBounds, as the first control.
    TSystemEditor(const TRect& bounds, const char* title, int32_t callKind, const TRect& numberBounds,
                  TSysRecord* systems, TSysSlot* slots, int pos, TCallRecord* calls, int newSystemFlag);

    TSysRecord& record();
    void load();   // the controls from the record
    void store();  // the controls into the record

    // The handling of the commands, in pieces that the editors call in their own order; a piece leaves
    // other events alone.
    void endCommand(TEvent& event);     // cmOK, cmCancel
    void systemCommand(TEvent& event);  // cmNext, cmPrev, cmAddSystem, cmDeleteSystem
    // A command that opens a call editor: valid(command) first; when it passes the record is stored, and
    // the editor that makeEditor gives is checked with validView, run on the desktop and destroyed. The
    // system editor stays open.
    void openCalls(TEvent& event, const std::function<TView*()>& makeEditor);

    // The first of the editor's rules that the controls break for the command (its text), or null.
    virtual const char* ruleError(ushort command) = 0;

private:
    void* part();  // the part of the record that the controls hold
    int32_t callKind;
    // Edited instead of the document when the slot names no record, so that nothing outside the arrays
    // is read or written; what is typed there is not kept.
    TSysRecord scratch;
};

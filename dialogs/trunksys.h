// The trunking system editor: edits the trunking part of one system record in place; from it the user steps
// to the next or previous system, adds or deletes a system, or opens the trunking call editor.
#pragma once

#include "app/records.h"
#include "tv/controls.h"
#include "tv/views.h"

class TTrunkSysDialog : public TDialog {
public:
    TTrunkSysDialog(TSysRecord* systems, TSysSlot* slots, int pos, TCallRecord* calls, int newSystemFlag);

    void handleEvent(TEvent& event) override;
    Boolean valid(ushort command) override;

    int16_t newSystemFlag;
    int16_t recIndex;  // slots[pos].recIndex; -1 when that is no record (a damaged document)
    int16_t pos;
    TSysRecord* systems;
    TSysSlot* slots;
    TCallRecord* calls;
    TParamText* systemNumberText = nullptr;

private:
    TSysRecord& record();
    void store();
    void editCalls();
    // Edited instead of the document when the slot names no record, so that nothing outside the arrays
    // is read or written; what is typed there is not kept.
    TSysRecord scratch;
};

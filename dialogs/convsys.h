// The conventional system editor: edits the conventional part of one system record in place; from it the user
// steps to the next or previous system, adds or deletes a system, or opens the conventional call editor on one
// repeater with that repeater's "Calls" button (commands cmChannelCalls to cmChannelCalls + 19).
#pragma once

#include "app/records.h"
#include "dialogs/syseditor.h"

// The frequency check of the editor on the data its controls hold: the first refusal text, or null when all
// pass. With `repeater` from 0 to 19 only that repeater's Tx and Rx texts are checked, and an empty text or
// one that begins with a blank or "0" is checked too; otherwise every repeater's texts, in order, skipping
// those not entered.
const char* convSysError(const TConvSysData& d, int repeater = -1);

class TConvSysDialog : public TSystemEditor {
public:
    TConvSysDialog(TSysRecord* systems, TSysSlot* slots, int pos, TCallRecord* calls, int newSystemFlag);

    void handleEvent(TEvent& event) override;

protected:
    const char* ruleError(ushort command) override;
};

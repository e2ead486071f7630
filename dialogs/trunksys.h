// The trunking system editor: edits the trunking part of one system record in place; from it the user steps
// to the next or previous system, adds or deletes a system, or opens the trunking call editor.
#pragma once

#include "dialogs/syseditor.h"

class TTrunkSysDialog : public TSystemEditor {
public:
    TTrunkSysDialog(TSysRecord* systems, TSysSlot* slots, int pos, TCallRecord* calls, int newSystemFlag);

    void handleEvent(TEvent& event) override;

protected:
    const char* ruleError(ushort command) override;
};

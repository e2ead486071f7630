// The trunking call editor: edits the trunking calls of one system in place in the document's 100 call
// records, one call at a time, and steps through them, adds and deletes calls (see dialogs/calllist.h).
#pragma once

#include "dialogs/calleditor.h"

class TTrunkCallDialog : public TCallEditor {
public:
    // Picks the call to show, making one for a system without calls. When every record is in use it shows
    // "All calls have been used" and is not valid (valid(cmValid) fails), so that validView refuses it.
    TTrunkCallDialog(TCallRecord* calls, int pos);

    void handleEvent(TEvent& event) override;
    void refresh() override;  // shows calls[current]

protected:
    const char* ruleError() override;
};

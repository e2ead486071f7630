// The trunking call editor: edits the trunking calls of one system in place in the document's 100 call
// records, one call at a time, and steps through them, adds and deletes calls (see dialogs/calllist.h).
#pragma once

#include "app/records.h"
#include "dialogs/calllist.h"
#include "tv/controls.h"
#include "tv/views.h"

class TTrunkCallDialog : public TDialog {
public:
    // Picks the call to show, making one for a system without calls. When every record is in use it shows
    // "All calls have been used" and is not valid (valid(cmValid) fails), so that validView refuses it.
    TTrunkCallDialog(TCallRecord* calls, int pos);

    void handleEvent(TEvent& event) override;
    Boolean valid(ushort command) override;
    void refresh();  // shows calls[current]

    int16_t pos;
    int16_t current;  // the call shown (hides TGroup::current); -1 when there is none: refused, or its last
                      // call deleted
    TCallRecord* calls;
    TParamText* callNumberText = nullptr;

private:
    CallGroup group() const { return {pos, callTrunk}; }
    void store();
    void deleteShown();
    void endWithoutCall(const char* text);
};

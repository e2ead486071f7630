// The Add System dialog: which kind of system to add, and whether before or after the current one.
#pragma once

#include "app/records.h"
#include "tv/views.h"

class TRadioButtons;

// Ends with cmTrunkSystem, cmConvSystem or cmCancel. On Trunking or Conventional it writes the choice into
// the application's cell (0 before, 1 after the current system); Cancel leaves the cell alone. The choice
// starts at After every time.
class TAddSysDialog : public TDialog {
public:
    TAddSysDialog(TSysRecord* systems, TSysSlot* slots, int16_t currentSystem, TCallRecord* calls,
                  int16_t* aInsertAfter);
    ~TAddSysDialog() override;
    void handleEvent(TEvent& event) override;

private:
    int16_t* insertAfter;
    TRadioButtons* where;
};

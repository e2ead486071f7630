// The Setup dialog: picks the COM port of the programming cable (the document's TComSetting).
#pragma once

#include "app/records.h"
#include "tv/views.h"

// Its data is TComSetting: the port index 0..3 of "COM 1" .. "COM 4". OK stores it, Cancel does not.
class TSetupDialog : public TDialog {
public:
    explicit TSetupDialog(TComSetting* aSetting);
    ~TSetupDialog() override;
    void handleEvent(TEvent& event) override;

private:
    TComSetting* setting;
};

// The About box: the program's title and version.
#pragma once

#include "tv/views.h"

class TButton;

// Stays where it is placed (column 6, row 6 of the desktop); ends with cmOK or cmCancel.
class TAboutDialog : public TDialog {
public:
    TAboutDialog();
    ~TAboutDialog() override;
    void handleEvent(TEvent& event) override;

private:
    TButton* ok;
};

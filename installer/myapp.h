// The installer's application: a screen with the framework's default menu bar, status line and desktop,
// and the installation dialog, which is all the program does.
#pragma once

#include "installer/instldlg.h"
#include "tv/app.h"

class TMyApp : public TApplication {
public:
    TMyApp();
    ~TMyApp() override;
    void handleEvent(TEvent& event) override;
    void run() override;  // runs the dialog modally; the program ends when the dialog does

    InstlDlg* dialog = nullptr;
};

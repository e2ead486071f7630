/*
 * Builds a fixed box of two static texts and an OK button, which is selected last so it starts
 * focused; TDialog handles all events.
 */
#include "dialogs/aboutdlg.h"

#include "tv/controls.h"

TAboutDialog::TAboutDialog() : TWindowInit(&TDialog::initFrame), TDialog(TRect(6, 6, 74, 19), "About") {
    insert(new TStaticText(TRect(17, 3, 50, 4), "QVR530 - Ostrel Radio Programmer"));
    ok = new TButton(TRect(56, 10, 66, 12), "~O~K", cmOK, bfNormal);
    insert(ok);
    insert(new TStaticText(TRect(23, 5, 48, 6), "Version 1.06"));
    ok->select();
}

TAboutDialog::~TAboutDialog() = default;

void TAboutDialog::handleEvent(TEvent& event) { TDialog::handleEvent(event); }

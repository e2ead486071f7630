/*
 * Replaces the framework's event loop with one modal dialog, which the application creates and
 * deletes itself.
 */
#include "installer/myapp.h"

TMyApp::TMyApp() : TProgInit(&TMyApp::initStatusLine, &TMyApp::initMenuBar, &TMyApp::initDeskTop) {
    dialog = new InstlDlg;
}

TMyApp::~TMyApp() { delete dialog; }

void TMyApp::handleEvent(TEvent& event) { TApplication::handleEvent(event); }

void TMyApp::run() { deskTop->execView(dialog); }

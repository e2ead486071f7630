// The editor commands: until the editing dialogs are built, each does nothing.
#include "app/myapp.h"

void TMyApp::editConfig() {}
void TMyApp::editFeatures() {}
void TMyApp::aboutBox() {}
void TMyApp::editSystemCommand() {}
void TMyApp::openTrunkSystem() {}
void TMyApp::openConvSystem() {}
void TMyApp::addSystemCommand() {}

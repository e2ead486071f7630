// The radio transfer commands: until the radio link is built, each does nothing.
#include "app/myapp.h"

void TMyApp::writeRadioCommand() {}
void TMyApp::readRadioCommand() {}

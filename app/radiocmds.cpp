// The Program menu: Write and Read, each one transfer through a radio link made for it.
#include <new>

#include "app/myapp.h"
#include "radio/image.h"
#include "radio/link.h"
#include "tv/msgbox.h"

namespace {

// A COM setting outside COM 1 to COM 4 (possible from a document file) becomes COM 1, with a box.
bool comSettingValid(TComSetting& com) {
    if (static_cast<uint16_t>(com.port) <= 3) return true;
    com.port = 0;
    messageBox("Check your comport selection", mfError | mfOKButton);
    return false;
}

}  // namespace

// Runs one transfer on a link made for it; a link that cannot be made runs nothing.
template <class Prepare>
static void runTransfer(TMyApp& app, int (TRadioLink::*transfer)(), Prepare prepare) {
    app.link = new (std::nothrow)
        TRadioLink(app.systems, app.calls, app.features, app.slots, app.comSetting, TMyApp::mainStatusLine);
    if (!app.link) return;
    prepare(*app.link);
    (app.link->*transfer)();  // every outcome has been shown inside
    delete app.link;
    app.link = nullptr;
}

void TMyApp::writeRadioCommand() {
    if (!comSettingValid(*comSetting)) return;
    runTransfer(*this, &TRadioLink::writeRadio, [this](TRadioLink& l) { l.featureImage = TFeatureImage(*features); });
}

void TMyApp::readRadioCommand() {
    if (!comSettingValid(*comSetting)) return;
    // The radio's memory takes the place of the whole document; the COM setting and the path stay.
    clearRecords();
    currentSystem = 0;
    *insertAfter = 0;
    newSystemFlag = 0;
    runTransfer(*this, &TRadioLink::readRadio, [](TRadioLink&) {});
}

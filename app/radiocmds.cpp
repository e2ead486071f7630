// The Program menu: Write and Read, each one transfer through a radio link made for it.
#include <algorithm>
#include <new>
#include <vector>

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

// The records a transfer works on.
struct LinkRecords {
    TSysRecord* systems;
    TCallRecord* calls;
    TFeatureRecord* features;
    TSysSlot* slots;
};

// What a Read decodes into: a copy of the document's records, cleared as the document would be. It takes
// the document's place only when the whole image came, so that every other outcome leaves the document
// exactly as it was.
class ReadCopy {
public:
    explicit ReadCopy(const TDocument& doc)
        : systems_(doc.systems, doc.systems + numSystems),
          slots_(doc.slots, doc.slots + numSystems),
          calls_(doc.calls, doc.calls + numCalls),
          features_(*doc.features) {
        clearRecords(systems_.data(), slots_.data(), calls_.data(), features_);
    }
    LinkRecords records() { return {systems_.data(), calls_.data(), &features_, slots_.data()}; }
    void replace(TDocument& doc) const {
        std::copy(systems_.begin(), systems_.end(), doc.systems);
        std::copy(slots_.begin(), slots_.end(), doc.slots);
        std::copy(calls_.begin(), calls_.end(), doc.calls);
        *doc.features = features_;
    }

private:
    std::vector<TSysRecord> systems_;
    std::vector<TSysSlot> slots_;
    std::vector<TCallRecord> calls_;
    TFeatureRecord features_;
};

}  // namespace

// Runs one transfer on a link made for these records and returns its result; a link that cannot be made
// runs nothing (0).
template <class Prepare>
static int runTransfer(TMyApp& app, LinkRecords r, int (TRadioLink::*transfer)(), Prepare prepare) {
    app.link = new (std::nothrow)
        TRadioLink(r.systems, r.calls, r.features, r.slots, app.comSetting, TMyApp::mainStatusLine);
    if (!app.link) return 0;
    prepare(*app.link);
    const int result = (app.link->*transfer)();  // every outcome has been shown inside
    delete app.link;
    app.link = nullptr;
    return result;
}

void TMyApp::writeRadioCommand() {
    if (!comSettingValid(*comSetting)) return;
    runTransfer(*this, {systems, calls, features, slots}, &TRadioLink::writeRadio,
                [this](TRadioLink& l) { l.featureImage = TFeatureImage(*features); });
}

void TMyApp::readRadioCommand() {
    if (!comSettingValid(*comSetting)) return;
    // The radio's memory takes the place of the whole document once a read has succeeded; the COM setting
    // and the path stay.
    ReadCopy read(*this);
    if (runTransfer(*this, read.records(), &TRadioLink::readRadio, [](TRadioLink&) {}) != 1) return;
    read.replace(*this);
    currentSystem = 0;
    *insertAfter = 0;
    newSystemFlag = 0;
}

#include "dialogs/setupdlg.h"

#include "tv/controls.h"

TSetupDialog::TSetupDialog(TComSetting* aSetting)
    : TWindowInit(&TDialog::initFrame), TDialog(TRect(6, 6, 74, 19), "Setup"), setting(aSetting) {
    options |= ofCentered;
    insert(new TStaticText(TRect(7, 2, 17, 3), "COM Port"));
    // Two rows high, so the four ports stand in two columns.
    auto* ports = new TRadioButtons(TRect(7, 3, 32, 5),
        new TSItem("COM 1", new TSItem("COM 2", new TSItem("COM 3", new TSItem("COM 4", nullptr)))));
    ports->helpCtx = 0;
    insert(ports);
    auto* ok = new TButton(TRect(57, 10, 67, 12), "~O~K", cmOK, bfNormal);
    ok->helpCtx = 114;
    insert(ok);
    auto* cancel = new TButton(TRect(43, 10, 53, 12), "~C~ancel", cmCancel, bfNormal);
    cancel->helpCtx = 115;
    insert(cancel);
    cancel->select();
    setData(setting);
}

TSetupDialog::~TSetupDialog() = default;

void TSetupDialog::handleEvent(TEvent& event) {
    // Every port value is acceptable, so OK always stores and closes.
    if (event.what == evCommand && event.message.command == cmOK) getData(setting);
    TDialog::handleEvent(event);
}

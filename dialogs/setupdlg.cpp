#include "dialogs/setupdlg.h"

#include "dialogs/layout.h"
#include "help/helpctx.h"

TSetupDialog::TSetupDialog(TComSetting* aSetting)
    : TWindowInit(&TDialog::initFrame), TDialog(TRect(6, 6, 74, 19), "Setup"), setting(aSetting) {
    options |= ofCentered;
    insert(new TStaticText(TRect(7, 2, 17, 3), "COM Port"));
    // Two rows high, so the four ports stand in two columns.
    insert(withHelp(new TRadioButtons(TRect(7, 3, 32, 5), items({"COM 1", "COM 2", "COM 3", "COM 4"})), hcNoContext));
    insert(withHelp(new TButton(TRect(57, 10, 67, 12), "~O~K", cmOK, bfNormal), hcOK));
    auto* cancel = withHelp(new TButton(TRect(43, 10, 53, 12), "~C~ancel", cmCancel, bfNormal), hcCancel);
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

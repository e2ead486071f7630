#include "dialogs/addsysdlg.h"

#include "dialogs/commands.h"
#include "tv/controls.h"

TAddSysDialog::TAddSysDialog(TSysRecord*, TSysSlot*, int16_t, TCallRecord*, int16_t* aInsertAfter)
    : TWindowInit(&TDialog::initFrame), TDialog(TRect(6, 7, 69, 16), "Add System"), insertAfter(aInsertAfter) {
    options |= ofCentered;
    auto button = [this](TRect r, const char* title, ushort command, ushort help) {
        auto* b = new TButton(r, title, command, bfNormal);
        b->helpCtx = help;
        insert(b);
        return b;
    };
    button(TRect(21, 6, 33, 8), "~T~runking", cmTrunkSystem, 108);
    button(TRect(35, 6, 51, 8), "Con~v~entional", cmConvSystem, 108);
    where = new TRadioButtons(TRect(5, 2, 47, 4),
                              new TSItem("Add System Before the current System",
                                         new TSItem("Add System After the current System", nullptr)));
    where->helpCtx = 108;
    insert(where);
    ushort after = 1;
    where->setData(&after);
    button(TRect(52, 6, 62, 8), "~C~ancel", cmCancel, 115)->select();
}

TAddSysDialog::~TAddSysDialog() = default;

void TAddSysDialog::handleEvent(TEvent& event) {
    TDialog::handleEvent(event);
    if (event.what == evCommand && (event.message.command == cmTrunkSystem || event.message.command == cmConvSystem) &&
        getState(sfModal)) {
        where->getData(insertAfter);
        endModal(event.message.command);
        clearEvent(event);
    }
}

/*
 * Asks where a new system goes and of which kind it is. Either kind button copies the radio choice
 * to the caller's cell and ends the dialog with its own command, which tells the caller the kind;
 * Cancel leaves the cell untouched.
 */
#include "dialogs/addsysdlg.h"

#include "dialogs/commands.h"
#include "dialogs/layout.h"
#include "help/helpctx.h"

TAddSysDialog::TAddSysDialog(TSysRecord*, TSysSlot*, int16_t, TCallRecord*, int16_t* aInsertAfter)
    : TWindowInit(&TDialog::initFrame), TDialog(TRect(6, 7, 69, 16), "Add System"), insertAfter(aInsertAfter) {
    options |= ofCentered;
    insert(withHelp(new TButton(TRect(21, 6, 33, 8), "~T~runking", cmTrunkSystem, bfNormal), hcAddSystem));
    insert(withHelp(new TButton(TRect(35, 6, 51, 8), "Con~v~entional", cmConvSystem, bfNormal), hcAddSystem));
    where = withHelp(new TRadioButtons(TRect(5, 2, 47, 4), items({"Add System Before the current System",
                                                                  "Add System After the current System"})),
                     hcAddSystem);
    insert(where);
    // Item 1, After the current System, is preselected.
    ushort after = 1;  // whatever the cell holds
    where->setData(&after);
    auto* cancel = withHelp(new TButton(TRect(52, 6, 62, 8), "~C~ancel", cmCancel, bfNormal), hcCancel);
    insert(cancel);
    cancel->select();
}

TAddSysDialog::~TAddSysDialog() = default;

void TAddSysDialog::handleEvent(TEvent& event) {
    TDialog::handleEvent(event);
    const bool kind = event.what == evCommand &&
                      (event.message.command == cmTrunkSystem || event.message.command == cmConvSystem);
    // The choice is stored before the dialog ends, as the item's index: 0 for before, 1 for after.
    if (kind && getState(sfModal)) {
        where->getData(insertAfter);
        endModal(event.message.command);
        clearEvent(event);
    }
}

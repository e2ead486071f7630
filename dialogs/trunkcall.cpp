#include "dialogs/trunkcall.h"

#include "dialogs/commands.h"
#include "dialogs/layout.h"
#include "dialogs/tinptfld.h"
#include "dialogs/trunkrules.h"
#include "help/helpctx.h"

TTrunkCallDialog::TTrunkCallDialog(TCallRecord* aCalls, int aPos)
    : TWindowInit(&TDialog::initFrame), TCallEditor(TRect(3, 1, 78, 24), "Trunking Call", aCalls, aPos, callTrunk) {
    noCallText = "No Call to  Delete";
    pick();

    insertNumbers(TRect(21, 1, 28, 2), TRect(3, 1, 15, 2), TRect(17, 3, 21, 4), TRect(3, 3, 17, 4));
    insertControls(*this, {
        {ControlSpec::text, TRect(43, 3, 53, 4), {"Call Name"}},
        {ControlSpec::text, TRect(3, 6, 14, 7), {"Call Type"}},
        {ControlSpec::text, TRect(22, 6, 35, 7), {"Call Options"}},
        {ControlSpec::text, TRect(49, 9, 59, 10), {"LTR Tx ID"}},
        {ControlSpec::text, TRect(3, 11, 13, 12), {"TX Power"}},
        {ControlSpec::line, TRect(54, 3, 67, 4), {}, hcCallName, 11},
        {ControlSpec::radio, TRect(3, 7, 18, 9), {"Phone", "Dispatch"}, hcCallType},
        {ControlSpec::check, TRect(22, 7, 39, 10), {"Call Alert", "Talk Around", "Queuing"}, hcTrunkCallOptions},
        {ControlSpec::number, TRect(63, 7, 69, 8), {}, hcRxId, 4, 250},
        {ControlSpec::text, TRect(49, 7, 59, 8), {"LTR Rx ID"}},
        {ControlSpec::number, TRect(63, 9, 69, 10), {}, hcTxId, 4, 250},
        {ControlSpec::radio, TRect(3, 12, 14, 14), {"Low", "High"}, hcTxPower},
    });
    insertButtons(*this,
                  {{cmDeleteCall, TRect(38, 17, 48, 19)},
                   {cmPrev, TRect(49, 17, 61, 19)},
                   {cmNext, TRect(63, 17, 73, 19)},
                   {cmOK, TRect(38, 20, 48, 22), hcOK},
                   {cmAddNewCall, TRect(50, 20, 63, 22)}},
                  cmOK);

    if (current >= 0) refresh();
}

void TTrunkCallDialog::refresh() {
    callNumberText->setText("%d", current + 1);
    callNumberText->drawView();
    setData(&calls[current].trunk);
    if (frame) frame->drawView();
}

void TTrunkCallDialog::handleEvent(TEvent& event) {
    okCommand(event);
    callCommand(event);
    TDialog::handleEvent(event);
}

const char* TTrunkCallDialog::ruleError() {
    TTrunkCallData d;
    getData(&d);
    return trunkCallError(d);
}

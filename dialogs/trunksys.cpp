#include "dialogs/trunksys.h"

#include <cstdio>

#include "dialogs/commands.h"
#include "dialogs/layout.h"
#include "dialogs/tinptfld.h"
#include "dialogs/trunkrules.h"
#include "dialogs/trunkcall.h"
#include "help/helpctx.h"

TTrunkSysDialog::TTrunkSysDialog(TSysRecord* aSystems, TSysSlot* aSlots, int aPos, TCallRecord* aCalls,
                                 int aNewSystemFlag)
    : TWindowInit(&TDialog::initFrame),
      TSystemEditor(TRect(3, 1, 77, 23), "Trunking System", callTrunk, TRect(62, 1, 69, 2), aSystems, aSlots, aPos,
                    aCalls, aNewSystemFlag) {
    insertControls(*this, {
        {ControlSpec::text, TRect(10, 2, 73, 3), {"Rptr   Tx Freq   Rx Freq   RIC   Rptr  Tx Freq  Rx Freq  RIC"}},
        {ControlSpec::text, TRect(46, 1, 60, 2), {"System Number"}},
        {ControlSpec::text, TRect(1, 9, 6, 10), {"Area"}},
        {ControlSpec::text, TRect(1, 13, 11, 14), {"PLL Steps"}},
        {ControlSpec::text, TRect(24, 14, 33, 15), {"Adjacent"}},
        {ControlSpec::text, TRect(20, 15, 34, 16), {"System Number"}},
        {ControlSpec::text, TRect(46, 13, 57, 14), {"TX Inhibit"}},
        {ControlSpec::text, TRect(49, 14, 56, 15), {"TAC ID"}},
        {ControlSpec::text, TRect(1, 16, 21, 17), {"TAC Repeater Number"}},
        {ControlSpec::text, TRect(1, 17, 15, 18), {"Home Repeater"}},
        {ControlSpec::text, TRect(1, 18, 18, 19), {"Tx Data Polarity"}},
        {ControlSpec::text, TRect(65, 13, 67, 14), {"-"}},
        {ControlSpec::text, TRect(42, 15, 44, 16), {"4"}},
        {ControlSpec::text, TRect(42, 14, 44, 15), {"3"}},
        {ControlSpec::text, TRect(34, 15, 36, 16), {"2"}},
        {ControlSpec::text, TRect(34, 14, 36, 15), {"1"}},
        {ControlSpec::text, TRect(20, 18, 36, 19), {"BandWidth"}},
    });

    // Repeaters 1 to 10 in the left half, 11 to 20 in the right half.
    for (int n = 1; n <= numRepeaters; ++n) {
        const bool left = n <= 10;
        const int r = left ? n + 2 : n - 8;
        const int x = left ? 0 : 31;  // the right half's fields stand 31 columns further right
        char number[4];
        std::snprintf(number, sizeof number, "%d", n);
        insert(left ? new TStaticText(TRect(11, r, 13, r + 1), number)
                    : new TStaticText(TRect(43, r, 46, r + 1), number));
        insert(withHelp(new TInputLine(TRect(16 + x, r, 26 + x, r + 1), freqTextSize), hcTxFreq));
        insert(withHelp(new TInputLine(TRect(27 + x, r, 37 + x, r + 1), freqTextSize), hcRxFreq));
        insert(withHelp(new TInputYN(TRect(37 + x, r, 42 + x, r + 1)), hcRic));
    }

    insertControls(*this, {
        {ControlSpec::radio, TRect(1, 10, 8, 12), {"0", "1"}, hcArea},
        {ControlSpec::radio, TRect(1, 14, 14, 16), {"10KHz", "12.5KHz"}, hcPllStep},
        {ControlSpec::number, TRect(36, 14, 42, 15), {}, hcAdjacent, 3, 50},
        {ControlSpec::number, TRect(36, 15, 42, 16), {}, hcAdjacent, 3, 50},
        {ControlSpec::number, TRect(44, 14, 49, 15), {}, hcAdjacent, 3, 50},
        {ControlSpec::number, TRect(44, 15, 49, 16), {}, hcAdjacent, 3, 50},
        {ControlSpec::number, TRect(57, 13, 63, 14), {}, hcTxInhibit, 4, 250},
        {ControlSpec::number, TRect(67, 13, 73, 14), {}, hcTxInhibit, 4, 250},
        {ControlSpec::number, TRect(56, 14, 62, 15), {}, hcTacId, 4, 250},
        {ControlSpec::number, TRect(21, 16, 27, 17), {}, hcTacRepeater, 3, 20},
        {ControlSpec::number, TRect(16, 17, 22, 18), {}, hcHomeRepeater, 3, 20},
        {ControlSpec::radio, TRect(1, 19, 14, 21), {"Invert", "Normal"}, hcTxDataPolarity},
        {ControlSpec::radio, TRect(20, 19, 32, 21), {"Narrow", "Wide"}, hcBandWidth},
    });
    insertButtons(*this,
                  {{cmDeleteSystem, TRect(39, 19, 50, 21), hcDelete},
                   {cmEditCall, TRect(39, 17, 50, 19), hcEditCall},
                   {cmPrev, TRect(50, 17, 62, 19), hcPrevious},
                   {cmNext, TRect(63, 17, 73, 19), hcNext},
                   {cmAddSystem, TRect(60, 15, 73, 17), hcAddSystem},
                   {cmOK, TRect(52, 19, 62, 21), hcOK},
                   {cmCancel, TRect(63, 19, 73, 21), hcCancel}},
                  cmCancel);

    load();
}

void TTrunkSysDialog::handleEvent(TEvent& event) {
    endCommand(event);
    systemCommand(event);
    if (event.what == evCommand && event.message.command == cmEditCall)
        openCalls(event, [this] { return new TTrunkCallDialog(calls, pos); });
    TDialog::handleEvent(event);
}

const char* TTrunkSysDialog::ruleError(ushort) {
    TTrunkSysData d;
    getData(&d);
    return trunkSysError(d);
}

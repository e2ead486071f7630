/*
 * Lays out twenty repeaters as rows of a Tx field, an Rx field and a "Calls" button, and checks
 * the frequencies entered. The button's command carries the repeater's index: callsRepeater
 * decodes it once to limit the check to that repeater and once to open the call editor on it. The
 * work common to system editors, such as moving between systems, is left to TSystemEditor.
 * Repeaters are counted from 0 in the data and the commands, but from 1 on the screen and in the
 * text given to the call editor.
 */
#include "dialogs/convsys.h"

#include <cstdio>

#include "dialogs/commands.h"
#include "dialogs/convcall.h"
#include "dialogs/freqcheck.h"
#include "dialogs/layout.h"
#include "help/helpctx.h"

const char* convSysError(const TConvSysData& d, int repeater) {
    const bool one = repeater >= 0 && repeater < numRepeaters;
    // Repeater 4 gives the range 4 to 5, so one pass; -1 gives 0 to 20. In each pass Tx is checked
    // before Rx, so the first refusal follows the order on the screen.
    const int first = one ? repeater : 0, end = one ? repeater + 1 : numRepeaters;
    for (int n = first; n < end; ++n) {
        // The PLL step comes from the same data as the text, so a step just changed in the dialog
        // already counts.
        if (const char* e = repeaterFreqError(d.repeater[n].txFreq, d.pllStep, true, one)) return e;
        if (const char* e = repeaterFreqError(d.repeater[n].rxFreq, d.pllStep, false, one)) return e;
    }
    return nullptr;
}

namespace {

// Repeaters 1 to 10 stand in the left half, 11 to 20 in the right half, 31 columns further right, each on
// every second row from row 4: the row of repeater n and its half's offset.
int repeaterRow(int n) { return n <= 10 ? 2 * n + 2 : 2 * n - 18; }
// Repeater 10 stands in row 22 with offset 0; repeater 11 starts again in row 4 with offset 31.
int repeaterShift(int n) { return n <= 10 ? 0 : 31; }

// The repeater of a "Calls" command (0 to 19), or -1 for any other command.
int callsRepeater(ushort command) {
    // With twenty repeaters the commands run from 224 to 243; 228 gives repeater index 4.
    return command >= cmChannelCalls && command < cmChannelCalls + numRepeaters ? command - cmChannelCalls : -1;
}

}  // namespace

TConvSysDialog::TConvSysDialog(TSysRecord* aSystems, TSysSlot* aSlots, int aPos, TCallRecord* aCalls,
                               int aNewSystemFlag)
    : TWindowInit(&TDialog::initFrame),
      TSystemEditor(TRect(0, 1, 80, 25), "Conventional System", callConv, TRect(21, 1, 29, 2), aSystems, aSlots,
                    aPos, aCalls, aNewSystemFlag) {
    insert(new TStaticText(TRect(3, 1, 18, 2), "System Number"));

    for (int n = 1; n <= numRepeaters; ++n) {
        const int r = repeaterRow(n), x = repeaterShift(n);
        // The Tx and Rx fields alternate, repeater by repeater, and the three radio clusters
        // follow. This is the order in which getData fills TConvSysData, so a new data control
        // cannot be put in just anywhere.
        insert(withHelp(new TInputLine(TRect(3 + x, r, 13 + x, r + 1), freqTextSize), hcTxFreq));
        insert(withHelp(new TInputLine(TRect(14 + x, r, 24 + x, r + 1), freqTextSize), hcRxFreq));
        insert(withHelp(new TButton(TRect(24 + x, r, 32 + x, r + 2), "Calls", cmChannelCalls + n - 1, bfNormal),
                        hcEditCall));
    }

    insertControls(*this, {
        {ControlSpec::radio, TRect(65, 2, 78, 4), {"Narrow", "Wide"}, hcBandWidth},
        {ControlSpec::text, TRect(65, 1, 76, 2), {"Band Width"}},
        {ControlSpec::radio, TRect(65, 5, 78, 7), {"10KHz", "12.5KHz"}, hcPllStep},
        {ControlSpec::text, TRect(65, 4, 75, 5), {"PLL Steps"}},
        {ControlSpec::radio, TRect(65, 8, 77, 10), {"Invert", "Normal"}, hcTxDataPolarity},
        {ControlSpec::text, TRect(65, 7, 74, 8), {"Tx Data"}},
    });
    insertButtons(*this,
                  {{cmAddSystem, TRect(65, 11, 78, 13), hcAddSystem},
                   {cmDeleteSystem, TRect(66, 13, 77, 15), hcDelete},
                   {cmPrev, TRect(66, 15, 78, 17), hcPrevious},
                   {cmNext, TRect(66, 17, 76, 19), hcNext},
                   {cmOK, TRect(66, 19, 76, 21), hcOK},
                   {cmCancel, TRect(66, 21, 76, 23), hcCancel}},
                  cmCancel);
    insert(new TStaticText(TRect(2, 2, 58, 3), " Tx Freq    Rx Freq               Tx Freq    Rx Freq    "));
    for (int n = 1; n <= numRepeaters; ++n) {
        char number[16];
        std::snprintf(number, sizeof number, "%d", n);
        // In the right half the numbers take columns 32 and 33, directly before the Tx field at
        // 34.
        const int r = repeaterRow(n), x = n <= 10 ? 2 : 32;
        insert(new TStaticText(TRect(x, r, x + (n < 10 ? 1 : 2), r + 1), number));
    }

    load();
}

void TConvSysDialog::handleEvent(TEvent& event) {
    endCommand(event);
    TDialog::handleEvent(event);
    systemCommand(event);
    // The calls before this may have cleared the event; a cleared one is no longer evCommand and
    // stops here.
    if (event.what != evCommand) return;
    if (const int repeater = callsRepeater(event.message.command); repeater >= 0) {
        char number[16];  // the repeater number text, kept while its call editor runs
        std::snprintf(number, sizeof number, "%d", repeater + 1);
        // The lambda captures by reference, so number and repeater must outlive the call editor.
        // record() is evaluated only when openCalls runs the lambda, and the editor receives
        // pointers into that record, not copies of the texts.
        openCalls(event, [&] {
            TConvRepeater& r = record().conv.repeater[repeater];
            return new TConvCallDialog(calls, pos, r.txFreq, r.rxFreq, number);
        });
    }
}

const char* TConvSysDialog::ruleError(ushort command) {
    TConvSysData d;
    getData(&d);
    // A "Calls" command checks its own repeater, even when its texts are empty; any other command
    // gives -1 and checks the texts entered for all repeaters.
    return convSysError(d, callsRepeater(command));
}

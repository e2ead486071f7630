#include "dialogs/convsys.h"

#include <cstdio>

#include "dialogs/commands.h"
#include "dialogs/convcall.h"
#include "dialogs/freqcheck.h"
#include "tv/app.h"
#include "tv/msgbox.h"

const char* convSysError(const TConvSysData& d, int repeater) {
    const bool one = repeater >= 0 && repeater < numRepeaters;
    const int first = one ? repeater : 0, end = one ? repeater + 1 : numRepeaters;
    for (int n = first; n < end; ++n) {
        if (const char* e = repeaterFreqError(d.repeater[n].txFreq, d.pllStep, true, one)) return e;
        if (const char* e = repeaterFreqError(d.repeater[n].rxFreq, d.pllStep, false, one)) return e;
    }
    return nullptr;
}

namespace {

template <class T>
T* withHelp(T* view, ushort help) {
    view->helpCtx = help;
    return view;
}

TSItem* items(const char* a, const char* b) { return new TSItem(a, new TSItem(b, nullptr)); }

// Repeaters 1 to 10 stand in the left half, 11 to 20 in the right half, 31 columns further right, each on
// every second row from row 4: the row of repeater n and its half's offset.
int repeaterRow(int n) { return n <= 10 ? 2 * n + 2 : 2 * n - 18; }
int repeaterShift(int n) { return n <= 10 ? 0 : 31; }

// The repeater of a "Calls" command (0 to 19), or -1 for any other command.
int callsRepeater(ushort command) {
    return command >= cmChannelCalls && command < cmChannelCalls + numRepeaters ? command - cmChannelCalls : -1;
}

}  // namespace

TConvSysDialog::TConvSysDialog(TSysRecord* aSystems, TSysSlot* aSlots, int aPos, TCallRecord* aCalls,
                               int aNewSystemFlag)
    : TWindowInit(&TDialog::initFrame),
      TDialog(TRect(0, 1, 80, 25), "Conventional System"),
      newSystemFlag(static_cast<int16_t>(aNewSystemFlag)),
      recIndex(-1),
      pos(static_cast<int16_t>(aPos)),
      systems(aSystems),
      slots(aSlots),
      calls(aCalls) {
    options |= ofCentered;
    if (pos >= 0 && pos < numSystems && slots[pos].recIndex >= 0 && slots[pos].recIndex < numSystems)
        recIndex = slots[pos].recIndex;

    systemNumberText = new TParamText(TRect(21, 1, 29, 2));
    systemNumberText->setText("%d", pos + 1);
    insert(systemNumberText);
    insert(new TStaticText(TRect(3, 1, 18, 2), "System Number"));

    for (int n = 1; n <= numRepeaters; ++n) {
        const int r = repeaterRow(n), x = repeaterShift(n);
        insert(withHelp(new TInputLine(TRect(3 + x, r, 13 + x, r + 1), freqTextSize), 92));
        insert(withHelp(new TInputLine(TRect(14 + x, r, 24 + x, r + 1), freqTextSize), 93));
        insert(withHelp(new TButton(TRect(24 + x, r, 32 + x, r + 2), "Calls", cmChannelCalls + n - 1, bfNormal),
                        110));
    }

    insert(withHelp(new TRadioButtons(TRect(65, 2, 78, 4), items("Narrow", "Wide")), 103));
    insert(new TStaticText(TRect(65, 1, 76, 2), "Band Width"));
    insert(withHelp(new TRadioButtons(TRect(65, 5, 78, 7), items("10KHz", "12.5KHz")), 97));
    insert(new TStaticText(TRect(65, 4, 75, 5), "PLL Steps"));
    insert(withHelp(new TRadioButtons(TRect(65, 8, 77, 10), items("Invert", "Normal")), 101));
    insert(new TStaticText(TRect(65, 7, 74, 8), "Tx Data"));
    insert(withHelp(new TButton(TRect(65, 11, 78, 13), "~A~ddSystem", cmAddSystem, bfNormal), 108));
    insert(withHelp(new TButton(TRect(66, 13, 77, 15), "~D~elete", cmDeleteSystem, bfNormal), 113));
    insert(withHelp(new TButton(TRect(66, 15, 78, 17), "~P~revious", cmPrev, bfNormal), 111));
    insert(withHelp(new TButton(TRect(66, 17, 76, 19), "~N~ext", cmNext, bfNormal), 112));
    insert(withHelp(new TButton(TRect(66, 19, 76, 21), "~O~K", cmOK, bfNormal), 114));
    TButton* cancel = withHelp(new TButton(TRect(66, 21, 76, 23), "~C~ancel", cmCancel, bfNormal), 115);
    insert(cancel);
    insert(new TStaticText(TRect(2, 2, 58, 3), " Tx Freq    Rx Freq               Tx Freq    Rx Freq    "));
    for (int n = 1; n <= numRepeaters; ++n) {
        char number[16];
        std::snprintf(number, sizeof number, "%d", n);
        const int r = repeaterRow(n), x = n <= 10 ? 2 : 32;
        insert(new TStaticText(TRect(x, r, x + (n < 10 ? 1 : 2), r + 1), number));
    }
    cancel->select();

    setData(&record().conv);
}

TSysRecord& TConvSysDialog::record() { return recIndex >= 0 ? systems[recIndex] : scratch; }

void TConvSysDialog::store() { getData(&record().conv); }

void TConvSysDialog::editCalls(int repeater) {
    TConvRepeater& r = record().conv.repeater[repeater];
    char number[16];
    std::snprintf(number, sizeof number, "%d", repeater + 1);
    TView* editor = TProgram::application->validView(new TConvCallDialog(calls, pos, r.txFreq, r.rxFreq, number));
    if (!editor) return;  // refused: validView has destroyed it
    TProgram::deskTop->execView(editor);
    editor->shutDown();
    delete editor;
}

void TConvSysDialog::handleEvent(TEvent& event) {
    if (event.what == evCommand) {
        switch (event.message.command) {
        case cmOK:
            if (valid(cmOK))
                store();  // and TDialog ends the run
            else
                clearEvent(event);
            break;
        case cmCancel:
            // A system just added and then cancelled is taken back; its position stays, now free.
            if (newSystemFlag == 1) {
                if (pos >= 0 && pos < numSystems) slots[pos].type = sysFree;
                record().clear();
            }
            break;
        }
    }
    TDialog::handleEvent(event);
    if (event.what != evCommand) return;
    const ushort command = event.message.command;
    switch (command) {
    case cmNext:
    case cmPrev:
    case cmAddSystem:
        // Stored first; the framework then checks with valid(command) and keeps the editor open on a fault.
        store();
        endModal(command);
        clearEvent(event);
        break;
    case cmDeleteSystem:
        if (messageBox("Are you sure you want to delete", mfWarning | mfYesNoCancel) == cmYes) {
            store();
            endModal(cmDeleteSystem);
        }
        clearEvent(event);
        break;
    default:
        if (const int repeater = callsRepeater(command); repeater >= 0) {
            if (valid(command)) {
                store();
                editCalls(repeater);
            }
            clearEvent(event);
        }
        break;
    }
}

Boolean TConvSysDialog::valid(ushort command) {
    if (command != cmCancel && command != cmValid && command != cmDeleteSystem) {
        TConvSysData d;
        getData(&d);
        if (const char* e = convSysError(d, callsRepeater(command))) {
            messageBox(e, mfError | mfOKButton);
            return False;
        }
    }
    return TDialog::valid(command);
}

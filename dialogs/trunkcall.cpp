#include "dialogs/trunkcall.h"

#include <cstdio>

#include "dialogs/commands.h"
#include "dialogs/layout.h"
#include "dialogs/tinptfld.h"
#include "dialogs/trunkrules.h"
#include "tv/msgbox.h"

TTrunkCallDialog::TTrunkCallDialog(TCallRecord* aCalls, int aPos)
    : TWindowInit(&TDialog::initFrame),
      TDialog(TRect(3, 1, 78, 24), "Trunking Call"),
      pos(static_cast<int16_t>(aPos)),
      current(-1),
      calls(aCalls) {
    options |= ofCentered;
    current = static_cast<int16_t>(pickCall(calls, group()));
    if (current < 0) messageBox("All calls have been used", mfError | mfOKButton);

    callNumberText = new TParamText(TRect(21, 1, 28, 2));
    insert(callNumberText);
    insert(new TStaticText(TRect(3, 1, 15, 2), "Call Number"));
    char number[16];
    std::snprintf(number, sizeof number, "%d", pos + 1);
    insert(new TStaticText(TRect(17, 3, 21, 4), number));
    insert(new TStaticText(TRect(3, 3, 17, 4), "System Number"));
    insert(new TStaticText(TRect(43, 3, 53, 4), "Call Name"));
    insert(new TStaticText(TRect(3, 6, 14, 7), "Call Type"));
    insert(new TStaticText(TRect(22, 6, 35, 7), "Call Options"));
    insert(new TStaticText(TRect(49, 9, 59, 10), "LTR Tx ID"));
    insert(new TStaticText(TRect(3, 11, 13, 12), "TX Power"));
    insert(withHelp(new TInputLine(TRect(54, 3, 67, 4), 11), 116));
    insert(withHelp(new TRadioButtons(TRect(3, 7, 18, 9), items({"Phone", "Dispatch"})), 119));
    insert(withHelp(new TCheckBoxes(TRect(22, 7, 39, 10), items({"Call Alert", "Talk Around", "Queuing"})), 133));
    insert(withHelp(new TInputNum(TRect(63, 7, 69, 8), 4, 0, 250), 136));
    insert(new TStaticText(TRect(49, 7, 59, 8), "LTR Rx ID"));
    insert(withHelp(new TInputNum(TRect(63, 9, 69, 10), 4, 0, 250), 137));
    insert(withHelp(new TRadioButtons(TRect(3, 12, 14, 14), items({"Low", "High"})), 121));
    insert(new TButton(TRect(38, 17, 48, 19), "~D~elete", cmDeleteCall, bfNormal));
    insert(new TButton(TRect(49, 17, 61, 19), "~P~revious", cmPrev, bfNormal));
    insert(new TButton(TRect(63, 17, 73, 19), "~N~ext", cmNext, bfNormal));
    TButton* ok = withHelp(new TButton(TRect(38, 20, 48, 22), "~O~K", cmOK, bfNormal), 114);
    insert(ok);
    ok->select();
    insert(new TButton(TRect(50, 20, 63, 22), "~A~ddNewCall", cmAddNewCall, bfNormal));

    if (current >= 0) refresh();
}

void TTrunkCallDialog::refresh() {
    callNumberText->setText("%d", current + 1);
    callNumberText->drawView();
    setData(&calls[current].trunk);
    if (frame) frame->drawView();
}

void TTrunkCallDialog::store() {
    group().mark(calls[current]);
    getData(&calls[current].trunk);
}

// Without a call the dialog only closes: nothing is checked, and nothing stored into a record that
// now belongs to another call.
void TTrunkCallDialog::endWithoutCall(const char* text) {
    current = -1;
    messageBox(text, mfWarning | mfOKButton);
    if (getState(sfModal)) endModal(cmDeleteCall);
}

void TTrunkCallDialog::deleteShown() {
    if (messageBox("Are you sure you want to delete", mfWarning | mfYesNoCancel) != cmYes) return;
    if (firstCall(calls, group()) < 0) return endWithoutCall("No Call to  Delete");
    const int next = deleteCall(calls, current, group());
    if (next < 0) return endWithoutCall("Last Call Deleted");
    current = static_cast<int16_t>(next);
    refresh();
}

void TTrunkCallDialog::handleEvent(TEvent& event) {
    if (event.what == evCommand && current >= 0) {
        const ushort command = event.message.command;
        switch (command) {
        case cmNext:
        case cmPrev:
        case cmAddNewCall:
            if (valid(command)) {
                store();
                if (command == cmAddNewCall) {
                    const int added = addCall(calls, current, group());
                    if (added < 0) {
                        messageBox("All calls have been used", mfError | mfOKButton);
                    } else {
                        current = static_cast<int16_t>(added);
                        refresh();
                    }
                } else {
                    current = static_cast<int16_t>(command == cmNext ? nextCall(calls, current, group())
                                                                     : prevCall(calls, current, group()));
                    refresh();
                }
            }
            clearEvent(event);
            break;
        case cmDeleteCall:
            deleteShown();
            clearEvent(event);
            break;
        case cmOK:
            if (valid(cmOK))
                store();  // and TDialog ends the run
            else
                clearEvent(event);
            break;
        }
    }
    TDialog::handleEvent(event);
}

Boolean TTrunkCallDialog::valid(ushort command) {
    if (current < 0) return command != cmValid;
    if (command != cmValid && command != cmCancel && command != cmDeleteCall) {
        TTrunkCallData d;
        getData(&d);
        if (const char* e = trunkCallError(d)) {
            messageBox(e, mfError | mfOKButton);
            return False;
        }
    }
    return TDialog::valid(command);
}

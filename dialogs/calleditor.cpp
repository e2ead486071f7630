/*
 * Runs the cycle the call editors share: one record of the calls array is shown, edited in the
 * controls, and copied back before the editor steps on, adds a call or ends with OK. The index
 * current ties the steps together: pick sets it, store writes through it, and next, previous, add
 * and delete replace it with the index they get back, after which refresh shows that record. A
 * negative current switches the command handlers off. store uses current without a check, so its
 * callers test it first.
 */
#include "dialogs/calleditor.h"

#include <cstdio>

#include "dialogs/commands.h"
#include "tv/msgbox.h"

TCallEditor::TCallEditor(const TRect& bounds, const char* title, TCallRecord* aCalls, int aPos, int32_t aKind)
    : TWindowInit(&TDialog::initFrame),
      TDialog(bounds, title),
      pos(static_cast<int16_t>(aPos)),
      calls(aCalls),
      kind(aKind) {
    options |= ofCentered;
}

void TCallEditor::insertNumbers(const TRect& callNumber, const TRect& callLabel, const TRect& systemNumber,
                                const TRect& systemLabel) {
    callNumberText = new TParamText(callNumber);
    insert(callNumberText);
    insert(new TStaticText(callLabel, "Call Number"));
    // Sixteen bytes hold any 32-bit int with its sign and NUL. Position 0 shows as system 1.
    char number[16];
    std::snprintf(number, sizeof number, "%d", pos + 1);
    insert(new TStaticText(systemNumber, number));
    insert(new TStaticText(systemLabel, "System Number"));
}

void TCallEditor::pick() {
    bool made = false;
    // pickCall sets only what the group knows. A record just made also needs what an editor's own
    // mark adds, hence the second marking below.
    current = static_cast<int16_t>(pickCall(calls, group(), &made));
    if (current < 0)
        messageBox("All calls have been used", mfError | mfOKButton);
    else if (made)
        mark(calls[current]);
}

void TCallEditor::store() {
    TCallRecord& r = calls[current];
    mark(r);
    // getData copies the controls' bytes one after another to the address given, so the chosen
    // part must have the layout of the editor's data controls.
    getData(kind == callConv ? static_cast<void*>(&r.conv) : static_cast<void*>(&r.trunk));
}

void TCallEditor::add() {
    const int added = addCall(calls, current, group());
    if (added < 0) {
        messageBox(addRefusal, mfError | mfOKButton);
        return;
    }
    // The new call follows the shown one: with record 4 shown it becomes record 5. A refusal
    // returns earlier and leaves current as it was.
    current = static_cast<int16_t>(added);
    mark(calls[current]);
    refresh();
}

// Without a call the dialog only closes: nothing is checked, and nothing stored into a record that now
// belongs to another call.
void TCallEditor::endWithoutCall(const char* text) {
    // Set before the modal run ends, because valid then lets cmDeleteCall pass without looking at
    // the controls.
    current = -1;
    messageBox(text, mfWarning | mfOKButton);
    // Without this test, endModal on a dialog that is not modal would go on to whichever view is.
    if (getState(sfModal)) endModal(cmDeleteCall);
}

void TCallEditor::deleteShown() {
    if (messageBox("Are you sure you want to delete", mfWarning | mfYesNoCancel) != cmYes) return;
    if (noCallText && firstCall(calls, group()) < 0) return endWithoutCall(noCallText);
    const int next = deleteCall(calls, current, group());
    if (next < 0) return endWithoutCall("Last Call Deleted");
    current = static_cast<int16_t>(next);
    refresh();
}

// Has to run before TDialog::handleEvent, which ends a modal dialog on cmOK; clearing a refused
// event keeps the dialog open.
void TCallEditor::okCommand(TEvent& event) {
    if (event.what != evCommand || event.message.command != cmOK || current < 0) return;
    if (valid(cmOK))
        store();  // and TDialog ends the run
    else
        clearEvent(event);
}

void TCallEditor::callCommand(TEvent& event) {
    if (event.what != evCommand || current < 0) return;
    const ushort command = event.message.command;
    switch (command) {
    case cmNext:
    case cmPrev:
    case cmAddNewCall:
        if (valid(command)) {
            store();
            if (command == cmAddNewCall) {
                add();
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
    }
}

Boolean TCallEditor::valid(ushort command) {
    if (current < 0) return command != cmValid;
    if (command != cmValid && command != cmCancel && command != cmDeleteCall) {
        if (const char* e = ruleError()) {
            messageBox(e, mfError | mfOKButton);
            return False;
        }
    }
    return TDialog::valid(command);
}

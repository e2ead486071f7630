#include "dialogs/syseditor.h"

#include "dialogs/calllist.h"
#include "dialogs/commands.h"
#include "tv/app.h"
#include "tv/msgbox.h"

TSystemEditor::TSystemEditor(const TRect& bounds, const char* title, int32_t aCallKind, const TRect& numberBounds,
                             TSysRecord* aSystems, TSysSlot* aSlots, int aPos, TCallRecord* aCalls,
                             int aNewSystemFlag)
    : TWindowInit(&TDialog::initFrame),
      TDialog(bounds, title),
      newSystemFlag(static_cast<int16_t>(aNewSystemFlag)),
      recIndex(-1),
      pos(static_cast<int16_t>(aPos)),
      systems(aSystems),
      slots(aSlots),
      calls(aCalls),
      callKind(aCallKind) {
    options |= ofCentered;
    if (pos >= 0 && pos < numSystems && slots[pos].recIndex >= 0 && slots[pos].recIndex < numSystems)
        recIndex = slots[pos].recIndex;
    systemNumberText = new TParamText(numberBounds);
    systemNumberText->setText("%d", pos + 1);
    insert(systemNumberText);
}

TSysRecord& TSystemEditor::record() { return recIndex >= 0 ? systems[recIndex] : scratch; }

void* TSystemEditor::part() {
    TSysRecord& r = record();
    return callKind == callConv ? static_cast<void*>(&r.conv) : static_cast<void*>(&r.trunk);
}

void TSystemEditor::load() { setData(part()); }

void TSystemEditor::store() { getData(part()); }

void TSystemEditor::endCommand(TEvent& event) {
    if (event.what != evCommand) return;
    switch (event.message.command) {
    case cmOK:
        if (valid(cmOK))
            store();  // and TDialog ends the run
        else
            clearEvent(event);
        break;
    case cmCancel:
        // A system just added and then cancelled is taken back: its position stays, now free. The calls
        // made for it meanwhile go too (a call editor makes one as it opens): no editor could reach them
        // again, yet they would be written to the radio and printed.
        if (newSystemFlag == 1) {
            if (pos >= 0 && pos < numSystems) {
                slots[pos].type = sysFree;
                deleteCalls(calls, {pos, callKind});
            }
            record().clear();
        }
        break;
    }
}

void TSystemEditor::systemCommand(TEvent& event) {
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
    }
}

void TSystemEditor::openCalls(TEvent& event, const std::function<TView*()>& makeEditor) {
    if (valid(event.message.command)) {
        store();
        if (TView* editor = TProgram::application->validView(makeEditor())) {  // a refused one is gone
            TProgram::deskTop->execView(editor);
            editor->shutDown();
            delete editor;
        }
    }
    clearEvent(event);
}

Boolean TSystemEditor::valid(ushort command) {
    if (command != cmCancel && command != cmValid && command != cmDeleteSystem) {
        if (const char* e = ruleError(command)) {
            messageBox(e, mfError | mfOKButton);
            return False;
        }
    }
    return TDialog::valid(command);
}

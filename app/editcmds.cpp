// The editor commands: each opens its dialog on the document, runs it modally on the desktop and destroys
// it, then acts on how it ended. The system editors and Add System chain into each other by posting the
// next command, so every dialog is gone before the next one opens.
#include "app/myapp.h"
#include "dialogs/aboutdlg.h"
#include "dialogs/addsysdlg.h"
#include "dialogs/commands.h"
#include "dialogs/convsys.h"
#include "dialogs/featdlg.h"
#include "dialogs/setupdlg.h"
#include "dialogs/trunksys.h"
#include "tv/msgbox.h"

namespace {

// Runs a dialog modally on the desktop, destroys it at once and returns its end command.
ushort runDialog(TView* dialog) {
    const ushort end = TProgram::deskTop->execView(dialog);
    dialog->shutDown();
    delete dialog;
    return end;
}

// The command that opens the editor of a system type (1 trunking, 2 conventional); 0 for none.
ushort editorCommand(int type) {
    if (type == sysTrunk) return cmTrunkSystem;
    if (type == sysConv) return cmConvSystem;
    return 0;
}

// What follows a system editor of the given type, by the command it ended with.
void afterSystemEditor(TMyApp& app, int type) {
    app.newSystemFlag = 0;  // a just-added system is kept or removed by now, whatever the end
    int next = 0;
    switch (app.systemEndCommand) {
    case cmNext: next = app.nextSystem(); break;
    case cmPrev: next = app.prevSystem(); break;
    case cmAddSystem: app.postCommand(cmAddSystem); return;
    case cmDeleteSystem: next = type == sysTrunk ? app.deleteTrunkSystem() : app.deleteConvSystem(); break;
    default: return;  // OK, Cancel: the chain ends
    }
    if (const ushort open = editorCommand(next)) app.postCommand(open);
}

}  // namespace

void TMyApp::editConfig() { dialogEndCommand = runDialog(new TSetupDialog(comSetting)); }

void TMyApp::editFeatures() { dialogEndCommand = runDialog(new TFeatureDialog(features)); }

void TMyApp::aboutBox() { dialogEndCommand = runDialog(new TAboutDialog); }

void TMyApp::editSystemCommand() {
    // The first position decides: its system's editor, or Add System when it is free (or unreadable).
    if (const ushort open = editorCommand(slots[0].type)) {
        currentSystem = 0;
        postCommand(open);
    } else {
        postCommand(cmAddSystem);
    }
}

void TMyApp::openTrunkSystem() {
    systemEndCommand = runDialog(new TTrunkSysDialog(systems, slots, currentSystem, calls, newSystemFlag));
    afterSystemEditor(*this, sysTrunk);
}

void TMyApp::openConvSystem() {
    systemEndCommand = runDialog(new TConvSysDialog(systems, slots, currentSystem, calls, newSystemFlag));
    afterSystemEditor(*this, sysConv);
}

void TMyApp::addSystemCommand() {
    systemEndCommand = runDialog(new TAddSysDialog(systems, slots, currentSystem, calls, insertAfter));
    if (systemEndCommand != cmTrunkSystem && systemEndCommand != cmConvSystem) return;
    // A system in the last position leaves no room to shift into. The insert itself also refuses when no
    // record is free, which a document file may claim; that is the same lack of room for the user.
    const bool full = slots[numSystems - 1].type != sysFree;
    const int added = full ? 0 : systemEndCommand == cmTrunkSystem ? insertTrunkSystem() : insertConvSystem();
    const ushort open = editorCommand(added);
    if (!open) {
        messageBox("All the systems are used up", mfError | mfOKButton);
        return;
    }
    newSystemFlag = 1;  // the new system's editor removes it again on Cancel
    postCommand(open);
}

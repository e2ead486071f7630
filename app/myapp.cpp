#include "app/myapp.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "dialogs/commands.h"
#include "help/helpctx.h"
#include "pc/console.h"
#include "pc/dosfs.h"
#include "tv/backend.h"
#include "tv/help.h"
#include "tv/msgbox.h"
#include "tv/stddlg.h"
#include "tv/streams.h"

int TMyApp::helpInUse = 0;
TStatusLine* TMyApp::mainStatusLine = nullptr;
std::string TMyApp::helpFolder;
std::string TMyApp::exitError;

namespace {

const uchar fileHistory = 100;
// Help contexts up to this one show the status line's keys; above it (Save, Quit) it is empty.
const ushort lastKeyedContext = hcWrite;

void destroyView(TView* v) {
    if (!v) return;
    v->shutDown();
    delete v;
}

// The help file: the current directory first, then the program's folder, by its host path, so that it is
// found also where no drive reaches.
fpstream* openHelpFile() {
    auto* s = new fpstream(helpFileName, std::ios::in | std::ios::binary);
    if (s->good() || TMyApp::helpFolder.empty()) return s;
    delete s;
    return new fpstream(fpstream::HostPath{dos::hostFileIn(TMyApp::helpFolder, helpFileName)},
                        std::ios::in | std::ios::binary);
}

}  // namespace

TMyApp::TMyApp() : TProgInit(&TMyApp::initStatusLine, &TMyApp::initMenuBar, &TProgram::initDeskTop) {
    // The radio transfers' progress texts reach the screen at once (the event loop does not turn then).
    // Positions count from 1 there and from 0 on the screen.
    pc::setConsoleSink([](int col, int row, const char* text) { writeScreenText(col - 1, row - 1, text); });
    openSession();
    currentSystem = 0;
    *insertAfter = 0;
    newSystemFlag = 0;
}

TMyApp::~TMyApp() {
    pc::setConsoleSink({});
    saveAtExit();
}

void TMyApp::saveAtExit() {
    if (exitSaveDone) return;
    exitSaveDone = true;
    exitError = saveDocument(1) ? std::string() : exitSaveError;
}

bool TMyApp::quitCommand() {
    if (exitSaveDone) return true;
    if (saveDocument(1)) {
        exitSaveDone = true;
        exitError.clear();
        return true;
    }
    const std::string failure = exitSaveError;
    const std::string text = failure.substr(std::strlen(errorStreamPrefix)) + ". Quit anyway?";
    const bool quit = messageBox(text.c_str(), mfWarning | mfYesButton | mfNoButton | mfDefaultNo) == cmYes;
    if (exitSaveDone) return true;  // a termination signal came meanwhile and has done the exit save
    if (quit) {
        exitSaveDone = true;
        exitError = failure;
    }
    return quit;
}

TStatusLine* TMyApp::initStatusLine(TRect r) {
    r.a.y = r.b.y - 1;
    mainStatusLine = new TStatusLine(
        r, *new TStatusDef(hcNoContext, lastKeyedContext,
                           new TStatusItem("~F1~ Help", kbF1, cmHelp,
                                           new TStatusItem("~F10~ Menu", kbF10, cmMenu,
                                                           new TStatusItem("~Alt-X~ Quit", kbAltX, cmQuit)))));
    return mainStatusLine;
}

TMenuBar* TMyApp::initMenuBar(TRect) {
    TRect r(0, 0, 80, 1);
    return new TMenuBar(
        r,
        *new TSubMenu("~F~ile", kbAltF, hcFileMenu) +
            *new TMenuItem("~N~ew", cmNew, kbNoKey, hcNoContext) +
            *new TMenuItem("~O~pen...", cmOpenFile, kbF3, hcOpenFile, "F3") +
            *new TMenuItem("~S~ave", cmSave, kbF2, hcSave, "F2") +
            *new TMenuItem("S~a~ve as...", cmSaveFileAs, kbNoKey, hcSaveAs) +
            newLine() +
            *new TMenuItem("~P~rint to...", cmPrintTo, kbNoKey, hcPrintTo) +
            newLine() +
            *new TMenuItem("~C~onfig", cmConfig, kbNoKey, hcConfig) +
            newLine() +
            *new TMenuItem("~Q~uit", cmQuit, kbAltX, hcQuit, "Alt+X") +
        *new TSubMenu("~R~adio", kbAltR, hcRadioMenu) +
            *new TMenuItem("~Z~VE309MLQ", cmRadioModel, kbNoKey, hcRadioModel) +
        *new TSubMenu("~E~dit", kbAltE, hcEditMenu) +
            *new TMenuItem("~R~adio Features", cmRadioFeatures, kbNoKey, hcRadioFeatures) +
            *new TMenuItem("~E~dit System", cmEditSystem, kbNoKey, hcEditSystem) +
        *new TSubMenu("~P~rogram", kbAltP, hcNoContext) +
            *new TMenuItem("~W~rite", cmWriteRadio, kbNoKey, hcWrite) +
            *new TMenuItem("~R~ead", cmReadRadio, kbNoKey, hcRead) +
        *new TSubMenu("~H~elp", kbAltH, hcNoContext) +
            *new TMenuItem("~H~elp F1", cmHelp, kbF1, hcHelp) +
            newLine() +
            *new TMenuItem("~A~bout", cmAbout, kbNoKey, hcAbout));
}

void TMyApp::getEvent(TEvent& event) {
    TApplication::getEvent(event);
    if (event.what == evMouseDown && event.mouse.buttons != mbLeftButton) event.what = evNothing;
    if (event.what == evCommand && event.message.command == cmHelp && !helpInUse) {
        helpInUse = 1;
        showHelp();
        // Done with, also when the help file did not open: an open menu would otherwise hand the command
        // back to the loop and the same box would come a second time.
        clearEvent(event);
        helpInUse = 0;
    }
}

void TMyApp::showHelp() {
    fpstream* stream = openHelpFile();
    auto* file = new THelpFile(*stream);  // owns the stream from here on
    if (!file->ok()) {
        delete file;
        messageBox("Could not open help file", mfError | mfOKButton);
        return;
    }
    ushort context = getHelpCtx();
    auto* window = new THelpWindow(file, context);
    window->helpCtx = hcUsingHelp;
    if (validView(window)) {
        execView(window);
        destroyView(window);
    } else {
        char text[32];
        std::snprintf(text, sizeof text, "Help Context = %u", static_cast<unsigned>(context));
        messageBox(text, mfError | mfOKButton);
    }
}

void TMyApp::handleEvent(TEvent& event) {
    // A quit that goes ahead reaches the framework, which ends the run.
    if (event.what == evCommand && event.message.command == cmQuit && !quitCommand()) clearEvent(event);
    if (event.what == evCommand) {
        bool handled = true;
        switch (event.message.command) {
            case cmNew: newCommand(); break;
            case cmSave: saveCommand(); break;
            case cmAbout: aboutBox(); break;
            case cmRadioFeatures: editFeatures(); break;
            case cmConvSystem: openConvSystem(); break;
            case cmTrunkSystem: openTrunkSystem(); break;
            case cmConfig: editConfig(); break;
            case cmOpenFile: openCommand(); break;
            case cmReadRadio: readRadioCommand(); break;
            case cmWriteRadio: writeRadioCommand(); break;
            case cmPrintTo: printToCommand(); break;
            case cmAddSystem: addSystemCommand(); break;
            case cmEditSystem: editSystemCommand(); break;
            case cmSaveFileAs: saveDocumentAs(); break;
            default: handled = false;
        }
        if (handled) clearEvent(event);
    }
    TApplication::handleEvent(event);
}

void TMyApp::postCommand(ushort command) {
    postMessage.command = command;
    postMessage.infoPtr = nullptr;
    postEvent.what = evCommand;
    postEvent.message = postMessage;
    putEvent(postEvent);
}

int TMyApp::chooseFile(const char* title, ushort buttons, char* path) {
    auto* dialog = static_cast<TFileDialog*>(validView(new TFileDialog("*.FPD", title, "~N~ame", buttons, fileHistory)));
    if (!dialog) return 0;
    bool chosen = deskTop->execView(dialog) != cmCancel;
    if (chosen) dialog->getFileName(path);
    destroyView(dialog);
    return chosen ? 1 : 0;
}

void TMyApp::newCommand() { newDocument(); }

void TMyApp::openCommand() {
    char path[80];
    if (chooseFile("Open a File", fdOpenButton, path)) withFileName(path, &TDocument::loadDocument);
}

// A name whose first byte is a NUL (a damaged file) is as empty as one that starts with a blank.
void TMyApp::saveCommand() {
    if (fileName[0] == ' ' || fileName[0] == '\0')
        saveDocumentAs();
    else
        saveDocument(0);
}

void TMyApp::saveDocumentAs() {
    char path[80];
    // A save that failed (its box has said why) leaves the document as it was, name included.
    if (chooseFile("Save File As", fdOKButton, path)) withFileName(path, &TDocument::saveDocument);
}

int TMyApp::withFileName(const char* path, int (TDocument::*step)(int)) {
    char previous[sizeof fileName];
    std::memcpy(previous, fileName, sizeof fileName);
    setFileName(path);
    // A load has put the name stored in the file there: the document keeps the name it was opened by.
    if ((this->*step)(0)) {
        setFileName(path);
        return 1;
    }
    std::memcpy(fileName, previous, sizeof fileName);
    return 0;
}

void TMyApp::printToCommand() {
    char path[80];
    if (!chooseFile("Print to file ....", fdOKButton, path)) return;
    if (dos::isFile(path)) {
        std::string question = dos::fullPath(path).value_or(path) + " exists. Replace it?";
        if (messageBox(question.c_str(), mfWarning | mfYesButton | mfNoButton | mfDefaultNo) != cmYes) return;
    }
    printReport(path);
}

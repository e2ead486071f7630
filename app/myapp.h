// The application object: menu bar, status line, context help, the File commands and the dispatch of the
// program's own commands. It owns the document (TDocument) for the whole run.
#pragma once

#include <string>

#include "app/document.h"
#include "tv/app.h"

class TRadioLink;

class TMyApp : public TApplication, public TDocument {
public:
    // Builds the screen, then loads the previous run's document from "CONFIG.FPD" (openSession).
    TMyApp();
    // Saves the document to "CONFIG.FPD" in the start-up directory unless the quit or a termination
    // signal has done so (saveAtExit).
    ~TMyApp() override;

    // Drops mouse presses other than the left button alone; shows help on cmHelp.
    void getEvent(TEvent& event) override;
    // Runs the handlers of the program's own commands, then the framework's handling.
    void handleEvent(TEvent& event) override;

    // cmQuit: saves the document to "CONFIG.FPD". When that fails, a box asks whether to quit anyway;
    // false (No, the default) when the program goes on with the document as it was.
    bool quitCommand();
    // The save of "CONFIG.FPD" at the end of the run, done once: by a quit that goes ahead, a
    // termination signal, or else the destructor. A failure is kept in exitError.
    void saveAtExit();

    static TStatusLine* initStatusLine(TRect r);
    static TMenuBar* initMenuBar(TRect r);

    // ---- File commands
    void newCommand();       // cmNew
    void openCommand();      // cmOpenFile
    void saveCommand();      // cmSave: Save As when the document has no name
    void saveDocumentAs();   // cmSaveFileAs
    void printToCommand();   // cmPrintTo

    // ---- Editor commands (app/editcmds.cpp)
    void editConfig();         // cmConfig
    void editFeatures();       // cmRadioFeatures
    void aboutBox();           // cmAbout
    void editSystemCommand();  // cmEditSystem
    void openTrunkSystem();    // cmTrunkSystem
    void openConvSystem();     // cmConvSystem
    void addSystemCommand();   // cmAddSystem

    // ---- Radio transfer commands (app/radiocmds.cpp)
    void writeRadioCommand();  // cmWriteRadio
    void readRadioCommand();   // cmReadRadio

    // Posts a command that the event loop delivers on its next turn, after the current handler and its
    // dialog are finished. At most one per handler run.
    void postCommand(ushort command);

    // Shows the help topic of the focused view (the cmHelp part of getEvent), or the message that says why
    // it cannot.
    void showHelp();

    // Runs `step` (loadDocument or saveDocument, with 0) on the file of that path, which becomes the
    // document's name when the step succeeds; a step that fails leaves the name as it was, as it
    // leaves the rest of the document. Returns the step's result.
    int withFileName(const char* path, int (TDocument::*step)(int));

    // Runs a file dialog with the wildcard "*.FPD", the input "~N~ame" and history list 100 on the desktop.
    // Returns 1 with the chosen full DOS path in path (80 bytes), 0 when it was cancelled.
    int chooseFile(const char* title, ushort buttons, char* path);

    ushort systemEndCommand = 0;  // end command of the last system or Add System dialog
    TRadioLink* link = nullptr;   // the link of a running transfer
    ushort dialogEndCommand = 0;  // end command of the last Config, Radio Features or About dialog
    TEvent postEvent;
    MessageEvent postMessage{};

    static int helpInUse;                   // 1 while the help window is open
    static TStatusLine* mainStatusLine;     // made by initStatusLine, for the radio transfers
    // Where the help file is looked for when the current directory has none: the folder of the program
    // (a host path, on a drive or not; empty: nowhere else). Set by main.
    static std::string helpFolder;
    // The line for the standard error stream when "CONFIG.FPD" could not be written at exit.
    static std::string exitError;

private:
    bool exitSaveDone = false;  // saveAtExit has run, or the quit has saved or been told to go on
};

// The help file's name, looked for in the current directory first.
inline constexpr const char* helpFileName = "qvr530.hlp";

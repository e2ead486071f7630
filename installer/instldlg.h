// The installation dialog: copies the program file and the help file from the folder the installer was
// started in into a folder that the user types, creating the folders that are missing.
#pragma once

#include <string>

#include "tv/controls.h"
#include "tv/views.h"

const ushort cmInstall = 210;

// Size of the three path buffers and of the destination input line (254 characters and the NUL).
const int pathBufSize = 255;

// The form in which a folder is shown on the "Install from:" row: a path of up to 39 characters whole,
// a longer one as its drive, the leading folders that fit, "\...\" and its last part.
std::string shortenPath(const std::string& path);

class InstlDlg : public TDialog {
public:
    InstlDlg();
    ~InstlDlg() override;
    void handleEvent(TEvent& event) override;

    short drive = 0;                          // current drive at start, 0 = A
    char* destPath = new char[pathBufSize]();   // the destination text taken from the input line
    char* destDir = new char[pathBufSize]();    // the destination drive's current directory after the walk
    char* sourceDir = new char[pathBufSize]();  // the current directory at start: the source folder
    TInputLine* destInput = nullptr;
    TStaticText* fromText = nullptr;
    TStaticText* toText = nullptr;
    TParamText* sourceText = nullptr;
    TParamText* statusText = nullptr;
    TButton* cancelButton = nullptr;
    TButton* installButton = nullptr;
    TButton* closeButton = nullptr;

private:
    enum CopyResult { copyDone, copyFailed, copyDeclined };
    enum Message { msgInvalidPath, msgFailed, msgInvalidDir, msgNoSource, msgNoCopy, msgComplete };

    void initialise();
    void install();
    bool makeDestination();
    bool enterDrive(char letter);
    CopyResult copyFile(const char* name, bool ask);
    void setStatus(const char* text);
    void report(Message m);
    void retry(const char* status);
    void endState();
};

// The file dialog.
#pragma once

#include "tv/views.h"

const ushort fdOKButton = 0x0001;
const ushort fdOpenButton = 0x0002;
const ushort cmFileOpen = 1001;

// Wildcard (matched without regard to case), title, a label for the name input, OK or Open button, history
// list `histId`. Shows the current folder, the files that match and the folders (with the parent ".."); Enter
// or a double click on a folder enters it; a typed name or path is taken relative to the current folder.
// Ends with cmFileOpen (OK / Open) or cmCancel.
class TFileDialog : public TDialog {
public:
    TFileDialog(const char* aWildCard, const char* aTitle, const char* inputName, ushort aOptions, uchar histId);
    ~TFileDialog() override;
    void getFileName(char* s);  // the full DOS path of the chosen file, at most 79 characters and a NUL
    void handleEvent(TEvent& event) override;
    Boolean valid(ushort command) override;
};

// The file dialog.
#pragma once

#include <string>
#include <vector>

#include "tv/views.h"

class TInputLine;
class TParamText;

const ushort fdOKButton = 0x0001;
const ushort fdOpenButton = 0x0002;
const ushort cmFileOpen = 1001;
const ushort cmListItemFocused = 1002;   // broadcast by a list viewer; infoPtr is the viewer
const ushort cmListItemSelected = 1003;  // broadcast by a list viewer on Enter or a double click

// A one-column list of texts with a focused item: the cursor keys, PgUp, PgDn, Home and End move the focus,
// a click focuses an item, Enter or a double click selects it. Both are broadcast to the owner.
class TListViewer : public TView {
public:
    explicit TListViewer(const TRect& bounds);
    void draw() override;
    void handleEvent(TEvent& event) override;
    void setState(ushort aState, Boolean enable) override;
    TPalette& getPalette() const override;
    void newList(std::vector<std::string> aItems);  // focus on the first item
    virtual void focusItem(int item);              // clamped to the list; scrolled into view
    virtual void selectItem(int item);
    int count() const { return static_cast<int>(items.size()); }

    std::vector<std::string> items;
    int focused = 0;
    int topItem = 0;
};

// Wildcard (matched without regard to case), title, a label for the name input, OK or Open button, history
// list `histId`. Shows the current folder, the files that match and the folders (with the parent ".."); Enter
// or a double click on a folder enters it; a typed name or path is taken relative to the current folder, and a
// name without an extension takes the wildcard's when that is no pattern ("*.FPD").
// Ends with cmFileOpen (OK / Open) or cmCancel.
class TFileDialog : public TDialog {
public:
    TFileDialog(const char* aWildCard, const char* aTitle, const char* inputName, ushort aOptions, uchar histId);
    ~TFileDialog() override;
    void getFileName(char* s);  // the full DOS path of the chosen file, at most 79 characters and a NUL
    void handleEvent(TEvent& event) override;
    Boolean valid(ushort command) override;

    // Shows the folder (a full DOS path) with the files that match the wildcard and its subfolders.
    void readDirectory(const std::string& folder);
    // The full DOS path of a typed name, relative to the folder shown; empty when it cannot be one (no such
    // drive, or longer than a DOS path), with errno saying why.
    std::string resolve(const std::string& typed) const;

    std::string wildCard;
    std::string directory;  // the folder shown, a full DOS path
    std::string fileName;   // the chosen file, once valid(cmFileOpen) has accepted it
    uchar historyId;
    TInputLine* fileLine = nullptr;
    TListViewer* fileList = nullptr;
    TParamText* folderText = nullptr;
    std::vector<bool> isFolder;  // per item of fileList
};

// Context help: a help file of our own format and a window that shows one topic.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tv/views.h"

class fpstream;

// The whole help file is read when it is made; the file is untrusted (tv/helpfmt.h says how it is checked).
class THelpFile {
public:
    explicit THelpFile(fpstream& s);  // takes over the stream
    ~THelpFile();
    THelpFile(const THelpFile&) = delete;
    THelpFile& operator=(const THelpFile&) = delete;
    // The topic text of a help context; unknown contexts give a "no help" topic.
    std::string topic(ushort context) const;
    // False when the stream did not open or does not hold a help file of ours.
    bool ok() const { return valid; }

private:
    fpstream* stream;
    std::map<ushort, std::string> topics;
    bool valid = false;
};

class TScrollBar;

// The text of one topic in a window: the lines wrapped to the view's width, scrolled with the cursor keys,
// PgUp, PgDn, Home, End, the mouse and the scroll bar (which follows the lines shown).
class THelpViewer : public TView {
public:
    THelpViewer(const TRect& bounds, std::string aText, TScrollBar* aVScrollBar = nullptr);
    void draw() override;
    void handleEvent(TEvent& event) override;
    TPalette& getPalette() const override;
    void changeBounds(const TRect& bounds) override;
    void scrollTo(int line);
    int lineCount() const { return static_cast<int>(lines.size()); }
    std::string text;
    std::vector<std::string> lines;
    int top = 0;  // the first line shown
    TScrollBar* vScrollBar;

private:
    void setLimits();  // the scroll bar's range and steps from the lines and the height
};

// Shows the topic of `context` with scrolling and a scroll bar in the right side of its frame; Esc closes
// it (cmCancel).
class THelpWindow : public TWindow {
public:
    THelpWindow(THelpFile* hFile, ushort context);  // takes over the help file
    ~THelpWindow() override;
    void handleEvent(TEvent& event) override;
    TPalette& getPalette() const override;
    THelpFile* helpFile;
    THelpViewer* viewer;
};

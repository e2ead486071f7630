// Dialog controls.
#pragma once

#include <string>
#include <vector>

#include "tv/views.h"

class TButton : public TView {
public:
    TButton(const TRect& bounds, const char* aTitle, ushort aCommand, ushort aFlags);
    ~TButton() override;
    void draw() override;
    void handleEvent(TEvent& event) override;  // click, Space when focused, hot letter, Enter when default
    void setState(ushort aState, Boolean enable) override;
    TPalette& getPalette() const override;
    virtual void press();  // sends the command (as a broadcast with bfBroadcast)
    void drawState(bool down);
    void makeDefault(Boolean enable);

    char* title = nullptr;
    ushort command;
    uchar flags;
    Boolean amDefault = False;
};

// The lines a static text shows at a width: "\n" breaks, long lines break after a blank, "\x03" centres.
struct TextLine {
    std::string text;
    bool centred;
};
std::vector<TextLine> wrapText(const char* text, int width);

class TStaticText : public TView {
public:
    TStaticText(const TRect& bounds, const char* aText);  // "\n" breaks a line; a leading "\x03" centres it
    ~TStaticText() override;
    void draw() override;
    TPalette& getPalette() const override;
    virtual void getText(char* s);  // up to 255 characters
    char* text = nullptr;
};

class TParamText : public TStaticText {
public:
    explicit TParamText(const TRect& bounds);
    // printf-like; pass "%s" and the text to show a text that must not be taken as a format.
    void setText(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void getText(char* s) override;
    int getTextLen();
    std::string str;
};

class TLabel : public TStaticText {
public:
    TLabel(const TRect& bounds, const char* aText, TView* aLink);  // Alt+hot letter or a click selects link
    void draw() override;
    void handleEvent(TEvent& event) override;
    TPalette& getPalette() const override;
    TView* link;
    Boolean light = False;
};

class TInputLine : public TView {
public:
    TInputLine(const TRect& bounds, int aMaxLen);  // holds aMaxLen - 1 characters
    ~TInputLine() override;
    ushort dataSize() override;                    // maxLen + 1
    void getData(void* rec) override;
    void setData(void* rec) override;
    void draw() override;
    void handleEvent(TEvent& event) override;
    void setState(ushort aState, Boolean enable) override;
    TPalette& getPalette() const override;
    void selectAll(Boolean enable);
    void deleteSelect();
    int mousePos(const TEvent& event);

    char* data = nullptr;
    int maxLen;
    int curPos = 0, firstPos = 0, selStart = 0, selEnd = 0;
private:
    int textWidth() const;
    void keepCursorInView();
    void mouseSelect(TEvent& event);
    void typeChar(char c);
};

// A list of texts for clusters.
class TSItem {
public:
    TSItem(const char* aValue, TSItem* aNext) : value(aValue), next(aNext) {}
    const char* value;
    TSItem* next;
};

// Radio buttons and check boxes: items stand in columns of `size.y` rows, each column as wide as its
// longest text plus the marker; what does not fit the view's width is cut off.
class TCluster : public TView {
public:
    TCluster(const TRect& bounds, TSItem* aStrings);  // takes over and frees the list
    ~TCluster() override;
    ushort dataSize() override;  // 2: a 16-bit value
    void getData(void* rec) override;
    void setData(void* rec) override;
    void draw() override = 0;
    void handleEvent(TEvent& event) override;
    void setState(ushort aState, Boolean enable) override;
    TPalette& getPalette() const override;
    virtual Boolean mark(int item) = 0;
    virtual void press(int item) = 0;
    virtual void movedTo(int item);
    int count() const;

    ushort value = 0;
    int sel = 0;
    std::string* strings = nullptr;  // the item texts
    int itemCount = 0;
protected:
    void drawBox(const char* icon, char marker);
    int column(int item) const;
    int row(int item) const { return item % size.y; }
    int findSel(TPoint p) const;
};

class TRadioButtons : public TCluster {
public:
    using TCluster::TCluster;
    void draw() override;
    Boolean mark(int item) override;   // value == item
    void press(int item) override;     // value = item
    void movedTo(int item) override;   // value = item
    void setData(void* rec) override;  // also moves sel to the value
};

class TCheckBoxes : public TCluster {
public:
    using TCluster::TCluster;
    void draw() override;
    Boolean mark(int item) override;  // bit item of value
    void press(int item) override;    // toggles that bit
};

// The drop-down history list of an input line.
class THistory : public TView {
public:
    THistory(const TRect& bounds, TInputLine* aLink, ushort aHistoryId);
    void draw() override;
    void handleEvent(TEvent& event) override;  // click or Down in the linked line opens the list
    TPalette& getPalette() const override;
    TInputLine* link;
    ushort historyId;
};
void historyAdd(uchar id, const char* text);
int historyCount(uchar id);
const char* historyStr(uchar id, int index);

// The program's own one-line input fields: a text field that never scrolls (TInputField), a signed 32-bit
// number with an inclusive range (TInputNum) and a one-character Y/N flag (TInputYN). Dialogs create them
// with fixed bounds, insert them in the order of their data record and move values by data transfer.
#pragma once

#include <cstdint>

#include "tv/streams.h"
#include "tv/views.h"

// Option bit of the program's own: the value 0 is shown as an empty field.
const ushort ofBlankZero = 0x1000;

class TInputField : public TView, public TStreamable {
public:
    // Holds aMaxLen - 1 characters, which with a blank column on each side and the cursor after the last
    // character must fit in the view: aMaxLen <= width - 2.
    TInputField(const TRect& bounds, int aMaxLen);
    explicit TInputField(StreamableInit);
    ~TInputField() override;

    void draw() override;
    ushort dataSize() override;  // maxLen + 1: the whole text buffer
    void getData(void* rec) override;
    void setData(void* rec) override;
    void handleEvent(TEvent& event) override;
    TPalette& getPalette() const override;
    void setState(ushort aState, Boolean enable) override;

    const char* streamableName() const override { return name; }
    void write(opstream& os) override;
    void* read(ipstream& is) override;

    void selectAll(Boolean enable);  // whole text selected with the cursor at its end, or nothing
    void deleteSelect();             // removes the selected range; the cursor goes to its start
    int mousePos(const TEvent& event);

    const char* text() const { return data; }

    static constexpr const char* name = "TInputField";

    char* data = nullptr;  // maxLen + 1 bytes, always NUL-terminated
    int16_t maxLen = 0;
    int16_t curPos = 0;
    int16_t selStart = 0;  // inclusive
    int16_t selEnd = 0;    // exclusive; no selection when equal to selStart

protected:
    void setText(const char* s);  // copies at most maxLen characters
    int length() const;

private:
    void mouseSelect(TEvent& event);  // a click places the cursor, a drag selects, a double click all
    bool editKey(ushort key);         // false for a key that is the owner's
    void typeChar(char ch);           // over the cursor's character (overwrite) or in place of the selection
};

class TInputNum : public TInputField {
public:
    TInputNum(const TRect& bounds, int aMaxLen, int32_t aMinValue, int32_t aMaxValue);
    explicit TInputNum(StreamableInit s) : TInputField(s) {}

    Boolean valid(ushort command) override;
    void draw() override;
    ushort dataSize() override;  // 4: a signed 32-bit value
    void getData(void* rec) override;
    void setData(void* rec) override;
    void handleEvent(TEvent& event) override;

    const char* streamableName() const override { return name; }
    void write(opstream& os) override;
    void* read(ipstream& is) override;
    static TStreamable* build();
    static constexpr const char* name = "TInputNum";

    int32_t value() const;  // the text as a decimal number, 0 when it is none

    int32_t minValue = 0;
    int32_t maxValue = 0;
};

class TInputYN : public TInputField {
public:
    explicit TInputYN(const TRect& bounds);
    explicit TInputYN(StreamableInit s) : TInputField(s) {}

    void draw() override;
    ushort dataSize() override;  // 2: a 16-bit word, 1 for Y
    void getData(void* rec) override;
    void setData(void* rec) override;
    void handleEvent(TEvent& event) override;

    const char* streamableName() const override { return name; }
    static TStreamable* build();
    static constexpr const char* name = "TInputYN";
};

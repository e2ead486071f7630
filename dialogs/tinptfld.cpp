/*
 * Implements one-line fields around a single NUL-terminated buffer, which the base class edits,
 * draws, transfers and streams. Keys go through handleEvent to editKey, which changes the text and
 * cursor or hands the key back for the owner. The number and flag fields keep their value as text
 * too and convert it in getData and setData, so what is on screen is what gets stored. Their draw
 * methods also normalise the text, which means a redraw can change the buffer and the cursor.
 */
#include "dialogs/tinptfld.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tv/msgbox.h"

namespace {

// The field's size rule is a programming error when broken: report it the way the run-time library's
// assert does, naming this module, and stop (always on, also in release builds).
void checkSize(bool holds, int line) {
    if (holds) return;
    std::fprintf(stderr, "Assertion failed: maxLen < (size.x-2), file TINPTFLD.CPP, line %d\n", line);
    std::abort();
}

// atol's reading of a text (leading blanks, a sign, digits up to the first other character), kept inside
// the 32-bit range.
int32_t toNumber(const char* s) {
    // Text without digits gives 0, and "99999999999" gives 2147483647 instead of wrapping round.
    long long v = std::strtoll(s, nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

// Registered during static initialisation, so that a stream can create either class from its name
// before any dialog code runs.
TStreamableClass registerInputNum(TInputNum::name, &TInputNum::build);
TStreamableClass registerInputYN(TInputYN::name, &TInputYN::build);

}  // namespace

// ---- TInputField ----

TInputField::TInputField(const TRect& bounds, int aMaxLen) : TView(bounds) {
    // One place goes to the terminator: aMaxLen 4 gives maxLen 3, and the check then needs a view
    // at least 6 columns wide.
    maxLen = static_cast<int16_t>(std::max(aMaxLen - 1, 0));
    checkSize(maxLen < size.x - 2, __LINE__);
    // The parentheses zero the buffer, so the field is a valid empty text before the first
    // setData.
    data = new char[maxLen + 1]();
    state |= sfCursorVis;
    options |= ofSelectable | ofFirstClick;
}

// Leaves data null until read() allocates it, so read() has to come before anything that uses the
// text.
TInputField::TInputField(StreamableInit s) : TView(s) {}

TInputField::~TInputField() { delete[] data; }

int TInputField::length() const { return static_cast<int>(std::strlen(data)); }

void TInputField::setText(const char* s) {
    // strncpy fills the rest of the buffer with zeros, so no remains of a longer old text go out
    // with getData; a text that fills the field gets its terminator from the next line.
    std::strncpy(data, s, maxLen);
    data[maxLen] = 0;
}

TPalette& TInputField::getPalette() const {
    static TPalette palette("\x13\x13\x14\x15", 4);
    return palette;
}

void TInputField::draw() {
    TDrawBuffer b;
    // A view wider than the draw buffer is cut to the buffer's width, so the loops below stay
    // inside it.
    const int width = std::min<int>(size.x, TDrawBuffer::maxWidth);
    b.moveChar(0, ' ', static_cast<uchar>(getColor(getState(sfFocused) ? 2 : 1)), width);
    const int shown = std::min(length(), width - 1);
    for (int i = 0; i < shown; ++i) b.putChar(i + 1, data[i]);
    if (getState(sfSelected)) {
        const uchar selected = static_cast<uchar>(getColor(3));
        // Character k stands in column k + 1, so a selection of 0 to 3 colours columns 1 to 3.
        for (int x = std::max<int>(selStart, 0) + 1; x <= std::min<int>(selEnd, width - 1); ++x)
            b.putAttribute(x, selected);
    }
    writeLine(0, 0, size.x, size.y, b);
    setCursor(curPos + 1, 0);
}

ushort TInputField::dataSize() { return maxLen + 1; }

void TInputField::getData(void* rec) { std::memcpy(rec, data, maxLen + 1); }

void TInputField::setData(void* rec) {
    // The last byte of the record is not read; the terminator is set here, so a record text
    // without one still ends inside the buffer.
    std::memcpy(data, rec, maxLen);
    data[maxLen] = 0;
    selectAll(True);
}

void TInputField::selectAll(Boolean enable) {
    selStart = 0;
    curPos = selEnd = enable ? static_cast<int16_t>(length()) : 0;
    drawView();
}

void TInputField::deleteSelect() {
    if (selStart < selEnd) {
        // The + 1 moves the terminator along: in "abcdef" with 1 to 3 selected, the four bytes of
        // "def" and its NUL move to index 1, giving "adef". selStart and selEnd keep their old
        // values here; handleEvent resets them after the key.
        std::memmove(data + selStart, data + selEnd, length() - selEnd + 1);
        curPos = selStart;
    }
}

int TInputField::mousePos(const TEvent& event) {
    TPoint p = makeLocal(event.mouse.where);
    // Undoes draw's blank first column. A click left of the text gives 0, one beyond it gives the
    // text's end.
    return std::clamp(p.x - 1, 0, length());
}

void TInputField::setState(ushort aState, Boolean enable) {
    TView::setState(aState, enable);
    // Gaining the selection marks the whole text, so the first typed character replaces it; losing
    // it clears the mark and puts the cursor at 0. The same happens when the window's active state
    // changes around a selected field.
    if ((aState & sfSelected) || ((aState & sfActive) && getState(sfSelected))) selectAll(enable);
}

void TInputField::handleEvent(TEvent& event) {
    // The base class comes first because it selects the view on a mouse click; with ofFirstClick
    // that same click then goes on to place the cursor.
    TView::handleEvent(event);
    if (!getState(sfSelected)) return;
    if (event.what == evMouseDown) {
        mouseSelect(event);
        clearEvent(event);
        return;
    }
    if (event.what != evKeyDown || !editKey(ctrlToArrow(event.keyDown.keyCode))) return;
    // Every key that editKey takes ends the selection, so after the first character has replaced
    // it, the next ones are inserted.
    selStart = selEnd = 0;
    drawView();
    clearEvent(event);
}

void TInputField::mouseSelect(TEvent& event) {
    if (event.mouse.eventFlags & meDoubleClick) {
        selectAll(True);
        return;
    }
    // The anchor stays where the button went down, so dragging leftwards works too: from 4 to 1
    // selects 1 to 4 with the cursor at 1.
    const int anchor = mousePos(event);
    do {
        curPos = static_cast<int16_t>(mousePos(event));
        selStart = static_cast<int16_t>(std::min<int>(anchor, curPos));
        selEnd = static_cast<int16_t>(std::max<int>(anchor, curPos));
        drawView();
    } while (mouseEvent(event, evMouseMove | evMouseAuto));
}

bool TInputField::editKey(ushort key) {
    const uchar ch = key & 0xFF;
    const int len = length();
    // The memmove calls below compute their sizes from curPos, so it must lie within the current
    // text.
    curPos = static_cast<int16_t>(std::clamp<int>(curPos, 0, len));
    switch (key) {
    case kbBack:
        if (curPos > 0) {
            std::memmove(data + curPos - 1, data + curPos, len - curPos + 1);
            --curPos;
        }
        break;
    case kbHome: curPos = 0; break;
    case kbLeft: if (curPos > 0) --curPos; break;
    case kbRight: if (curPos < len) ++curPos; break;
    case kbEnd: curPos = static_cast<int16_t>(len); break;
    case kbIns: setState(sfCursorIns, !getState(sfCursorIns)); break;
    case kbDel:
        // Without a selection, Del marks the character at the cursor and lets deleteSelect remove
        // it. At the end of the text nothing is marked or removed, but the key still counts as
        // handled.
        if (selStart == selEnd && curPos < len) {
            selStart = curPos;
            selEnd = static_cast<int16_t>(curPos + 1);
        }
        deleteSelect();
        break;
    default:
        if (ch == (kbCtrlY & 0xFF)) {
            data[0] = 0;
            curPos = 0;
        } else if (ch >= 0x20) {
            typeChar(static_cast<char>(ch));
        } else {
            return false;  // Tab, Enter, Esc, function keys and other control keys are for the owner
        }
    }
    return true;
}

void TInputField::typeChar(char ch) {
    // sfCursorIns means overwrite here: the character at the cursor is taken out first, and the
    // shared insertion below puts the new one in its place. This is why overwriting still works in
    // a full field.
    if (getState(sfCursorIns)) {
        if (curPos < length()) std::memmove(data + curPos, data + curPos + 1, length() - curPos);
    } else {
        deleteSelect();
    }
    // Measured again because either branch may have shortened the text. In a field that is still
    // full the character is dropped, yet its key does not go to the owner.
    const int now = length();
    if (now < maxLen) {
        std::memmove(data + curPos + 1, data + curPos, now - curPos + 1);
        data[curPos++] = ch;
    }
}

void TInputField::write(opstream& os) {
    TView::write(os);
    // read() takes these words and the string back in exactly this order, so both must change
    // together.
    os.writeWord(maxLen).writeWord(curPos).writeWord(selStart).writeWord(selEnd);
    os.writeString(data);
}

void* TInputField::read(ipstream& is) {
    TView::read(is);
    // The length sizes the buffer, so it is limited before use: a stored 0xFFFF is read as -1 and
    // becomes 0.
    maxLen = static_cast<int16_t>(std::clamp<int>(static_cast<int16_t>(is.readWord()), 0, 255));
    curPos = static_cast<int16_t>(is.readWord());
    selStart = static_cast<int16_t>(is.readWord());
    selEnd = static_cast<int16_t>(is.readWord());
    delete[] data;
    data = new char[maxLen + 1]();
    // The string belongs to this method once read, hence the delete[]; a null one leaves the new
    // buffer empty.
    if (char* s = is.readString()) {
        setText(s);
        delete[] s;
    }
    // The stream is outside input: keep the cursor and the selection inside the text.
    const int len = length();
    curPos = static_cast<int16_t>(std::clamp<int>(curPos, 0, len));
    selStart = static_cast<int16_t>(std::clamp<int>(selStart, 0, len));
    selEnd = static_cast<int16_t>(std::clamp<int>(selEnd, selStart, len));
    state |= sfCursorVis;
    options |= ofSelectable | ofFirstClick;
    return this;
}

// ---- TInputNum ----

TInputNum::TInputNum(const TRect& bounds, int aMaxLen, int32_t aMinValue, int32_t aMaxValue)
    : TInputField(bounds, aMaxLen), minValue(aMinValue), maxValue(aMaxValue) {
    options |= ofBlankZero;
}

int32_t TInputNum::value() const { return toNumber(data); }

ushort TInputNum::dataSize() { return sizeof(int32_t); }

void TInputNum::getData(void* rec) {
    const int32_t v = value();
    // Copied bytewise, so the value may sit at any alignment inside the dialog's record.
    std::memcpy(rec, &v, sizeof v);
}

// A value whose decimal text does not fit the field (only a damaged document holds one) is shown as the
// widest number of its sign that fits, "999" or "-99": that is outside every range the dialogs use, so the
// field refuses it until the user types a real value, and nothing wrong is stored unseen.
void TInputNum::setData(void* rec) {
    int32_t v;
    std::memcpy(&v, rec, sizeof v);
    char s[16];
    if (v == 0 && (options & ofBlankZero))
        s[0] = 0;
    else
        std::snprintf(s, sizeof s, "%ld", static_cast<long>(v));
    if (static_cast<int>(std::strlen(s)) > maxLen) {
        const int n = std::min<int>(maxLen, sizeof s - 1);
        std::memset(s, '9', n);
        if (v < 0 && n > 0) s[0] = '-';
        s[n] = 0;
    }
    setText(s);
    selectAll(True);
}

Boolean TInputNum::valid(ushort command) {
    // These two commands skip the range check, so a dialog can be cancelled while the number is
    // out of range.
    if (command == cmCancel || command == cmValid) return TInputField::valid(command);
    // An empty field counts as 0, so it is refused when the range does not include 0.
    if (data[0] == 0) setText("0");
    const int32_t v = value();
    if (v >= minValue && v <= maxValue) return True;
    // Moves to the refused field before the message; selectAll afterwards lets the next digit
    // replace the bad number.
    select();
    char msg[80];
    std::snprintf(msg, sizeof msg, "Number must be from %ld to %ld.", static_cast<long>(minValue),
                  static_cast<long>(maxValue));
    messageBox(msg, mfError | mfOKButton);
    selectAll(True);
    return False;
}

void TInputNum::draw() {
    // With ofBlankZero a text such as "0" or "00" is emptied at each redraw, including the "0"
    // that valid() puts in. The value stays 0, and the cursor must go back to 0 with the text
    // gone.
    if ((options & ofBlankZero) && value() == 0) {
        data[0] = 0;
        curPos = selStart = selEnd = 0;
    }
    TInputField::draw();
}

void TInputNum::handleEvent(TEvent& event) {
    if (getState(sfSelected) && event.what == evKeyDown) {
        const uchar c = event.keyDown.charScan.charCode;
        // Returns without clearing the event, which is what leaves it to the owner.
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            return;  // letters are for the owner: a button with that hot letter may take them
        const ushort key = event.keyDown.keyCode;
        // The range is checked before the key can move the focus or press the default button. When
        // it passes, editKey declines the key and the event goes on to the owner.
        if ((key == kbTab || key == kbEnter) && !valid(cmReleasedFocus)) {
            clearEvent(event);  // the focus stays here and the dialog does not take Enter
            return;
        }
    }
    TInputField::handleEvent(event);
}

void TInputNum::write(opstream& os) {
    // The base part goes first and the range follows, matching read().
    TInputField::write(os);
    os.writeLong(minValue).writeLong(maxValue);
}

void* TInputNum::read(ipstream& is) {
    TInputField::read(is);
    minValue = is.readLong();
    maxValue = is.readLong();
    return this;
}

TStreamable* TInputNum::build() { return new TInputNum(streamableInit); }

// ---- TInputYN ----

TInputYN::TInputYN(const TRect& bounds) : TInputField(bounds, 2) {}

ushort TInputYN::dataSize() { return sizeof(int16_t); }

void TInputYN::getData(void* rec) {
    // Whatever does not start with a capital Y, an empty text included, is stored as 0.
    const int16_t v = data[0] == 'Y' ? 1 : 0;
    std::memcpy(rec, &v, sizeof v);
}

void TInputYN::setData(void* rec) {
    int16_t v;
    std::memcpy(&v, rec, sizeof v);
    // Any nonzero word shows as Y and is written back as 1, so a stored 5 does not survive an OK.
    setText(v != 0 ? "Y" : "N");
    curPos = selStart = selEnd = 0;
    selectAll(True);
}

void TInputYN::draw() {
    // Undoes the selection and cursor that selectAll sets, which keeps the cursor on the single
    // character.
    curPos = selStart = selEnd = 0;
    // A flag cleared by Backspace shows N again here, the same value that getData gives for an
    // empty text.
    if (data[0] == 0) setText("N");
    // A streamed field may have maxLen 0 and a one-byte buffer, where data[1] would lie outside; a
    // longer streamed text is cut to one character.
    if (maxLen > 0) data[1] = 0;
    TInputField::draw();
}

void TInputYN::handleEvent(TEvent& event) {
    if (getState(sfSelected) && event.what == evKeyDown) {
        // Upper and lower case count alike, T and F serve as Y and N, and the space bar switches
        // between the two.
        const int c = std::toupper(event.keyDown.charScan.charCode);
        const char* now = nullptr;
        if (c == 'Y' || c == 'T') now = "Y";
        else if (c == 'N' || c == 'F') now = "N";
        else if (c == ' ') now = data[0] == 'Y' ? "N" : "Y";
        // The cursor always stands on the character, so Backspace would remove nothing: it clears the
        // flag as Del does.
        else if (event.keyDown.keyCode == kbBack) now = "";
        // Keys without a meaning for the flag, such as Tab and Enter, leave this null and take the
        // base class's path to the owner.
        if (now) {
            setText(now);
            drawView();
            clearEvent(event);
            return;
        }
    }
    TInputField::handleEvent(event);
}

// Gives the stream an empty object; the inherited read() then allocates and fills its buffer.
TStreamable* TInputYN::build() { return new TInputYN(streamableInit); }

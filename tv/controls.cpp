/*
 * Draws and runs the simple dialog controls: push buttons, static and formatted text, labels and a
 * one-line editor. Buttons, labels and input lines let the base class see an event first, then act
 * on it and clear it if it was theirs, so that what they leave goes on to other views. Controls
 * reach each other through broadcasts to the owner: buttons hand over the default role that way,
 * and labels follow the focus of their linked view. The input line keeps a cursor, a scroll
 * position and a selection over one zero-ended buffer, and its edits must leave all of them in
 * step.
 */
#include "tv/controls.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------- TButton

namespace {
// The palette bytes are positions in the owner's palette, not colours: in a dialog, entry 10 leads
// to entry 41 of the application, the normal button's 0x30.
const char buttonPalette[] = "\x0A\x0B\x0C\x0D\x0E\x0F";  // normal, default, focused, disabled, shortcut, shadow
const char staticTextPalette[] = "\x06";
const char labelPalette[] = "\x07\x08\x09\x09";       // normal, highlighted, shortcut
const char inputLinePalette[] = "\x13\x13\x14\x15";   // passive, active, selected text, arrows

// The hot letter of a text matches a key: Alt and the letter always; the plain letter when `plain` holds.
bool hotKeyMatches(const char* text, const TEvent& event, bool plain) {
    char c = hotKey(text);
    if (!c) return false;
    if (event.keyDown.keyCode == getAltCode(c)) return true;
    // Keys without a character carry charCode 0 and are ruled out first. The typed letter alone is
    // raised to upper case, so hotKey has to return a capital.
    return plain && event.keyDown.charScan.charCode && std::toupper(event.keyDown.charScan.charCode) == uchar(c);
}

bool inPostProcess(TView* v) { return v->owner && v->owner->phase == TGroup::phPostProcess; }
}  // namespace

TButton::TButton(const TRect& bounds, const char* aTitle, ushort aCommand, ushort aFlags)
    : TView(bounds), title(newStr(aTitle)), command(aCommand), flags(uchar(aFlags)) {
    options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    eventMask |= evBroadcast;
    amDefault = (aFlags & bfDefault) != 0;
}

TButton::~TButton() { delete[] title; }

void TButton::draw() { drawState(false); }

void TButton::drawState(bool down) {
    // Disabled wins over focused, and focused over default.
    int face = (state & sfDisabled) ? 4 : (state & sfFocused) ? 3 : amDefault ? 2 : 1;
    uchar faceAttr = mapColor(face), shadowAttr = mapColor(6);
    uchar hotAttr = uchar((mapColor(5) & 0x0F) | (faceAttr & 0xF0));
    int width = size.x - 1;  // the last column and the last row hold the shadow
    int faceRows = std::max(size.y - 1, 1);
    // The title stands in the middle of the face: row 0 for a button 2 or 3 rows high, row 1 for
    // one of 4.
    int titleRow = std::max(size.y / 2 - 1, 0);
    int shift = down ? 1 : 0;
    TDrawBuffer b;
    for (int y = 0; y < faceRows; y++) {
        b.moveChar(0, ' ', shadowAttr, size.x);
        // A pressed face moves one cell right, over the shadow column, which makes the button seem
        // to sink.
        b.moveChar(shift, ' ', faceAttr, width);
        if (y == titleRow && title) {
            int len = cstrlen(title);
            int x = (flags & bfLeftJust) ? 1 : std::max((width - len) / 2, 0);
            b.moveCStr(shift + x, title, ushort(hotAttr << 8 | faceAttr));
            if (!down) b.moveChar(width, ' ', shadowAttr, 1);  // a title too long is cut at the shadow
        }
        // A lower half block beside the first row and full blocks below it, in code page 437; the
        // upper half blocks of the last row complete the shadow.
        if (!down && size.y > 1) b.moveChar(width, y == 0 ? '\xDC' : '\xDB', shadowAttr, 1);
        writeLine(0, y, size.x, 1, b);
    }
    if (size.y > 1) {
        b.moveChar(0, ' ', shadowAttr, size.x);
        if (!down) b.moveChar(1, '\xDF', shadowAttr, size.x - 1);
        writeLine(0, size.y - 1, size.x, 1, b);
    }
}

void TButton::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    switch (event.what) {
    case evMouseDown: {
        if (state & sfDisabled) break;
        TRect face(0, 0, size.x - 1, std::max(size.y - 1, 1));
        bool down = false, inside;
        do {
            inside = face.contains(makeLocal(event.mouse.where));
            // Redraws only when the pointer crosses the edge of the face, not on every mouse
            // event.
            if (inside != down) drawState(down = inside);
        } while (mouseEvent(event, evMouseMove | evMouseAuto));
        // The event is now the one that ended the loop, so its position is tested again: letting
        // go outside the face cancels the press.
        inside = face.contains(makeLocal(event.mouse.where));
        if (down) drawState(false);
        if (inside) press();
        clearEvent(event);
        break;
    }
    case evKeyDown:
        if (hotKeyMatches(title, event, inPostProcess(this)) ||
            ((state & sfFocused) && event.keyDown.charScan.charCode == ' ')) {
            press();
            clearEvent(event);
        }
        break;
    case evBroadcast:
        switch (event.message.command) {
        case cmDefault:
            // amDefault, not the flag, decides: a focused button that has taken the role over
            // answers in place of the one made with bfDefault. Clearing the event keeps a second
            // button from answering.
            if (amDefault && !(state & sfDisabled)) {
                press();
                clearEvent(event);
            }
            break;
        case cmGrabDefault: case cmReleaseDefault:
            // Buttons without bfDefault ignore these two. The flag remembers who owns the role for
            // good, amDefault who has it now, so a release can give it back.
            if (flags & bfDefault) {
                amDefault = event.message.command == cmReleaseDefault;
                drawView();
            }
            break;
        default: break;
        }
        break;
    default: break;
    }
}

void TButton::setState(ushort aState, Boolean enable) {
    TView::setState(aState, enable);
    if (aState & (sfSelected | sfActive | sfDisabled)) drawView();
    if (aState & sfFocused) makeDefault(enable);
}

void TButton::makeDefault(Boolean enable) {
    // A focused button takes Enter over from the default button while it holds the focus.
    if (flags & bfDefault) {
        drawView();
        return;
    }
    // The owner of the role steps back or returns during this call, before this button changes its
    // own amDefault. It is not disturbed by its own broadcast, as it lacks bfDefault.
    message(owner, evBroadcast, enable ? cmGrabDefault : cmReleaseDefault, this);
    amDefault = enable;
    drawView();
}

TPalette& TButton::getPalette() const {
    static TPalette p(buttonPalette, sizeof(buttonPalette) - 1);
    return p;
}

void TButton::press() {
    // Sent ahead of the command, so that input histories are stored before the command can close
    // the dialog.
    message(owner, evBroadcast, cmRecordHistory, nullptr);
    if (flags & bfBroadcast) {
        message(owner, evBroadcast, command, this);
    } else {
        // A command is queued and handled after the current event is done, whereas the broadcast
        // above reaches the other views before press returns.
        TEvent e = messageEvent(evCommand, command, this);
        putEvent(e);
    }
}

// ---------------------------------------------------------------- TStaticText

std::vector<TextLine> wrapText(const char* text, int width) {
    std::vector<TextLine> lines;
    // A width of 0 would never move p forward, so the loop below relies on this check.
    if (!text || width <= 0) return lines;
    const char* p = text;
    bool centred = false;
    while (*p) {
        // The mark is recognised where a line starts, and it holds until the next newline, so all
        // the wrapped lines of a paragraph are centred.
        if (*p == '\x03') {
            centred = true;
            p++;
            continue;
        }
        int len = 0;
        while (p[len] && p[len] != '\n' && len < width) len++;
        int take = len;
        // "one two three" at width 9 first fits "one two t"; the search goes back to the blank at
        // 7 and yields "one two", then "three". It starts at p[len] itself, so a word that exactly
        // fills the width stays whole. A word with no blank to break at is cut at the width.
        if (p[len] && p[len] != '\n') {
            // Too long: break after the last blank that fits, if there is one.
            int blank = len;
            while (blank > 0 && p[blank] != ' ') blank--;
            if (blank > 0) take = blank;
        }
        lines.push_back({std::string(p, take), centred});
        p += take;
        // Two newlines in a row give an empty line, but one at the very end of the text adds none.
        if (*p == '\n') {
            p++;
            centred = false;
        } else if (*p == ' ') {
            p++;  // the blank where the line was broken
        }
    }
    return lines;
}

TStaticText::TStaticText(const TRect& bounds, const char* aText) : TView(bounds), text(newStr(aText)) {
    growMode |= gfGrowHiX;
}

TStaticText::~TStaticText() { delete[] text; }

void TStaticText::draw() {
    // The contract of getText, also for overrides: at most 255 characters and the closing zero.
    char s[256];
    getText(s);
    uchar color = mapColor(1);
    std::vector<TextLine> lines = wrapText(s, size.x);
    TDrawBuffer b;
    for (int y = 0; y < size.y; y++) {
        b.moveChar(0, ' ', color, size.x);
        if (y < int(lines.size())) {
            const TextLine& l = lines[y];
            int x = l.centred ? std::max((size.x - int(l.text.size())) / 2, 0) : 0;
            b.moveStr(x, l.text.c_str(), color);
        }
        writeLine(0, y, size.x, 1, b);
    }
}

TPalette& TStaticText::getPalette() const {
    static TPalette p(staticTextPalette, sizeof(staticTextPalette) - 1);
    return p;
}

void TStaticText::getText(char* s) {
    if (!text) {
        *s = 0;
        return;
    }
    std::strncpy(s, text, 255);
    // strncpy writes no zero when the text has 255 characters or more.
    s[255] = 0;
}

// ---------------------------------------------------------------- TParamText

TParamText::TParamText(const TRect& bounds) : TStaticText(bounds, nullptr) {}

void TParamText::setText(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    va_list copy;
    // vsnprintf uses up its argument list, and two passes are needed: one to measure, one to
    // write. The first gets the copy.
    va_copy(copy, ap);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    // A format error gives a negative length and leaves the old text in place. The new text is
    // built apart from str, so an argument may point into the old one.
    if (n >= 0) {
        std::string s(std::size_t(n) + 1, '\0');
        std::vsnprintf(s.data(), s.size(), fmt, ap);
        s.resize(std::size_t(n));
        str = s;
    }
    va_end(ap);
    drawView();
}

void TParamText::getText(char* s) {
    std::size_t n = std::min<std::size_t>(str.size(), 255);
    std::memcpy(s, str.data(), n);
    s[n] = 0;
}

int TParamText::getTextLen() { return int(str.size()); }

// ---------------------------------------------------------------- TLabel

TLabel::TLabel(const TRect& bounds, const char* aText, TView* aLink) : TStaticText(bounds, aText), link(aLink) {
    options |= ofPreProcess | ofPostProcess;
    eventMask |= evBroadcast;
}

void TLabel::draw() {
    uchar color = mapColor(light ? 2 : 1);
    TDrawBuffer b;
    b.moveChar(0, ' ', color, size.x);
    if (text) b.moveCStr(1, text, ushort(mapColor(3) << 8 | color));
    writeLine(0, 0, size.x, size.y, b);
}

void TLabel::handleEvent(TEvent& event) {
    TStaticText::handleEvent(event);
    // The event is cleared even when there is no link or it cannot take the focus.
    auto focusLink = [&] {
        if (link && (link->options & ofSelectable)) link->focus();
        clearEvent(event);
    };
    if (event.what == evMouseDown) {
        focusLink();
    } else if (event.what == evKeyDown) {
        if (hotKeyMatches(text, event, inPostProcess(this))) focusLink();
    } else if (event.what == evBroadcast && link &&
               (event.message.command == cmReceivedFocus || event.message.command == cmReleasedFocus)) {
        // Asks the link for its state instead of looking at which view sent the broadcast, so a
        // focus change elsewhere does no harm.
        light = (link->state & sfFocused) != 0;
        drawView();
    }
}

TPalette& TLabel::getPalette() const {
    static TPalette p(labelPalette, sizeof(labelPalette) - 1);
    return p;
}

// ---------------------------------------------------------------- TInputLine

TInputLine::TInputLine(const TRect& bounds, int aMaxLen) : TView(bounds), maxLen(std::max(aMaxLen - 1, 0)) {
    // aMaxLen counts the closing zero: 11 gives maxLen 10, room for 10 characters and a dataSize
    // of 11. The buffer starts zeroed, so the line begins empty.
    data = new char[maxLen + 1]();
    state |= sfCursorVis;
    options |= ofSelectable | ofFirstClick;
}

TInputLine::~TInputLine() { delete[] data; }

ushort TInputLine::dataSize() { return ushort(maxLen + 1); }

// Copies the whole buffer and not just the text, so rec must have room for dataSize() bytes.
void TInputLine::getData(void* rec) { std::memcpy(rec, data, maxLen + 1); }

void TInputLine::setData(void* rec) {
    std::memcpy(data, rec, maxLen);
    data[maxLen] = 0;
    selectAll(True);
}

// The first and last columns are kept for the scroll arrows.
int TInputLine::textWidth() const { return std::max(size.x - 2, 1); }

void TInputLine::draw() {
    uchar color = mapColor((state & sfFocused) ? 2 : 1);
    int len = int(std::strlen(data)), w = textWidth();
    TDrawBuffer b;
    b.moveChar(0, ' ', color, size.x);
    // firstPos is held within the text before it is used. With 20 characters, firstPos 4 and a
    // width of 10, characters 4 to 13 show, and both arrows appear, since 4 > 0 and 16 > 10.
    std::string shown(data + std::min(firstPos, len), std::min(len - std::min(firstPos, len), w));
    b.moveStr(1, shown.c_str(), color);
    if (firstPos > 0) b.moveChar(0, '\x11', mapColor(4), 1);
    if (len - firstPos > w) b.moveChar(size.x - 1, '\x10', mapColor(4), 1);
    if (state & sfSelected) {
        int l = std::max(selStart - firstPos, 0), r = std::min(selEnd - firstPos, w);
        // Character 0 makes moveChar change the colour and keep the text already in the buffer.
        if (l < r) b.moveChar(1 + l, 0, mapColor(3), r - l);
    }
    writeLine(0, 0, size.x, size.y, b);
    setCursor(curPos - firstPos + 1, 0);
}

int TInputLine::mousePos(const TEvent& event) {
    // The text starts in column 1, so a click there gives firstPos; clicks beyond the text are
    // held to its end.
    int x = makeLocal(event.mouse.where).x - 1 + firstPos;
    return std::clamp(x, 0, int(std::strlen(data)));
}

void TInputLine::deleteSelect() {
    if (selStart >= selEnd) return;
    int len = int(std::strlen(data));
    int a = std::clamp(selStart, 0, len), b = std::clamp(selEnd, 0, len);
    // The + 1 moves the closing zero along with the tail.
    std::memmove(data + a, data + b, len - b + 1);
    curPos = a;
    selStart = selEnd = 0;
}

void TInputLine::keepCursorInView() {
    // Scrolls no further than needed: with a width of 10 and firstPos 0, a cursor at 12 moves
    // firstPos to 2.
    int w = textWidth();
    if (firstPos > curPos) firstPos = curPos;
    // The cursor may stand in the last column, just after a text that fills the field.
    if (curPos - firstPos > w) firstPos = curPos - w;
    if (firstPos < 0) firstPos = 0;
}

// A double click selects the whole text; a press, and a drag from it, select from where it began.
void TInputLine::mouseSelect(TEvent& event) {
    if (event.mouse.eventFlags & meDoubleClick) {
        selectAll(True);
        return;
    }
    int anchor = mousePos(event);
    do {
        TPoint m = makeLocal(event.mouse.where);
        // Repeated mouse events while the button is held outside the field scroll it one character
        // at a time. On the left firstPos moves first, so that mousePos counts from the new start;
        // on the right the cursor steps on, and keepCursorInView scrolls after it.
        if (m.x < 0 && firstPos > 0) firstPos--;
        curPos = mousePos(event);
        if (m.x >= size.x && curPos < int(std::strlen(data))) curPos++;
        selStart = std::min(anchor, curPos);
        selEnd = std::max(anchor, curPos);
        keepCursorInView();
        drawView();
    } while (mouseEvent(event, evMouseMove | evMouseAuto));
}

// A typed character replaces the selection, or the character at the cursor in overwrite mode, and is
// inserted while the line has room.
void TInputLine::typeChar(char c) {
    int len = int(std::strlen(data));
    if (selStart < selEnd)
        deleteSelect();
    else if ((state & sfCursorIns) && curPos < len)
        std::memmove(data + curPos, data + curPos + 1, len - curPos);  // overwrite
    // Either branch above may have shortened the text. This also lets a full line accept a
    // character in place of a selected or overwritten one; without either, the character is
    // dropped.
    len = int(std::strlen(data));
    if (len < maxLen) {
        std::memmove(data + curPos + 1, data + curPos, len - curPos + 1);
        data[curPos++] = c;
    }
}

void TInputLine::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    // Keys and clicks are left alone unless the line is the selected view of its owner.
    if (!(state & sfSelected)) return;
    if (event.what == evMouseDown) {
        mouseSelect(event);
        clearEvent(event);
        return;
    }
    if (event.what != evKeyDown) return;
    int len = int(std::strlen(data));
    bool selected = selStart < selEnd;
    switch (ctrlToArrow(event.keyDown.keyCode)) {
    case kbLeft: if (curPos > 0) curPos--; break;
    case kbRight: if (curPos < len) curPos++; break;
    case kbHome: curPos = 0; break;
    case kbEnd: curPos = len; break;
    case kbBack:
        if (selected) {
            deleteSelect();
        } else if (curPos > 0) {
            std::memmove(data + curPos - 1, data + curPos, len - curPos + 1);
            curPos--;
        }
        break;
    case kbDel:
        if (selected)
            deleteSelect();
        else if (curPos < len)
            std::memmove(data + curPos, data + curPos + 1, len - curPos);
        break;
    // sfCursorIns set means overwrite mode, as typeChar reads it.
    case kbIns: setState(sfCursorIns, !(state & sfCursorIns)); break;
    default: {
        uchar c = event.keyDown.charScan.charCode;
        if (c == 0x19) {  // Ctrl+Y empties the line
            data[0] = 0;
            curPos = 0;
        } else if (c >= ' ') {
            typeChar(char(c));
        } else {
            // Enter and Tab, for example, end up here. Returning before the clean-up below keeps
            // the selection as well as the event.
            return;  // not an editing key: left to the owner
        }
    }
    }
    // A key that was handled drops the selection, also a mere cursor move. This has to come after
    // the switch, because deleting and typing still need the range.
    selStart = selEnd = 0;
    keepCursorInView();
    drawView();
    clearEvent(event);
}

void TInputLine::setState(ushort aState, Boolean enable) {
    TView::setState(aState, enable);
    // Becoming selected, or active while selected, marks the whole text, so that the first typed
    // character replaces it; the reverse drops the mark. A change of focus alone needs just the
    // other colour.
    if (aState == sfSelected || (aState == sfActive && (state & sfSelected)))
        selectAll(enable);
    else if (aState & sfFocused)
        drawView();
}

TPalette& TInputLine::getPalette() const {
    static TPalette p(inputLinePalette, sizeof(inputLinePalette) - 1);
    return p;
}

void TInputLine::selectAll(Boolean enable) {
    selStart = 0;
    // The cursor goes to the end of the marked text, and the view follows from 0: 25 characters at
    // a width of 10 give firstPos 15. When disabled, cursor and view both return to the start.
    curPos = selEnd = enable ? int(std::strlen(data)) : 0;
    firstPos = 0;
    keepCursorInView();
    drawView();
}

/*
 * Computes rectangles in place, translates between characters and key codes, and measures and
 * copies texts with ~ marks. The key functions share one scan code table, so a letter typed
 * plainly and with Alt gets the same high byte. Nothing here keeps state between calls.
 */
#include "tv/types.h"

#include <algorithm>
#include <cctype>

TRect& TRect::move(int dx, int dy) {
    a.x += dx; a.y += dy; b.x += dx; b.y += dy;
    return *this;
}

TRect& TRect::grow(int dx, int dy) {
    a.x -= dx; a.y -= dy; b.x += dx; b.y += dy;
    return *this;
}

TRect& TRect::intersect(const TRect& r) {
    a.x = std::max(a.x, r.a.x); a.y = std::max(a.y, r.a.y);
    b.x = std::min(b.x, r.b.x); b.y = std::min(b.y, r.b.y);
    return *this;
}

// An empty rectangle isn't skipped: its corners still stretch the result.
TRect& TRect::Union(const TRect& r) {
    a.x = std::min(a.x, r.a.x); a.y = std::min(a.y, r.a.y);
    b.x = std::max(b.x, r.b.x); b.y = std::max(b.y, r.b.y);
    return *this;
}

namespace {
// Scan codes of the letter keys A..Z (the high byte of their Alt key codes).
const uchar letterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                              0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
// Alt+1..Alt+9, Alt+0.
const ushort altDigit0 = 0x7800;
}  // namespace

ushort ctrlToArrow(ushort keyCode) {
    static const struct { uchar ctrl; ushort key; } map[] = {
        {0x13, kbLeft}, {0x04, kbRight}, {0x05, kbUp}, {0x18, kbDown}, {0x01, kbHome}, {0x06, kbEnd},
        {0x07, kbDel}, {0x16, kbIns}, {0x12, kbPgUp}, {0x03, kbPgDn}, {0x08, kbBack}};
    // Only the character byte is compared, so cursor keys, whose low byte is 0, fall through
    // unchanged.
    uchar c = keyCode & 0xFF;
    for (const auto& m : map)
        if (m.ctrl == c) return m.key;
    return keyCode;
}

TEvent messageEvent(ushort what, ushort command, void* infoPtr) {
    TEvent e;
    e.what = what;
    e.message.command = command;
    e.message.infoPtr = infoPtr;
    return e;
}

std::optional<int> scrollKeyTarget(ushort key, int at, int rows, int last) {
    // A page keeps one line of the old view, so 10 rows move by 9; the minimum of 1 keeps paging
    // moving in a one-line list.
    int page = std::max(1, rows - 1);
    switch (key) {
    case kbUp: return at - 1;
    case kbDown: return at + 1;
    case kbPgUp: return at - page;
    case kbPgDn: return at + page;
    case kbHome: return 0;
    case kbEnd: return last;
    default: return std::nullopt;
    }
}

// TTermInput::next relies on the 0 for other characters to report Esc alone. '3' gives 0x7A00, '0'
// gives 0x8100.
ushort getAltCode(char c) {
    int u = std::toupper(static_cast<uchar>(c));
    if (u >= 'A' && u <= 'Z') return ushort(letterScan[u - 'A'] << 8);
    if (u >= '1' && u <= '9') return ushort(altDigit0 + ((u - '1') << 8));
    if (u == '0') return ushort(altDigit0 + (9 << 8));
    return 0;
}

char getAltChar(ushort keyCode) {
    // A nonzero low byte means a typed character, not an Alt key.
    if ((keyCode & 0xFF) != 0) return 0;
    uchar scan = keyCode >> 8;
    for (int i = 0; i < 26; i++)
        if (letterScan[i] == scan) return char('A' + i);
    if (scan >= 0x78 && scan <= 0x80) return char('1' + scan - 0x78);
    if (scan == 0x81) return '0';
    return 0;
}

ushort keyCodeOf(uchar c) {
    switch (c) {
    case ' ': return kbSpace;
    case '\r': case '\n': return kbEnter;
    case '\t': return kbTab;
    case 0x08: case 0x7F: return kbBack;
    case 0x1B: return kbEsc;
    default: break;
    }
    int u = std::toupper(c);
    // The low byte keeps the case as typed: 'a' gives 0x1E61, 'A' gives 0x1E41.
    if (u >= 'A' && u <= 'Z' && c >= 0x20) return ushort(letterScan[u - 'A'] << 8 | c);
    if (c >= '1' && c <= '9') return ushort((c - '1' + 2) << 8 | c);
    if (c == '0') return ushort(0x0B00 | c);
    return c;
}

char hotKey(const char* text) {
    if (!text) return 0;
    const char* p = std::strchr(text, '~');
    // A mark at the end of the text, or two in a row, names no letter.
    if (!p || !p[1] || p[1] == '~') return 0;
    return char(std::toupper(static_cast<uchar>(p[1])));
}

int cstrlen(const char* text) {
    int n = 0;
    for (; text && *text; text++)
        if (*text != '~') n++;
    return n;
}

char* newStr(const char* text) {
    if (!text) return nullptr;
    // The caller owns the copy and must free it with delete[].
    char* p = new char[std::strlen(text) + 1];
    std::strcpy(p, text);
    return p;
}

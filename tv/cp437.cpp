#include "tv/cp437.h"

namespace {
// ASCII stand-ins for 0x80..0xAF (letters without their accents), in rows of 16.
const char highAscii[] =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--24!<>";
}  // namespace

char cp437ToAscii(uchar c) {
    switch (cp437ToUnicode(c)) {
    case 0x2022: return '*';
    case 0x25BA: case 0x2192: return '>';
    case 0x25C4: case 0x2190: return '<';
    case 0x2191: case 0x25B2: return '^';
    case 0x2193: case 0x25BC: return 'v';
    case 0x25A0: return '#';
    case 0x2591: case 0x2584: case 0x2580: case 0x258C: case 0x2590: case 0x00A0: return ' ';
    case 0x2592: return ':';  // a scroll bar's page area, beside its '#' thumb
    case 0x2593: case 0x2588: return '#';
    case 0x2502: case 0x2551: return '|';
    case 0x2500: case 0x2550: return '-';
    default: break;
    }
    if (c >= 0x20 && c < 0x7F) return char(c);
    if (c >= 0xB3 && c <= 0xDA) return '+';  // the remaining box corners and joints
    if (c >= 0x80 && c < 0xB0) return highAscii[c - 0x80];
    return c < 0x20 ? ' ' : '?';
}

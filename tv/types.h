// Basic types of the text-UI framework: points, rectangles, events, key codes, commands and view flags.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>

using uchar = std::uint8_t;
using ushort = std::uint16_t;
using Boolean = bool;
const Boolean False = false;
const Boolean True = true;

struct TPoint {
    int x = 0, y = 0;
    TPoint& operator+=(const TPoint& p) { x += p.x; y += p.y; return *this; }
    TPoint& operator-=(const TPoint& p) { x -= p.x; y -= p.y; return *this; }
    friend TPoint operator+(TPoint a, const TPoint& b) { return a += b; }
    friend TPoint operator-(TPoint a, const TPoint& b) { return a -= b; }
    friend bool operator==(const TPoint& a, const TPoint& b) { return a.x == b.x && a.y == b.y; }
    friend bool operator!=(const TPoint& a, const TPoint& b) { return !(a == b); }
};

// a is the top-left corner, b the bottom-right one, exclusive.
class TRect {
public:
    TPoint a, b;
    TRect() = default;
    TRect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}
    TRect(TPoint p1, TPoint p2) : a(p1), b(p2) {}
    TRect& move(int dx, int dy);
    TRect& grow(int dx, int dy);
    TRect& intersect(const TRect& r);
    TRect& Union(const TRect& r);
    bool contains(const TPoint& p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }
    bool isEmpty() const { return a.x >= b.x || a.y >= b.y; }
    friend bool operator==(const TRect& r, const TRect& s) { return r.a == s.a && r.b == s.b; }
    friend bool operator!=(const TRect& r, const TRect& s) { return !(r == s); }
};

// Event kinds.
const ushort evNothing = 0x0000;
const ushort evMouseDown = 0x0001;
const ushort evMouseUp = 0x0002;
const ushort evMouseMove = 0x0004;
const ushort evMouseAuto = 0x0008;
const ushort evKeyDown = 0x0010;
const ushort evCommand = 0x0100;
const ushort evBroadcast = 0x0200;
const ushort evMouse = 0x000F;
const ushort evKeyboard = 0x0010;
const ushort evMessage = 0xFF00;

// Mouse buttons and flags.
const uchar mbLeftButton = 0x01;
const uchar mbRightButton = 0x02;
const uchar meMouseMoved = 0x01;
const uchar meDoubleClick = 0x02;

// Shift states.
const ushort kbRightShift = 0x0001;
const ushort kbLeftShift = 0x0002;
const ushort kbShift = 0x0003;
const ushort kbCtrlShift = 0x0004;
const ushort kbAltShift = 0x0008;

struct MouseEventType {
    TPoint where;     // screen coordinates
    uchar eventFlags;  // meMouseMoved, meDoubleClick
    ushort controlKeyState;
    uchar buttons;    // mbLeftButton, mbRightButton
};

struct CharScanType {
    uchar charCode;
    uchar scanCode;
};

struct KeyDownEvent {
    union {
        ushort keyCode;  // scan code in the high byte, character in the low byte
        CharScanType charScan;
    };
    ushort controlKeyState;
};

struct MessageEvent {
    ushort command;
    union {
        void* infoPtr;
        long infoLong;
        ushort infoWord;
        short infoInt;
        uchar infoByte;
        char infoChar;
    };
};

struct TEvent {
    ushort what = evNothing;
    union {
        MouseEventType mouse;
        KeyDownEvent keyDown;
        MessageEvent message;
    };
    TEvent() : message{} {}
};

// An event of kind `what` (evCommand, evBroadcast) that carries `command` and `infoPtr`.
TEvent messageEvent(ushort what, ushort command, void* infoPtr = nullptr);

// Key codes (scan code << 8 | character).
const ushort kbNoKey = 0x0000;
const ushort kbEsc = 0x011B, kbBack = 0x0E08, kbTab = 0x0F09, kbShiftTab = 0x0F00, kbEnter = 0x1C0D;
const ushort kbSpace = 0x3920;
const ushort kbHome = 0x4700, kbUp = 0x4800, kbPgUp = 0x4900, kbLeft = 0x4B00, kbRight = 0x4D00;
const ushort kbEnd = 0x4F00, kbDown = 0x5000, kbPgDn = 0x5100, kbIns = 0x5200, kbDel = 0x5300;
const ushort kbCtrlLeft = 0x7300, kbCtrlRight = 0x7400;
const ushort kbF1 = 0x3B00, kbF2 = 0x3C00, kbF3 = 0x3D00, kbF4 = 0x3E00, kbF5 = 0x3F00;
const ushort kbF6 = 0x4000, kbF7 = 0x4100, kbF8 = 0x4200, kbF9 = 0x4300, kbF10 = 0x4400;
const ushort kbAltA = 0x1E00, kbAltB = 0x3000, kbAltC = 0x2E00, kbAltD = 0x2000, kbAltE = 0x1200;
const ushort kbAltF = 0x2100, kbAltG = 0x2200, kbAltH = 0x2300, kbAltI = 0x1700, kbAltJ = 0x2400;
const ushort kbAltK = 0x2500, kbAltL = 0x2600, kbAltM = 0x3200, kbAltN = 0x3100, kbAltO = 0x1800;
const ushort kbAltP = 0x1900, kbAltQ = 0x1000, kbAltR = 0x1300, kbAltS = 0x1F00, kbAltT = 0x1400;
const ushort kbAltU = 0x1600, kbAltV = 0x2F00, kbAltW = 0x1100, kbAltX = 0x2D00, kbAltY = 0x1500;
const ushort kbAltZ = 0x2C00;
// Control keys: only the character (low byte) counts for them.
const ushort kbCtrlA = 0x0001, kbCtrlC = 0x0003, kbCtrlD = 0x0004, kbCtrlE = 0x0005, kbCtrlF = 0x0006;
const ushort kbCtrlG = 0x0007, kbCtrlH = 0x0008, kbCtrlR = 0x0012, kbCtrlS = 0x0013, kbCtrlV = 0x0016;
const ushort kbCtrlX = 0x0018, kbCtrlY = 0x0019;

// Maps the WordStar control keys (^S ^D ^E ^X ^A ^F ^G ^V ^R ^C ^H) to the cursor keys they stand for.
ushort ctrlToArrow(ushort keyCode);
// Where a scrolling key (after ctrlToArrow) moves a position in a list that shows `rows` lines: Up and Down
// by one, PgUp and PgDn by a page, Home to 0 and End to `last`, unclamped. nullopt for any other key.
std::optional<int> scrollKeyTarget(ushort key, int at, int rows, int last);
// Alt+letter: the key code of Alt and that letter, and the letter of an Alt key code (0 for none).
ushort getAltCode(char c);
char getAltChar(ushort keyCode);
// The key code of a typed character (scan code of its key and the character; Space, Enter, Tab, Backspace
// and Esc give their kb codes, other control characters only the character).
ushort keyCodeOf(uchar c);
// The hot letter of a text with a ~marked~ part (upper case), or 0.
char hotKey(const char* text);
// Width of a text without its ~ marks.
int cstrlen(const char* text);
// A new[]'d copy of a text (null for null).
char* newStr(const char* text);

// Commands of the framework.
const ushort cmValid = 0, cmQuit = 1, cmError = 2, cmMenu = 3, cmClose = 4, cmZoom = 5, cmResize = 6;
const ushort cmNext = 7, cmPrev = 8, cmHelp = 9, cmOK = 10, cmCancel = 11, cmYes = 12, cmNo = 13;
const ushort cmDefault = 14;
const ushort cmNew = 30, cmOpen = 31, cmSave = 32, cmSaveAs = 33;
// Broadcasts.
const ushort cmReceivedFocus = 50, cmReleasedFocus = 51, cmCommandSetChanged = 52;
const ushort cmScrollBarChanged = 54;
const ushort cmRecordHistory = 60, cmGrabDefault = 61, cmReleaseDefault = 62;

// State bits of a view.
const ushort sfVisible = 0x001, sfCursorVis = 0x002, sfCursorIns = 0x004, sfShadow = 0x008;
const ushort sfActive = 0x010, sfSelected = 0x020, sfFocused = 0x040, sfDragging = 0x080;
const ushort sfDisabled = 0x100, sfModal = 0x200, sfDefault = 0x400, sfExposed = 0x800;

// Option bits of a view (0x1000 and up are free for the program's own use).
const ushort ofSelectable = 0x001, ofTopSelect = 0x002, ofFirstClick = 0x004, ofFramed = 0x008;
const ushort ofPreProcess = 0x010, ofPostProcess = 0x020, ofBuffered = 0x040, ofTileable = 0x080;
const ushort ofCenterX = 0x100, ofCenterY = 0x200, ofCentered = 0x300, ofValidate = 0x400;

// Help contexts.
const ushort hcNoContext = 0, hcDragging = 1;

// Button flags.
const uchar bfNormal = 0x00, bfDefault = 0x01, bfLeftJust = 0x02, bfBroadcast = 0x04, bfGrabFocus = 0x08;

// How a view follows when its owner changes size.
const uchar gfGrowLoX = 0x01, gfGrowLoY = 0x02, gfGrowHiX = 0x04, gfGrowHiY = 0x08, gfGrowAll = 0x0F;
const uchar gfGrowRel = 0x10;

// How a view is dragged: moved, and kept inside the limits on each side that a bit names.
const uchar dmDragMove = 0x01, dmLimitLoX = 0x10, dmLimitLoY = 0x20, dmLimitHiX = 0x40, dmLimitHiY = 0x80;
const uchar dmLimitAll = 0xF0;

// Window flags.
const uchar wfMove = 0x01, wfGrow = 0x02, wfClose = 0x04, wfZoom = 0x08;
const short wnNoNumber = 0;

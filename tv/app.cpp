#include "tv/app.h"

#include "tv/backend.h"
#include "tv/screen.h"

namespace {
// The colour scheme: every palette of the framework ends in these attributes (background in the high
// nibble, foreground in the low one, 16 colours each).
const char appPalette[] =
    // 1: desktop
    "\x17"
    // 2-7: menus and status line: normal, disabled, shortcut, selected, selected disabled, selected shortcut
    "\x70\x78\x74\x1F\x17\x1E"
    // 8-15: blue window: frame passive, frame active, icons, scroll bar page, controls, text, selected, spare
    "\x17\x1F\x1A\x31\x31\x1E\x71\x1F"
    // 16-23: cyan window
    "\x37\x3F\x3A\x13\x13\x3E\x21\x3F"
    // 24-31: gray window
    "\x70\x7F\x7A\x13\x13\x70\x7F\x7E"
    // 32-63: dialog: frame passive, frame active, icons, scroll bar page, controls, static text,
    "\x70\x7F\x7A\x13\x13\x70"
    // label normal, label highlight, label shortcut,
    "\x70\x7F\x7E"
    // button normal, default, selected, disabled, shortcut, shadow,
    "\x30\x3F\x1F\x38\x3E\x70"
    // cluster normal, selected, shortcut,
    "\x70\x7F\x7E"
    // input line normal, selected text, arrows, history arrow, history sides,
    "\x1F\x2F\x1A\x31\x13"
    // history list scroll bar page, controls, list normal, focused, selected, divider, info pane,
    "\x13\x13\x30\x1F\x3E\x31\x30"
    // cluster disabled, spare
    "\x78\x70"
    // 64-71: help window: frame passive, frame active, icons, scroll bar page, controls, text, keyword,
    // selected keyword
    "\x37\x3F\x3A\x13\x13\x30\x3E\x1F";
}  // namespace

// ---------------------------------------------------------------- TBackground, TDeskTop

TBackground::TBackground(const TRect& bounds, char aPattern) : TView(bounds), pattern(aPattern) {
    growMode = gfGrowHiX | gfGrowHiY;
}

void TBackground::draw() {
    TDrawBuffer b;
    b.moveChar(0, pattern, getColor(1), size.x);
    writeLine(0, 0, size.x, size.y, b);
}

TPalette& TBackground::getPalette() const {
    static TPalette p("\x01", 1);
    return p;
}

TDeskTop::TDeskTop(const TRect& bounds) : TGroup(bounds) {
    growMode = gfGrowHiX | gfGrowHiY;
    if ((background = initBackground(getExtent())) != nullptr) insert(background);
}

void TDeskTop::handleEvent(TEvent& event) { TGroup::handleEvent(event); }

TBackground* TDeskTop::initBackground(TRect r) { return new TBackground(r, '\xB0'); }

// ---------------------------------------------------------------- TProgram

TProgram* TProgram::application = nullptr;
TStatusLine* TProgram::statusLine = nullptr;
TMenuBar* TProgram::menuBar = nullptr;
TDeskTop* TProgram::deskTop = nullptr;
TEvent TProgram::pending;

TProgInit::TProgInit(TStatusLine* (*cStatusLine)(TRect), TMenuBar* (*cMenuBar)(TRect),
                     TDeskTop* (*cDeskTop)(TRect))
    : createStatusLine(cStatusLine), createMenuBar(cMenuBar), createDeskTop(cDeskTop) {}

TProgInit::TProgInit()
    : TProgInit(&TProgram::initStatusLine, &TProgram::initMenuBar, &TProgram::initDeskTop) {}

namespace {
TRect screenRect() {
    TPoint s = backend().screenSize();
    return TRect(0, 0, s.x, s.y);
}
}  // namespace

TProgram::TProgram()
    : TProgInit(&TProgram::initStatusLine, &TProgram::initMenuBar, &TProgram::initDeskTop),
      TGroup(screenRect()) {
    application = this;
    state = sfVisible | sfSelected | sfFocused | sfModal | sfExposed;
    options = 0;
    pending.what = evNothing;
    TRect r = getExtent();
    if (createDeskTop && (deskTop = createDeskTop(r)) != nullptr) insert(deskTop);
    if (createStatusLine && (statusLine = createStatusLine(r)) != nullptr) insert(statusLine);
    if (createMenuBar && (menuBar = createMenuBar(r)) != nullptr) insert(menuBar);
    drawView();
}

TProgram::~TProgram() {
    if (application == this) {
        statusLine = nullptr;
        menuBar = nullptr;
        deskTop = nullptr;
        pending.what = evNothing;
    }
    // The subviews go with the group afterwards; with no application they draw nothing on the way out.
    if (application == this) application = nullptr;
    if (theTopView == this) theTopView = nullptr;
}

void TProgram::getEvent(TEvent& event) {
    if (pending.what != evNothing) {
        event = pending;
        pending.what = evNothing;
    } else {
        tvscreen::waitEvent(event);
    }
    // The status line sees keys and its clicks before any modal view, so its keys work everywhere.
    if (statusLine &&
        ((event.what & evKeyDown) ||
         ((event.what & evMouseDown) && tvscreen::visibleAt(statusLine, statusLine->makeLocal(event.mouse.where)))))
        statusLine->handleEvent(event);
}

void TProgram::putEvent(TEvent& event) { pending = event; }

void TProgram::handleEvent(TEvent& event) {
    TGroup::handleEvent(event);
    if (event.what == evCommand && event.message.command == cmQuit) {
        endModal(cmQuit);
        clearEvent(event);
    }
}

TPalette& TProgram::getPalette() const {
    static TPalette p(appPalette, sizeof(appPalette) - 1);
    return p;
}

void TProgram::idle() {
    if (statusLine) statusLine->update();
}

void TProgram::checkScreenSize() {
    TPoint s = backend().screenSize();
    if (s != size) changeBounds(TRect(0, 0, s.x, s.y));
}

void TProgram::run() { execute(); }

void TProgram::shutDown() {
    statusLine = nullptr;
    menuBar = nullptr;
    deskTop = nullptr;
    TGroup::shutDown();
}

void TProgram::outOfMemory() {}

TView* TProgram::validView(TView* p) {
    if (!p) return nullptr;
    if (!p->valid(cmValid)) {
        destroy(p);
        return nullptr;
    }
    return p;
}

Boolean TProgram::valid(ushort command) { return TGroup::valid(command); }

TStatusLine* TProgram::initStatusLine(TRect r) {
    r.a.y = r.b.y - 1;
    return new TStatusLine(r, *new TStatusDef(0, 0xFFFF, new TStatusItem("~Alt-X~ Exit", kbAltX, cmQuit,
                                                                           new TStatusItem(nullptr, kbF10, cmMenu))));
}

TMenuBar* TProgram::initMenuBar(TRect r) {
    r.b.y = r.a.y + 1;
    return new TMenuBar(r, new TMenu());
}

TDeskTop* TProgram::initDeskTop(TRect r) {
    r.a.y++;
    r.b.y--;
    return new TDeskTop(r);
}

TApplication::TApplication()
    : TProgInit(&TProgram::initStatusLine, &TProgram::initMenuBar, &TProgram::initDeskTop) {}

TApplication::~TApplication() = default;

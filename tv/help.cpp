#include "tv/help.h"

#include <algorithm>
#include <iterator>

#include "tv/helpfmt.h"
#include "tv/scrollbar.h"
#include "tv/streams.h"

// ---------------------------------------------------------------- THelpFile

THelpFile::THelpFile(fpstream& s) : stream(&s) {
    if (!s.good()) return;
    // Read no more than one chunk past the largest help file, so that a huge file is refused unread.
    std::string bytes;
    char chunk[16384];
    while (bytes.size() <= helpfmt::maxFileSize) {
        s.file.read(chunk, sizeof chunk);
        std::streamsize got = s.file.gcount();
        if (got <= 0) break;
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    valid = helpfmt::parse(bytes, topics);
}

THelpFile::~THelpFile() { delete stream; }

std::string THelpFile::topic(ushort context) const {
    auto it = topics.find(context);
    if (it != topics.end()) return it->second;
    return "No help\nNo help is available on this item.";
}

// ---------------------------------------------------------------- THelpViewer

THelpViewer::THelpViewer(const TRect& bounds, std::string aText, TScrollBar* aVScrollBar)
    : TView(bounds), text(std::move(aText)), vScrollBar(aVScrollBar) {
    options |= ofSelectable | ofFirstClick;
    eventMask |= evBroadcast;
    growMode = gfGrowHiX | gfGrowHiY;
    lines = helpfmt::wrap(text, size.x - 1);  // a blank column on the right
    setLimits();
}

void THelpViewer::setLimits() {
    if (vScrollBar) vScrollBar->setParams(top, 0, lineCount() - size.y, std::max(1, size.y - 1), 1);
}

TPalette& THelpViewer::getPalette() const {
    static TPalette palette("\x06\x07", 2);  // the window's text and its keyword colour (the title)
    return palette;
}

void THelpViewer::changeBounds(const TRect& bounds) {
    TView::changeBounds(bounds);
    lines = helpfmt::wrap(text, size.x - 1);
    scrollTo(top);
    setLimits();
}

void THelpViewer::scrollTo(int line) {
    int last = std::max(0, lineCount() - size.y);
    line = std::clamp(line, 0, last);
    if (line != top) {
        top = line;
        drawView();
    }
    if (vScrollBar) vScrollBar->setValue(top);
}

void THelpViewer::draw() {
    ushort normal = getColor(1);
    ushort title = getColor(2);
    for (int y = 0; y < size.y; ++y) {
        TDrawBuffer b;
        int i = top + y;
        uchar attr = static_cast<uchar>(i == 0 ? title : normal);
        b.moveChar(0, ' ', static_cast<uchar>(normal), static_cast<ushort>(size.x));
        if (i < lineCount()) b.moveStr(0, lines[static_cast<std::size_t>(i)].c_str(), attr);
        writeLine(0, static_cast<short>(y), static_cast<short>(size.x), 1, b);
    }
}

void THelpViewer::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmScrollBarChanged && vScrollBar &&
        event.message.infoPtr == vScrollBar) {
        scrollTo(vScrollBar->value);
        clearEvent(event);
    } else if (event.what == evKeyDown) {
        auto line = scrollKeyTarget(ctrlToArrow(event.keyDown.keyCode), top, size.y, lineCount());
        if (!line) return;
        scrollTo(*line);
        clearEvent(event);
    } else if (event.what == evMouseDown) {
        // A press in the upper half scrolls up, in the lower half down, repeating while the button is held.
        do {
            TPoint p = makeLocal(event.mouse.where);
            if (p.y < size.y / 2)
                scrollTo(top - 1);
            else
                scrollTo(top + 1);
        } while (mouseEvent(event, evMouseAuto | evMouseMove));
        clearEvent(event);
    }
}

// ---------------------------------------------------------------- THelpWindow

namespace {

TRect helpBounds() { return TRect(0, 0, 66, 19); }

}  // namespace

THelpWindow::THelpWindow(THelpFile* hFile, ushort context)
    : TWindow(helpBounds(), "Help", wnNoNumber), helpFile(hFile) {
    options |= ofCentered;
    flags = wfMove | wfClose;
    TRect r = getExtent();
    r.grow(-2, -1);
    auto* bar = new TScrollBar(TRect(size.x - 1, 1, size.x, size.y - 1));
    insert(bar);
    viewer = new THelpViewer(r, helpFile ? helpFile->topic(context) : std::string("No help\n"), bar);
    insert(viewer);
}

THelpWindow::~THelpWindow() { delete helpFile; }

TPalette& THelpWindow::getPalette() const {
    static TPalette palette("\x40\x41\x42\x43\x44\x45\x46\x47", 8);  // the help window's colours
    return palette;
}

void THelpWindow::handleEvent(TEvent& event) {
    TWindow::handleEvent(event);
    // Esc, or a cmCancel command (what the close icon sends in a modal run, and what ends every modal
    // view when the program is told to end).
    if ((event.what == evKeyDown && event.keyDown.keyCode == kbEsc) ||
        (event.what == evCommand && event.message.command == cmCancel)) {
        endModal(cmCancel);
        clearEvent(event);
    }
}

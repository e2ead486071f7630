// Views, groups, windows and dialogs.
#pragma once

#include <functional>
#include <string>

#include "tv/types.h"

class TGroup;
class ipstream;
class opstream;

// One screen cell: character (code page 437) in the low byte, colour attribute in the high byte.
class TDrawBuffer {
public:
    enum { maxWidth = 256 };
    ushort data[maxWidth] = {};
    void moveChar(ushort indent, char c, uchar attr, ushort count);
    void moveStr(ushort indent, const char* str, uchar attr);
    // Text with ~hot~ parts: attrs low byte for plain text, high byte for the marked parts.
    void moveCStr(ushort indent, const char* str, ushort attrs);
    void moveBuf(ushort indent, const void* source, uchar attr, ushort count);
    void putAttribute(ushort indent, uchar attr);
    void putChar(ushort indent, char c);
};

// A palette maps a view's colour entries (1-based) onto entries of its owner's palette.
class TPalette {
public:
    TPalette(const char* entries, ushort len);
    TPalette(const TPalette&) = default;
    uchar operator[](int index) const;  // index 0 holds the length
    std::string data;                   // length byte, then the entries
};

// Marker for constructing a view that is about to be read from a stream.
enum StreamableInit { streamableInit };

class TView {
public:
    explicit TView(const TRect& bounds);
    explicit TView(StreamableInit);
    virtual ~TView();
    TView(const TView&) = delete;
    TView& operator=(const TView&) = delete;

    virtual void draw();
    void drawView();  // draws the view when it is visible and exposed (the cursor is placed before input)
    Boolean exposed() const;  // this view and its owners are visible and belong to the application
    virtual void handleEvent(TEvent& event);
    virtual void setState(ushort aState, Boolean enable);
    Boolean getState(ushort aState) const { return (state & aState) == aState; }

    // Data transfer over a byte record.
    virtual ushort dataSize();
    virtual void getData(void* rec);
    virtual void setData(void* rec);

    virtual Boolean valid(ushort command);
    virtual ushort getHelpCtx();
    virtual TPalette& getPalette() const;
    // Two palette entries in the low and high byte, each mapped through the owners' palettes to an attribute.
    ushort getColor(ushort color);
    uchar mapColor(uchar color);  // one entry
    virtual ushort execute();      // run modally (groups); a plain view returns cmCancel
    virtual void shutDown();       // hide, remove from the owner and free what the view holds

    void select();
    void show();
    void hide();
    Boolean focus();
    void setCursor(int x, int y);
    void showCursor();
    void hideCursor();
    void normalCursor();
    void blockCursor();

    void writeLine(short x, short y, short w, short h, const TDrawBuffer& b);
    void writeBuf(short x, short y, short w, short h, const TDrawBuffer& b);
    void writeChar(short x, short y, char c, uchar color, short count);
    void writeStr(short x, short y, const char* str, uchar color);

    TPoint makeLocal(TPoint source);
    TPoint makeGlobal(TPoint source);
    Boolean mouseInView(TPoint mouse);
    // While the mouse button is held: waits for the next event of `mask` (evMouseMove, evMouseAuto) and
    // returns true; returns false on the release (the event then holds evMouseUp).
    Boolean mouseEvent(TEvent& event, ushort mask);

    void clearEvent(TEvent& event);
    virtual void getEvent(TEvent& event);
    virtual void putEvent(TEvent& event);
    virtual void endModal(ushort command);

    TRect getBounds() const;
    TRect getExtent() const;
    TRect getClipRect() const;
    void locate(TRect& bounds);
    virtual void changeBounds(const TRect& bounds);
    void moveTo(int x, int y);
    void growTo(int x, int y);
    // Moves the view with the mouse while the button pressed in `event` is held (mode dmDragMove). limits is
    // in the owner's coordinates: on a side whose dmLimit bit is set the view stays inside, on any other at
    // least one cell of it does.
    void dragView(TEvent& event, uchar mode, const TRect& limits);

    TView* nextView();
    TView* prevView();
    TView* prev();      // the view before this one in the owner's circular list
    void makeFirst();   // moves the view in front of its siblings
    TView* TopView();   // the view of the innermost modal run
    static TView* theTopView;
    // Redraws what the owner shows in r (owner coordinates), e.g. after this view was hidden or moved.
    void drawUnder(TRect r);

    // Object streams.
    virtual const char* streamableName() const;
    virtual void write(opstream& os);
    virtual void* read(ipstream& is);

    TView* next = nullptr;   // next view of the owner (circular)
    TGroup* owner = nullptr;
    TPoint origin, size, cursor;
    uchar growMode = 0;
    uchar dragMode = 0;
    ushort helpCtx = hcNoContext;
    ushort state = sfVisible;
    ushort options = 0;
    ushort eventMask = evMouseDown | evKeyDown | evCommand;
};

// A view that owns other views. Data transfer and valid walk the subviews in insertion order.
// The subviews are kept in insertion order through `next` (first() is the first inserted, last the latest);
// a later view lies in front of an earlier one.
class TGroup : public TView {
public:
    explicit TGroup(const TRect& bounds);
    ~TGroup() override;

    void insert(TView* p);
    void insertBefore(TView* p, TView* target);
    void remove(TView* p);
    TView* first();

    void draw() override;
    void redraw();
    void handleEvent(TEvent& event) override;  // focused view, then ofPreProcess / ofPostProcess views
    void setState(ushort aState, Boolean enable) override;
    ushort dataSize() override;
    void getData(void* rec) override;
    void setData(void* rec) override;
    Boolean valid(ushort command) override;
    ushort getHelpCtx() override;
    void shutDown() override;
    void changeBounds(const TRect& bounds) override;

    // Runs p modally inside this group until endModal; returns the end command. p stays inserted where it
    // was (it is inserted for the run when it has no owner, and removed again afterwards).
    ushort execView(TView* p);
    ushort execute() override;
    void endModal(ushort command) override;

    // forwards: the next selectable view in insertion order (Tab), else the previous one (Shift+Tab).
    void selectNext(Boolean forwards);
    Boolean focusNext(Boolean forwards);
    void resetCurrent();  // selects the next selectable view after the current one, or none
    void setCurrent(TView* p, int mode);
    enum selectMode { normalSelect, enterSelect, leaveSelect };

    void forEach(const std::function<void(TView*)>& f);  // every subview, in insertion order

    TView* current = nullptr;  // the selected subview
    TView* last = nullptr;     // end of the circular list of subviews (through next)
    ushort endState = 0;
    enum phaseType { phFocused, phPreProcess, phPostProcess };
    phaseType phase = phFocused;
};

class TFrame : public TView {
public:
    explicit TFrame(const TRect& bounds);
    void draw() override;
    void handleEvent(TEvent& event) override;  // the close box sends cmClose
    TPalette& getPalette() const override;
};

class TWindowInit {
public:
    explicit TWindowInit(TFrame* (*cFrame)(TRect) = &TWindowInit::defaultFrame);
    static TFrame* defaultFrame(TRect r);
    TFrame* (*createFrame)(TRect);
};

class TWindow : public TGroup, public virtual TWindowInit {
public:
    TWindow(const TRect& bounds, const char* aTitle, short aNumber);
    ~TWindow() override;
    virtual void close();
    void shutDown() override;
    TPalette& getPalette() const override;
    void handleEvent(TEvent& event) override;  // cmClose closes (ends a modal run with cmCancel)
    void setState(ushort aState, Boolean enable) override;
    static TFrame* initFrame(TRect r);

    uchar flags = wfMove | wfClose;
    short number = wnNoNumber;
    char* title = nullptr;
    TFrame* frame = nullptr;
};

// A modal window: Esc gives cmCancel, Enter presses the default button, cmOK / cmCancel / cmYes / cmNo
// end a modal run.
class TDialog : public TWindow {
public:
    TDialog(const TRect& bounds, const char* aTitle);
    TPalette& getPalette() const override;
    void handleEvent(TEvent& event) override;
    Boolean valid(ushort command) override;  // cmCancel is always valid; else every subview's valid
};

// Shuts a view down and frees it (null does nothing).
void destroy(TView* p);

// Sends a message to a view and returns what handled it (the event's infoPtr), or null.
void* message(TView* receiver, ushort what, ushort command, void* infoPtr);

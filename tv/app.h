// The program object, its desktop and the event loop.
#pragma once

#include "tv/menus.h"
#include "tv/views.h"

class TBackground : public TView {
public:
    TBackground(const TRect& bounds, char aPattern);
    void draw() override;
    TPalette& getPalette() const override;
    char pattern;
};

class TDeskTop : public TGroup {
public:
    explicit TDeskTop(const TRect& bounds);
    void handleEvent(TEvent& event) override;
    static TBackground* initBackground(TRect r);
    TBackground* background = nullptr;
};

class TProgInit {
public:
    TProgInit();  // the framework's own status line, menu bar and desktop
    TProgInit(TStatusLine* (*cStatusLine)(TRect), TMenuBar* (*cMenuBar)(TRect), TDeskTop* (*cDeskTop)(TRect));
    TStatusLine* (*createStatusLine)(TRect);
    TMenuBar* (*createMenuBar)(TRect);
    TDeskTop* (*createDeskTop)(TRect);
};

// The whole screen: menu bar on the top row, status line on the bottom row, desktop between them.
// Palette of the application (entries 1-71): 1 desktop; 2-7 menus and status line; 8-15, 16-23, 24-31 blue,
// cyan and gray windows; 32-63 dialogs (TDialog maps its entries 1-32 here); 64-71 the help window (frame
// passive, frame active, icons, scroll bar page, scroll bar controls, text, keyword, selected keyword).
class TProgram : public TGroup, public virtual TProgInit {
public:
    TProgram();
    ~TProgram() override;

    void getEvent(TEvent& event) override;  // a pending putEvent first, then the backend (blocks, no spin)
    void putEvent(TEvent& event) override;  // the next getEvent returns it
    void handleEvent(TEvent& event) override;  // cmQuit ends run; Alt+1..9 etc. are not used
    TPalette& getPalette() const override;
    virtual void idle();                    // keeps the status line in step with the help context
    virtual void run();                     // the event loop, until cmQuit
    void checkScreenSize();                 // follows a change of the terminal's size and redraws
    void shutDown() override;
    virtual void outOfMemory();
    // Returns p when p->valid(cmValid) holds; otherwise destroys p and returns null.
    TView* validView(TView* p);
    Boolean valid(ushort command) override;

    static TStatusLine* initStatusLine(TRect r);
    static TMenuBar* initMenuBar(TRect r);
    static TDeskTop* initDeskTop(TRect r);

    static TProgram* application;
    static TStatusLine* statusLine;
    static TMenuBar* menuBar;
    static TDeskTop* deskTop;
    static TEvent pending;
};

class TApplication : public TProgram {
public:
    TApplication();
    ~TApplication() override;
};

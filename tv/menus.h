// Menu bar and status line.
#pragma once

#include "tv/views.h"

class TMenu;

class TMenuItem {
public:
    // A command item; `param` is the key text shown at the right ("F3", "Alt+X").
    TMenuItem(const char* aName, ushort aCommand, ushort aKeyCode, ushort aHelpCtx = hcNoContext,
              const char* p = nullptr, TMenuItem* aNext = nullptr);
    // A submenu item.
    TMenuItem(const char* aName, ushort aKeyCode, TMenu* aSubMenu, ushort aHelpCtx = hcNoContext,
              TMenuItem* aNext = nullptr);
    ~TMenuItem();
    void append(TMenuItem* aNext);

    TMenuItem* next;
    const char* name;  // null for a separator line
    ushort command;
    Boolean disabled = False;
    ushort keyCode;
    ushort helpCtx;
    const char* param = nullptr;
    TMenu* subMenu = nullptr;
};

TMenuItem& newLine();  // a separator line

class TSubMenu : public TMenuItem {
public:
    TSubMenu(const char* nm, ushort key, ushort helpCtx = hcNoContext);
};
TSubMenu& operator+(TSubMenu& s, TMenuItem& i);
TSubMenu& operator+(TSubMenu& s1, TSubMenu& s2);
TMenuItem& operator+(TMenuItem& i1, TMenuItem& i2);

class TMenu {
public:
    TMenu() = default;
    explicit TMenu(TMenuItem& itemList) : items(&itemList), deflt(&itemList) {}
    ~TMenu();
    TMenuItem* items = nullptr;
    TMenuItem* deflt = nullptr;
};

// The menu bar: Alt+hot letter or a click opens a menu, F10 reaches the bar, in an open menu a letter picks
// its item, Enter the highlighted one, Esc closes. Shortcut keys of items work from anywhere, also while a
// menu is open (it closes first).
class TMenuBar : public TView {
public:
    TMenuBar(const TRect& bounds, TSubMenu& aMenu);
    TMenuBar(const TRect& bounds, TMenu* aMenu);
    ~TMenuBar() override;
    void draw() override;
    void handleEvent(TEvent& event) override;
    ushort getHelpCtx() override;  // the highlighted item's while a menu is open
    TPalette& getPalette() const override;
    ushort execute() override;     // the loop of the open menu: the chosen command, or 0
    // Opens the menu with `item` of the bar highlighted (null: the first), its drop-down box shown when
    // withBox holds, and sends the command chosen.
    void openMenu(TMenuItem* item, bool withBox);
    TMenuItem* itemAt(TPoint p);   // the bar item at a local point, or null
    int itemX(TMenuItem* item);    // the column where a bar item's highlight starts
    TMenu* menu;
    struct Run;
    Run* active = nullptr;         // while the menu is open
};

class TStatusItem {
public:
    TStatusItem(const char* aText, ushort key, ushort cmd, TStatusItem* aNext = nullptr)
        : next(aNext), text(aText), keyCode(key), command(cmd) {}
    TStatusItem* next;
    const char* text;
    ushort keyCode;
    ushort command;
};

class TStatusDef {
public:
    TStatusDef(ushort aMin, ushort aMax, TStatusItem* someItems = nullptr, TStatusDef* aNext = nullptr)
        : next(aNext), min(aMin), max(aMax), items(someItems) {}
    TStatusDef* next;
    ushort min, max;  // help contexts min..max show these items
    TStatusItem* items;
};
TStatusDef& operator+(TStatusDef& s1, TStatusItem& s2);
TStatusDef& operator+(TStatusDef& s1, TStatusDef& s2);

// Shows the items of the first definition whose range holds the current help context (none: empty).
class TStatusLine : public TView {
public:
    TStatusLine(const TRect& bounds, TStatusDef& aDefs);
    ~TStatusLine() override;
    void draw() override;
    void handleEvent(TEvent& event) override;  // item keys and clicks send their commands
    TPalette& getPalette() const override;
    virtual void update();                    // follows the help context of the focused view
    void findItems();                         // the items of the definition that holds helpCtx
    TStatusItem* itemAt(TPoint p);            // the shown item at a local point, or null
    TStatusItem* items = nullptr;
    TStatusDef* defs;                         // owned: freed with the status line
    TStatusItem* pressed = nullptr;           // the item under the held mouse button
};

// The palette that the status line and the menus share.
TPalette& menuColors();

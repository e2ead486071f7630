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
// its item, Enter the highlighted one, Esc closes. Shortcut keys of items work from anywhere.
class TMenuBar : public TView {
public:
    TMenuBar(const TRect& bounds, TSubMenu& aMenu);
    TMenuBar(const TRect& bounds, TMenu* aMenu);
    ~TMenuBar() override;
    void draw() override;
    void handleEvent(TEvent& event) override;
    ushort getHelpCtx() override;  // the highlighted item's while a menu is open
    TPalette& getPalette() const override;
    TMenu* menu;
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
    TStatusItem* items = nullptr;
    TStatusDef* defs;
};

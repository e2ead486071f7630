// A small fixture for tests that type into the real dialogs on the headless backend: the screen, an
// application, and message boxes answered by a hook that records their texts.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tv/headless.h"
#include "tv/tv.h"

struct UiTest : ::testing::Test {
    THeadless screen;
    TApplication app;
    std::vector<std::string> boxes;  // the texts of the message boxes shown, in order
    ushort confirm = cmYes;          // the answer to a Yes/No/Cancel box

    UiTest() {
        setMessageBoxHook([this](const char* text, ushort options) -> ushort {
            boxes.push_back(text);
            return (options & mfYesButton) ? confirm : cmOK;
        });
    }
    ~UiTest() override { setMessageBoxHook(nullptr); }

    // Runs the dialog modally on the desktop with the script given so far; the script must end it.
    ushort run(TView* dialog) {
        ushort end = TProgram::deskTop->execView(dialog);
        EXPECT_FALSE(screen.starved()) << "the script did not end the dialog";
        EXPECT_EQ(screen.pending(), 0u) << "the dialog ended before the script did";
        return end;
    }

    // Puts the dialog on the desktop (centred) before the script is written, so views have screen places.
    template <class D>
    D* place(D* dialog) {
        TProgram::deskTop->insert(dialog);
        return dialog;
    }

    // A click on column `col` of a view.
    void clickOn(TView* v, int col = 0, bool doubleClick = false) {
        TPoint p = v->makeGlobal(TPoint{col, 0});
        screen.click(p.x, p.y, doubleClick);
    }
    // Selects a field with the mouse, empties it (Ctrl+Y) and types the text.
    void retype(TView* field, const std::string& text) {
        clickOn(field);
        screen.key(kbCtrlY);
        screen.type(text);
    }

    // The n-th subview of type T of a group, in insertion order.
    template <class T>
    static T* nth(TGroup* g, int n) {
        T* found = nullptr;
        g->forEach([&](TView* v) {
            if (T* t = dynamic_cast<T*>(v); t && !found && n-- == 0) found = t;
        });
        return found;
    }
};

// The conventional editors on the headless screen: a document of 50 systems and 100 calls, an application to
// run the dialogs in, and message boxes answered by a hook that records them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/records.h"
#include "tv/headless.h"
#include "tv/tv.h"

// Puts a text into a fixed text field, the rest of the field NUL.
template <std::size_t n>
void setText(char (&field)[n], const char* text) {
    std::memset(field, 0, n);
    std::memcpy(field, text, std::min(std::strlen(text), n - 1));
}

struct ConvTest : ::testing::Test {
    THeadless screen;  // before the application: it is the backend the application draws on
    TApplication app;
    TSysRecord systems[numSystems];
    TSysSlot slots[numSystems];
    TCallRecord calls[numCalls];
    std::vector<std::string> boxes;  // the texts of the message boxes shown, in order
    ushort confirm = cmYes;          // the answer to a Yes/No/Cancel box

    ConvTest() {
        setMessageBoxHook([this](const char* text, ushort options) -> ushort {
            boxes.push_back(text);
            return (options & mfYesButton) ? confirm : cmOK;
        });
    }
    ~ConvTest() override { setMessageBoxHook(nullptr); }

    // A conventional call of the system at pos on a repeater, in record i.
    TCallRecord& putCall(int i, int pos, int repeater, const char* name) {
        TCallRecord& c = calls[i];
        c.clear();
        c.type = callConv;
        c.sysPos = static_cast<int16_t>(pos);
        c.conv.repeaterNo = static_cast<int16_t>(repeater);
        setText(c.conv.name, name);
        return c;
    }

    // Puts the dialog on the desktop, so that its views have their screen places before the script is written.
    template <class D>
    D* place(D* dialog) {
        TProgram::deskTop->insert(dialog);
        return dialog;
    }
    // Runs a placed dialog modally with the script given so far, destroys it and returns its end command.
    // The script must end it and be used up.
    ushort run(TView* dialog) {
        const ushort end = TProgram::deskTop->execView(dialog);
        dialog->shutDown();
        delete dialog;
        EXPECT_FALSE(screen.starved()) << "the script did not end the dialog";
        EXPECT_EQ(screen.pending(), 0u) << "the dialog ended before the script did";
        return end;
    }

    void clickOn(TView* v) {
        const TPoint p = v->makeGlobal(TPoint{1, 0});
        screen.click(p.x, p.y);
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

    // The text a view shows on its first row.
    std::string shown(TView* v) {
        const TPoint p = v->makeGlobal(TPoint{0, 0});
        return screen.textAt(p.x, p.y, v->size.x);
    }
};

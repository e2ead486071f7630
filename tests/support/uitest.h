// A small fixture for tests that type into the real dialogs on the headless backend: the screen, an
// application, and message boxes recorded and answered.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/tinptfld.h"
#include "tests/support/box_recorder.h"
#include "tv/headless.h"
#include "tv/tv.h"

// What a control is and shows, for layout tables: "text Area", "num 3 0..50", "radio 0 1", ...
inline std::string describe(TView* v) {
    char buf[256] = {};
    auto range = [](TInputNum* n) {
        return std::to_string(n->maxLen + 1) + " " + std::to_string(n->minValue) + ".." + std::to_string(n->maxValue);
    };
    if (auto* b = dynamic_cast<TButton*>(v)) return std::string("button ") + b->title + " " + std::to_string(b->command);
    if (auto* t = dynamic_cast<TStaticText*>(v)) return t->getText(buf), std::string("text ") + buf;
    if (auto* n = dynamic_cast<TInputNum*>(v)) return "num " + range(n);
    if (dynamic_cast<TInputYN*>(v)) return "yn";
    if (auto* l = dynamic_cast<TInputLine*>(v)) return "line " + std::to_string(l->dataSize());
    if (auto* c = dynamic_cast<TCluster*>(v)) {
        std::string s = dynamic_cast<TRadioButtons*>(v) ? "radio" : "check";
        for (int i = 0; i < c->itemCount; ++i) s += " " + c->strings[i];
        return s;
    }
    return "other";
}

struct LayoutRow {
    TRect bounds;
    std::string what;  // as describe() gives it
    ushort help;
};

// The dialog's controls (its frame left out) in insertion order are those of the table.
inline void expectLayout(TGroup* dialog, const std::vector<LayoutRow>& expect) {
    std::vector<TView*> views;
    dialog->forEach([&](TView* v) {
        if (!dynamic_cast<TFrame*>(v)) views.push_back(v);
    });
    ASSERT_EQ(views.size(), expect.size());
    for (size_t i = 0; i < views.size(); ++i) {
        SCOPED_TRACE("control " + std::to_string(i + 1) + ": " + expect[i].what);
        EXPECT_EQ(views[i]->getBounds(), expect[i].bounds);
        EXPECT_EQ(describe(views[i]), expect[i].what);
        EXPECT_EQ(views[i]->helpCtx, expect[i].help);
    }
}

struct UiTest : ::testing::Test {
    THeadless screen;
    TApplication app;
    BoxRecorder boxes;  // a Yes/No/Cancel box is answered boxes.confirm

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

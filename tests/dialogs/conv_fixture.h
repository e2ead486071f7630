// The conventional editors on the headless screen: the dialog tests' fixture with a document of 50 systems
// and 100 calls.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "app/records.h"
#include "tests/support/uitest.h"

// Puts a text into a fixed text field, the rest of the field NUL.
template <std::size_t n>
void setText(char (&field)[n], const char* text) {
    std::memset(field, 0, n);
    std::memcpy(field, text, std::min(std::strlen(text), n - 1));
}

struct ConvTest : UiTest {
    TSysRecord systems[numSystems];
    TSysSlot slots[numSystems];
    TCallRecord calls[numCalls];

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

    // Runs a placed dialog with the script given so far (see UiTest::run), destroys it and returns its end
    // command.
    ushort runOnce(TView* dialog) {
        const ushort end = run(dialog);
        dialog->shutDown();
        delete dialog;
        return end;
    }

    // The text at a place of a dialog's layout.
    std::string textAt(TView* dialog, int x, int y, int width) {
        const TPoint p = dialog->makeGlobal(TPoint{x, y});
        return screen.textAt(p.x, p.y, width);
    }
};

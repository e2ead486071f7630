// A headless screen with the framework's application, and message boxes caught instead of shown.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tv/app.h"
#include "tv/headless.h"
#include "tv/msgbox.h"

struct ShownBox {
    std::string text;
    ushort options;
};

class DialogFixture : public ::testing::Test {
protected:
    THeadless screen;  // before the application: it is the backend the application draws on
    TApplication app;
    std::vector<ShownBox> boxes;
    ushort boxAnswer = cmOK;

    DialogFixture() {
        setMessageBoxHook([this](const char* text, ushort options) {
            boxes.push_back({text, options});
            return boxAnswer;
        });
    }
    ~DialogFixture() override { setMessageBoxHook(nullptr); }

    // Runs a dialog modally on the desktop with the scripted input, destroys it and returns its end command.
    // The script must be used up exactly: a dialog that closes early or late fails the test.
    template <class D>
    ushort runDialog(D* d) {
        const ushort end = TProgram::deskTop->execView(d);
        d->shutDown();
        delete d;
        EXPECT_EQ(screen.pending(), 0u) << "input left over";
        EXPECT_FALSE(screen.starved()) << "the dialog waited for more input";
        return end;
    }

    // The screen position of the first occurrence of a text, or (-1, -1).
    TPoint find(const std::string& s) const {
        for (int y = 0; y < 25; ++y) {
            const std::string row = screen.row(y);
            const auto at = row.find(s);
            if (at != std::string::npos) return {int(utf8Columns(row.substr(0, at))), y};
        }
        return {-1, -1};
    }

private:
    static std::size_t utf8Columns(const std::string& s) {
        std::size_t n = 0;
        for (unsigned char c : s) n += (c & 0xC0) != 0x80;
        return n;
    }
};

// The program on the headless screen, in a temporary folder mapped as drive D:, with message boxes recorded
// and answered. Tests queue what a user types (menus included), then run the event loop.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/myapp.h"
#include "dialogs/commands.h"
#include "pc/dosfs.h"
#include "tests/support/box_recorder.h"
#include "tests/support/temp_drive.h"
#include "tv/headless.h"

class AppFixture : public ::testing::Test {
protected:
    THeadless screen;   // the backend the program draws on; made before the program
    TempDrive drive;    // D:, the current directory
    BoxRecorder boxes;  // confirmations are answered Yes, every other box OK
    std::unique_ptr<TMyApp> app;

    void SetUp() override {
        ASSERT_EQ(dos::init(), 1);
        TMyApp::helpFolder.clear();
        app = std::make_unique<TMyApp>();
    }
    void TearDown() override { app.reset(); }

    // Runs the program's event loop over the queued input, then quits it as main does. The script must be
    // used up exactly by then.
    void runApp() {
        screen.key(kbAltX);
        if (app->valid(cmValid)) app->run();
        app->shutDown();
        EXPECT_FALSE(screen.starved()) << "the program waited for more input";
        EXPECT_EQ(screen.pending(), 0u) << "input left over";
    }

    // Puts a trunking system that the editor accepts (repeater 1, the home repeater, has both frequencies;
    // no TAC repeater without a TAC ID) at a position of the order table, in the given record.
    void putTrunkSystem(int pos, int record) {
        TSysRecord& s = app->systems[record];
        s.clear();
        s.type = sysTrunk;
        std::snprintf(s.trunk.repeater[0].txFreq, freqTextSize, "450.0000");
        std::snprintf(s.trunk.repeater[0].rxFreq, freqTextSize, "455.0000");
        s.trunk.tacRepeater = 0;
        app->slots[pos].recIndex = int16_t(record);
        app->slots[pos].type = sysTrunk;
    }

    // Menu picks, as typed: the menu's Alt key, then the item's hot letter.
    void menu(char bar, char item) {
        screen.alt(bar);
        screen.type(std::string(1, item));
    }
    void radioFeatures() { menu('e', 'r'); }
    void editSystem() { menu('e', 'e'); }
    void config() { menu('f', 'c'); }
    void about() { menu('h', 'a'); }

    // The screen position of the first occurrence of a text, or (-1, -1).
    TPoint find(const std::string& s) const {
        for (int y = 0; y < 25; ++y) {
            const std::string row = screen.row(y);
            const auto at = row.find(s);
            if (at != std::string::npos) return {columns(row.substr(0, at)), y};
        }
        return {-1, -1};
    }

    // Whether the radio button in front of an item text carries a mark (the marker stands three columns
    // before the item's text).
    bool marked(const char* item) const {
        const TPoint p = find(item);
        EXPECT_GE(p.x, 3) << item << " not on the screen";
        return p.x >= 3 && screen.charAt(p.x - 3, p.y) != ' ';
    }

private:
    static int columns(const std::string& utf8) {
        int n = 0;
        for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
        return n;
    }
};

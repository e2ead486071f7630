#include "tv/stddlg.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pc/dosfs.h"
#include "tests/support/box_recorder.h"
#include "tests/support/temp_drive.h"
#include "tv/app.h"
#include "tv/controls.h"
#include "tv/headless.h"
#include "tv/msgbox.h"

namespace fs = std::filesystem;

namespace {

// Drive D: is a temporary folder holding car.fpd, BUS.Fpd, notes.txt and the folder Sub; the dialog
// starts in D:\WORK.
class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root / "WORK" / "Sub");
        for (const char* f : {"car.fpd", "BUS.Fpd", "notes.txt"}) std::ofstream(root / "WORK" / f) << "x";
        std::ofstream(root / "TOP.FPD") << "x";
        ASSERT_EQ(drive.enter("WORK"), 1);
    }
    // Runs a file dialog over the script already queued; returns its end command and the chosen path.
    ushort run(THeadless& screen, std::string& path, uchar history = 7) {
        auto* d = new TFileDialog("*.FPD", "Open a File", "~N~ame", fdOpenButton, history);
        dialog = d;
        ushort end = TProgram::deskTop->execView(d);
        char buf[80];
        d->getFileName(buf);
        path = buf;
        destroy(d);
        dialog = nullptr;
        EXPECT_FALSE(screen.starved()) << "the script ended before the dialog did";
        return end;
    }
    TempDrive drive;  // D:
    const fs::path root = drive.root;
    BoxRecorder boxes;
    TFileDialog* dialog = nullptr;
};

}  // namespace

TEST_F(FileDialogTest, ListsMatchingFilesWithoutRegardToCaseThenFolders) {
    THeadless screen;
    TApplication app;
    screen.then([&] {
        EXPECT_EQ(dialog->fileList->items, (std::vector<std::string>{"BUS.Fpd", "car.fpd", "..\\", "Sub\\"}));
        EXPECT_TRUE(screen.contains("D:\\WORK\\*.FPD")) << screen.text();
        EXPECT_TRUE(screen.contains("Open a File"));
    });
    screen.key(kbEsc);
    std::string path;
    EXPECT_EQ(run(screen, path), cmCancel);
}

// Host names are UTF-8: "\u00C4.fpd" is listed as the DOS name "\x8E.fpd"; names with no DOS form are left out.
TEST_F(FileDialogTest, ListsHostNamesInDosCharactersAndLeavesOutThoseWithout) {
    std::ofstream(root / "WORK" / "\u00C4.fpd") << "x";
    std::ofstream(root / "WORK" / "\u20AC.FPD") << "x";
    std::ofstream(root / "WORK" / "\xC4.FPD") << "x";
    fs::create_directories(root / "WORK" / "\u00D6l");
    THeadless screen;
    TApplication app;
    screen.then([&] {
        EXPECT_EQ(dialog->fileList->items,
                  (std::vector<std::string>{"BUS.Fpd", "car.fpd", "\x8E.fpd", "..\\", "Sub\\", "\x99l\\"}));
        EXPECT_TRUE(screen.contains("\u00C4.fpd")) << screen.text();
        EXPECT_TRUE(screen.contains("\u00D6l\\")) << screen.text();
    });
    screen.type("\x84");  // a small a with diaeresis, the extension added
    screen.key(kbEnter);
    std::string path;
    EXPECT_EQ(run(screen, path), cmFileOpen);
    EXPECT_EQ(path, "D:\\WORK\\\x8E.fpd");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FileDialogTest, TypedNamesAreTakenRelativeToTheFolderShown) {
    struct Case {
        const char* typed;
        const char* path;
    } cases[] = {
        {"car.fpd", "D:\\WORK\\car.fpd"},
        {"CAR.FPD", "D:\\WORK\\car.fpd"},       // the host's spelling of an existing file
        {"sub\\new.fpd", "D:\\WORK\\Sub\\new.fpd"},
        {"..\\top.fpd", "D:\\TOP.FPD"},
        {"\\WORK\\BUS.FPD", "D:\\WORK\\BUS.Fpd"},
        {"D:new.fpd", "D:\\WORK\\new.fpd"},
        {"car", "D:\\WORK\\car.fpd"},            // the wildcard's extension is added
        {"sub\\new", "D:\\WORK\\Sub\\new.FPD"},
    };
    for (const Case& c : cases) {
        THeadless screen;
        TApplication app;
        screen.type(c.typed);
        screen.key(kbEnter);
        std::string path;
        EXPECT_EQ(run(screen, path), cmFileOpen) << c.typed;
        EXPECT_EQ(path, c.path) << c.typed;
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FileDialogTest, BadFoldersAndDrivesKeepTheDialogOpen) {
    for (const char* typed : {"NOPE\\A.FPD", "Q:\\A.FPD", "car.fpd\\A.FPD"}) {
        boxes.shown.clear();
        THeadless screen;
        TApplication app;
        screen.type(typed);
        screen.key(kbEnter);
        screen.then([&] { EXPECT_TRUE(screen.contains("Open a File")) << typed; });
        screen.key(kbEsc);
        std::string path;
        EXPECT_EQ(run(screen, path), cmCancel) << typed;
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Invalid drive or directory"}) << typed;
    }
    // Paths longer than a DOS path say so: typed so, or made so by the folder shown ("D:\\WORK\\", 8
    // characters) or by the extension added.
    for (const std::string& typed : {std::string(60, 'A') + "\\" + std::string(18, 'B'), std::string(70, 'C')}) {
        boxes.shown.clear();
        THeadless screen;
        TApplication app;
        screen.type(typed);
        screen.key(kbEnter);
        screen.key(kbEsc);
        std::string path;
        EXPECT_EQ(run(screen, path), cmCancel) << typed;
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"The name is too long: a path has at most 79 characters"})
            << typed;
    }
}

TEST_F(FileDialogTest, EnterOrDoubleClickOnAFolderEntersIt) {
    {
        THeadless screen;
        TApplication app;
        screen.key(kbTab);  // to the list
        screen.key(kbEnd);  // Sub\ is the last entry
        screen.key(kbEnter);
        screen.then([&] {
            EXPECT_EQ(dialog->directory, "D:\\WORK\\Sub");
            EXPECT_EQ(dialog->fileList->items, std::vector<std::string>{"..\\"});
            EXPECT_STREQ(dialog->fileLine->data, "*.FPD");
        });
        screen.key(kbEnter);  // "..\" is focused: back up
        screen.then([&] { EXPECT_EQ(dialog->directory, "D:\\WORK"); });
        screen.key(kbEsc);
        std::string path;
        EXPECT_EQ(run(screen, path), cmCancel);
    }
    {
        THeadless screen;
        TApplication app;
        // The dialog (52 by 20) is centred on the desktop (rows 1 to 23); "..\" is the list's third row.
        const int x = (80 - 52) / 2 + 3 + 2, y = 1 + (23 - 20) / 2 + 6 + 2;
        screen.then([&] {
            TPoint p = dialog->fileList->makeGlobal({2, 2});
            EXPECT_EQ(p.x, x);
            EXPECT_EQ(p.y, y);
        });
        screen.click(x, y);
        screen.click(x, y, true);
        screen.then([&] { EXPECT_EQ(dialog->directory, "D:\\"); });
        screen.key(kbEsc);
        std::string path;
        run(screen, path);
    }
}

TEST_F(FileDialogTest, TypedWildcardChangesTheList) {
    THeadless screen;
    TApplication app;
    screen.type("*.txt");
    screen.key(kbEnter);
    screen.then([&] {
        EXPECT_EQ(dialog->fileList->items, (std::vector<std::string>{"notes.txt", "..\\", "Sub\\"}));
        EXPECT_TRUE(screen.contains("D:\\WORK\\*.txt"));
    });
    screen.key(kbEsc);
    std::string path;
    EXPECT_EQ(run(screen, path), cmCancel);
}

TEST_F(FileDialogTest, HistoryListOffersEarlierEntries) {
    {
        THeadless screen;
        TApplication app;
        screen.type("BUS.FPD");
        screen.key(kbEnter);
        std::string path;
        ASSERT_EQ(run(screen, path, 42), cmFileOpen);
    }
    THeadless screen;
    TApplication app;
    screen.key(kbDown);  // opens the history list of the name input
    screen.then([&] { EXPECT_TRUE(screen.contains("BUS.FPD")); });
    screen.key(kbDown);  // below the text typed now (the wildcard)
    screen.key(kbEnter);
    screen.then([&] { EXPECT_STREQ(dialog->fileLine->data, "BUS.FPD"); });
    screen.key(kbEnter);
    std::string path;
    EXPECT_EQ(run(screen, path, 42), cmFileOpen);
    EXPECT_EQ(path, "D:\\WORK\\BUS.Fpd");
}

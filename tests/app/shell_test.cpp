// The application shell on the headless screen: menu bar, status line, mouse filter, help and the File
// commands, with real files on a temporary drive D:.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/myapp.h"
#include "dialogs/commands.h"
#include "pc/dosfs.h"
#include "tv/headless.h"
#include "tv/msgbox.h"
#include "tests/support/box_recorder.h"
#include "tests/support/files.h"
#include "tests/support/temp_drive.h"

namespace fs = std::filesystem;

namespace {

class Shell : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root / "SUB");
        ::setenv("QVR530_DRIVE_P", "/proc", 1);  // a folder where nothing can be created
        ASSERT_EQ(dos::init(), 1);
        TMyApp::helpFolder.clear();
    }
    void TearDown() override {
        ::unsetenv("QVR530_DRIVE_P");
        ::unsetenv("QVR530_DRIVE_C");
    }
    void copyHelpFile() {
        fs::copy_file(fs::path(QVR_BIN_DIR) / "QVR530.HLP", root / "QVR530.HLP");
    }
    // Runs the program's event loop over the queued script, as main does.
    static void runApp(TMyApp& app, THeadless& screen) {
        screen.key(kbAltX);
        if (app.valid(cmValid)) app.run();
        app.shutDown();
        EXPECT_FALSE(screen.starved()) << "the script ended before the program did";
    }
    TempDrive drive;  // D:, the current directory
    const fs::path root = drive.root;
    BoxRecorder boxes;  // boxes.answers: the buttons pressed in the boxes to come, in order
};

// The menus as lines "name|command|key|help context|key text", submenus first, "-" for separators.
std::vector<std::string> menuLines(TMenu* menu) {
    std::vector<std::string> out;
    for (TMenuItem* m = menu ? menu->items : nullptr; m; m = m->next) {
        if (!m->name) {
            out.push_back("-");
            continue;
        }
        std::ostringstream line;
        line << m->name << '|' << (m->subMenu ? 0 : m->command) << '|' << std::hex << m->keyCode << std::dec
             << '|' << m->helpCtx << '|' << (m->param ? m->param : "");
        out.push_back(line.str());
        if (m->subMenu)
            for (const std::string& s : menuLines(m->subMenu)) out.push_back("  " + s);
    }
    return out;
}

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    return s;
}

}  // namespace

TEST_F(Shell, MenuBarHoldsTheMenusOfTheTable) {
    THeadless screen;
    TMyApp app;
    const std::vector<std::string> expected = {
        "~F~ile|0|2100|2|",
        "  ~N~ew|30|0|0|",
        "  ~O~pen...|210|3d00|3|F3",
        "  ~S~ave|32|3c00|65283|F2",
        "  S~a~ve as...|220|0|4|",
        "  -",
        "  ~P~rint to...|215|0|5|",
        "  -",
        "  ~C~onfig|209|0|6|",
        "  -",
        "  ~Q~uit|1|2d00|65288|Alt+X",
        "~R~adio|0|1300|8|",
        "  ~Z~VE309MLQ|100|0|663|",
        "~E~dit|0|1200|9|",
        "  ~R~adio Features|205|0|10|",
        "  ~E~dit System|217|0|90|",
        "~P~rogram|0|1900|0|",
        "  ~W~rite|212|0|679|",
        "  ~R~ead|211|0|666|",
        "~H~elp|0|2300|0|",
        "  ~H~elp F1|9|3b00|201|",
        "  -",
        "  ~A~bout|204|0|204|",
    };
    ASSERT_NE(TProgram::menuBar, nullptr);
    EXPECT_EQ(menuLines(TProgram::menuBar->menu), expected);
    EXPECT_EQ(TProgram::menuBar->getBounds(), TRect(0, 0, 80, 1));

    screen.then([&] {
        EXPECT_NE(screen.row(0).find("File  Radio  Edit  Program  Help"), std::string::npos) << screen.row(0);
        EXPECT_EQ(trimmed(screen.row(24)), "F1 Help  F10 Menu  Alt-X Quit");
    });
    screen.alt('f');
    screen.then([&] {
        for (const char* item : {"New", "Open...", "F3", "Save", "F2", "Save as...", "Print to...", "Config",
                                 "Quit", "Alt+X"})
            EXPECT_TRUE(screen.contains(item)) << item;
    });
    screen.key(kbEsc);
    runApp(app, screen);
}

TEST_F(Shell, StatusLineIsEmptyWhileSaveOrQuitIsHighlighted) {
    THeadless screen;
    TMyApp app;
    screen.alt('f');  // New is highlighted
    screen.then([&] { EXPECT_EQ(trimmed(screen.row(24)), "F1 Help  F10 Menu  Alt-X Quit"); });
    screen.key(kbDown);
    screen.key(kbDown);  // Save
    screen.then([&] { EXPECT_EQ(trimmed(screen.row(24)), ""); });
    for (int i = 0; i < 3; ++i) screen.key(kbDown);  // Save as, Print to, Config
    screen.then([&] { EXPECT_EQ(trimmed(screen.row(24)), "F1 Help  F10 Menu  Alt-X Quit"); });
    screen.key(kbDown);  // Quit
    screen.then([&] { EXPECT_EQ(trimmed(screen.row(24)), ""); });
    screen.key(kbEsc);
    screen.then([&] { EXPECT_EQ(trimmed(screen.row(24)), "F1 Help  F10 Menu  Alt-X Quit"); });
    runApp(app, screen);
}

TEST_F(Shell, OnlyTheLeftButtonAloneActs) {
    THeadless screen;
    TMyApp app;
    for (uchar buttons : {mbRightButton, uchar(mbLeftButton | mbRightButton)}) {
        screen.mouse(evMouseDown, 2, 0, buttons);  // on "File"
        screen.mouse(evMouseUp, 2, 0, 0);
        screen.then([&] { EXPECT_FALSE(screen.contains("Print to...")) << int(buttons); });
    }
    screen.click(2, 0);
    screen.then([&] { EXPECT_TRUE(screen.contains("Print to...")); });
    screen.key(kbEsc);
    runApp(app, screen);
}

TEST_F(Shell, ShortcutKeysReachTheirCommands) {
    THeadless screen;
    TMyApp app;
    screen.key(kbF3);
    screen.then([&] { EXPECT_TRUE(screen.contains("Open a File")); });
    screen.key(kbEsc);
    screen.key(kbF2);  // the document is named "CONFIG.FPD": Save writes it here at once
    screen.then([&] { EXPECT_EQ(fs::file_size(root / "CONFIG.FPD"), 49332u); });
    screen.key(kbF10);  // the bar is reached; Enter drops the File menu down
    screen.key(kbEnter);
    screen.then([&] { EXPECT_TRUE(screen.contains("Print to...")); });
    screen.key(kbEsc);
    screen.key(kbEsc);
    runApp(app, screen);  // Alt-X ends it
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Shell, ShortcutKeysWorkWhileAMenuIsOpenAndCloseItFirst) {
    copyHelpFile();
    THeadless screen;
    TMyApp app;
    screen.alt('e');
    screen.then([&] { EXPECT_TRUE(screen.contains("Radio Features")); });
    screen.key(kbF3);
    screen.then([&] {
        EXPECT_TRUE(screen.contains("Open a File"));
        EXPECT_FALSE(screen.contains("Radio Features"));
    });
    screen.key(kbEsc);
    // F1 stays the help of the highlighted item: none on "Save", whose status line is empty.
    screen.alt('f');
    screen.key(kbDown);
    screen.key(kbDown);
    screen.then([&] { EXPECT_EQ(trimmed(screen.row(24)), ""); });
    screen.key(kbF1);
    screen.then([&] {
        EXPECT_TRUE(screen.contains("Print to..."));
        EXPECT_FALSE(screen.contains("Save is also on F2"));
    });
    screen.key(kbUp);  // "Open...": F1 shows its topic over the open menu
    screen.then([] {});  // a turn without input: the status line follows the highlighted item
    screen.key(kbF1);
    screen.then([&] { EXPECT_TRUE(screen.contains("Open a document")); });
    screen.key(kbEsc);
    screen.then([&] { EXPECT_TRUE(screen.contains("Print to...")); });
    screen.key(kbUp);
    screen.key(kbUp);  // "Quit", whose status line is empty as well: Alt-X ends the program
    screen.then([&] { EXPECT_EQ(trimmed(screen.row(24)), ""); });
    runApp(app, screen);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Shell, RadioMenuItemDoesNothing) {
    THeadless screen;
    TMyApp app;
    std::string before;
    screen.then([&] { before = screen.text(); });
    screen.alt('r');
    screen.key(kbEnter);
    screen.then([&] { EXPECT_EQ(screen.text(), before); });
    runApp(app, screen);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Shell, HelpWithoutAHelpFileSaysSo) {
    std::ofstream(root / "QVR530.HLP") << "not a help file";
    for (int pass = 0; pass < 2; ++pass) {  // first a foreign file, then none at all
        boxes.shown.clear();
        THeadless screen;
        TMyApp app;
        screen.key(kbF1);
        screen.alt('f');  // in a menu too, and one box for one press
        screen.key(kbF1);
        screen.key(kbEsc);
        runApp(app, screen);
        EXPECT_EQ(boxes.shown, (std::vector<ShownBox>(2, {"Could not open help file", 0x0401})));
        EXPECT_EQ(TMyApp::helpInUse, 0);
        fs::remove(root / "QVR530.HLP");
    }
}

TEST_F(Shell, HelpShowsTheFocusedTopicOnceAndEscClosesIt) {
    copyHelpFile();
    THeadless screen;
    TMyApp app;
    screen.key(kbF1);
    screen.then([&] {
        EXPECT_TRUE(screen.contains("Using QVR530"));  // help context 0: the desktop
        EXPECT_EQ(trimmed(screen.row(24)), "F1 Help  F10 Menu  Alt-X Quit");
        EXPECT_EQ(TMyApp::helpInUse, 1);
    });
    screen.key(kbF1);  // no second window: one Esc closes help
    screen.key(kbEsc);
    screen.then([&] {
        EXPECT_FALSE(screen.contains("Using QVR530"));
        EXPECT_EQ(TMyApp::helpInUse, 0);
    });
    // In the File menu, on "Open...".
    screen.alt('f');
    screen.key(kbDown);
    screen.key(kbF1);
    screen.then([&] { EXPECT_TRUE(screen.contains("Open a document")) << screen.text(); });
    screen.key(kbEsc);
    screen.key(kbEsc);
    // Help from the menu item.
    screen.alt('h');
    screen.key(kbEnter);
    screen.then([&] { EXPECT_TRUE(screen.contains("Using QVR530")); });
    screen.key(kbEsc);
    // Inside a dialog: the topic of the control that has the focus (Setup opens on Cancel), and the dialog
    // goes on afterwards.
    screen.alt('f');
    screen.key('c');
    screen.key(kbF1);
    screen.then([&] { EXPECT_TRUE(screen.contains("Closes the dialog without storing")) << screen.text(); });
    screen.key(kbEsc);
    screen.key(kbShiftTab);  // OK
    screen.key(kbF1);
    screen.then([&] { EXPECT_TRUE(screen.contains("Checks the entries and stores them")) << screen.text(); });
    screen.key(kbEsc);
    screen.then([&] { EXPECT_TRUE(screen.contains("COM Port")); });
    screen.key(kbEsc);
    screen.then([&] { EXPECT_FALSE(screen.contains("COM Port")); });
    runApp(app, screen);
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown[0].text;
}

TEST_F(Shell, HelpBesideTheProgramIsFoundAlsoWhereNoDriveReaches) {
    // The program's folder lies outside every drive: C: is mapped below the fixture's folder.
    const ScratchFolder binFolder;
    const fs::path bin = binFolder.root;
    fs::copy_file(fs::path(QVR_BIN_DIR) / "QVR530.HLP", bin / "QVR530.HLP");
    ::setenv("QVR530_DRIVE_C", (root / "SUB").c_str(), 1);
    ASSERT_EQ(dos::init(), 1);
    ASSERT_FALSE(dos::toDosPath(bin.string()));
    TMyApp::helpFolder = bin.string();
    {
        THeadless screen;
        TMyApp app;
        screen.key(kbF1);
        screen.then([&] { EXPECT_TRUE(screen.contains("Using QVR530")) << screen.text(); });
        screen.key(kbEsc);
        runApp(app, screen);
    }
    EXPECT_TRUE(boxes.shown.empty());
}

// ---- File commands

namespace {

// A document file whose COM port and first feature flags mark it.
std::string markedDocument(short port, const char* path) {
    TDocument d;
    d.comSetting->port = port;
    d.features->featureFlags = 0x1234;
    d.setFileName(path);
    return d.documentBytes();
}

// A file name field as the program keeps it: the path, its NUL, blanks to the end.
std::string nameField(const char* path) {
    std::string field(80, ' ');
    field.replace(0, std::strlen(path) + 1, path, std::strlen(path) + 1);
    return field;
}

void writeBytes(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

}  // namespace

TEST_F(Shell, NewWithoutTemplateClearsTheDocumentKeepsThePortAndSavesToTemplate) {
    THeadless screen;
    TMyApp app;
    app.comSetting->port = 2;
    app.features->featureFlags = 0x7777;
    app.slots[0].type = 1;
    app.currentSystem = 4;
    screen.alt('f');
    screen.key('n');
    screen.then([&] {
        EXPECT_STREQ(app.fileName, "TEMPLATE.FPD");
        EXPECT_EQ(app.comSetting->port, 2);
        EXPECT_EQ(app.slots[0].type, 0);
        EXPECT_EQ(app.currentSystem, 0);
        EXPECT_NE(app.features->featureFlags, 0x7777);
    });
    screen.key(kbF2);
    screen.then([&] { EXPECT_EQ(fs::file_size(root / "TEMPLATE.FPD"), 49332u); });
    runApp(app, screen);
}

TEST_F(Shell, NewWithTemplateLoadsIt) {
    writeBytes(root / "TEMPLATE.FPD", markedDocument(3, "D:\\SUB\\T.FPD"));
    THeadless screen;
    TMyApp app;
    screen.alt('f');
    screen.key('n');
    screen.then([&] {
        EXPECT_STREQ(app.fileName, "D:\\SUB\\T.FPD");
        EXPECT_EQ(app.comSetting->port, 3);
        EXPECT_EQ(app.features->featureFlags, 0x1234);
    });
    runApp(app, screen);
}

TEST_F(Shell, OpenLoadsTheChosenFileAndCancelChangesNothing) {
    writeBytes(root / "SUB" / "CAR.FPD", markedDocument(1, "whatever"));
    THeadless screen;
    TMyApp app;
    screen.key(kbF3);
    screen.key(kbEsc);
    screen.then([&] { EXPECT_STREQ(app.fileName, "CONFIG.FPD"); });
    screen.key(kbF3);
    screen.then([&] { EXPECT_TRUE(screen.contains("Open a File")); });
    screen.type("sub\\car.fpd");
    screen.key(kbEnter);
    screen.then([&] {
        EXPECT_EQ(app.comSetting->port, 1);
        EXPECT_EQ(app.features->featureFlags, 0x1234);
        EXPECT_STREQ(app.fileName, "D:\\SUB\\CAR.FPD");  // not the path stored in the file
    });
    runApp(app, screen);
}

// A document copied or renamed keeps the name it was opened by: Save writes it, not the file that its
// stored path names.
TEST_F(Shell, OpenKeepsTheNameOfTheOpenedFile) {
    writeBytes(root / "B.FPD", markedDocument(1, "D:\\OTHER.FPD"));
    const std::string other = markedDocument(2, "D:\\OTHER.FPD");
    writeBytes(root / "OTHER.FPD", other);
    THeadless screen;
    TMyApp app;
    screen.key(kbF3);
    screen.type("b");  // the dialog adds ".FPD"
    screen.key(kbEnter);
    screen.then([&] {
        EXPECT_EQ(app.comSetting->port, 1);
        EXPECT_EQ(std::string(app.fileName, 80), nameField("D:\\B.FPD"));
        app.comSetting->port = 3;
    });
    screen.key(kbF2);
    screen.then([&] {
        std::string saved = readFile(root / "B.FPD");
        ASSERT_EQ(saved.size(), 49332u);
        EXPECT_EQ(saved.substr(0, 80), nameField("D:\\B.FPD"));
        EXPECT_EQ(saved[80], 3);
        EXPECT_EQ(readFile(root / "OTHER.FPD"), other);
        EXPECT_TRUE(boxes.shown.empty());
    });
    runApp(app, screen);
}

// A load that fails changes nothing, the name included, and shows nothing; a FIFO does not hold it up.
TEST_F(Shell, OpenThatCannotLoadChangesNothing) {
    ASSERT_EQ(::mkfifo((root / "PIPE.FPD").c_str(), 0644), 0);
    THeadless screen;
    TMyApp app;
    app.comSetting->port = 2;
    std::string before;
    screen.then([&] { before = app.documentBytes(); });
    for (const char* typed : {"none.fpd", "pipe.fpd"}) {
        screen.key(kbF3);
        screen.type(typed);
        screen.key(kbEnter);
        screen.then([&, typed] {
            EXPECT_FALSE(screen.contains("Open a File")) << typed;
            EXPECT_EQ(app.documentBytes(), before) << typed;
        });
    }
    screen.then([&] { EXPECT_TRUE(boxes.shown.empty()); });
    HangGuard guard;
    runApp(app, screen);
}

// No name: a first byte that is a blank, or a NUL (a damaged CONFIG.FPD).
TEST_F(Shell, SaveWithoutANameOpensSaveAs) {
    for (char first : {' ', '\0'}) {
        SCOPED_TRACE(int(first));
        fs::remove(root / "NEW.FPD");
        THeadless screen;
        TMyApp app;
        app.fileName[0] = first;
        app.comSetting->port = 3;
        screen.key(kbF2);
        screen.then([&] { EXPECT_TRUE(screen.contains("Save File As")); });
        screen.type("NEW.FPD");
        screen.key(kbEnter);
        screen.then([&] {
            EXPECT_STREQ(app.fileName, "D:\\NEW.FPD");
            std::string bytes = readFile(root / "NEW.FPD");
            ASSERT_EQ(bytes.size(), 49332u);
            EXPECT_EQ(bytes.substr(0, 11), std::string("D:\\NEW.FPD\0", 11));
            EXPECT_EQ(bytes[80], 3);
            EXPECT_TRUE(boxes.shown.empty());
        });
        runApp(app, screen);
    }
}

TEST_F(Shell, SaveAsWritesTheNewFileAndAFailureKeepsTheName) {
    THeadless screen;
    TMyApp app;
    screen.alt('f');
    screen.key('a');
    screen.type("sub\\as.fpd");
    screen.key(kbEnter);
    screen.then([&] {
        EXPECT_STREQ(app.fileName, "D:\\SUB\\as.fpd");
        EXPECT_EQ(fs::file_size(root / "SUB" / "as.fpd"), 49332u);
        EXPECT_TRUE(boxes.shown.empty());
    });
    screen.alt('f');
    screen.key('a');
    screen.type("P:\\X.FPD");
    screen.key(kbEnter);
    screen.then([&] {
        ASSERT_EQ(boxes.shown.size(), 1u);  // the save's own error box names the file
        EXPECT_NE(boxes.shown[0].text.find("X.FPD"), std::string::npos) << boxes.shown[0].text;
        EXPECT_STREQ(app.fileName, "D:\\SUB\\as.fpd");
    });
    runApp(app, screen);
}

TEST_F(Shell, PrintToWritesTheReportAndKeepsTheDocumentName) {
    THeadless screen;
    TMyApp app;
    screen.alt('f');
    screen.key('p');
    screen.then([&] { EXPECT_TRUE(screen.contains("Print to file ....")); });
    screen.type("REPORT.TXT");
    screen.key(kbEnter);
    screen.then([&] {
        EXPECT_STREQ(app.fileName, "CONFIG.FPD");
        EXPECT_NE(readFile(root / "REPORT.TXT").find("Radio General Features"), std::string::npos);
    });
    runApp(app, screen);
}

// A listed or typed document is not replaced by a report without a Yes.
TEST_F(Shell, PrintToAsksBeforeItReplacesAFile) {
    const std::string car = markedDocument(1, "D:\\CAR.FPD");
    writeBytes(root / "CAR.FPD", car);
    const ShownBox question{"D:\\CAR.FPD exists. Replace it?", mfWarning | mfYesButton | mfNoButton | mfDefaultNo};
    THeadless screen;
    TMyApp app;
    const ushort pressed[] = {cmNo, cmCancel, cmYes};  // Esc gives cmCancel
    boxes.answers.assign(std::begin(pressed), std::end(pressed));
    for (ushort answer : pressed) {
        screen.alt('f');
        screen.key('p');
        screen.type("car");  // the dialog adds ".FPD"
        screen.key(kbEnter);
        screen.then([&, answer] {
            ASSERT_FALSE(boxes.shown.empty());
            EXPECT_EQ(boxes.shown.back(), question);
            std::string now = readFile(root / "CAR.FPD");
            if (answer == cmYes)
                EXPECT_NE(now.find("Radio General Features"), std::string::npos);
            else
                EXPECT_EQ(now, car) << answer;
        });
    }
    screen.then([&] {
        EXPECT_EQ(boxes.shown.size(), 3u);
        EXPECT_STREQ(app.fileName, "CONFIG.FPD");
    });
    runApp(app, screen);
}

TEST_F(Shell, PostedCommandRunsOnTheNextTurn) {
    THeadless screen;
    TMyApp app;
    screen.then([&] { app.postCommand(cmOpenFile); });
    screen.key(kbF5);  // the event that was already on its way comes first
    screen.then([&] { EXPECT_TRUE(screen.contains("Open a File")); });
    screen.key(kbEsc);
    runApp(app, screen);
}

TEST_F(Shell, ExitSavesTheDocumentToConfig) {
    {
        THeadless screen;
        TMyApp app;
        app.comSetting->port = 2;
        runApp(app, screen);
    }
    std::string bytes = readFile(root / "CONFIG.FPD");
    ASSERT_EQ(bytes.size(), 49332u);
    EXPECT_EQ(bytes[80], 2);
    EXPECT_TRUE(TMyApp::exitError.empty());
}

const char* const quitBoxText = "Could not save D:\\CONFIG.FPD: Is a directory. Quit anyway?";
const char* const exitErrorLine = "QVR530: Could not save D:\\CONFIG.FPD: Is a directory";
const ushort quitBoxOptions = mfWarning | mfYesButton | mfNoButton | mfDefaultNo;

// Alt-X where CONFIG.FPD cannot be written asks; No goes back to the program with the document as it
// was, and a second Alt-X once the folder is mended saves and quits, the file written once.
TEST_F(Shell, QuitThatCannotSaveAsksAndNoGoesBack) {
    fs::create_directory(root / "CONFIG.FPD");
    boxes.confirm = cmNo;
    {
        THeadless screen;
        TMyApp app;
        app.comSetting->port = 2;
        const std::string before = app.documentBytes();
        screen.key(kbAltX);
        screen.then([&] {
            EXPECT_EQ(boxes.shown, (std::vector<ShownBox>{{quitBoxText, quitBoxOptions}}));
            EXPECT_TRUE(app.documentBytes() == before);
            EXPECT_TRUE(screen.contains("Alt-X Quit"));  // still running
            fs::remove(root / "CONFIG.FPD");
        });
        runApp(app, screen);
        EXPECT_EQ(boxes.shown.size(), 1u);
        std::string bytes = readFile(root / "CONFIG.FPD");
        ASSERT_EQ(bytes.size(), 49332u);
        EXPECT_EQ(bytes[80], 2);
        fs::remove(root / "CONFIG.FPD");  // the destructor must not write it again
    }
    EXPECT_FALSE(fs::exists(root / "CONFIG.FPD"));
    EXPECT_TRUE(TMyApp::exitError.empty());
}

// Yes quits without the save, and so does a termination signal that comes while the box is up (its save
// fails as well); either way the line for the error stream is kept.
TEST_F(Shell, QuitAnywayKeepsTheErrorForTheErrorStream) {
    fs::create_directory(root / "CONFIG.FPD");
    for (bool signal : {false, true}) {
        SCOPED_TRACE(signal ? "a signal at the box" : "Yes");
        boxes.shown.clear();
        TMyApp::exitError.clear();
        THeadless screen;
        TMyApp app;
        boxes.reply = [&](const ShownBox&) {
            if (!signal) return cmYes;
            app.saveAtExit();  // what the termination handler does
            return cmCancel;   // the box is unwound
        };
        screen.key(kbAltX);
        if (app.valid(cmValid)) app.run();
        app.shutDown();
        EXPECT_FALSE(screen.starved()) << "the first Alt-X ends the program";
        EXPECT_EQ(boxes.shown, (std::vector<ShownBox>{{quitBoxText, quitBoxOptions}}));
        EXPECT_EQ(TMyApp::exitError, exitErrorLine);
    }
}

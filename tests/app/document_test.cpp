/*
 * Checks loading, saving, session start and the new-document command against files on a temporary
 * drive, mostly by comparing whole byte images. The helpers fill a document with repeatable random
 * bytes or store a path in it, and documentBytes() gives the image that a file must match.
 * saveDocument(0) goes to the path stored in the document, saveDocument(1) to CONFIG.FPD in the
 * directory held in startDir. The tests set up their TempDrive before they load or save, since
 * paths such as D:\DOC.FPD refer to it.
 */
#include "app/document.h"
#include "pc/dosfs.h"
#include "tests/support/box_recorder.h"
#include "tests/support/temp_drive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <random>

namespace {

// The same length and seed give the same bytes in every run, so a failure can be repeated.
std::string randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string out(n, '\0');
    for (char& c : out) c = char(gen());
    return out;
}

// Fills every byte of the document's records with random bytes (fileName stays as it is).
void scramble(TDocument& d, unsigned seed) {
    // The seed moves on with each record: scramble(d, 1) uses seeds 1 to 5. With one seed for all,
    // the records would begin with the same bytes and a mix-up between them could pass.
    auto fill = [&](void* p, std::size_t n) { std::memcpy(p, randomBytes(n, seed++).data(), n); };
    fill(d.comSetting, sizeof(TComSetting));
    fill(d.features, sizeof(TFeatureRecord));
    fill(d.slots, numSystems * sizeof(TSysSlot));
    fill(d.systems, numSystems * sizeof(TSysRecord));
    fill(d.calls, numCalls * sizeof(TCallRecord));
}

// The path and its NUL must fit in fileName. The Z tail makes a save that stops at the NUL fail a
// comparison of all 80 bytes.
void setPath(TDocument& d, const char* path) {
    std::memset(d.fileName, 'Z', sizeof d.fileName);  // bytes after the NUL are kept as they are
    std::memcpy(d.fileName, path, std::strlen(path) + 1);
}

// A document file whose stored path is `path`, with COM port 3 as a mark that it was loaded.
std::string docFile(const char* path) {
    TDocument d;
    setPath(d, path);
    d.comSetting->port = 3;
    return d.documentBytes();
}

// Equal byte strings, or the first offset where they differ.
testing::AssertionResult sameBytes(const std::string& a, const std::string& b) {
    if (a == b) return testing::AssertionSuccess();
    // When one string is the start of the other, the loop ends at the shorter size: "ab" against
    // "abc" reports offset 2.
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size() << ", first difference at " << i;
}

std::string dosCwd() {
    char buf[dos::maxPath];
    return dos::getcwd(buf, sizeof buf) ? buf : "(none)";
}

TEST(DocumentFiles, FullDocumentSavesEveryFieldAtItsOffsetAndLoadsBackEqual) {
    TempDrive drive;
    TDocument d;
    setPath(d, "D:\\DOC.FPD");
    scramble(d, 1);
    ASSERT_EQ(d.saveDocument(0), 1);
    std::string file = drive.get("DOC.FPD");
    ASSERT_EQ(file.size(), 49332u);
    // The fields adjoin without gaps, up to 40932 + 8400 = 49332. The last two rows pin the record
    // sizes, 812 and 84, and the place of type at the end of a record: 332 + 812 * 49 + 810 =
    // 40930, two bytes before the calls begin.
    struct Field {
        std::size_t offset;
        const void* data;
        std::size_t size;
    } fields[] = {
        {0, d.fileName, 80},          {80, d.comSetting, 2},       {82, d.features, 50},
        {132, d.slots, 200},          {332, d.systems, 40600},     {40932, d.calls, 8400},
        {332 + 812 * 49 + 810, &d.systems[49].type, 2},           {40932 + 84 * 99 + 80, &d.calls[99].type, 4},
    };
    for (const auto& f : fields)
        EXPECT_EQ(std::memcmp(file.data() + f.offset, f.data, f.size), 0) << "offset " << f.offset;

    TDocument back;
    setPath(back, "D:\\DOC.FPD");
    ASSERT_EQ(back.loadDocument(0), 1);
    EXPECT_TRUE(sameBytes(back.documentBytes(), d.documentBytes()));
}

TEST(DocumentFiles, ShortFileReplacesTheDocumentOnlyAsFarAsItReaches) {
    TempDrive drive;
    // Seed 7 lies outside the seeds 2 to 6 that scramble(d, 2) uses below, so file bytes and old
    // document bytes come from different sequences.
    const std::string file = randomBytes(49400, 7);
    // Lengths at and around every field boundary, inside fields, and beyond the document.
    for (std::size_t n : {0, 1, 79, 80, 81, 82, 83, 131, 132, 133, 331, 332, 333, 1143, 1144, 40931, 40932, 40933,
                          49331, 49332, 49400}) {
        drive.put("SHORT.FPD", file.substr(0, n));
        // A new document for each length, because a load also overwrites the stored path it was
        // opened by.
        TDocument d;
        setPath(d, "SHORT.FPD");
        scramble(d, 2);
        std::string before = d.documentBytes();
        ASSERT_EQ(d.loadDocument(0), 1);
        // For n = 81 the file supplies the path and the first byte of the port, and the second
        // byte stays as it was. For n = 0 nothing changes, yet the load still returns 1. Of 49400
        // bytes the last 68 are ignored.
        std::size_t reach = std::min<std::size_t>(n, 49332);
        EXPECT_TRUE(sameBytes(d.documentBytes(), file.substr(0, reach) + before.substr(reach))) << n << " bytes";
    }
}

TEST(DocumentFiles, MissingFileLeavesTheDocumentAndShowsNothing) {
    TempDrive drive;
    BoxRecorder boxes;
    TDocument d;
    setPath(d, "NONE.FPD");
    scramble(d, 3);
    std::string before = d.documentBytes();
    EXPECT_EQ(d.loadDocument(0), 0);
    EXPECT_TRUE(sameBytes(d.documentBytes(), before));
    // A stored path without its NUL names no file either.
    std::memset(d.fileName, 'A', sizeof d.fileName);
    EXPECT_EQ(d.loadDocument(0), 0);
    // Covers both failed loads, the missing file and the path without a NUL.
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(DocumentSession, FirstRunCreatesAnEmptyConfigAndExitWritesTheDocument) {
    TempDrive drive;
    ASSERT_EQ(drive.enter("Radio"), 1);
    TDocument d;
    d.openSession();
    EXPECT_TRUE(drive.exists("Radio/CONFIG.FPD"));
    EXPECT_EQ(drive.get("Radio/CONFIG.FPD"), "");
    EXPECT_STREQ(d.startDir, "D:\\Radio");
    EXPECT_EQ(d.documentPath(), "CONFIG.FPD");
    // "CONFIG.FPD" and its NUL take 11 bytes; the other 69 of the 80 are spaces, not zeros, and
    // they reach the file as well.
    EXPECT_EQ(std::string(d.fileName + 11, 69), std::string(69, ' '));
    // The name is copied into the default image first, so the comparison tests the remaining
    // records.
    EXPECT_TRUE(sameBytes(d.documentBytes(), TDocument().documentBytes().replace(0, 80, d.fileName, 80)));  // defaults
    EXPECT_EQ(d.saveDocument(1), 1);
    EXPECT_TRUE(sameBytes(drive.get("Radio/CONFIG.FPD"), d.documentBytes()));
    EXPECT_EQ(d.exitSaveError, "");
}

// A CONFIG.FPD that is a FIFO (which would hold up the start in open()) or a directory is a file
// that cannot be opened: the defaults stand, it stays as it is, and the exit save says why it failed.
TEST(DocumentSession, ConfigThatIsNoRegularFileGivesTheDefaultsWithoutWaiting) {
    const struct {
        const char* kind;
        int (*make)(const char*);
        const char* reason;
    } cases[] = {
        {"FIFO", [](const char* p) { return ::mkfifo(p, 0644); }, "Not a regular file"},
        {"directory", [](const char* p) { return ::mkdir(p, 0755); }, "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        TempDrive drive;
        ASSERT_EQ(c.make(drive.host("CONFIG.FPD").c_str()), 0);
        TDocument d;
        {
            // The inner scope ends the guard right after openSession, the call that could block on
            // a FIFO.
            HangGuard guard;
            d.openSession();
        }
        EXPECT_STREQ(d.startDir, "D:\\");
        EXPECT_TRUE(sameBytes(d.documentBytes(), TDocument().documentBytes().replace(0, 80, d.fileName, 80)));
        EXPECT_EQ(d.documentPath(), "CONFIG.FPD");
        EXPECT_EQ(d.saveDocument(1), 0);
        EXPECT_EQ(d.exitSaveError, std::string("QVR530: Could not save D:\\CONFIG.FPD: ") + c.reason);
        EXPECT_EQ(drive.count(""), 1u);
        // Together with the count of one entry, this shows that the failed save neither replaced
        // the FIFO or directory nor left another file beside it.
        EXPECT_FALSE(std::filesystem::is_regular_file(drive.host("CONFIG.FPD")));
    }
}

TEST(DocumentSession, ConfigOpensTheFolderOfTheLastDocument) {
    TempDrive drive;
    TempDrive other('E');
    std::filesystem::create_directories(drive.host("X/Y"));
    std::filesystem::create_directories(other.host("Sub"));
    // Ten As, "\.FPD" at 10 to 14, then 65 As: 80 bytes with no NUL. The expected folder is the
    // part before the backslash, so Radio/AAAAAAAAAA is created below.
    std::string noNul(80, 'A');
    noNul.replace(10, 5, "\\.FPD");
    struct Case {
        std::string stored;
        std::string cwd;
    } cases[] = {
        {"D:\\X\\Y\\DOC.FPD", "D:\\X\\Y"},
        {"d:\\x\\y\\doc.fpd", "D:\\X\\Y"},  // names without regard to case, also the extension
        {"\\X\\DOC.FPD", "D:\\X"},
        {"D:\\DOC.FPD", "D:\\"},             // a document in the root
        {"E:\\SUB\\DOC.FPD", "E:\\Sub"},    // onto the document's drive
        {"D:\\X\\Y\\DOC.TXT", "D:\\Radio"},  // no ".FPD": unchanged
        {"DOC.FPD", "D:\\Radio"},           // no backslash before the name
        {"D:\\NONE\\DOC.FPD", "D:\\Radio"},  // a folder that is gone
        {noNul, "D:\\Radio\\AAAAAAAAAA"},    // 80 bytes without a NUL: taken as they stand
    };
    std::filesystem::create_directories(drive.host("Radio/AAAAAAAAAA"));
    for (const auto& c : cases) {
        // The previous case may have left the current directory in another folder or on drive E,
        // so each one enters Radio again.
        ASSERT_EQ(drive.enter("Radio"), 1);
        std::string file = docFile("");
        // Padding and cutting to exactly 80 bytes keeps the later fields at their offsets.
        // "D:\DOC.FPD" gets 70 NULs, while the 80-byte case gets none.
        file.replace(0, 80, (c.stored + std::string(80, '\0')).substr(0, 80));
        drive.put("Radio/CONFIG.FPD", file);
        TDocument d;
        d.openSession();
        // Port 3 proves that the config was loaded even where the folder is expected to stay the
        // same.
        EXPECT_EQ(d.comSetting->port, 3) << c.stored;
        EXPECT_EQ(dosCwd(), c.cwd) << c.stored;
        EXPECT_STREQ(d.startDir, "D:\\Radio") << c.stored;
        // Exit still writes into the start-up directory.
        drive.put("Radio/CONFIG.FPD", "");
        d.saveDocument(1);
        EXPECT_EQ(drive.get("Radio/CONFIG.FPD").size(), 49332u) << c.stored;
    }
}

TEST(DocumentSession, StartInARootKeepsConfigInThatRoot) {
    TempDrive drive;
    TDocument d;
    d.openSession();
    // A root already ends in a backslash, unlike "D:\Radio", so the config path must be joined
    // without a second one.
    EXPECT_STREQ(d.startDir, "D:\\");
    EXPECT_EQ(d.saveDocument(1), 1);
    EXPECT_EQ(drive.get("CONFIG.FPD").size(), 49332u);
}

TEST(DocumentNew, TemplateIsLoadedAndTheEditingStateReset) {
    TempDrive drive;
    drive.put("TEMPLATE.FPD", docFile("D:\\T\\MINE.FPD"));
    TDocument d;
    // Nonzero values, so that the reset to 0 can be seen.
    d.currentSystem = 5;
    *d.insertAfter = 1;
    d.newSystemFlag = 1;
    d.newDocument();
    EXPECT_EQ(d.currentSystem, 0);
    EXPECT_EQ(*d.insertAfter, 0);
    EXPECT_EQ(d.newSystemFlag, 0);
    // The path comes from inside the template, not from the template's own file name.
    EXPECT_EQ(d.documentPath(), "D:\\T\\MINE.FPD");
    EXPECT_EQ(d.comSetting->port, 3);
}

TEST(DocumentNew, WithoutTemplateTheDocumentIsClearedAndSavedAsTemplate) {
    TempDrive drive;
    TDocument d;
    d.systems[3].type = sysTrunk;
    d.systems[3].trunk.area = 1;
    d.slots[0] = TSysSlot();
    d.slots[0].recIndex = 3;
    d.slots[0].type = sysTrunk;
    d.calls[5].type = callConv;
    d.calls[5].sysPos = 0;
    std::strcpy(d.calls[5].conv.name, "CAR");
    d.features->keyA = 7;
    d.comSetting->port = 2;
    d.currentSystem = 7;
    d.newDocument();
    EXPECT_EQ(d.currentSystem, 0);
    EXPECT_EQ(d.documentPath(), "TEMPLATE.FPD");
    EXPECT_EQ(d.comSetting->port, 2);  // kept
    // The expected result is a default document with just the two things that may differ: the
    // port, which is kept, and the 80 name bytes.
    TDocument fresh;
    fresh.comSetting->port = 2;
    std::memcpy(fresh.fileName, d.fileName, 80);
    EXPECT_TRUE(sameBytes(d.documentBytes(), fresh.documentBytes()));
    EXPECT_EQ(d.saveDocument(0), 1);
    EXPECT_TRUE(sameBytes(drive.get("TEMPLATE.FPD"), d.documentBytes()));
}

TEST(DocumentSave, FailureIsShownAndLeavesTheFileAndTheDocument) {
    TempDrive drive;
    BoxRecorder boxes;
    drive.put("DOC.FPD", "old");
    TDocument d;
    setPath(d, "doc.fpd");
    scramble(d, 5);
    std::string before = d.documentBytes();
    int saved;
    {
        // 1000 bytes is far below the 49332 of a document, so the save fails on size. The limit
        // ends with this scope, before the checks.
        FileSizeLimit full(1000);
        saved = d.saveDocument(0);
    }
    EXPECT_EQ(saved, 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Could not save D:\\DOC.FPD: File too large");
    EXPECT_EQ(boxes.shown[0].options, 0x0401);
    // The old contents must survive, so a save may not cut the existing file short before the new
    // bytes are complete.
    EXPECT_EQ(drive.get("DOC.FPD"), "old");
    EXPECT_EQ(drive.count(""), 1u);  // no temporary file left
    EXPECT_TRUE(sameBytes(d.documentBytes(), before));
    EXPECT_EQ(d.exitSaveError, "");
}

TEST(DocumentSave, ConfigFailureAtExitIsKeptForTheErrorStream) {
    TempDrive drive;
    BoxRecorder boxes;
    TDocument d;
    // Set directly, without openSession, to name a folder that does not exist.
    std::strcpy(d.startDir, "D:\\GONE");
    EXPECT_EQ(d.saveDocument(1), 0);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(d.exitSaveError, "QVR530: Could not save D:\\GONE\\CONFIG.FPD: No such file or directory");
    std::strcpy(d.startDir, "D:\\");
    EXPECT_EQ(d.saveDocument(1), 1);
    // A later save that succeeds clears the message of the earlier failure.
    EXPECT_EQ(d.exitSaveError, "");
}

}  // namespace

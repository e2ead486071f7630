/*
 * Exercises the DOS path and file layer on real host folders mapped as drives, and compares its
 * answers with what the host sees. The tests go from drive mapping and start errors over current
 * directories and name matching to text mode, open modes and replacing a file. Mappings come from
 * the QVR530_DRIVE_ environment variables, and where a test changes one by hand, enter() starts
 * the layer again before the effect is checked. Environment and working directory belong to the
 * whole process, so a mapping left behind would reach later tests.
 */
#include "pc/dosfs.h"
#include "tests/support/temp_drive.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>

namespace {

// On failure the buffer's content is undefined, so a fixed text is returned instead of the buffer.
std::string hostCwd() {
    char buf[4096];
    return ::getcwd(buf, sizeof buf) ? buf : "";
}

// The layer's own idea of the current directory, drive included. "(none)" can equal no DOS path,
// so a failed call shows up as a failed comparison.
std::string dosCwd() {
    char buf[dos::maxPath];
    return dos::getcwd(buf, sizeof buf) ? buf : "(none)";
}

// Two drives cover the start folder: D: reaches it as \Radio\Car and E:, remapped onto D:'s Radio
// folder, as \Car. The drive mapped deepest gives the shorter name and wins.
TEST(DosDrives, StartDirectoryIsNamedByTheDeepestDrive) {
    TempDrive d('D');
    TempDrive e('E');
    std::filesystem::create_directories(d.host("Radio/Car"));
    ::setenv("QVR530_DRIVE_E", d.host("Radio").c_str(), 1);
    ASSERT_EQ(d.enter("Radio/Car"), 1);
    EXPECT_EQ(dos::getdisk(), 4);
    EXPECT_EQ(dosCwd(), "E:\\Car");
    char dir[dos::maxDir];
    ASSERT_EQ(dos::getcurdir(0, dir), 0);
    EXPECT_STREQ(dir, "Car");
    ASSERT_EQ(dos::getcurdir(4, dir), 0);  // D: is still at its root
    EXPECT_STREQ(dir, "");
    // The folder still has a name on each drive. D:\radio\car resolves to it, in any case, while
    // the way back from a host path picks the deepest drive again, even for a file that does not
    // exist.
    EXPECT_EQ(dos::toHostPath("D:\\radio\\car").value_or(""), d.host("Radio/Car"));
    EXPECT_EQ(dos::toDosPath(d.host("Radio/Car/X.FPD")).value_or(""), "E:\\Car\\X.FPD");
    // Drive C: is the host root unless mapped elsewhere.
    EXPECT_EQ(dos::toHostPath("C:\\tmp").value_or(""), "/tmp");
}

TEST(DosDrives, CurrentFolderOnNoDriveIsAClearStartError) {
    TempDrive d('D');
    // C: has to be moved to a sibling folder for this test. Left at the host root it would contain
    // the start folder, and the start would succeed without D:.
    std::filesystem::create_directories(d.host("elsewhere"));
    ::setenv("QVR530_DRIVE_C", d.host("elsewhere").c_str(), 1);
    ::unsetenv("QVR530_DRIVE_D");
    EXPECT_EQ(d.enter("work"), 0);
    // The message has to offer a ready mapping with the host path of the start folder, so the
    // variable and its value are looked for as one piece.
    EXPECT_NE(dos::startError().find("QVR530_DRIVE_D=" + d.host("work")), std::string::npos) << dos::startError();
    ::unsetenv("QVR530_DRIVE_C");
}

TEST(DosDrives, CurrentFolderTooDeepForADosPathIsAStartError) {
    TempDrive d('D');
    // Six parts of 10 characters, six separators and "g1" make 68; with "D:\" in front that is 71,
    // over the 66 allowed.
    std::string deep = "a123456789/b123456789/c123456789/d123456789/e123456789/f123456789/g1";
    EXPECT_EQ(d.enter(deep), 0);
    EXPECT_NE(dos::startError().find("longer than 66"), std::string::npos) << dos::startError();
    ::setenv("QVR530_DRIVE_E", d.host("a123456789/b123456789").c_str(), 1);
    EXPECT_EQ(d.enter(deep), 1);
    // Mapping E: two levels down takes 22 characters off, which leaves 49 with "E:\". The limit
    // applies to the DOS text, not to the length of the host path.
    EXPECT_EQ(dosCwd(), "E:\\c123456789\\d123456789\\e123456789\\f123456789\\g1");
    ::unsetenv("QVR530_DRIVE_E");
}

TEST(DosDrives, DriveVariableThatNamesNoFolderIsAStartErrorWithItsValue) {
    TempDrive d('D');
    d.put("file", "");
    struct Case {
        std::string value;
        std::string error;
    } cases[] = {
        {"radio", "QVR530: QVR530_DRIVE_E=radio is a relative path; give the folder from the root, for example "
                  "QVR530_DRIVE_E=" + d.root + "/radio"},
        {d.host("missing"), "QVR530: QVR530_DRIVE_E=" + d.host("missing") + " names no folder: No such file or directory"},
        {d.host("file"), "QVR530: QVR530_DRIVE_E=" + d.host("file") + " names no folder: Not a directory"},
    };
    // D: is mapped properly and holds the start folder throughout, so it is the bad E: alone that
    // stops the start.
    for (const Case& c : cases) {
        ::setenv("QVR530_DRIVE_E", c.value.c_str(), 1);
        EXPECT_EQ(d.enter(""), 0) << c.value;
        EXPECT_EQ(dos::startError(), c.error);
    }
    ::unsetenv("QVR530_DRIVE_E");
    // A failed start leaves nothing behind that blocks the next one: with the variable gone, the
    // same folder works.
    EXPECT_EQ(d.enter(""), 1);
}

TEST(DosDrives, UnmappedDriveDoesNotExist) {
    TempDrive d('D');
    // F: is 5 for driveExists, setdisk and getdisk, which count from 0, but 6 for getcurdir, which
    // counts from 1 and takes 0 as the current drive.
    EXPECT_FALSE(dos::driveExists(5));
    EXPECT_EQ(dos::chdir("F:\\"), -1);
    EXPECT_FALSE(dos::toHostPath("F:\\X.FPD"));
    // Selecting a drive that does not exist changes nothing: D:, number 3, stays current.
    dos::setdisk(5);
    EXPECT_EQ(dos::getdisk(), 3);
    char dir[dos::maxDir];
    EXPECT_EQ(dos::getcurdir(6, dir), -1);
    dos::File f("F:\\X.FPD", dos::openRead);
    EXPECT_FALSE(f.isOpen());
    EXPECT_EQ(f.error(), "Drive F: does not exist");
}

TEST(DosDirectories, ChangeOfDirectoryFollowsDosRules) {
    TempDrive d('D');
    std::filesystem::create_directories(d.host("One/Two"));
    d.put("One/FILE.TXT", "x");
    // The rows depend on their order: each path starts from the directory the row before it left.
    // A refused path must leave that directory as it was, which is why the last three rows expect
    // the same one.
    struct Case {
        const char* path;
        int result;
        const char* cwd;
    } cases[] = {
        {"one", 0, "D:\\One"},
        {"TWO", 0, "D:\\One\\Two"},
        {"..", 0, "D:\\One"},
        {"\\", 0, "D:\\"},
        {"d:one\\two", 0, "D:\\One\\Two"},
        {"..\\..\\..\\..", 0, "D:\\"},  // never above the drive's root
        {"D:/One/./Two/", 0, "D:\\One\\Two"},
        {"\\missing", -1, "D:\\One\\Two"},
        {"\\one\\file.txt", -1, "D:\\One\\Two"},
        {"", -1, "D:\\One\\Two"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dos::chdir(c.path), c.result) << c.path;
        // The directory is given in the spelling on disk, not as typed: "one" leads to D:\One.
        EXPECT_EQ(dosCwd(), c.cwd) << c.path;
        EXPECT_EQ(hostCwd(), dos::toHostPath(".").value_or("")) << c.path;  // the host follows
    }
}

TEST(DosDirectories, OtherDrivesKeepTheirOwnCurrentDirectory) {
    TempDrive d('D');
    TempDrive e('E');
    std::filesystem::create_directories(e.host("Sub"));
    ASSERT_EQ(d.enter(""), 1);
    ASSERT_EQ(dos::chdir("E:\\SUB"), 0);
    // A chdir that names another drive moves only that drive's remembered directory. The current
    // drive and the host's working directory stay at D:.
    EXPECT_EQ(dosCwd(), "D:\\");
    EXPECT_EQ(hostCwd(), d.root);
    // Without a backslash after the colon the path is relative to E:'s own directory, so E:X lies
    // in Sub although D: is current.
    EXPECT_EQ(dos::toHostPath("E:X").value_or(""), e.host("Sub/X"));
    // Only the change of drive takes the host into the directory remembered for E:.
    dos::setdisk(4);
    EXPECT_EQ(dosCwd(), "E:\\Sub");
    EXPECT_EQ(hostCwd(), e.host("Sub"));
    EXPECT_EQ(dos::toHostPath("X").value_or(""), e.host("Sub/X"));
}

TEST(DosDirectories, MakeDirectory) {
    TempDrive d('D');
    EXPECT_EQ(dos::mkdir("D:\\NEW"), 0);
    EXPECT_TRUE(dos::isDirectory("new"));
    EXPECT_EQ(dos::mkdir("new"), -1);  // exists, in another case
    EXPECT_EQ(errno, EEXIST);
    // Only the last part is made, so a missing parent is an error and NEW stays the one entry on
    // the drive.
    EXPECT_EQ(dos::mkdir("\\NO\\SUCH"), -1);
    EXPECT_EQ(d.count(""), 1u);
}

TEST(DosNames, PartsAreMatchedWithoutRegardToCase) {
    TempDrive d('D');
    d.put("Radio/Data.TXT", "old");
    EXPECT_EQ(dos::toHostPath("d:\\RADIO\\data.txt").value_or(""), d.host("Radio/Data.TXT"));
    // Parts that exist take their spelling from the disk. In the next check NEW.TXT does not exist
    // and keeps the typed one, while its folder is still corrected to Radio.
    EXPECT_EQ(dos::fullPath("radio\\DATA.TXT").value_or(""), "D:\\Radio\\Data.TXT");
    EXPECT_EQ(dos::fullPath("RADIO\\NEW.TXT").value_or(""), "D:\\Radio\\NEW.TXT");
    EXPECT_TRUE(dos::isFile("radio\\data.txt"));
    {
        dos::File f("RADIO\\DATA.TXT", dos::openWrite);
        f.write("new");
        EXPECT_EQ(f.close(), 1);
    }
    EXPECT_EQ(d.get("Radio/Data.TXT"), "new");  // replaced, not a second file
    EXPECT_EQ(d.count("Radio"), 1u);
    // Two host names that differ only in case: the exact one, else the first in byte order.
    d.put("Radio/data.txt", "lower");
    EXPECT_EQ(dos::toHostPath("RADIO\\data.txt").value_or(""), d.host("Radio/data.txt"));
    // DATA.txt equals neither name exactly, so byte order decides: D (0x44) comes before d (0x64),
    // which gives Data.TXT.
    EXPECT_EQ(dos::toHostPath("RADIO\\DATA.txt").value_or(""), d.host("Radio/Data.TXT"));
}

TEST(DosNames, PathsLongerThanTheirFieldsAreRefused) {
    TempDrive d('D');
    std::string name(76, 'N');  // "D:\" and 76 characters: 79
    EXPECT_EQ(dos::fullPath("D:\\" + name).value_or(""), "D:\\" + name);
    EXPECT_FALSE(dos::fullPath("D:\\" + name + "N"));
    EXPECT_EQ(errno, ENAMETOOLONG);
    // A short relative path that becomes too long from the current directory.
    std::string dir(60, 'A');
    ASSERT_EQ(dos::mkdir(dir.c_str()), 0);
    ASSERT_EQ(dos::chdir(dir.c_str()), 0);
    // "D:\", the 60 letters and a separator make 64 characters, so 15 more reach the limit of 79
    // and 16 go over it.
    EXPECT_TRUE(dos::fullPath(std::string(15, 'B')));
    EXPECT_FALSE(dos::fullPath(std::string(16, 'B')));
    // A directory deeper than a DOS directory text is not made, and one made on the host cannot become
    // current.
    EXPECT_EQ(dos::mkdir("BBBBB"), -1);
    // 3 + 60 + 1 + 5 = 69 characters: too long for a directory, which may have 66, though a file
    // path of that length would pass.
    EXPECT_EQ(errno, ENAMETOOLONG);
    EXPECT_FALSE(d.exists(dir + "/BBBBB"));
    std::filesystem::create_directories(d.host(dir + "/BBBBB"));
    EXPECT_EQ(dos::chdir("BBBBB"), -1);
    EXPECT_EQ(errno, ENAMETOOLONG);
    // Buffers too small get nothing written into them.
    char buf[20];
    std::memset(buf, '#', sizeof buf);
    // The current directory needs 63 characters and a terminator. The array is larger than the
    // size of 10 passed in, so a write past that size would show in the comparison too.
    EXPECT_EQ(dos::getcwd(buf, 10), nullptr);
    EXPECT_EQ(std::string(buf, sizeof buf), std::string(20, '#'));
}

// On the host "\u00C4" (A with diaeresis), in DOS 0x8E; "\u00E4" is 0x84, "\u00D6" 0x99.
TEST(DosNames, DosCharactersAreUtf8OnTheHost) {
    TempDrive d('D');
    {
        dos::File f("\x8E.FPD", dos::openReplace);
        f.write("new");
        EXPECT_EQ(f.close(), 1);
    }
    EXPECT_EQ(d.get("\u00C4.FPD"), "new");
    EXPECT_EQ(d.count(""), 1u);
    // Both ways without regard to case, for the accented letters as for ASCII.
    EXPECT_EQ(dos::fullPath("\x84.fpd").value_or(""), "D:\\\x8E.FPD");
    ASSERT_EQ(dos::mkdir("\x99L"), 0);
    EXPECT_TRUE(std::filesystem::is_directory(d.host("\u00D6L")));
    // 0x94 is the small letter of 0x99, so the folder just made is found in the other case, and
    // the directory is then reported with 0x99 as on disk.
    ASSERT_EQ(dos::chdir("\x94l"), 0);
    EXPECT_EQ(dosCwd(), "D:\\\x99L");
    EXPECT_EQ(hostCwd(), d.host("\u00D6L"));
    EXPECT_EQ(dos::toDosPath(d.host("\u00D6L/\u00C4.FPD")).value_or(""), "D:\\\x99L\\\x8E.FPD");
    // The limits count DOS characters: 79 of them take more bytes on the host.
    std::string name(73, '\x8E');  // with the 6 of "D:\ÖL\": 79; the host name has 146 bytes
    EXPECT_EQ(dos::fullPath(name).value_or(""), "D:\\\x99L\\" + name);
    EXPECT_FALSE(dos::fullPath(name + "A"));
}

TEST(DosNames, HostNamesWithoutADosFormAreNeitherListedNorMatched) {
    TempDrive d('D');
    d.put("\u00C4.FPD", "a");
    d.put("\u20AC.FPD", "euro");       // a character code page 437 lacks
    d.put("\xC4.FPD", "latin-1");      // no UTF-8
    d.put("A\u0308.FPD", "decomposed");  // A and a combining diaeresis
    d.put("B\\C.FPD", "backslash");
    // Five files lie in the folder but one can be listed. B\C.FPD is plain ASCII, yet a DOS path
    // would take its backslash as a separator.
    auto list = dos::listDirectory("D:\\", "*.*");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ((*list)[0].name, "\x8E.FPD");
    // No DOS name reaches the others: "?.FPD" opens nothing, and a new file does not replace one.
    EXPECT_FALSE(dos::File("?.FPD", dos::openRead).isOpen());
    // The decomposed name also begins with a plain A, so a match that dropped the combining mark
    // would wrongly find it here, and the replace below would overwrite it.
    EXPECT_FALSE(dos::isFile("A.FPD"));
    {
        dos::File f("A.FPD", dos::openReplace);
        f.write("new");
        EXPECT_EQ(f.close(), 1);
    }
    EXPECT_EQ(d.get("A\u0308.FPD"), "decomposed");
    EXPECT_EQ(d.get("\u20AC.FPD"), "euro");
    EXPECT_EQ(d.get("\xC4.FPD"), "latin-1");
    // A start folder whose name has no DOS form says so; a drive mapped there helps.
    std::filesystem::create_directories(d.host("\u20AC/sub"));
    EXPECT_EQ(d.enter("\u20AC/sub"), 0);
    EXPECT_NE(dos::startError().find("cannot write; map a drive there, for example QVR530_DRIVE_E=" +
                                     d.host("\u20AC/sub")),
              std::string::npos)
        << dos::startError();
    // The conversion fails with EILSEQ rather than putting a substitute character into the path,
    // which could then name another file or none.
    EXPECT_FALSE(dos::toDosPath(d.host("\u20AC")));
    EXPECT_EQ(errno, EILSEQ);
}

TEST(DosNames, HelpBesideAProgramOnNoDriveIsFoundByItsHostPath) {
    TempDrive d('D');
    d.put("bin/QVR530.HLP", "help");
    // The folder is given as a host path, so no drive has to cover it. The file name is still
    // matched without regard to case and returned as spelled on disk.
    EXPECT_EQ(dos::hostFileIn(d.host("bin"), "qvr530.hlp"), d.host("bin/QVR530.HLP"));
    EXPECT_EQ(dos::hostFileIn(d.host("bin"), "\x8E.HLP"), d.host("bin/\u00C4.HLP"));  // not there: its UTF-8 form
    // The root already ends in a slash, so joining must not give "//tmp".
    EXPECT_EQ(dos::hostFileIn("/", "tmp"), "/tmp");
}

TEST(DosNames, ListingMatchesWildcardsWithoutRegardToCase) {
    TempDrive d('D');
    d.put("b.fpd", "");
    d.put("A.FPD", "");
    d.put("c.txt", "");
    d.put("NOEXT", "");
    std::filesystem::create_directories(d.host("Sub.fpd"));
    auto list = dos::listDirectory("D:\\", "*.FPD");
    ASSERT_TRUE(list);
    // Folders are matched like files, and isDirectory tells them apart. The order below is not
    // plain byte order, which would put the capital S of Sub.fpd before b.fpd.
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ((*list)[0].name, "A.FPD");
    EXPECT_EQ((*list)[1].name, "b.fpd");
    EXPECT_EQ((*list)[2].name, "Sub.fpd");
    EXPECT_FALSE((*list)[0].isDirectory);
    EXPECT_TRUE((*list)[2].isDirectory);
    // "*.*" takes every entry, NOEXT without a dot included.
    EXPECT_EQ(dos::listDirectory(".", "*.*")->size(), 5u);
    // A missing folder gives no list at all, which a caller can tell from an empty one.
    EXPECT_FALSE(dos::listDirectory("\\missing", "*.*"));

    // A pattern has to cover the whole name, so *.FPD refuses car.fpd.bak. A ? stands for exactly
    // one character and a * also for none. For a*b*c the stars in aXbYbZc can take X and YbZ,
    // while aXbYbZ lacks the final c.
    struct Case {
        const char* wildcard;
        const char* name;
        bool match;
    } cases[] = {
        {"*.FPD", "car.fpd", true}, {"*.FPD", "car.fpd.bak", false}, {"?.fpd", "A.FPD", true},
        {"?.fpd", "AB.FPD", false}, {"*", "", true},                 {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false}, {"*.*", "NOEXT", true},          {"QVR530.*", "qvr530.hlp", true},
    };
    for (const auto& c : cases) EXPECT_EQ(dos::matchWildcard(c.wildcard, c.name), c.match) << c.wildcard << " " << c.name;
}

TEST(DosFiles, TextModeWritesCrLfAndReadsLf) {
    TempDrive d('D');
    // The CR before the second LF is data. Writing adds another, giving "b\r\r\n", and reading
    // drops only the CR directly before the LF, so "b\r\n" comes back unchanged.
    const std::string lines = "a\nb\r\nc\n\n";
    {
        dos::File f("T.TXT", dos::openWrite | dos::openText);
        // The count is that of the text passed in, 8 bytes. The four added CRs show up only on
        // disk, where the size is 12.
        EXPECT_EQ(f.write(lines), lines.size());
        EXPECT_EQ(f.close(), 1);
    }
    EXPECT_EQ(d.get("T.TXT"), "a\r\nb\r\r\nc\r\n\r\n");
    // Read back one byte at a time, so that a CR LF pair is taken together across reads.
    dos::File t("T.TXT", dos::openRead | dos::openText);
    std::string back;
    char c;
    while (t.read(&c, 1) == 1) back += c;
    EXPECT_EQ(back, lines);
    EXPECT_TRUE(t.eof());
    // Binary mode changes nothing.
    dos::File b("T.TXT", dos::openRead);
    char raw[32];
    EXPECT_EQ(std::string(raw, b.read(raw, sizeof raw)), "a\r\nb\r\r\nc\r\n\r\n");
    EXPECT_EQ(b.size(), 12);
}

TEST(DosFiles, OpenModes) {
    TempDrive d('D');
    d.put("KEEP.DAT", "12345");
    {
        dos::File f("keep.dat", dos::openCreate);  // never truncates
        ASSERT_TRUE(f.isOpen());
        EXPECT_EQ(f.size(), 5);
        EXPECT_EQ(f.getc(), '1');
    }
    EXPECT_EQ(d.get("KEEP.DAT"), "12345");
    {
        dos::File f("NEW.DAT", dos::openCreate);
        EXPECT_TRUE(f.isOpen());
    }
    EXPECT_EQ(d.get("NEW.DAT"), "");
    {
        dos::File f("KEEP.DAT", dos::openReadWrite);
        ASSERT_TRUE(f.seek(2));
        // There is no close() here: the byte has to be in the file once the object goes out of
        // scope, unlike with openReplace, where leaving without close() drops the new text.
        f.write("x");
    }
    EXPECT_EQ(d.get("KEEP.DAT"), "12x45");
    // openReadWrite needs an existing file, whereas openCreate has just made NEW.DAT.
    dos::File missing("NONE.DAT", dos::openReadWrite);
    EXPECT_FALSE(missing.isOpen());
    EXPECT_EQ(missing.error(), "No such file or directory");
    std::filesystem::create_directories(d.host("DIR"));
    dos::File dir("DIR", dos::openRead);
    EXPECT_FALSE(dir.isOpen());
    EXPECT_EQ(dir.error(), "Is a directory");
    dos::File ro("KEEP.DAT", dos::openRead);
    // Nothing is written through a file opened for reading, and ok() keeps the failure for a later
    // check.
    EXPECT_EQ(ro.write("z"), 0u);
    EXPECT_FALSE(ro.ok());
}

// A FIFO would block open() until a peer came, a device is no document: neither is opened, in any
// mode, and each is left as it was.
TEST(DosFiles, OnlyRegularFilesOpenAndNothingWaits) {
    TempDrive d('D');
    ASSERT_EQ(::mkfifo(d.host("PIPE.FPD").c_str(), 0644), 0);
    std::filesystem::create_directories(d.host("DIR.FPD"));
    // The link leads to a device, so the kind has to be judged by what the name resolves to, not
    // by the link itself.
    std::filesystem::create_symlink("/dev/null", d.host("NULL.FPD"));
    const struct {
        const char* name;
        const char* error;
    } kinds[] = {{"pipe.fpd", "Not a regular file"}, {"DIR.FPD", "Is a directory"}, {"NULL.FPD", "Not a regular file"}};
    const int modes[] = {dos::openRead, dos::openWrite | dos::openText, dos::openReadWrite, dos::openCreate,
                         dos::openReplace};
    // Has to stand before the loop, since an open that waited for the FIFO's other end would never
    // return.
    HangGuard guard;
    for (const auto& k : kinds)
        for (int mode : modes) {
            dos::File f(k.name, mode);
            EXPECT_FALSE(f.isOpen()) << k.name << " mode " << mode;
            EXPECT_EQ(f.error(), k.error) << k.name << " mode " << mode;
        }
    struct stat st;
    ASSERT_EQ(::stat(d.host("PIPE.FPD").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(std::filesystem::is_symlink(d.host("NULL.FPD")));
    // Still the three entries made above: no mode has left a new or temporary file beside them.
    EXPECT_EQ(d.count(""), 3u);
    // A regular file still opens in every mode, in blocking mode.
    d.put("DOC.FPD", "abc");
    // These modes keep the existing content, so the first byte can be read back in each round.
    for (int mode : {dos::openRead, dos::openReadWrite, dos::openCreate}) {
        dos::File f("DOC.FPD", mode);
        ASSERT_TRUE(f.isOpen()) << mode;
        EXPECT_EQ(f.getc(), 'a');
    }
    int fd = dos::openRegular(d.host("DOC.FPD"), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    ::close(fd);
}

TEST(DosFiles, ReplaceTakesThePlaceOfTheTargetOnlyWhenComplete) {
    TempDrive d('D');
    d.put("DOC.FPD", "old");
    ::chmod(d.host("DOC.FPD").c_str(), 0640);
    {
        dos::File f("doc.fpd", dos::openReplace);
        f.write("half");
    }  // abandoned: never closed
    EXPECT_EQ(d.get("DOC.FPD"), "old");
    // The count of one shows that the unfinished text is gone as well, not left under another
    // name.
    EXPECT_EQ(d.count(""), 1u);
    {
        dos::File f("doc.fpd", dos::openReplace);
        f.write("new");
        EXPECT_EQ(f.close(), 1);
    }
    EXPECT_EQ(d.get("DOC.FPD"), "new");
    EXPECT_EQ(d.count(""), 1u);
    struct stat st;
    ASSERT_EQ(::stat(d.host("DOC.FPD").c_str(), &st), 0);
    // The mask drops the file type bits. The new content takes over the mode 0640 of the file it
    // replaces instead of getting a default one.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // Through a symbolic link, the file it points at is replaced and the link stays.
    std::filesystem::create_symlink(d.host("DOC.FPD"), d.host("LINK.FPD"));
    {
        dos::File f("LINK.FPD", dos::openReplace);
        f.write("linked");
        EXPECT_EQ(f.close(), 1);
    }
    EXPECT_TRUE(std::filesystem::is_symlink(d.host("LINK.FPD")));
    EXPECT_EQ(d.get("DOC.FPD"), "linked");
}

TEST(DosFiles, ReplaceThatCannotWriteEverythingLeavesTheTarget) {
    TempDrive d('D');
    d.put("DOC.FPD", "old");
    // Declared outside the block so that the results are compared after the size limit object is
    // gone.
    int closed;
    std::string error;
    {
        FileSizeLimit full(1000);
        dos::File f("DOC.FPD", dos::openReplace);
        // 5000 bytes cannot fit under the limit of 1000. The result of write() is ignored on
        // purpose of the check: close() has to report the failure by itself, and error() has to
        // hold the reason afterwards.
        f.write(std::string(5000, 'x'));
        closed = f.close();
        error = f.error();
    }
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(error, "File too large");
    EXPECT_EQ(d.get("DOC.FPD"), "old");
    EXPECT_EQ(d.count(""), 1u);
    // A target folder that does not exist.
    dos::File f("\\NO\\DOC.FPD", dos::openReplace);
    // A missing folder shows at opening, before any text has been handed over.
    EXPECT_FALSE(f.isOpen());
    EXPECT_EQ(f.error(), "No such file or directory");
}

}  // namespace

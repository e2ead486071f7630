// DOS files and directories on the host.
//
// Drive letters map to host folders: drive X: is the folder named by the environment variable
// QVR530_DRIVE_X; drive C: is the host root "/" unless QVR530_DRIVE_C names another folder. A drive
// without a folder does not exist. The program sees only DOS paths ("C:\HOME\ANN\CAR.FPD", backslashes,
// drive letter); each part of a path is matched against the host folder's listing without regard to
// case, so "car.fpd" opens "CAR.FPD", and creating a file whose name exists in another case replaces
// that file.
//
// Characters: DOS names are code page 437 text, host names UTF-8. A name goes to the host in its UTF-8
// form ("\x8E.FPD" is the host's "Ä.FPD") and comes back in its DOS form. Host names that have no DOS
// form (bytes that are no UTF-8, characters the code page lacks, a backslash) are invisible here: they
// are not listed and no DOS name matches them. Case is disregarded for the ASCII letters and for the
// accented letters whose capitals the code page holds.
//
// Current directory: every drive has its own, as under DOS. At start (init) the current drive and
// directory are the host's working directory in DOS form, named by the drive whose folder is the
// deepest one containing it. The host working directory always follows the current directory of the
// current drive (chdir and setdisk change it too), and every function here also turns paths into
// absolute host paths itself, so plain host file access and this layer always agree.
//
// Limits: a DOS path holds at most maxPath - 1 (79) characters, a directory at most maxDir - 1 (66),
// so that a directory, a backslash and an 8.3 name fit the 80-character path fields of the documents.
// The limits count DOS characters, not the bytes of the host's names. Longer paths are refused (errno
// ENAMETOOLONG; tooLongText says so to the user); nothing here writes beyond a buffer it is given.
//
// Nothing throws. Functions in the manner of the C run-time library return 0 for success and -1 for
// failure with errno set; errorText gives the system's text for it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

constexpr int maxPath = 80;  // bytes of a path buffer, NUL included
constexpr int maxDir = 67;   // bytes of a directory buffer, NUL included
constexpr int numDrives = 26;

// Reads the drive variables and takes the host working directory as the current one. Returns 1, or 0
// when a drive variable names no folder or a relative path (startError() then names the variable and its
// value), or when that directory lies on no drive, has a name without a DOS form or is too deep for a DOS
// path (startError() then says so and which variable would map a drive there). Called by the program at
// start and by tests after they change the environment; the other functions call it once themselves if
// nobody has.
int init();
const std::string& startError();

// Drives are numbered 0 = A: to 25 = Z:.
bool driveExists(int drive);
int getdisk();             // the current drive
int setdisk(int drive);    // makes an existing drive current; returns the number of drive letters
// The current directory of a drive (0 = the current drive, 1 = A:, as the run-time library counts),
// without the drive and the leading backslash ("HOME\ANN", "" at the root), into dir, which holds
// maxDir bytes. 0, or -1 for a drive that does not exist.
int getcurdir(int drive, char* dir);
// The current drive and directory ("C:\HOME\ANN", "C:\" at the root) into buf of len bytes; returns
// buf, or nullptr (errno ERANGE) when it does not fit, leaving buf untouched.
char* getcwd(char* buf, int len);
// Changes the current directory of the path's drive (the current drive stays, as under DOS).
int chdir(const char* dosPath);
int mkdir(const char* dosPath);  // refuses a folder deeper than a DOS directory (ENAMETOOLONG)
int remove(const char* dosPath);  // a file

// The full DOS form of a path: drive, root backslash, "." and ".." resolved, host spelling for every
// part that exists ("C:\HOME\ANN\CAR.FPD"). nullopt (errno set) for a drive that does not exist or a
// path that is too long. Relative paths start from the current directory of their drive.
std::optional<std::string> fullPath(std::string_view dosPath);
// The absolute host path of a DOS path, resolved as fullPath does.
std::optional<std::string> toHostPath(std::string_view dosPath);
// The DOS form of a host path, on the drive with the deepest folder containing it. nullopt with errno
// ENODEV when no drive holds it, EILSEQ when a name in it has no DOS form, ENAMETOOLONG.
std::optional<std::string> toDosPath(const std::string& hostPath);
// The host path of the file with the DOS name `name` in a host folder that need not lie on any drive (the
// program's own folder), matched as on a drive: the host's spelling when one matches, else the name's
// UTF-8 form.
std::string hostFileIn(const std::string& hostDir, std::string_view name);

bool isDirectory(const char* dosPath);
bool isFile(const char* dosPath);

// A directory listing: every entry with a DOS name that matches the wildcard ('*' any run of characters,
// '?' one character, letters without regard to case), without "." and "..", sorted without regard to
// case. Names are DOS names. nullopt when the directory cannot be read (errno set).
struct DirEntry {
    std::string name;
    bool isDirectory = false;
};
std::optional<std::vector<DirEntry>> listDirectory(const char* dosDir, const char* wildcard);
bool matchWildcard(std::string_view wildcard, std::string_view name);

// The system's text for an error number; errNotRegular reads "Not a regular file".
std::string errorText(int err);
// The user's text for a path (folder false) or a directory (folder true) refused as too long: that the name
// is too long, and the limit.
std::string tooLongText(bool folder);

// The error of this layer for a name that is neither a regular file nor a directory: a FIFO, a
// device, a socket. Beyond the system's own numbers.
constexpr int errNotRegular = 0x10000;

// Opens a host file as open(2) does, but only a regular file and never waiting: a FIFO or a device
// would block in open() until a peer came. Such a name is refused before anything opens it, and a
// file swapped for one meanwhile is refused after a non-blocking open. The descriptor comes back in
// blocking mode, close-on-exec. -1 otherwise, errno set (EISDIR, errNotRegular, or the system's).
int openRegular(const std::string& hostPath, int flags);

// Open modes; add openText for text mode (LF written as CR LF, CR LF read as LF).
enum : int {
    openRead = 1,       // an existing file, reading
    openWrite = 2,      // created or truncated, writing
    openReadWrite = 3,  // an existing file, reading and writing
    openCreate = 4,     // reading and writing, created when missing, never truncated
    openReplace = 5,    // writing into a temporary file beside the target; close() puts it in place
    openText = 0x10,
};

// One open file, always a regular one (see openRegular): a directory, a FIFO or a device is refused
// as a file that cannot be opened, with its reason. A file opened with openReplace takes the place of
// the target only when close() succeeds after every write did: the target is then replaced in one
// step (it keeps its permissions), and a failed or abandoned write (the object destroyed without
// close) leaves the target as it was; a target that is there but no regular file is refused.
class File {
public:
    File() = default;
    File(const char* dosPath, int mode) { open(dosPath, mode); }
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    int open(const char* dosPath, int mode);  // 1 or 0
    int close();                               // 1 when everything was written and closed, else 0
    bool isOpen() const { return fp != nullptr; }
    bool ok() const { return err.empty(); }
    const std::string& error() const { return err; }  // the system's text of the first failure

    std::size_t read(void* buf, std::size_t n);  // bytes read (fewer at the end of the file)
    int getc();                                  // the next byte, or -1
    std::size_t write(const void* buf, std::size_t n);
    std::size_t write(std::string_view text) { return write(text.data(), text.size()); }
    bool eof() const;
    // Binary mode: position and size in bytes. 1 or 0 / -1 on failure.
    int seek(long offset);
    long tell();
    long size();

private:
    void fail(int e);
    void fail(const std::string& text);
    void discard();
    void release();  // an unfinished replacement is thrown away, any other file closed
    // openReplace: the temporary file that close renames over `host` (tempPath, targetPath). fd, or -1 and errno.
    int openReplacement(const std::string& host);

    std::FILE* fp = nullptr;
    bool text = false;
    std::string err;
    std::string tempPath;    // openReplace: the temporary file
    std::string targetPath;  // openReplace: the host file it replaces
};

}  // namespace dos

#include "pc/dosfs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "pc/cp437.h"

namespace dos {
namespace {

struct State {
    bool initialised = false;
    std::array<std::optional<std::string>, numDrives> root;  // host folder of each drive, no trailing '/'
    // Current directory of each drive: DOS names (code page 437) in the host's spelling.
    std::array<std::vector<std::string>, numDrives> cur;
    int drive = 2;
    std::string error;
    mode_t umask = 022;
};

State& state() {
    static State s;
    return s;
}

State& ready() {
    State& s = state();
    if (!s.initialised) init();
    return s;
}

// Upper case of a DOS character: the ASCII letters and the accented letters whose capitals the code page
// holds (ä and Ä, é and É, ...).
char upper(char c) {
    if (c >= 'a' && c <= 'z') return char(c - 'a' + 'A');
    switch (static_cast<unsigned char>(c)) {
    case 0x87: return char(0x80);  // c cedilla
    case 0x81: return char(0x9A);  // u diaeresis
    case 0x82: return char(0x90);  // e acute
    case 0x84: return char(0x8E);  // a diaeresis
    case 0x86: return char(0x8F);  // a ring
    case 0x91: return char(0x92);  // ae
    case 0x94: return char(0x99);  // o diaeresis
    case 0xA4: return char(0xA5);  // n tilde
    default: return c;
    }
}

bool sameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

std::string upperCopy(std::string s) {
    for (char& c : s) c = upper(c);
    return s;
}

// Without regard to case first, then by bytes, so that the order is total.
bool lessNoCase(const std::string& a, const std::string& b) {
    std::string ua = upperCopy(a), ub = upperCopy(b);
    return ua != ub ? ua < ub : a < b;
}

std::string joinParts(const std::vector<std::string>& parts, char sep) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += sep;
        out += parts[i];
    }
    return out;
}

std::string hostPathOf(int drive, const std::vector<std::string>& parts) {
    const std::string& root = *state().root[drive];
    std::string out = root == "/" ? "" : root;
    for (const auto& p : parts) out += "/" + cp437TextToUtf8(p);
    return out.empty() ? "/" : out;
}

std::string dosPathOf(int drive, const std::vector<std::string>& parts) {
    return std::string(1, char('A' + drive)) + ":\\" + joinParts(parts, '\\');
}

// The DOS form of a host name: nullopt when it has none, being no UTF-8 of code page 437 characters or
// holding a backslash.
std::optional<std::string> dosName(std::string_view hostName) {
    if (hostName.find('\\') != std::string_view::npos) return std::nullopt;
    return utf8TextToCp437(hostName);
}

// The host's spelling of the DOS name `name` in host folder `dir`, as a DOS name: the exact name when it
// exists, otherwise the first (in byte order) entry equal to it without regard to case, otherwise `name`
// itself. Entries without a DOS form are never taken.
std::string hostName(const std::string& dir, const std::string& name) {
    struct stat st;
    if (::lstat((dir + "/" + cp437TextToUtf8(name)).c_str(), &st) == 0) return name;
    std::string found;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            auto n = dosName(e->d_name);
            if (n && sameNoCase(*n, name) && (found.empty() || *n < found)) found = *n;
        }
        ::closedir(d);
    }
    return found.empty() ? name : found;
}

struct Resolved {
    int drive;
    std::vector<std::string> parts;  // DOS names in the host's spelling
    std::string host;
    std::string dos;
};

// Splits and resolves a DOS path; nullopt with errno set when it cannot name anything.
std::optional<Resolved> resolve(std::string_view path) {
    State& s = ready();
    if (path.empty()) return errno = ENOENT, std::nullopt;
    if (path.size() > std::size_t(maxPath - 1)) return errno = ENAMETOOLONG, std::nullopt;
    if (path.find('\0') != std::string_view::npos) return errno = EINVAL, std::nullopt;
    int drive = s.drive;
    if (path.size() >= 2 && path[1] == ':' && upper(path[0]) >= 'A' && upper(path[0]) <= 'Z') {
        drive = upper(path[0]) - 'A';
        path.remove_prefix(2);
    }
    if (!s.root[drive]) return errno = ENODEV, std::nullopt;
    std::vector<std::string> parts;
    if (path.empty() || (path[0] != '\\' && path[0] != '/')) parts = s.cur[drive];
    std::size_t firstNew = parts.size();
    while (!path.empty()) {
        std::size_t end = path.find_first_of("\\/");
        std::string_view part = path.substr(0, end);
        path.remove_prefix(end == std::string_view::npos ? path.size() : end + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            firstNew = std::min(firstNew, parts.size());
            continue;
        }
        parts.emplace_back(part);
    }
    // The current directory's parts already have the host's spelling; look up only the new ones.
    std::string host = hostPathOf(drive, {});
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i >= firstNew) parts[i] = hostName(host, parts[i]);
        host = (host == "/" ? "" : host) + "/" + cp437TextToUtf8(parts[i]);
    }
    Resolved r{drive, parts, host, dosPathOf(drive, parts)};
    if (r.dos.size() > std::size_t(maxPath - 1)) return errno = ENAMETOOLONG, std::nullopt;
    return r;
}

std::string normalFolder(const char* value) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(value, ec);
    std::filesystem::path c = std::filesystem::weakly_canonical(p, ec);
    std::string out = (ec ? p.lexically_normal() : c).string();
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

// The drive with the deepest folder containing `host` (a canonical absolute path) and the DOS names of the
// parts below it. nullopt with errno ENODEV when no drive holds it, EILSEQ when a part has no DOS name.
std::optional<std::pair<int, std::vector<std::string>>> dosForm(const std::string& host) {
    const State& s = state();
    int best = -1;
    std::size_t bestLen = 0;
    for (int d = 0; d < numDrives; ++d) {
        if (!s.root[d]) continue;
        const std::string& r = *s.root[d];
        bool inside = r == "/" || host == r || (host.compare(0, r.size(), r) == 0 && host[r.size()] == '/');
        std::size_t len = r == "/" ? 0 : r.size();
        if (inside && (best < 0 || len > bestLen)) best = d, bestLen = len;
    }
    if (best < 0) return errno = ENODEV, std::nullopt;
    std::vector<std::string> parts;
    std::string_view rest = std::string_view(host).substr(bestLen);
    while (!rest.empty()) {
        std::size_t end = rest.find('/');
        std::string_view part = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (part.empty()) continue;
        auto name = dosName(part);
        if (!name) return errno = EILSEQ, std::nullopt;
        parts.push_back(std::move(*name));
    }
    return std::make_pair(best, parts);
}

std::string suggestedVariable() {
    for (int d = 3; d < numDrives; ++d)
        if (!state().root[d]) return std::string("QVR530_DRIVE_") + char('A' + d);
    return "QVR530_DRIVE_C";
}

bool statIs(const char* dosPath, mode_t kind) {
    auto r = resolve(dosPath ? dosPath : "");
    struct stat st;
    return r && ::stat(r->host.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

// Maps each drive X: whose QVR530_DRIVE_X is set to that folder, and C: to the root when its variable is
// not set. The text of the first bad setting, or empty.
std::string mapDrives(State& s, const std::string& cwd) {
    for (int d = 0; d < numDrives; ++d) {
        std::string var = std::string("QVR530_DRIVE_") + char('A' + d);
        const char* value = std::getenv(var.c_str());
        if (!value || !*value) {
            if (d == 2) s.root[d] = "/";
            continue;
        }
        // A relative folder would name another folder from every start folder; a missing one would make
        // a drive on which nothing can be found or saved.
        std::string setting = var + "=" + value;
        if (value[0] != '/')
            return "QVR530: " + setting + " is a relative path; give the folder from the root, for example " + var +
                   "=" + (cwd == "/" ? "" : cwd) + "/" + value;
        struct stat st;
        int err = ::stat(value, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
        if (err) return "QVR530: " + setting + " names no folder: " + errorText(err);
        s.root[d] = normalFolder(value);
    }
    return {};
}

// Makes the host's working folder `cwd` the current drive and directory. The reason it cannot be, or empty.
std::string enterStartFolder(State& s, const std::string& cwd) {
    std::string hint = "for example " + suggestedVariable() + "=" + cwd;
    auto form = dosForm(cwd);
    if (!form && errno == EILSEQ)
        return "QVR530: the current folder " + cwd +
               " has a name that DOS characters (code page 437) cannot write; map a drive there, " + hint;
    if (!form) return "QVR530: the current folder " + cwd + " lies on no drive; map one there, " + hint;
    std::string dosDir = dosPathOf(form->first, form->second);
    if (dosDir.size() > std::size_t(maxDir - 1))
        return "QVR530: the current folder " + cwd + " is " + cp437TextToUtf8(dosDir) + ", longer than " +
               std::to_string(maxDir - 1) + " characters; map a drive nearer to it, " + hint;
    s.drive = form->first;
    s.cur[s.drive] = form->second;
    return {};
}

}  // namespace

int init() {
    State& s = state();
    s = State{};
    s.initialised = true;
    mode_t m = ::umask(0);
    ::umask(m);
    s.umask = m;
    char buf[4096];
    if (!::getcwd(buf, sizeof buf)) {
        s.error = "QVR530: cannot read the current folder: " + errorText(errno);
        return 0;
    }
    std::string cwd = buf;
    s.error = mapDrives(s, cwd);
    if (s.error.empty()) s.error = enterStartFolder(s, cwd);
    return s.error.empty() ? 1 : 0;
}

const std::string& startError() { return ready().error; }

bool driveExists(int drive) { return drive >= 0 && drive < numDrives && ready().root[drive].has_value(); }

int getdisk() { return ready().drive; }

int setdisk(int drive) {
    State& s = ready();
    if (driveExists(drive) && drive != s.drive && ::chdir(hostPathOf(drive, s.cur[drive]).c_str()) == 0)
        s.drive = drive;
    return numDrives;
}

int getcurdir(int drive, char* dir) {
    State& s = ready();
    int d = drive == 0 ? s.drive : drive - 1;
    if (!dir || !driveExists(d)) return errno = ENODEV, -1;
    std::string text = joinParts(s.cur[d], '\\');
    if (text.size() > std::size_t(maxDir - 1)) return errno = ERANGE, -1;
    std::memcpy(dir, text.c_str(), text.size() + 1);
    return 0;
}

char* getcwd(char* buf, int len) {
    State& s = ready();
    std::string text = dosPathOf(s.drive, s.cur[s.drive]);
    if (!buf || len < 0 || text.size() + 1 > std::size_t(len)) return errno = ERANGE, nullptr;
    std::memcpy(buf, text.c_str(), text.size() + 1);
    return buf;
}

int chdir(const char* dosPath) {
    auto r = resolve(dosPath ? dosPath : "");
    if (!r) return -1;
    if (r->dos.size() > std::size_t(maxDir - 1)) return errno = ENAMETOOLONG, -1;
    struct stat st;
    if (::stat(r->host.c_str(), &st) != 0) return -1;
    if (!S_ISDIR(st.st_mode)) return errno = ENOTDIR, -1;
    State& s = state();
    if (r->drive == s.drive && ::chdir(r->host.c_str()) != 0) return -1;
    s.cur[r->drive] = r->parts;
    return 0;
}

int mkdir(const char* dosPath) {
    auto r = resolve(dosPath ? dosPath : "");
    if (!r) return -1;
    // A folder that could never become current is not made.
    if (r->dos.size() > std::size_t(maxDir - 1)) return errno = ENAMETOOLONG, -1;
    return ::mkdir(r->host.c_str(), 0777) == 0 ? 0 : -1;
}

int remove(const char* dosPath) {
    auto r = resolve(dosPath ? dosPath : "");
    return r && ::unlink(r->host.c_str()) == 0 ? 0 : -1;
}

std::optional<std::string> fullPath(std::string_view dosPath) {
    auto r = resolve(dosPath);
    if (!r) return std::nullopt;
    return r->dos;
}

std::optional<std::string> toHostPath(std::string_view dosPath) {
    auto r = resolve(dosPath);
    if (!r) return std::nullopt;
    return r->host;
}

std::optional<std::string> toDosPath(const std::string& hostPath) {
    ready();
    auto form = dosForm(normalFolder(hostPath.c_str()));
    if (!form) return std::nullopt;
    std::string out = dosPathOf(form->first, form->second);
    if (out.size() > std::size_t(maxPath - 1)) return errno = ENAMETOOLONG, std::nullopt;
    return out;
}

bool isDirectory(const char* dosPath) { return statIs(dosPath, S_IFDIR); }
bool isFile(const char* dosPath) { return statIs(dosPath, S_IFREG); }

bool matchWildcard(std::string_view w, std::string_view name) {
    if (w == "*.*") return true;  // DOS: every name, with or without an extension
    // Iterative glob with one backtracking point for the last '*'.
    std::size_t wi = 0, ni = 0, star = std::string_view::npos, mark = 0;
    while (ni < name.size()) {
        if (wi < w.size() && (w[wi] == '?' || upper(w[wi]) == upper(name[ni]))) {
            ++wi, ++ni;
        } else if (wi < w.size() && w[wi] == '*') {
            star = wi++;
            mark = ni;
        } else if (star != std::string_view::npos) {
            wi = star + 1;
            ni = ++mark;
        } else {
            return false;
        }
    }
    while (wi < w.size() && w[wi] == '*') ++wi;
    return wi == w.size();
}

std::optional<std::vector<DirEntry>> listDirectory(const char* dosDir, const char* wildcard) {
    auto r = resolve(dosDir ? dosDir : "");
    if (!r) return std::nullopt;
    DIR* d = ::opendir(r->host.c_str());
    if (!d) return std::nullopt;
    std::vector<DirEntry> out;
    while (dirent* e = ::readdir(d)) {
        std::string_view host = e->d_name;
        auto name = dosName(host);
        if (host == "." || host == ".." || !name) continue;
        if (!matchWildcard(wildcard ? wildcard : "*.*", *name)) continue;
        struct stat st;
        bool dir = ::stat((r->host + "/" + std::string(host)).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        out.push_back({std::move(*name), dir});
    }
    ::closedir(d);
    std::sort(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) { return lessNoCase(a.name, b.name); });
    return out;
}

std::string hostFileIn(const std::string& hostDir, std::string_view name) {
    std::string dir = hostDir.empty() ? "/" : hostDir;
    return (dir == "/" ? "" : dir) + "/" + cp437TextToUtf8(hostName(dir, std::string(name)));
}

std::string errorText(int err) { return err == errNotRegular ? "Not a regular file" : std::strerror(err); }

namespace {
// Closes fd and gives -1, keeping errno for the report.
int closeKeepingErrno(int fd) {
    int e = errno;
    ::close(fd);
    errno = e;
    return -1;
}
}  // namespace

int openRegular(const std::string& hostPath, int flags) {
    auto refusal = [](const struct stat& st) { return S_ISDIR(st.st_mode) ? EISDIR : errNotRegular; };
    struct stat st;
    if (::stat(hostPath.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return errno = refusal(st), -1;
    int fd = ::open(hostPath.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    int e = 0;
    if (::fstat(fd, &st) != 0)
        e = errno;
    else if (!S_ISREG(st.st_mode))
        e = refusal(st);
    else if (int fl = ::fcntl(fd, F_GETFL); fl < 0 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0)
        e = errno;
    if (e) return errno = e, closeKeepingErrno(fd);
    return fd;
}

namespace {
// Why a DOS path named no host file: a drive that does not exist, or the system's text of `e`.
std::string unresolvedText(const char* dosPath, int e) {
    if (e != ENODEV) return errorText(e);
    std::string_view p = dosPath ? dosPath : "";
    char letter = p.size() >= 2 && p[1] == ':' ? upper(p[0]) : char('A' + getdisk());
    return std::string("Drive ") + letter + ": does not exist";
}
}  // namespace

std::string tooLongText(bool folder) {
    return folder ? "The name is too long: a folder has at most " + std::to_string(maxDir - 1) + " characters"
                  : "The name is too long: a path has at most " + std::to_string(maxPath - 1) + " characters";
}

// ---- File

File::~File() { release(); }

void File::release() {
    if (!tempPath.empty())
        discard();
    else
        close();
}

void File::fail(int e) { fail(errorText(e)); }

void File::fail(const std::string& textOfError) {
    if (err.empty()) err = textOfError.empty() ? "Unknown error" : textOfError;
}

void File::discard() {
    if (fp) std::fclose(fp);
    fp = nullptr;
    if (!tempPath.empty()) ::unlink(tempPath.c_str());
    tempPath.clear();
    targetPath.clear();
}

int File::open(const char* dosPath, int mode) {
    release();
    err.clear();
    text = (mode & openText) != 0;
    auto r = resolve(dosPath ? dosPath : "");
    if (!r) {
        fail(unresolvedText(dosPath, errno));
        return 0;
    }
    const std::string& host = r->host;
    int fd = -1;
    const char* how = "rb";
    switch (mode & 0x0F) {
    case openRead: fd = openRegular(host, O_RDONLY); break;
    case openWrite:
        // Truncated only once it is known to be a regular file.
        how = "wb";
        fd = openRegular(host, O_WRONLY | O_CREAT);
        if (fd >= 0 && ::ftruncate(fd, 0) != 0) fd = closeKeepingErrno(fd);
        break;
    case openReadWrite: how = "r+b"; fd = openRegular(host, O_RDWR); break;
    case openCreate: how = "r+b"; fd = openRegular(host, O_RDWR | O_CREAT); break;
    case openReplace: how = "wb"; fd = openReplacement(host); break;
    default: errno = EINVAL; break;
    }
    if (fd >= 0 && !(fp = ::fdopen(fd, how))) fd = closeKeepingErrno(fd);
    if (!fp) {
        fail(errno);
        discard();
        return 0;
    }
    return 1;
}

int File::openReplacement(const std::string& host) {
    // The temporary file lies beside the real target (through a symbolic link), so that the
    // rename is one step on one file system, and takes over the target's permissions.
    std::string target = host;
    mode_t perm = 0666 & ~state().umask;
    struct stat st;
    if (::stat(host.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return errno = EISDIR, -1;
        if (!S_ISREG(st.st_mode)) return errno = errNotRegular, -1;
        if (::access(host.c_str(), W_OK) != 0) return -1;
        if (char* real = ::realpath(host.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
        perm = st.st_mode & 07777;
    }
    std::size_t slash = target.rfind('/');
    std::string temp = target.substr(0, slash + 1) + "." + target.substr(slash + 1) + ".XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    tempPath = temp;
    targetPath = target;
    if (::fchmod(fd, perm) != 0) fd = closeKeepingErrno(fd);
    return fd;
}

int File::close() {
    if (!fp) return 0;
    if (std::fflush(fp) != 0) fail(errno);
    if (!tempPath.empty() && ok() && ::fsync(fileno(fp)) != 0) fail(errno);
    if (std::fclose(fp) != 0) fail(errno);
    fp = nullptr;
    if (!tempPath.empty()) {
        if (ok() && ::rename(tempPath.c_str(), targetPath.c_str()) != 0) fail(errno);
        if (!ok()) ::unlink(tempPath.c_str());
        tempPath.clear();
        targetPath.clear();
    }
    return ok() ? 1 : 0;
}

int File::getc() {
    if (!fp) return -1;
    int c = std::fgetc(fp);
    if (c == '\r' && text) {
        int next = std::fgetc(fp);
        if (next == '\n') return '\n';
        if (next != EOF) std::ungetc(next, fp);
    }
    if (c == EOF && std::ferror(fp)) fail(errno);
    return c == EOF ? -1 : c;
}

std::size_t File::read(void* buf, std::size_t n) {
    if (!fp || !ok()) return 0;
    auto* out = static_cast<unsigned char*>(buf);
    if (!text) {
        std::size_t got = std::fread(out, 1, n, fp);
        if (got < n && std::ferror(fp)) fail(errno);
        return got;
    }
    std::size_t got = 0;
    for (int c; got < n && (c = getc()) >= 0;) out[got++] = (unsigned char)c;
    return got;
}

std::size_t File::write(const void* buf, std::size_t n) {
    if (!fp || !ok()) return 0;
    const char* p = static_cast<const char*>(buf);
    std::size_t done = 0;
    while (done < n) {
        std::size_t run = n - done;
        const void* lf = text ? std::memchr(p + done, '\n', run) : nullptr;
        if (lf) run = static_cast<const char*>(lf) - (p + done);
        if (run && std::fwrite(p + done, 1, run, fp) != run) return fail(errno), done;
        done += run;
        if (done < n) {  // text mode, at a LF
            if (std::fwrite("\r\n", 1, 2, fp) != 2) return fail(errno), done;
            ++done;
        }
    }
    return done;
}

bool File::eof() const { return !fp || std::feof(fp); }

int File::seek(long offset) {
    if (!fp || std::fseek(fp, offset, SEEK_SET) != 0) return fail(fp ? errno : EBADF), 0;
    return 1;
}

long File::tell() { return fp ? std::ftell(fp) : -1; }

long File::size() {
    struct stat st;
    if (!fp || std::fflush(fp) != 0 || ::fstat(fileno(fp), &st) != 0) return -1;
    return long(st.st_size);
}

}  // namespace dos

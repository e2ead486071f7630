#include "installer/instldlg.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

#include "pc/dosfs.h"
#include "tv/msgbox.h"

namespace {

const char* const statusEnter = "Enter destination drive and directory and press Install button to continue.";
const char* const statusCreating = "Creating directory...";
const char* const statusCopying = "Copying files...";
const char* const statusOtherDir = "Please select different drive or directory.";
const char* const overwriteQuestion =
    "The install path already exists and files may be overwritten.  Do you want to continue anyway?";
const char* const defaultDest = "C:\\QVR530";
const char* const programFile = "QVR530.EXE";
const char* const helpFile = "QVR530.HLP";

struct MessageText {
    const char* box;
    ushort options;
    const char* status;  // null: the status text stays
};
const MessageText messages[] = {
    {"Invalid drive or directory!", mfError | mfOKButton, nullptr},
    {"Installation failed!", mfError | mfOKButton,
     "Missing components.\nPlease contact Ostrel ZQH technical support!"},
    {"Invalid directory", mfError | mfOKButton, nullptr},
    {"Cannot find source file.", mfError | mfOKButton, nullptr},
    {"Cannot copy file.", mfError | mfOKButton, nullptr},
    {"Installation complete.", mfInformation | mfOKButton,
     "Thank you for using the QVR530 installation software."},
};

std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts(1);
    for (char c : path) {
        if (c == '\\')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// The copy takes the source's permissions, so that the installed program can be started. This is done
// as far as the destination allows: a file system that keeps no permissions (a FAT stick, some network
// shares) refuses the change, and the copy, whose bytes are all in place, still counts as installed.
void copyPermissions(const std::string& source, const std::string& dest) {
    auto from = dos::toHostPath(source), to = dos::toHostPath(dest);
    struct stat st;
    if (from && to && ::stat(from->c_str(), &st) == 0) (void)::chmod(to->c_str(), st.st_mode & 0777);
}

// A folder and a file name joined with exactly one backslash (a drive's root ends with one already).
std::string joinPath(const std::string& dir, const char* name) {
    if (!dir.empty() && dir.back() == '\\') return dir + name;
    return dir + '\\' + name;
}

}  // namespace

std::string shortenPath(const std::string& path) {
    if (path.size() <= 39) return path;
    std::vector<std::string> parts = splitPath(path);
    std::string shown = parts.front();
    std::size_t count = 0;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (count + parts[i].size() > 21) {
            shown += "\\...\\" + parts.back();
            break;
        }
        shown += '\\' + parts[i];
        count = shown.size();
    }
    return shown;
}

InstlDlg::InstlDlg() : TDialog(TRect(6, 2, 74, 20), "QVR530 Installation Software v.1.0") {
    insert(fromText = new TStaticText(TRect(6, 3, 30, 4), "Install from:"));
    insert(sourceText = new TParamText(TRect(21, 3, 60, 4)));
    insert(toText = new TStaticText(TRect(6, 5, 30, 6), "Install to:"));
    insert(destInput = new TInputLine(TRect(20, 5, 60, 6), pathBufSize));
    insert(statusText = new TParamText(TRect(6, 8, 60, 10)));
    insert(installButton = new TButton(TRect(23, 11, 34, 15), "~I~nstall", cmInstall, bfNormal));
    insert(cancelButton = new TButton(TRect(35, 11, 46, 15), "~C~ancel", cmCancel, bfNormal));
    insert(closeButton = new TButton(TRect(29, 11, 40, 15), " ~C~lose", cmCancel, bfNormal));
    initialise();
    installButton->select();
}

InstlDlg::~InstlDlg() {
    delete[] destPath;
    delete[] destDir;
    delete[] sourceDir;
}

void InstlDlg::handleEvent(TEvent& event) {
    if (event.what == evCommand && event.message.command == cmInstall) {
        install();
        clearEvent(event);
    }
    TDialog::handleEvent(event);
}

void InstlDlg::initialise() {
    closeButton->hide();
    drive = short(dos::getdisk());
    if (!dos::getcwd(sourceDir, pathBufSize)) sourceDir[0] = '\0';
    std::strcpy(destPath, defaultDest);
    destInput->setData(destPath);
    sourceText->setText("%s", shortenPath(sourceDir).c_str());
    sourceText->drawView();
    setStatus(statusEnter);
}

void InstlDlg::setStatus(const char* text) {
    statusText->setText("%s", text);
    statusText->drawView();
}

void InstlDlg::report(Message m) {
    const MessageText& msg = messages[m];
    if (msg.status) setStatus(msg.status);
    messageBox(msg.box, msg.options);
}

void InstlDlg::retry(const char* status) {
    setStatus(status);
    destInput->select();
}

void InstlDlg::install() {
    if (!installButton) return;  // the end state has no Install button
    destInput->getData(destPath);
    if (!makeDestination()) {
        // A folder deeper than DOS allows is told as such, with the limit.
        if (errno == ENAMETOOLONG)
            messageBox(dos::tooLongText(true).c_str(), mfError | mfOKButton);
        else
            report(msgInvalidPath);
        retry(statusEnter);
        return;
    }
    if (!enterDrive(destPath[0])) {
        report(msgInvalidDir);
        destInput->select();
        return;
    }
    switch (copyFile(programFile, true)) {
    case copyDeclined:
        retry(statusOtherDir);
        return;
    case copyFailed:
        report(msgFailed);
        endState();
        return;
    case copyDone:
        break;
    }
    report(copyFile(helpFile, false) == copyDone ? msgComplete : msgFailed);
    endState();
}

bool InstlDlg::enterDrive(char letter) {
    int d = std::toupper(static_cast<unsigned char>(letter)) - 'A';
    if (!dos::driveExists(d)) return false;
    dos::setdisk(d);
    return dos::getdisk() == d && dos::getcwd(destDir, pathBufSize) != nullptr;
}

// On failure errno is ENAMETOOLONG when the folder would be deeper than a DOS directory.
bool InstlDlg::makeDestination() {
    setStatus(statusCreating);
    errno = 0;
    std::string path = destPath;
    if (path.size() < 4 || path[1] != ':' || path[2] != '\\') return false;
    if (path.back() == '\\') path.pop_back();
    if (path.size() < 4) return false;
    std::vector<std::string> parts = splitPath(path);
    // A letter that names no drive ends the walk before it starts: nothing is made on another drive.
    if (!enterDrive(path[0]) || dos::chdir("\\") != 0) return false;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const char* part = parts[i].c_str();
        if (dos::chdir(part) != 0 && (dos::mkdir(part) != 0 || dos::chdir(part) != 0)) return false;
    }
    return dos::getcwd(destDir, pathBufSize) != nullptr;
}

InstlDlg::CopyResult InstlDlg::copyFile(const char* name, bool ask) {
    setStatus(statusCopying);
    std::string source = joinPath(sourceDir, name);
    std::string dest = joinPath(destDir, name);
    if (ask && dos::File(dest.c_str(), dos::openRead).isOpen() &&
        messageBox(overwriteQuestion, mfConfirmation | mfYesButton | mfNoButton) == cmNo)
        return copyDeclined;
    dos::File in(source.c_str(), dos::openRead);
    if (!in.isOpen()) {
        report(msgNoSource);
        return copyFailed;
    }
    // The copy goes into a temporary file that takes the place of the destination only when every byte
    // was written: a full disk leaves no partial file behind, and an installer started in the destination
    // folder reads its source to the end before the file is replaced.
    dos::File out(dest.c_str(), dos::openReplace);
    bool copied = out.isOpen();
    char buf[4096];
    while (copied) {
        std::size_t n = in.read(buf, sizeof buf);
        if (n == 0) {
            copied = in.ok() && out.close();
            break;
        }
        copied = out.write(buf, n) == n;
    }
    if (!copied) {
        report(msgNoCopy);
        return copyFailed;
    }
    copyPermissions(source, dest);
    return copyDone;
}

void InstlDlg::endState() {
    destroy(installButton);
    destroy(cancelButton);
    installButton = cancelButton = nullptr;
    destInput->hide();
    closeButton->show();
    closeButton->select();
}

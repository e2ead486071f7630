/*
 * Keeps the whole document in fixed-size records and moves it to and from disk as one raw byte
 * image. A single table of field addresses and sizes drives both directions, so saving and loading
 * cannot disagree about the layout. The document's own path is the first field of that image, so a
 * load also changes the name, and a session start learns from it which folder was last in use. The
 * start directory has to be recorded before the current directory changes, because the exit save
 * is built on it.
 */
#include "app/document.h"

#include "pc/dosfs.h"
#include "tv/msgbox.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace {

const char configName[] = "CONFIG.FPD";
const char templateName[] = "TEMPLATE.FPD";

// The fields of a document file in file order.
using Fields = std::array<std::pair<unsigned char*, std::size_t>, 6>;

// The pairs point into the live document, so writing through them changes it. Their order is the
// file format: moving an entry makes existing files load into the wrong records.
Fields fieldsOf(TDocument& d) {
    return {{{reinterpret_cast<unsigned char*>(d.fileName), sizeof d.fileName},
             {reinterpret_cast<unsigned char*>(d.comSetting), sizeof(TComSetting)},
             {reinterpret_cast<unsigned char*>(d.features), sizeof(TFeatureRecord)},
             {reinterpret_cast<unsigned char*>(d.slots), numSystems * sizeof(TSysSlot)},
             {reinterpret_cast<unsigned char*>(d.systems), numSystems * sizeof(TSysRecord)},
             {reinterpret_cast<unsigned char*>(d.calls), numCalls * sizeof(TCallRecord)}}};
}

// Copies a NUL-terminated text into a fixed field, cut to fit.
template <std::size_t N>
void setText(char (&field)[N], const char* text) {
    // With an 80-byte field, a 100-character text gives n = 79 and the NUL lands in the last byte.
    // Bytes behind the NUL keep their old content.
    std::size_t n = std::min(std::strlen(text), N - 1);
    std::memcpy(field, text, n);
    field[n] = 0;
}

}  // namespace

TDocument::TDocument()
    : systems(new TSysRecord[numSystems]),
      slots(new TSysSlot[numSystems]),
      calls(new TCallRecord[numCalls]),
      features(new TFeatureRecord),
      comSetting(new TComSetting),
      currentSystem(0),
      newSystemFlag(0),
      insertAfter(new int16_t(0)) {
    std::memset(fileName, ' ', sizeof fileName);
    std::memset(startDir, 0, sizeof startDir);
    // Clearing a call record leaves the repeater texts after their first byte alone: start them at
    // zero, so that no file ever holds leftovers of the heap.
    for (int i = 0; i < numCalls; ++i) {
        std::memset(static_cast<void*>(&calls[i]), 0, sizeof(TCallRecord));
        calls[i].clear();
    }
}

TDocument::~TDocument() {
    delete[] systems;
    delete[] calls;
    delete features;
    delete comSetting;
    delete[] slots;
    delete insertAfter;
}

void TDocument::setFileName(const char* path) {
    std::memset(fileName, ' ', sizeof fileName);
    setText(fileName, path);
}

// The bound matters because an unnamed document is 80 blanks with no NUL at all.
std::string TDocument::documentPath() const { return std::string(fileName, strnlen(fileName, sizeof fileName)); }

std::string TDocument::documentBytes() const {
    std::string out;
    out.reserve(documentFileSize);
    for (auto [p, n] : fieldsOf(const_cast<TDocument&>(*this))) out.append(reinterpret_cast<const char*>(p), n);
    return out;
}

void TDocument::loadBytes(const unsigned char* data, std::size_t size) {
    // Field by field in file order; a field the data ends inside gets the bytes that are there.
    for (auto [p, n] : fieldsOf(*this)) {
        // Once size reaches 0, take is 0 for each later field, which therefore keeps its current
        // value.
        std::size_t take = std::min(n, size);
        if (take) std::memcpy(p, data, take);
        data += take;
        size -= take;
    }
}

int TDocument::loadDocument(int atStartup) {
    if (atStartup && !dos::getcwd(startDir, sizeof startDir)) startDir[0] = 0;
    dos::File f(documentPath().c_str(), dos::openRead);
    if (!f.isOpen()) return 0;
    std::string bytes(documentFileSize, '\0');
    std::size_t got = 0;
    // A read may deliver less than asked, so it repeats until the image is full or a read returns
    // 0. Anything beyond documentFileSize is ignored.
    while (got < bytes.size()) {
        std::size_t n = f.read(bytes.data() + got, bytes.size() - got);
        if (n == 0) break;
        got += n;
    }
    // Passing got rather than the buffer size keeps the zero padding of a short file out of the
    // document.
    loadBytes(reinterpret_cast<const unsigned char*>(bytes.data()), got);
    return 1;
}

std::string TDocument::configPath() const {
    std::string dir(startDir, strnlen(startDir, sizeof startDir));
    if (!dir.empty() && dir.back() != '\\') dir += '\\';  // a root already ends in one
    return dir + configName;
}

int TDocument::saveDocument(int toConfig) {
    std::string target = toConfig ? configPath() : documentPath();
    dos::File f(target.c_str(), dos::openReplace);
    if (f.isOpen()) {
        f.write(documentBytes());
        f.close();
        // Asked after close, so a failure in finishing the file counts as well as one in writing
        // it.
        if (f.ok()) {
            if (toConfig) exitSaveError.clear();
            return 1;
        }
    }
    // Reached both when the file did not open and when writing it failed.
    std::string text = "Could not save " + dos::fullPath(target).value_or(target) + ": " + f.error();
    if (toConfig)
        exitSaveError = errorStreamPrefix + text;
    else
        messageBox(text.c_str(), mfError | mfOKButton);
    return 0;
}

std::string TDocument::documentFolder() const {
    std::string path = documentPath();
    // Only the search uses the upper-case copy. Its positions fit path too, as the length is the
    // same: "C:\RADIO\a.fpd" has ext 10 and slash 8, giving "C:\RADIO".
    std::string upper = path;
    for (char& c : upper) c = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    std::size_t ext = upper.find(".FPD");
    if (ext == std::string::npos) return "";
    std::size_t slash = path.rfind('\\', ext);
    if (slash == std::string::npos) return "";
    std::string folder = path.substr(0, slash);
    // "C:\a.fpd" leaves just "C:", which in DOS means the current directory of that drive, not its
    // root.
    if (folder.empty() || (folder.size() == 2 && folder[1] == ':')) folder += '\\';
    return folder;
}

void TDocument::clearRecords() { ::clearRecords(systems, slots, calls, *features); }

void TDocument::openSession() {
    // Defaults come first because a short or empty file leaves the rest of the records untouched.
    clearRecords();
    comSetting->clear();
    setFileName(configName);
    if (loadDocument(1)) {
        // Into the folder of the last document, on its drive.
        std::string folder = documentFolder();
        if (!folder.empty() && dos::chdir(folder.c_str()) == 0 && folder.size() >= 2 && folder[1] == ':') {
            char letter = folder[0];
            // Changing the directory of a drive does not select that drive in DOS. Drives count
            // from 0, so 'C' gives 2.
            dos::setdisk(letter >= 'a' ? letter - 'a' : letter - 'A');
        }
    } else {
        dos::File created(configName, dos::openCreate);
    }
}

void TDocument::newDocument() {
    setText(fileName, templateName);
    currentSystem = 0;
    *insertAfter = 0;
    newSystemFlag = 0;
    // A template that opens also brings its stored name and COM setting, as far as its bytes
    // reach.
    if (!loadDocument(0)) clearRecords();  // the COM setting stays
}

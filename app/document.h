// The document the program edits for its whole run, with its files, the system order operations and
// the printed report. TMyApp derives from the framework's TApplication and from TDocument, so these
// are the application's own fields and operations; tests use a TDocument alone, without a screen.
#pragma once

#include "app/records.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A document file: fileName, the COM setting, the features, the 50 slots, the 50 system records and
// the 100 call records, each exactly as in memory.
constexpr std::size_t documentFileSize = 80 + sizeof(TComSetting) + sizeof(TFeatureRecord) +
                                         numSystems * sizeof(TSysSlot) + numSystems * sizeof(TSysRecord) +
                                         numCalls * sizeof(TCallRecord);
static_assert(documentFileSize == 49332);

// What the program's lines on the standard error stream begin with.
inline constexpr const char* errorStreamPrefix = "QVR530: ";

class TDocument {
public:
    // Allocates the records, each at its defaults; the document has no name yet, position 0 is
    // current, no new system is pending and the insert position is "before".
    TDocument();
    // Frees the records. It does not save: TMyApp's destructor calls saveDocument(1) first.
    virtual ~TDocument();
    TDocument(const TDocument&) = delete;
    TDocument& operator=(const TDocument&) = delete;

    // ---- The document (the field names are those the dialogs and the radio link use)
    char fileName[80];  // path of the document; first character a blank = no name yet
    char startDir[80];  // the directory the program started in, where "CONFIG.FPD" lives
    TSysRecord* systems;     // 50
    TSysSlot* slots;         // 50: the system order table
    TCallRecord* calls;      // 100
    TFeatureRecord* features;
    TComSetting* comSetting;
    int16_t currentSystem;   // current position 0..49 in the system order table
    int16_t newSystemFlag;   // 1 while the editor that follows Add System is pending or open
    int16_t* insertAfter;    // a separate cell shared with the Add System dialog: 1 after, 0 before
    // Set by saveDocument(1) when "CONFIG.FPD" could not be written: one line for the standard error
    // stream (errorStreamPrefix, then "Could not save <path>: <reason>"), to be printed once the screen
    // has been restored. Empty otherwise.
    std::string exitSaveError;

    // ---- Document files. Loading reports nothing: a file that does not open leaves the document
    // as it was, and a short file replaces it only as far as its bytes reach.
    // Start of the run: the records to their defaults, then "CONFIG.FPD" of the current directory
    // (which becomes startDir) is loaded and the folder of the document it names becomes current;
    // without one, an empty "CONFIG.FPD" is created there.
    void openSession();
    // Loads the file named by fileName (atStartup 1: records the current directory as startDir
    // first). Returns 1 when the file opened, 0 when it did not.
    int loadDocument(int atStartup);
    // Writes the whole document into fileName (toConfig 0) or into "CONFIG.FPD" in startDir
    // (toConfig 1), through a temporary file that replaces the target only when complete. A failure
    // leaves any earlier file as it was and is shown: toConfig 0 in an error box naming the file and
    // the system's reason, toConfig 1 in exitSaveError. Returns 1 or 0.
    int saveDocument(int toConfig);
    // File New: "TEMPLATE.FPD" of the current directory when it opens, otherwise a cleared document
    // (the COM setting kept) named "TEMPLATE.FPD"; position 0, no pending system, insert before.
    void newDocument();

    // ---- The system order operations. Each returns the type of the system current afterwards
    // (1 trunking, 2 conventional) or 0 (then no editor opens).
    int insertTrunkSystem();
    int insertConvSystem();
    int nextSystem();
    int prevSystem();
    int deleteTrunkSystem();
    int deleteConvSystem();

    // ---- The printed report, written in text mode into the file of that DOS path through a
    // temporary file that replaces it only when complete. A failure is shown in an error box naming
    // the file and the system's reason, and leaves any earlier file as it was.
    void printReport(const char* path);

    // ---- The pieces of the above that work in memory
    std::string documentBytes() const;                      // the file image, documentFileSize bytes
    void loadBytes(const unsigned char* data, std::size_t size);  // as loadDocument reads a file
    std::string reportText() const;                         // the report, lines ending in LF
    std::string documentPath() const;                       // fileName up to its NUL (80 at most)
    // Names the document: fileName becomes 80 blanks with `path` (cut to 79 characters) and its NUL
    // at the start.
    void setFileName(const char* path);
    // The folder of the document that fileName names: the text before the backslash in front of the
    // file name of the first ".FPD" (a drive's or the current drive's root as "X:\" or "\"); empty
    // when fileName holds no ".FPD" or no backslash before the name.
    std::string documentFolder() const;
    // The path of "CONFIG.FPD" in startDir.
    std::string configPath() const;

protected:
    void clearRecords();  // systems, slots, calls and features; not the COM setting

private:
    int insertSystem(int16_t type);
    int deleteSystem(int16_t type);
    int currentType() const;
    int makeCurrent(int pos);
};

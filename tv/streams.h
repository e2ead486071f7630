// Object streams: views written to and read from a binary stream by their registered names.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "tv/types.h"

class ipstream;
class opstream;

class TStreamable {
public:
    virtual ~TStreamable() = default;
    virtual const char* streamableName() const = 0;
    virtual void write(opstream& os) = 0;
    virtual void* read(ipstream& is) = 0;
};

// Registers a class by its stream name with a builder that makes an empty object of it.
class TStreamableClass {
public:
    using Builder = TStreamable* (*)();
    TStreamableClass(const char* name, Builder builder, int delta = 0);
    static Builder lookup(const char* name);  // null when the name is not registered
    const char* name;
    Builder build;
};

class opstream {
public:
    explicit opstream(std::ostream& s);
    opstream& writeByte(uchar b);
    opstream& writeWord(ushort w);
    opstream& writeLong(std::int32_t l);
    opstream& writeBytes(const void* data, std::size_t n);
    opstream& writeString(const char* s);  // a length byte and the characters (null: length 0xFF)
    opstream& operator<<(TStreamable& t);   // the class name, then the object's own write
    opstream& operator<<(TStreamable* t);   // null is written as a null object
    bool good() const;
    std::ostream& os;
};

class ipstream {
public:
    explicit ipstream(std::istream& s);
    uchar readByte();
    ushort readWord();
    std::int32_t readLong();
    void readBytes(void* data, std::size_t n);
    char* readString();                     // new[]'d, null for a null string
    char* readString(char* buf, unsigned maxLen);
    ipstream& operator>>(TStreamable*& t);  // builds an object of the registered class and reads it
    bool good() const;
    std::istream& is;
};

// Holds the file of an fpstream, so that it is made before the stream parts that refer to it.
struct fpstreamFile {
    std::fstream file;
};

// A file stream for both directions, opened by DOS path (names matched without regard to case), or by
// host path for a file that lies on no drive. Only a regular file opens: a directory, a FIFO or a device
// leaves the stream failed at once.
class fpstream : public fpstreamFile, public ipstream, public opstream {
public:
    struct HostPath {
        std::string path;
    };
    fpstream(const char* dosPath, std::ios::openmode mode);
    fpstream(const HostPath& host, std::ios::openmode mode);
    bool good() const;

private:
    void openRegularFile(const std::string& hostPath, std::ios::openmode mode);
};

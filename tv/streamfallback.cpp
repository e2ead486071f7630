// Weak stand-ins for the stream members that TView::write and TView::read use, so that the views link
// before the object streams are built; the real definitions replace these.
#include "tv/streams.h"

__attribute__((weak)) opstream::opstream(std::ostream& s) : os(s) {}
__attribute__((weak)) opstream& opstream::writeByte(uchar b) {
    os.put(char(b));
    return *this;
}
__attribute__((weak)) opstream& opstream::writeWord(ushort w) {
    writeByte(w & 0xFF);
    return writeByte(w >> 8);
}
__attribute__((weak)) ipstream::ipstream(std::istream& s) : is(s) {}
__attribute__((weak)) uchar ipstream::readByte() {
    int c = is.get();
    return c == EOF ? 0 : uchar(c);
}
__attribute__((weak)) ushort ipstream::readWord() {
    ushort lo = readByte();
    return ushort(lo | readByte() << 8);
}

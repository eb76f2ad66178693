#pragma once

// XXH64, the 64-bit hash of the xxHash family: fast enough to check megabytes on every log-in,
// and the same value on every machine, so a check written on one is read on another.

#include <QByteArrayView>
#include <QtGlobal>

namespace lexarion {

quint64 Xxh64(QByteArrayView bytes);

// The same hash over bytes that come a piece at a time (a file read in blocks): the pieces
// added in order hash as their concatenation would.
class Xxh64Stream {
public:
    Xxh64Stream();
    void Add(QByteArrayView bytes);
    quint64 Value() const;
    // The bytes added so far.
    qint64 Size() const { return size_; }

private:
    quint64 v_[4];
    // The bytes of a stripe of 32 not yet whole.
    char pending_[32] = {};
    int pendingSize_ = 0;
    qint64 size_ = 0;
};

} // namespace lexarion

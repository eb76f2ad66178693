#pragma once

// What tells one state of a file from another without reading it: its identity (a file replaced
// by renaming is another file), its size and its times of change, to the nanosecond.

#include <QString>

namespace lexarion {

struct FileStamp {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// The file's stamp; a missing or unreachable file has the empty one.
FileStamp StampOf(const QString& file);

// The file system keeps a file's times in steps of a few milliseconds, so a file changed less
// than two seconds before its stamp was taken might change again without its stamp showing it:
// only a stamp taken when the file had stayed as it is that long (or of a missing file) tells
// every later change. `stamp` is one taken just now.
bool IsSettled(const FileStamp& stamp);

} // namespace lexarion

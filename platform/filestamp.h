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

} // namespace lexarion

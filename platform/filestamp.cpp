/*
 * Reads a file's stat fields into a FileStamp and judges whether the file has stayed unchanged
 * long enough for its stamp to reveal every later change.
 */
#include "platform/filestamp.h"

#include <QDateTime>
#include <QFile>
#include <sys/stat.h>

namespace lexarion {

FileStamp StampOf(const QString& file) {
    struct stat info {};
    if (::stat(QFile::encodeName(file).constData(), &info) != 0)
        return {};
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = quint64(info.st_dev);
    stamp.inode = quint64(info.st_ino);
    stamp.size = qint64(info.st_size);
    // Seconds times 1e9 plus the nanosecond part, e.g. 5 s and 250 ns give 5000000250.
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    stamp.changedNs = qint64(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec;
    return stamp;
}

bool IsSettled(const FileStamp& stamp) {
    constexpr qint64 settledNs = 2'000'000'000;
    // The wall clock the file system stamps files with.
    const qint64 now = QDateTime::currentMSecsSinceEpoch() * 1'000'000;
    // Both the content time and the status time must be over two seconds old; a missing file
    // always counts as settled.
    return !stamp.exists ||
           (now - stamp.modifiedNs > settledNs && now - stamp.changedNs > settledNs);
}

} // namespace lexarion

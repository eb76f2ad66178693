/*
 * Turns file problems into sentences for the user. A read fault is found by stat and a trial open;
 * a write fault is either mapped from the writer's SaveFault or probed from the target and its
 * folder.
 */
#include "platform/filefault.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace lexarion {

namespace {

// One decimal place, in units of 1024 bytes (the traditional format), with Chinese unit names.
QString Size(qint64 bytes) {
    return QLocale(QLocale::Chinese, QLocale::China)
        .formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

} // namespace

QString ReadFailureReason(const QString& path, qint64 maxBytes) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info;
    // stat follows links, so a link to a missing file reads as missing; errno is tested right
    // after the failing call.
    if (::stat(name.constData(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return QStringLiteral("文件不存在。");
        if (errno == EACCES)
            return QStringLiteral("没有读取它所在文件夹的权限。");
        return QStringLiteral("读取时出错（%1）。").arg(QString::fromLocal8Bit(strerror(errno)));
    }
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("那是一个文件夹，不是文件。");
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("那不是一个普通文件。");
    // The size is checked before opening, so an oversized file is reported as too large even when
    // it could be read.
    if (info.st_size > maxBytes)
        return QStringLiteral("文件太大（%1），最多只能读取 %2。")
            .arg(Size(info.st_size), Size(maxBytes));
    // Opened only to learn whether reading is allowed; it is closed at once and nothing is read.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == EACCES || errno == EPERM)
            return QStringLiteral("没有读取这个文件的权限。");
        return QStringLiteral("读取时出错（%1）。").arg(QString::fromLocal8Bit(strerror(errno)));
    }
    ::close(fd);
    // Empty means no cause was found: the file can be read.
    return {};
}

QString SaveFaultText(SaveFault fault) {
    switch (fault) {
    case SaveFault::LinkOutside:
        return u"它是指向用户文件夹以外的链接，程序不会读写那里的文件。"_qs;
    case SaveFault::ReadOnly:
        return u"这个文件是只读的。"_qs;
    case SaveFault::NoPermission:
        return u"没有写入这个文件或文件夹的权限。"_qs;
    case SaveFault::DiskFull:
        return u"磁盘已满。"_qs;
    case SaveFault::NotAFile:
        return u"那里不是一个普通文件。"_qs;
    case SaveFault::TooLarge:
        return u"这个文件太大，程序没有读取它，也不会改写它。"_qs;
    // Failed and None both fall through to the generic sentence after the switch.
    case SaveFault::Failed:
    case SaveFault::None:
        break;
    }
    return u"写入时出错。"_qs;
}

SaveFault ProbeWriteFault(const QString& path) {
    const QFileInfo file(path);
    if (file.exists() && !file.isFile())
        return SaveFault::NotAFile;
    const QFileInfo folder(file.absolutePath());
    // A missing folder has no more specific cause.
    if (!folder.isDir())
        return SaveFault::Failed;
    const QByteArray folderName = QFile::encodeName(folder.absoluteFilePath());
    // A new file goes into the folder; an existing one is replaced through it as well.
    if (::access(folderName.constData(), W_OK) != 0 ||
        (file.exists() && ::access(QFile::encodeName(path).constData(), W_OK) != 0)) {
        // errno comes from whichever access call failed, the folder's or the file's.
        if (errno == EROFS)
            return SaveFault::ReadOnly;
        return errno == EACCES || errno == EPERM ? SaveFault::NoPermission : SaveFault::Failed;
    }
    // No block or no file entry left to the user.
    struct statvfs space;
    // When statvfs itself fails, the space check is skipped and the result is Failed; f_bavail and
    // f_favail count what an unprivileged user may still take.
    if (::statvfs(folderName.constData(), &space) == 0 &&
        (space.f_bavail == 0 || space.f_favail == 0))
        return SaveFault::DiskFull;
    return SaveFault::Failed;
}

} // namespace lexarion

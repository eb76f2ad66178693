#include "platform/filelock.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace lexarion {

namespace {

// The write locks this process holds, by lock file: its descriptor and how many holders share it.
struct HeldLock {
    int fd = -1;
    int holders = 0;
};
struct HeldLocks {
    std::mutex lock;
    QHash<QString, HeldLock> byPath;
};
// Never destroyed, so that a writer running while the process ends finds it still there.
HeldLocks& Held() {
    static HeldLocks* const held = new HeldLocks;
    return *held;
}

} // namespace

QString FileWriteLock::LockPath(const QString& path) {
    QString target = path;
    if (const QFileInfo link(path); link.isSymLink())
        target = link.symLinkTarget();
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".lock");
}

FileWriteLock::FileWriteLock(const QString& path, int waitMs) : key_(LockPath(path)) {
    HeldLocks& held = Held();
    {
        std::lock_guard guard(held.lock);
        if (const auto it = held.byPath.find(key_); it != held.byPath.end()) {
            ++it->holders;
            held_ = true;
            return;
        }
    }
    const QByteArray name = QFile::encodeName(key_);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            return;
        while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            if (error == EINTR)
                continue;
            if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
                timedOut_ = error == EWOULDBLOCK;
                ::close(fd);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The holder waited for may have removed the lock file as it let go, and a third writer
        // made a new one: only the lock of the file now at that name counts.
        struct stat locked {
        }, named{};
        if (::fstat(fd, &locked) == 0 && ::stat(name.constData(), &named) == 0 &&
            locked.st_dev == named.st_dev && locked.st_ino == named.st_ino) {
            std::lock_guard guard(held.lock);
            held.byPath.insert(key_, {fd, 1});
            held_ = true;
            return;
        }
        ::close(fd);
    }
}

FileWriteLock::~FileWriteLock() {
    if (!held_)
        return;
    HeldLocks& held = Held();
    std::lock_guard guard(held.lock);
    const auto it = held.byPath.find(key_);
    if (it == held.byPath.end() || --it->holders > 0)
        return;
    // Removed while still locked, so that no writer locks a file on its way out.
    ::unlink(QFile::encodeName(key_).constData());
    ::close(it->fd);
    held.byPath.erase(it);
}

} // namespace lexarion

#pragma once

// Counts the times a file is replaced, as the desktop sees it: every save renames a finished file
// over the old one, which inotify reports as a move into the folder under the file's name. The
// moves out are watched too, only so that the kernel never merges two such reports in a row.

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <sys/inotify.h>
#include <unistd.h>

namespace lexarion::testing {

class RewriteCounter {
public:
    explicit RewriteCounter(const QString& file)
        : name_(QFileInfo(file).fileName().toLocal8Bit()),
          fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0)
            inotify_add_watch(fd_, QFileInfo(file).absolutePath().toLocal8Bit().constData(),
                              IN_MOVED_FROM | IN_MOVED_TO);
    }
    ~RewriteCounter() {
        if (fd_ >= 0)
            close(fd_);
    }
    RewriteCounter(const RewriteCounter&) = delete;
    RewriteCounter& operator=(const RewriteCounter&) = delete;

    // The replacements of the file since the last call.
    int Take() {
        int count = 0;
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t length = read(fd_, buffer, sizeof buffer);
            if (length <= 0)
                break;
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if ((event->mask & IN_MOVED_TO) && event->len > 0 && name_ == event->name)
                    ++count;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return count;
    }

private:
    QByteArray name_;
    int fd_;
};

} // namespace lexarion::testing

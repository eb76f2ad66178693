#pragma once

// The write lock of a file the program and lexarion-lists both write (a word list, the new-word
// book, the reminders), so that two writers never write from the same old contents and one
// loses what the other wrote.

#include <QString>

namespace lexarion {

// Holds the write lock of the file at `path` while it lives: an advisory lock (flock) on a lock
// file beside it, "." + its name + ".lock", which every writer takes from its reading of the
// file to its writing. A link is followed, so that two names of one file share its lock. The
// process that holds a lock already takes it again without waiting (a writer that calls
// another); a lock ends with its process however that ends, and its file goes with the last
// holder.
class FileWriteLock {
public:
    // Waits for another holder for up to `waitMs` milliseconds.
    explicit FileWriteLock(const QString& path, int waitMs = 30000);
    ~FileWriteLock();
    FileWriteLock(const FileWriteLock&) = delete;
    FileWriteLock& operator=(const FileWriteLock&) = delete;

    // True when another writer held the lock for the whole wait: the file must not be written.
    // A lock file that cannot be made (a folder that may not be written, a full disk) is no
    // reason to give up: the write itself then fails for the same cause and says which.
    bool TimedOut() const { return timedOut_; }

    // The lock file of `path`.
    static QString LockPath(const QString& path);

private:
    QString key_;
    bool held_ = false;
    bool timedOut_ = false;
};

} // namespace lexarion

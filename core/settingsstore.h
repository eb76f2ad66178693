#pragma once

// The settings files held in memory: each file is parsed at its first read and again only when
// it changed on disk (another copy of the program, a hand edit, the program's own write), which
// a look at the file's identity, size and times at each read tells without reading it. The file
// system keeps those times in steps of a few milliseconds, so a file changed less than two
// seconds before it was parsed might change again unseen: it is parsed again at each read until
// it has stayed as it is that long. Changes are announced to the windows showing them: once
// for each write of the program, and for a change on disk as the file system reports it.

#include "platform/filestamp.h"
#include "platform/privateprofile.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QFileSystemWatcher;

namespace lexarion {

class AppState;

class SettingsStore : public QObject {
    Q_OBJECT
public:
    SettingsStore();
    ~SettingsStore() override;

    // The values of `file` as it stands on disk; none when it is missing or unreadable.
    std::shared_ptr<const ProfileValues> Values(const QString& file);
    // The program wrote `file` (or failed to, leaving values waiting in memory): the change is
    // announced now, and not again when the file system reports the same write.
    void Wrote(const QString& file);
    // Changes of `file` made outside the program are announced from now on.
    void Watch(const QString& file);
    // Changes in the folder `folder` (a file made, removed or replaced by renaming, as a sync
    // engine does) are announced from now on as changes of the folder, the path as given.
    void WatchFolder(const QString& folder);

    // How many times a file has been parsed, for the tests.
    qint64 Parses() const { return parses_; }

signals:
    void Changed(const QString& file);

private:
    struct Entry {
        FileStamp parsed;    // the file the values were parsed from
        FileStamp announced; // the file as last announced (or first watched)
        std::shared_ptr<const ProfileValues> values;
        bool hasValues = false;
        bool settled = false; // unchanged for long enough that its stamp tells every change
        bool watched = false;
    };

    void Look(const QString& path);

    void EnsureWatcher();

    QHash<QString, Entry> entries_;
    // The folders watched as a whole: by their absolute path, the path given.
    QHash<QString, QString> folders_;
    QFileSystemWatcher* watcher_ = nullptr;
    qint64 parses_ = 0;
};

// The store of the settings files read by name rather than through a user's state (the global
// settings file, a skin's parameter file, a skin being edited): one for the whole program, so
// that each such file is parsed once and again only when it changed on disk. Safe to use from
// any thread.
std::shared_ptr<const ProfileValues> NamedFileValues(const QString& file);
// How many times the files of NamedFileValues have been parsed, for the tests.
qint64 NamedFileParses();

// Calls `changed` whenever one of the logged-in user's settings files (the shared one and this
// computer's) changes, by a write of the program or on disk, for as long as `context` lives.
void OnSettingsChanged(const AppState& app, QObject* context, std::function<void()> changed);

} // namespace lexarion

/*
 * Keeps the parsed values of each settings file by path and decides at each read, from the file's
 * stamp, whether to parse it again. Writes of the program and changes seen by a file-system
 * watcher both come out as the Changed signal. Values is the read path, and Wrote marks an entry
 * stale and announces it. Watch, WatchFolder and Look feed the watcher's reports into the same
 * signal, and each entry's announced stamp keeps one change from being announced twice. One store
 * behind a mutex serves the files read by name.
 */
#include "core/settingsstore.h"

#include "core/appstate.h"
#include "core/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <mutex>

namespace lexarion {

SettingsStore::SettingsStore() = default;

SettingsStore::~SettingsStore() = default;

std::shared_ptr<const ProfileValues> SettingsStore::Values(const QString& file) {
    Entry& entry = entries_[file];
    const FileStamp stamp = StampOf(file);
    // Parses again after a Wrote, while the last parse came too soon after a change to trust the
    // stamp, or when the stamp differs. A missing file is held as a null pointer with hasValues
    // set.
    if (!entry.hasValues || !entry.settled || entry.parsed != stamp) {
        std::optional<ProfileValues> values = ReadProfileValues(file);
        // A shared pointer to const values lets a caller keep what it got even after a later parse
        // replaces the entry's values.
        entry.values = values ? std::make_shared<const ProfileValues>(std::move(*values)) : nullptr;
        entry.parsed = stamp;
        entry.hasValues = true;
        entry.settled = IsSettled(stamp);
        ++parses_;
    }
    return entry.values;
}

void SettingsStore::Wrote(const QString& file) {
    Entry& entry = entries_[file];
    // Only hasValues is cleared, so the next Values parses again. The announced stamp becomes the
    // written file's, so Look stays silent when the watcher reports this same write.
    entry.hasValues = false;
    entry.announced = StampOf(file);
    emit Changed(file);
}

void SettingsStore::EnsureWatcher() {
    if (!watcher_) {
        watcher_ = new QFileSystemWatcher(this);
        // The file itself for changes in place; its folder for a file replaced by renaming
        // (every save of the program) or made for the first time.
        connect(watcher_, &QFileSystemWatcher::fileChanged, this,
                [this](const QString& path) { Look(path); });
        connect(watcher_, &QFileSystemWatcher::directoryChanged, this,
                [this](const QString& folder) {
                    // A file replaced by renaming shows only as a change of its folder, so each
                    // watched file in the reported folder is looked at.
                    const QStringList paths = entries_.keys();
                    for (const QString& path : paths)
                        if (entries_[path].watched && QFileInfo(path).absolutePath() == folder)
                            Look(path);
                    // A folder watched through WatchFolder is announced under the path its caller
                    // gave, not the absolute path the watcher reports.
                    if (const auto given = folders_.constFind(folder); given != folders_.cend())
                        emit Changed(*given);
                });
    }
}

void SettingsStore::WatchFolder(const QString& folder) {
    EnsureWatcher();
    // The watcher reports folders by their absolute path, so that path is the key.
    const QString absolute = QFileInfo(QDir::cleanPath(folder)).absoluteFilePath();
    folders_.insert(absolute, folder);
    if (!watcher_->directories().contains(absolute))
        watcher_->addPath(absolute);
}

void SettingsStore::Watch(const QString& file) {
    EnsureWatcher();
    Entry& entry = entries_[file];
    // A second Watch of the same file does nothing. Its announced stamp starts as the file now
    // stands, so the file is not announced just for being watched.
    if (entry.watched)
        return;
    entry.watched = true;
    entry.announced = StampOf(file);
    const QString folder = QFileInfo(file).absolutePath();
    if (!watcher_->directories().contains(folder))
        watcher_->addPath(folder);
    // A missing file cannot be added to the watcher. The folder's report of its creation reaches
    // Look, which adds it then.
    if (QFileInfo::exists(file))
        watcher_->addPath(file);
}

void SettingsStore::Look(const QString& path) {
    const auto it = entries_.find(path);
    // Reports for paths not watched through Watch are ignored.
    if (it == entries_.end() || !it->watched)
        return;
    // A file replaced by renaming is watched anew: the watch followed the file that was there.
    if (watcher_ && !watcher_->files().contains(path) && QFileInfo::exists(path))
        watcher_->addPath(path);
    const FileStamp stamp = StampOf(path);
    // A stamp equal to the last announced one emits nothing, whether the write was already
    // announced by Wrote or the report showed no real change.
    if (stamp == it->announced)
        return;
    it->announced = stamp;
    emit Changed(path);
}

namespace {

// Every call into this store goes under the mutex, which lets NamedFileValues be called from any
// thread.
struct NamedFiles {
    std::mutex mutex;
    SettingsStore store; // never watched: a read looks at the file's stamp
};

NamedFiles& TheNamedFiles() {
    static NamedFiles files;
    return files;
}

} // namespace

std::shared_ptr<const ProfileValues> NamedFileValues(const QString& file) {
    NamedFiles& files = TheNamedFiles();
    const std::lock_guard lock(files.mutex);
    return files.store.Values(file);
}

qint64 NamedFileParses() {
    NamedFiles& files = TheNamedFiles();
    const std::lock_guard lock(files.mutex);
    return files.store.Parses();
}

void OnSettingsChanged(const AppState& app, QObject* context, std::function<void()> changed) {
    const QString shared = UserSettingsFile(app);
    const QString own = ComputerSettingsFile(app);
    // The paths are taken once, at this call, and captured by value, so the callback keeps
    // following these two files.
    app.settingsStore->Watch(shared);
    app.settingsStore->Watch(own);
    QObject::connect(app.settingsStore.get(), &SettingsStore::Changed, context,
                     [shared, own, changed = std::move(changed)](const QString& path) {
                         // The store announces every file and folder it knows, so only the user's
                         // two files reach the callback.
                         if (path == shared || path == own)
                             changed();
                     });
}

} // namespace lexarion

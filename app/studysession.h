#pragma once

// The logged-in user's study memory as a service of the session: the study log replayed at
// log-in, listening to the study events from then on beside any listener already there (a
// test's recorder), and the due count it gives the console and the tray, kept up to date as
// steps come due and days turn.

#include "platform/filestamp.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QTimer;

namespace lexarion {

class AppState;
class StudyMemory;

class StudySession : public QObject {
    Q_OBJECT
public:
    // `ending` tells whether the program is ending, when a failed write can no longer be tried
    // again and what it held is told as lost.
    StudySession(AppState& app, std::function<bool()> ending, QObject* parent = nullptr);
    // The application object no longer offers the memory, and its events go to whoever
    // listened before.
    ~StudySession() override;

    // Replays the user's log and offers the memory on the application object (StudyMemoryOf);
    // what cannot be read or kept is told once.
    void Load();
    // The memory once loaded.
    StudyMemory* Memory() const { return memory_.get(); }

    // Where the due count is shown ("今日待复习 N 个单词" and what comes next); it is shown at
    // once when the memory is loaded and again whenever it changes.
    void SetDueShown(std::function<void(const QString& text)> show) { showDue_ = std::move(show); }
    // Where a long reading of the log in Load is told ("正在读取学习记录……42%"), once it has gone
    // on for a moment; drawn at once, the program answering nothing else meanwhile.
    void SetReadingShown(std::function<void(const QString& text)> show) {
        showReading_ = std::move(show);
    }
    // Shows the due count now and waits for its next change by itself.
    void ShowDueCount();

    // The timer that waits for the count's next change (a step coming due, the day turning),
    // for tests.
    QTimer* DueTimer() const { return dueTimer_; }

    // What another computer sharing the user's folder changed there: conflict copies merged
    // into their files; the reminders of the file taken into the list; then, when another
    // computer's log, the new-word book or the reminders changed, the log read again (the due
    // count, the statistics and the review follow). Done a moment after the folder or one of
    // those files changes.
    void TakeOnFolderChanges();

private:
    class Relay;

    // The stamps of the files another computer may change: the other computers' logs and the
    // new-word book.
    QHash<QString, FileStamp> SharedStamps() const;
    void WatchSharedFiles();

    AppState& app_;
    std::function<bool()> ending_;
    std::function<void(const QString& text)> showReading_;
    std::unique_ptr<StudyMemory> memory_;
    std::unique_ptr<Relay> relay_;
    std::function<void(const QString&)> showDue_;
    QTimer* dueTimer_ = nullptr;
    QString logPath_;
    QString userFolder_;
    QHash<QString, FileStamp> sharedStamps_;
    QTimer* folderTimer_ = nullptr;
};

} // namespace lexarion

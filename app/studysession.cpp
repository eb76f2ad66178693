#include "app/studysession.h"

#include "app/syncedfolder.h"
#include "core/appstate.h"
#include "core/savelog.h"
#include "core/settings.h"
#include "core/settingsstore.h"
#include "memory/studylog.h"
#include "memory/studymemory.h"
#include "platform/textfile.h"
#include "tools/reminders.h"
#include "wordlist/mydict.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>

namespace lexarion {

namespace {

// A study log read for longer than this at log-in is told as the reading goes on.
constexpr qint64 StudyLogProgressAfterMs = 300;
// How long the shared folder must have stayed still before what changed there is taken on: a
// sync engine replaces several files in a row.
constexpr int FolderSettleMs = 500;

} // namespace

// Hands each study event to the memory and then to the listener that was there before.
class StudySession::Relay : public StudyEventReporter {
public:
    Relay(StudyMemory& memory, StudyEventReporter* earlier) : memory_(memory), earlier_(earlier) {}
    void Report(const StudyEvent& event) override {
        memory_.Report(event);
        if (earlier_)
            earlier_->Report(event);
    }
    void Flush() override {
        memory_.Flush();
        if (earlier_)
            earlier_->Flush();
    }
    StudyEventReporter* Earlier() const { return earlier_; }

private:
    StudyMemory& memory_;
    StudyEventReporter* earlier_;
};

StudySession::StudySession(AppState& app, std::function<bool()> ending, QObject* parent)
    : QObject(parent), app_(app), ending_(std::move(ending)) {}

StudySession::~StudySession() {
    if (!memory_)
        return;
    if (app_.studyMemory == memory_.get())
        app_.studyMemory = nullptr;
    if (app_.studyEvents == relay_.get())
        app_.studyEvents = relay_->Earlier();
}

void StudySession::Load() {
    if (memory_)
        return;
    const QString logPath = UserStudyLogPath(app_);
    logPath_ = logPath;
    userFolder_ = QDir::cleanPath(QFileInfo(UserFilePath(app_, QString())).absoluteFilePath());
    // Conflict copies a sync engine left since the last run merge before the log is read.
    MergeConflictCopies(userFolder_, logPath_);
    QElapsedTimer reading;
    reading.start();
    const auto progress = [this, &reading](qint64 read, qint64 size) {
        if (!showReading_ || reading.elapsed() < StudyLogProgressAfterMs)
            return;
        showReading_(StudyLogReadingText(read, size));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    memory_ = std::make_unique<StudyMemory>(logPath, MyDictPath(app_), ReadMemorySettings(app_),
                                            app_.Now(), progress);
    relay_ = std::make_unique<Relay>(*memory_, app_.studyEvents);
    app_.studyEvents = relay_.get();
    app_.studyMemory = memory_.get();
    // What is studied is told once when it cannot be kept, as for the user's other files.
    for (const QString& file : StudyLogFiles(logPath)) {
        if (StudyLogLeadsOut(file))
            ReportUnreadFile(app_, file, SaveFault::LinkOutside, StudyLogWhat);
        else if (IsTooLarge(file, FileKind::StudyLog))
            ReportUnreadFile(app_, file, SaveFault::TooLarge, StudyLogWhat);
    }
    if (const QString aside = memory_->SetAsidePath(); !aside.isEmpty())
        ReportSetAside(app_, aside.left(aside.lastIndexOf(QStringLiteral(".unreadable-"))), aside,
                       StudyLogWhat);
    memory_->OnAppended([this, logPath](SaveFault fault) {
        // At the end there is no next time: what still waits for the log is lost, and so told.
        if (ending_ && ending_() && fault != SaveFault::None)
            ReportLostAtEnd(app_, logPath, fault, StudyLogWhat, memory_->WaitingEvents());
        else
            ReportSave(app_, logPath, fault, StudyLogWhat);
    });
    memory_->AddListener([this] { ShowDueCount(); });
    // The settings dialog, a hand edit or another copy of the program: the memory takes the
    // settings as they change.
    OnSettingsChanged(app_, this, [this] { memory_->SetSettings(ReadMemorySettings(app_)); });
    // The count changes by itself only when a step comes or the day turns: the timer waits for
    // the next of them.
    dueTimer_ = new QTimer(this);
    dueTimer_->setObjectName(QStringLiteral("DueCountTimer"));
    dueTimer_->setSingleShot(true);
    // Events a full disk kept from the log are written as soon as there is room.
    connect(dueTimer_, &QTimer::timeout, this, [this] {
        memory_->Flush();
        ShowDueCount();
    });
    ShowDueCount();
    // Another computer's study, arriving through a synced folder while the program runs.
    folderTimer_ = new QTimer(this);
    folderTimer_->setObjectName(QStringLiteral("SharedFolderTimer"));
    folderTimer_->setSingleShot(true);
    folderTimer_->setInterval(FolderSettleMs);
    connect(folderTimer_, &QTimer::timeout, this, &StudySession::TakeOnFolderChanges);
    app_.settingsStore->WatchFolder(userFolder_);
    connect(app_.settingsStore.get(), &SettingsStore::Changed, this, [this](const QString& path) {
        if (path == userFolder_ || sharedStamps_.contains(path))
            folderTimer_->start();
    });
    sharedStamps_ = SharedStamps();
    WatchSharedFiles();
}

QHash<QString, FileStamp> StudySession::SharedStamps() const {
    QHash<QString, FileStamp> stamps;
    for (const QString& file : StudyLogFiles(logPath_)) {
        if (file != logPath_)
            stamps.insert(file, StampOf(file));
    }
    stamps.insert(MyDictPath(app_), StampOf(MyDictPath(app_)));
    stamps.insert(ReminderFilePath(app_), StampOf(ReminderFilePath(app_)));
    return stamps;
}

void StudySession::WatchSharedFiles() {
    for (auto it = sharedStamps_.cbegin(); it != sharedStamps_.cend(); ++it)
        app_.settingsStore->Watch(it.key());
}

void StudySession::TakeOnFolderChanges() {
    if (!memory_)
        return;
    const ConflictMerge merged = MergeConflictCopies(userFolder_, logPath_);
    QHash<QString, FileStamp> stamps = SharedStamps();
    if (stamps == sharedStamps_ && merged.changed.isEmpty())
        return;
    // The reminders another computer made or removed join the list at once (their file is
    // rewritten only when the list held changes of its own), so that they come up here too;
    // only once the list was read from the file.
    const QString reminders = ReminderFilePath(app_);
    if (stamps.value(reminders) != sharedStamps_.value(reminders) && app_.saveLog->Base(reminders))
        SaveReminders(app_);
    sharedStamps_ = SharedStamps();
    WatchSharedFiles();
    memory_->Reread();
}

void StudySession::ShowDueCount() {
    if (!memory_)
        return;
    const QDateTime now = app_.Now();
    if (showDue_)
        showDue_(DueText(memory_->Model(), now));
    // A second late, so that the step has surely come; a clock set back waits a minute.
    // Events waiting for room in the log are tried again every minute.
    const qint64 longest = memory_->WaitingEvents() > 0 ? 60'000 : 60 * 60'000;
    const qint64 wait = now.msecsTo(NextDueChange(memory_->Model(), now)) + 1000;
    dueTimer_->start(int(std::clamp<qint64>(wait, 1000, longest)));
}

} // namespace lexarion

#include "app/studysession.h"

#include "core/appstate.h"
#include "core/savelog.h"
#include "core/settings.h"
#include "core/settingsstore.h"
#include "memory/studylog.h"
#include "memory/studymemory.h"
#include "platform/textfile.h"
#include "wordlist/mydict.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

namespace lexarion {

namespace {

// A study log read for longer than this at log-in is told as the reading goes on.
constexpr qint64 StudyLogProgressAfterMs = 300;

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
    const QString logPath = UserFilePath(app_, QStringView(StudyLogFileName).toString());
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
    if (memory_->LogLeadsOut())
        ReportUnreadFile(app_, logPath, SaveFault::LinkOutside, StudyLogWhat);
    else if (IsTooLarge(logPath, FileKind::StudyLog))
        ReportUnreadFile(app_, logPath, SaveFault::TooLarge, StudyLogWhat);
    if (!memory_->SetAsidePath().isEmpty())
        ReportSetAside(app_, logPath, memory_->SetAsidePath(), StudyLogWhat);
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

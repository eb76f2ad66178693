#include "app/remindercheck.h"

#include "core/appstate.h"
#include "platform/wallclocktimer.h"
#include "tools/reminddue.h"

#include <QFileInfo>
#include <algorithm>

namespace lexarion {

namespace {

// The local time zone's file: replaced when the user or the system picks another zone.
const QString ZoneFile = QStringLiteral("/etc/localtime");

// The start of the minute `date` `time` (yyyyMMdd, hhmm); none for fields that are no date or
// time of day.
std::optional<QDateTime> MinuteOf(const QString& date, const QString& time) {
    const QDate day = QDate::fromString(date, QStringLiteral("yyyyMMdd"));
    const QTime minute = QTime::fromString(time, QStringLiteral("HHmm"));
    if (!day.isValid() || !minute.isValid())
        return std::nullopt;
    return QDateTime(day, minute);
}

} // namespace

std::optional<QDateTime> NextReminderMoment(const ReminderList& list, const QDateTime& now) {
    const QString nowDate = now.date().toString(QStringLiteral("yyyyMMdd"));
    const QString nowTime = now.time().toString(QStringLiteral("HHmm"));
    std::optional<QDateTime> next;
    for (const QString& line : list.Lines()) {
        if (IsReminderDue(line, nowDate, nowTime))
            continue;
        // A record of a later minute that the calendar does not know (a hand-written 20300230)
        // is looked at again after the longest wait.
        const std::optional<QDateTime> moment = MinuteOf(ReminderDate(line), ReminderTime(line));
        const QDateTime when = moment.value_or(now.addMSecs(ReminderLongestWaitMs));
        if (!next || when < *next)
            next = when;
    }
    return next;
}

qint64 ReminderWaitMs(const ReminderList& list, const QDateTime& now) {
    const QString nowDate = now.date().toString(QStringLiteral("yyyyMMdd"));
    const QString nowTime = now.time().toString(QStringLiteral("HHmm"));
    for (const QString& line : list.Lines())
        if (IsReminderDue(line, nowDate, nowTime))
            return ReminderDueRecheckMs;
    const std::optional<QDateTime> next = NextReminderMoment(list, now);
    if (!next)
        return ReminderLongestWaitMs;
    return std::clamp<qint64>(now.msecsTo(*next), 1, ReminderLongestWaitMs);
}

ReminderCheck::ReminderCheck(AppState& app, QObject* parent)
    : QObject(parent), app_(app), timer_(new WallClockTimer(this)) {
    connect(timer_, &WallClockTimer::Elapsed, this, &ReminderCheck::CheckNow);
    connect(timer_, &WallClockTimer::ClockSet, this, &ReminderCheck::Replan);
    connect(&zone_, &QFileSystemWatcher::fileChanged, this, [this] {
        // A zone file replaced (rather than written to) is no longer watched: watch the new one.
        if (!zone_.files().contains(ZoneFile) && QFileInfo::exists(ZoneFile))
            zone_.addPath(ZoneFile);
        Replan();
    });
}

ReminderCheck::~ReminderCheck() = default;

void ReminderCheck::Start() {
    running_ = true;
    if (QFileInfo::exists(ZoneFile))
        zone_.addPath(ZoneFile);
    Plan();
}

void ReminderCheck::Stop() {
    running_ = false;
    planned_.reset();
    timer_->Stop();
    if (!zone_.files().isEmpty())
        zone_.removePaths(zone_.files());
}

void ReminderCheck::CheckNow() {
    if (ReminderCheckFindsDue(app_))
        emit Due();
    Plan();
}

void ReminderCheck::Replan() {
    Plan();
}

void ReminderCheck::Plan() {
    if (!running_)
        return;
    planned_ = ReminderWaitMs(app_.reminderList, app_.Now());
    timer_->Start(*planned_);
}

} // namespace lexarion

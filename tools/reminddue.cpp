/*
 * Decides when the reminder pop-up opens and keeps the records it pages through. DueReminders
 * holds the due records in list order, a parallel shown_ flag for each, and a 1-based current
 * page. Load starts over, AddNewlyDue appends records that have fallen due since, and Previous and
 * Next move the page and mark each page reached as shown. PurgeShownReminders then removes only
 * the shown records from the user's list and saves it.
 */
#include "tools/reminddue.h"

#include "core/appstate.h"

namespace lexarion {

bool ReminderCheckFindsDue(const AppState& app) {
    // While a dialog is showing, nothing counts as due, so the check waits.
    if (app.dialogShowing)
        return false;
    const QString nowDate = CurrentReminderDate(app);
    const QString nowTime = CurrentReminderTime(app);
    for (const QString& line : app.reminderList.Lines())
        if (IsReminderDue(line, nowDate, nowTime))
            return true;
    return false;
}

void DueReminders::Load(const ReminderList& list, const QString& nowDate, const QString& nowTime) {
    Clear();
    AddNewlyDue(list, nowDate, nowTime);
}

void DueReminders::MarkCurrentShown() {
    // The bounds are checked because currentDue_ stays 1 even with no records.
    if (currentDue_ >= 1 && currentDue_ <= shown_.size())
        shown_[currentDue_ - 1] = true;
}

void DueReminders::Load(const AppState& app) {
    Load(app.reminderList, CurrentReminderDate(app), CurrentReminderTime(app));
}

qsizetype DueReminders::AddNewlyDue(const ReminderList& list, const QString& nowDate,
                                    const QString& nowTime) {
    // CurrentText judges overdue against the date of the latest load or addition.
    loadDate_ = nowDate;
    // Each record held counts once against an equal record of the list.
    QStringList held = records_;
    qsizetype added = 0;
    for (const QString& line : list.Lines()) {
        // If the list holds the same due record twice and records_ holds it once, the first copy
        // uses up the held one and the second is added.
        if (!IsReminderDue(line, nowDate, nowTime) || held.removeOne(line))
            continue;
        records_.append(line);
        shown_.append(false);
        ++added;
    }
    // The first record held is on the screen at once; later ones wait to be turned to.
    MarkCurrentShown();
    return added;
}

qsizetype DueReminders::AddNewlyDue(const AppState& app) {
    return AddNewlyDue(app.reminderList, CurrentReminderDate(app), CurrentReminderTime(app));
}

bool DueReminders::Previous() {
    if (currentDue_ < 2)
        return false;
    --currentDue_;
    MarkCurrentShown();
    return true;
}

bool DueReminders::Next() {
    // With no records, 1 >= 0, so nothing moves.
    if (currentDue_ >= records_.size())
        return false;
    ++currentDue_;
    MarkCurrentShown();
    return true;
}

QString DueReminders::CurrentText() const {
    if (currentDue_ < 1 || currentDue_ > records_.size())
        return {};
    const QString& line = records_.at(currentDue_ - 1);
    const QString overdue = IsReminderOverdue(line, loadDate_) ? u"（已过期）"_qs : QString();
    return u"时间: "_qs + ReminderDisplayText(ReminderDate(line), ReminderTime(line)) + overdue +
           u"\r\n\r\n事情: "_qs + ReminderText(line);
}

QString DueReminders::PageText() const {
    if (records_.isEmpty())
        return {};
    return u"第 %1 条，共 %2 条"_qs.arg(currentDue_).arg(records_.size());
}

QStringList DueReminders::ShownRecords() const {
    QStringList shown;
    for (qsizetype i = 0; i < records_.size(); ++i)
        if (shown_[i])
            shown.append(records_[i]);
    return shown;
}

void DueReminders::Clear() {
    records_.clear();
    shown_.clear();
    currentDue_ = 1;
}

bool PurgeShownReminders(AppState& app, const DueReminders& shown) {
    // One list record goes for each shown record, so an equal record that was never shown stays.
    RemoveReminders(app.reminderList, shown.ShownRecords());
    return SaveReminders(app);
}

} // namespace lexarion

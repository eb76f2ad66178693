#pragma once

// The reminder pop-up as logic: the background check that decides when it opens, and the
// records it pages through. The window only shows what this holds.

#include "tools/reminders.h"

#include <QString>
#include <QStringList>

namespace lexarion {

class AppState;

// True when the check should show the pop-up now: no window of the program holds the screen
// and some record of the user's list is due at the current date and time.
bool ReminderCheckFindsDue(const AppState& app);

// The records that were due when the pop-up opened, in list order, and the one shown.
class DueReminders {
public:
    // Takes every record of `list` due at (nowDate, nowTime); the first is shown.
    void Load(const ReminderList& list, const QString& nowDate, const QString& nowTime);
    // The same at the program's current date and time, on the user's list.
    void Load(const AppState& app);
    // Adds, after the pages already held, the records of `list` that have fallen due since and
    // are not held yet; the record shown stays (the page count tells of the new pages). Returns
    // how many were added.
    qsizetype AddNewlyDue(const ReminderList& list, const QString& nowDate, const QString& nowTime);
    qsizetype AddNewlyDue(const AppState& app);
    // The records held, each of which the pop-up offers to the user.
    const QStringList& Records() const { return records_; }
    // The records the user has had on the screen: the one shown at the opening and each one
    // paged to since; a page taken in but never turned to is not among them.
    QStringList ShownRecords() const;

    qsizetype Count() const { return records_.size(); }
    bool IsEmpty() const { return records_.isEmpty(); }
    // 1-based position of the record shown; 1 also while the list is empty.
    qsizetype CurrentDue() const { return currentDue_; }

    // "向前": one record back; false (and nothing changed) at the first.
    bool Previous();
    // "向后": one record on; false (and nothing changed) at the last.
    bool Next();

    // "时间: <date and time>" CR LF CR LF "事情: <text>" for the record shown, the time followed
    // by "(已过期)" for a record of an earlier day; empty when there is none.
    QString CurrentText() const;
    // "第 1 条，共 2 条": which page is shown of how many; empty when there is none.
    QString PageText() const;

    void Clear();

private:
    void MarkCurrentShown();

    QStringList records_;
    QList<bool> shown_; // for each record, whether it has been on the screen
    qsizetype currentDue_ = 1;
    QString loadDate_; // the date the records were taken on
};

// What closing the pop-up does with the user's list, by its close button, Escape or the window's
// close alike: the records it showed are removed, and only they (one fallen due meanwhile, taken
// into its pages but never turned to, stays for the next check), and the list is written to the
// reminder file at once, so that a reminder once shown does not come back after a crash.
// Returns whether the file was written.
bool PurgeShownReminders(AppState& app, const DueReminders& shown);

} // namespace lexarion

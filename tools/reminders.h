#pragma once

// Reminders: dated notes that pop up when due. A record is one line of three TAB-separated
// fields: the date as 8 digits (yyyyMMdd), the time of day as 4 digits (hhmm), and free text.
// Both numbers carry leading zeros, so comparing them as text compares them in time.
//
// The user's records live in users/<user>/remind.txt, loaded once at start-up into
// `AppState::reminderList` and written back as each change is made (and at shutdown), merged
// with what the file gained or lost meanwhile. Lines the program cannot read as records
// (comments, other forms) are written back unchanged.

#include "core/linelist.h"

#include <QString>
#include <optional>

namespace lexarion {

class AppState;

using ReminderList = LineList;

inline constexpr auto ReminderFileName = u"remind.txt";

// The record a line of the file stands for: the line itself when it is a record as the program
// writes them (three TAB-separated fields or more, an 8-digit date, a 4-digit time); the same
// written by hand with blanks between the fields or a 3-digit time ("930") as the record it
// means; nothing for a line that is not a record.
std::optional<QString> ReadReminderLine(const QString& line);

// The first, second and third field of a record line; empty when the line has no such field.
// Fields after the third are kept in the line but never shown.
QString ReminderDate(const QString& line);
QString ReminderTime(const QString& line);
QString ReminderText(const QString& line);

// date + TAB + time + TAB + text. A TAB or line break inside a field is written as a blank, so
// that a record always stays one line of three fields.
QString MakeReminderLine(const QString& date, const QString& time, const QString& text);

// The 8-digit date of (year, month, day) after carrying, as a calendar does: month 13 is January
// of the next year, month 0 December of the one before, day 0 the last day of the previous
// month, a day past the month's end runs on into the next month. Dates before 0000-01-01 or
// after 9999-12-31, which 8 digits cannot hold, are taken as those limits.
QString FormatReminderDate(int year, int month, int day);
// The 4-digit time of day of (hour, minute) after carrying minutes into hours and hours into
// days; a time before midnight is that time of the day before (hour 0, minute -1 is "2359").
QString FormatReminderTime(int hour, int minute);

// "2004年01月05日 09:30" for the date 20040105 and the time 0930.
QString ReminderDisplayText(const QString& date, const QString& time);

// True when the record's date and time together are not after (nowDate, nowTime): a record of
// yesterday at 23:00 is due at once today.
bool IsReminderDue(const QString& line, const QString& nowDate, const QString& nowTime);
// True when the record fell due on an earlier day than `nowDate`.
bool IsReminderOverdue(const QString& line, const QString& nowDate);

// The current date and time of day of the program's clock, seconds left out.
QString CurrentReminderDate(const AppState& app);
QString CurrentReminderTime(const AppState& app);

QString ReminderFilePath(const AppState& app);

// Empties `reminderList`, then fills it with the records of the user's file in file order
// (ReadReminderLine), creating the file empty when it is missing. Other lines stay in the file
// only. TooLarge for a file over MaxFileBytes(FileKind::Reminders), Failed when it cannot be
// created or read.
enum class ReminderLoad { Loaded, Failed, TooLarge };
ReminderLoad LoadReminderFile(AppState& app);
bool LoadReminders(AppState& app);

// Replaces the file with the records of `reminderList` after the unreadable lines of the file,
// in the encoding the file was read in, atomically: a save that fails leaves the file exactly as
// it was and is told to the user (core/savelog.h). Records added to or removed from the file
// since it was read are merged in first, and the list takes them on. Returns whether it was
// saved.
bool SaveReminders(AppState& app);

// Puts the record made of date, time and text in place of the one at the 0-based `position`.
// False, and the list unchanged, when there is no record there.
bool UpdateReminder(ReminderList& list, qint64 position, const QString& date, const QString& time,
                    const QString& text);

// Removes every record that is due at (nowDate, nowTime), keeping the others in their order.
void RemoveDueReminders(ReminderList& list, const QString& nowDate, const QString& nowTime);
// The same at the current date and time, on the user's list.
void RemoveDueReminders(AppState& app);
// Removes one record for each of `records` (each as often as it occurs there).
void RemoveReminders(ReminderList& list, const QStringList& records);

} // namespace lexarion

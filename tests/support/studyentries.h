#pragma once

// Study log entries made in tests: a local date and time in a named time zone, and an event of
// a word at that moment, as the program's clock would have logged it.

#include "memory/studylog.h"

#include <QTimeZone>

namespace lexarion::testing {

inline const QTimeZone Shanghai("Asia/Shanghai");
inline const QTimeZone Berlin("Europe/Berlin");
inline const QTimeZone NewYork("America/New_York");

inline QDateTime At(int y, int mo, int d, int h, int mi, const QTimeZone& zone = Shanghai) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi), zone);
}

inline StudyLogEntry Event(StudyEventKind kind, const char* word, const QDateTime& time,
                           int rating = 0, qint64 answer = -1) {
    StudyLogEntry entry;
    entry.kind = kind;
    entry.word = QString::fromUtf8(word);
    entry.list = QStringLiteral("cet-4.wsl");
    entry.rating = rating;
    entry.answerMilliseconds = answer;
    entry.utcMilliseconds = time.toMSecsSinceEpoch();
    entry.offsetSeconds = time.offsetFromUtc();
    return entry;
}

} // namespace lexarion::testing

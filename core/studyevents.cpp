/*
 * Passes study events to the reporter the application holds, filling an unset time from the
 * program's clock, and names the loaded list.
 */
#include "core/studyevents.h"

#include "core/appstate.h"

#include <QFileInfo>

namespace lexarion {

void ReportStudyEvent(const AppState& app, StudyEvent event) {
    if (!app.studyEvents) {
        return;
    }
    // A time the caller set is kept; only an invalid time is filled.
    if (!event.time.isValid()) {
        event.time = app.Now();
    }
    app.studyEvents->Report(event);
}

void ReportStudyEvent(const AppState& app, StudyEventKind kind, const QString& word,
                      const QString& list, qint64 answerMilliseconds) {
    StudyEvent event;
    event.kind = kind;
    event.word = word;
    event.list = list;
    event.answerMilliseconds = answerMilliseconds;
    ReportStudyEvent(app, std::move(event));
}

QString LoadedListName(const AppState& app) {
    // An empty path gives an empty name.
    return app.loadedWordListPath.isEmpty() ? QString()
                                            : QFileInfo(app.loadedWordListPath).fileName();
}

} // namespace lexarion

#include "core/studyevents.h"

#include "core/appstate.h"

namespace lexarion {

void ReportStudyEvent(const AppState& app, StudyEvent event) {
    if (!app.studyEvents) {
        return;
    }
    if (!event.time.isValid()) {
        event.time = app.Now();
    }
    app.studyEvents->Report(event);
}

} // namespace lexarion

#pragma once

// A listener to the study events that keeps each one, in order, for a test to check.

#include "core/appstate.h"
#include "core/studyevents.h"

#include <QList>
#include <ostream>

namespace lexarion::testing {

class RecordingStudyEvents : public StudyEventReporter {
public:
    // Listens to `app`'s events from now on, until it goes.
    explicit RecordingStudyEvents(AppState& app) : app_(app) { app_.studyEvents = this; }
    ~RecordingStudyEvents() override {
        if (app_.studyEvents == this)
            app_.studyEvents = nullptr;
    }

    QList<StudyEvent> events;

    void Report(const StudyEvent& event) override { events << event; }

    // The events of one kind, in order.
    QList<StudyEvent> Of(StudyEventKind kind) const {
        QList<StudyEvent> found;
        for (const StudyEvent& event : events)
            if (event.kind == kind)
                found << event;
        return found;
    }
    // The words of the events of one kind, in order.
    QStringList WordsOf(StudyEventKind kind) const {
        QStringList words;
        for (const StudyEvent& event : Of(kind))
            words << event.word;
        return words;
    }

private:
    AppState& app_;
};

} // namespace lexarion::testing

namespace lexarion {

// How a failed comparison shows an event.
inline void PrintTo(const StudyEvent& event, std::ostream* os) {
    *os << "{kind " << int(event.kind) << ", " << event.word.toStdString() << ", "
        << event.list.toStdString() << ", " << event.answerMilliseconds << " ms}";
}

} // namespace lexarion

#pragma once

// What the learner did with a word, as the windows see it: shown, heard, typed, given up,
// graded, looked up, put into or taken out of the new-word book. The windows report each event
// once, when it happens, through the reporter the application object holds; whoever learns from
// the events (the study log, the memory model) listens there. A test injects a recorder.

#include <QDateTime>
#include <QString>

namespace lexarion {

class AppState;

enum class StudyEventKind {
    Shown,           // the word window put the word on the screen
    Heard,           // the word was read aloud to its end
    TypedRight,      // the typing test took the word as typed
    TypedWrong,      // the typing test refused a try
    GaveUp,          // "不懂" in the typing test
    Graded,          // the learner graded the word (rating 1 to 4)
    LookedUp,        // the lookup window showed the word's entry
    AddedToBook,     // the word went into the new-word book
    DeletedFromBook, // the word was taken out of the new-word book
    Undone,          // the learner took back their last grade of the word (rating: that grade)
};

struct StudyEvent {
    StudyEventKind kind = StudyEventKind::Shown;
    // The word as its list spells it; the key of the event (not its place in the list).
    QString word;
    // The file name of the word list the word came from ("cet-4.wsl", "MyDict.wsl"), empty
    // where there is none (the lookup dictionary).
    QString list;
    // From the program's clock (AppState::Now()).
    QDateTime time;
    // 1 Again, 2 Hard, 3 Good, 4 Easy; 0 where the event carries no rating.
    int rating = 0;
    // How long the answer took, in milliseconds; -1 where the event has no answer.
    qint64 answerMilliseconds = -1;
};

class StudyEventReporter {
public:
    virtual ~StudyEventReporter() = default;
    virtual void Report(const StudyEvent& event) = 0;
    // Writes what could not be kept yet (a full disk): called now and then, and at the end.
    virtual void Flush() {}
};

// Hands `event` to the application's reporter, if it has one; `event.time` is filled from the
// program's clock when it is not set.
void ReportStudyEvent(const AppState& app, StudyEvent event);
// The same for an event about `word` of `list` at the program's clock's time.
void ReportStudyEvent(const AppState& app, StudyEventKind kind, const QString& word,
                      const QString& list, qint64 answerMilliseconds = -1);

// The file name of the loaded word list, the `list` of an event about one of its words; empty
// when the last load failed.
QString LoadedListName(const AppState& app);

} // namespace lexarion

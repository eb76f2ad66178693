#include "memorize/sequencer.h"

#include "core/appstate.h"
#include "core/settings.h"
#include "core/speech.h"
#include "core/studyevents.h"
#include "core/wordposition.h"
#include "memorize/studyplan.h"
#include "wordlist/wordentry.h"

#include <algorithm>
#include <chrono>
#include <random>

namespace lexarion {

namespace {

// How many shown words the previous-word command can go back through.
constexpr size_t HistoryLength = 64;

WordOrder Direction(const AppState& app) {
    return Read(app, setting::Direction);
}

qint32 ClockDraw(qint32 first, qint32 last) {
    // Seeded from the clock at every draw; in nanoseconds, so that draws following each other
    // within one millisecond still differ.
    const auto now = quint64(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    std::seed_seq seed{quint32(now), quint32(now >> 32)};
    std::mt19937 generator(seed);
    std::uniform_int_distribution<qint32> pick(first, last);
    return pick(generator);
}

} // namespace

Sequencer::Sequencer(AppState& app, WordDisplay& display, PlayMenu& menu, QObject* parent)
    : QObject(parent), app_(app), display_(display), menu_(menu), randomDraw_(ClockDraw) {
    timer1_.setInterval(DefaultWordIntervalMs);
    connect(&timer1_, &QTimer::timeout, this, &Sequencer::OnWordTimer);
    timer2_.setInterval(SpeechDelayMs);
    connect(&timer2_, &QTimer::timeout, this, &Sequencer::OnSpeechDelay);
    revealTimer_.setSingleShot(true);
    revealTimer_.setInterval(SilentRevealPauseMs);
    connect(&revealTimer_, &QTimer::timeout, this, [this] {
        EnterPhase(playing_ ? PlaybackPhase::WaitingForNext : PlaybackPhase::Paused);
        if (!explanationHeldBack_)
            return;
        explanationHeldBack_ = false;
        RevealExplanation();
    });
}

void Sequencer::Open(const QString& hint, bool autoPlay) {
    word_ = {OpeningWordText.toString(), true};
    pronounce_ = {QString(), true};
    explanation_ = {autoPlay ? ReadingListText.toString() : hint, true};
    // The first StartPlay turns this over.
    playing_ = !autoPlay;
    menu_.SetPlayChecked(playing_);
    EnterPhase(PlaybackPhase::Paused);
}

void Sequencer::EnterPhase(PlaybackPhase phase) {
    phase_ = phase;
    // The speech delay and the silent reveal belong to their phases: entering one starts its
    // timer afresh, leaving it stops the timer.
    if (phase == PlaybackPhase::WaitingToSpeak)
        timer2_.start();
    else
        timer2_.stop();
    if (phase == PlaybackPhase::RevealingSilent)
        revealTimer_.start();
    else
        revealTimer_.stop();
    KeepWordTimer();
}

void Sequencer::KeepWordTimer() {
    // While playing, the word timer runs in every phase but the word being spoken (the interval
    // runs from the end of the speech) and the stop at closing. A running timer is left to run.
    const bool runs =
        playing_ && phase_ != PlaybackPhase::Speaking && phase_ != PlaybackPhase::Paused;
    if (!runs)
        timer1_.stop();
    else if (!timer1_.isActive())
        timer1_.start();
}

void Sequencer::RevealPronounce() {
    pronounce_.visible = true;
    display_.PrintPronounce();
}

void Sequencer::RevealExplanation() {
    explanation_.visible = true;
    display_.PrintExplanation();
}

void Sequencer::SetWordInterval(int milliseconds) {
    // A new interval restarts a running timer: the same one again must not hold the next word
    // back.
    if (timer1_.interval() != std::max(1, milliseconds))
        timer1_.setInterval(std::max(1, milliseconds));
}

void Sequencer::ApplyStoredWordInterval() {
    const qint32 seconds = Read(app_, setting::WordInterval);
    // The settings dialog offers 1 to 60 seconds; anything else in the file is held to that.
    SetWordInterval(std::clamp(seconds, 1, 60) * 1000);
}

void Sequencer::StartPlay() {
    menu_.RememberFormCheckMainMenu();
    playing_ = !playing_;
    menu_.SetPlayChecked(playing_);
    if (playing_) {
        timer1_.stop(); // the interval to the next word runs from now
        PlayNext();
        // Nothing to show (an empty list, a hidden window): the word timer still steps.
        if (phase_ == PlaybackPhase::Paused)
            EnterPhase(PlaybackPhase::WaitingForNext);
        KeepWordTimer();
    } else if (phase_ == PlaybackPhase::WaitingToSpeak || phase_ == PlaybackPhase::WaitingForNext) {
        EnterPhase(PlaybackPhase::Paused);
    } else {
        // A word being spoken is not cut off, nor is a held-back explanation kept from showing.
        KeepWordTimer();
    }
}

void Sequencer::Stop() {
    EnterPhase(PlaybackPhase::Paused);
}

qint32 Sequencer::NextPosition(qint32 first, qint32 last) {
    const qint32 current = app_.currentWordIndex;
    const WordOrder direction = Direction(app_);
    qint32 next;
    if (direction == WordOrder::InOrder) {
        next = current + 1;
        if (next < first || next > last)
            next = first;
    } else if (direction == WordOrder::Reverse) {
        next = current - 1;
        if (next < first || next > last)
            next = last;
    } else {
        // The shown word is left out of the draw, so the same word never comes twice in a row
        // while the group has another one.
        if (current >= first && current <= last && last > first) {
            next = randomDraw_(first, last - 1);
            if (next >= current)
                ++next;
        } else {
            next = randomDraw_(first, last);
        }
        if (next < first || next > last)
            next = first;
    }
    return next;
}

void Sequencer::PlayNext() {
    if (app_.wordList.Count() == 0) {
        word_.text = EmptyWordListText.toString();
        display_.PrintWord();
        return;
    }
    if (!display_.IsShown())
        return;
    const GroupRange range = GetGroupRange(app_);
    ShowPosition(NextPosition(range.first, range.last));
}

void Sequencer::ShowPosition(qint32 position) {
    MoveCurrentWord(app_, WordMove::Step, position);
    if (position < 1 || position > app_.wordList.Count())
        return;
    const QStringList fields = app_.wordList.Item(position).split(u'#');
    if (fields.size() < 2)
        return;
    RememberShown(position);

    word_.visible = pronounce_.visible = explanation_.visible = false;
    const auto field = [&fields](qsizetype i) {
        QString text = TrimSpaces(fields[i]).toString();
        const qsizetype limit = i == 1 ? MaxExplanationLength : MaxWordLength;
        if (text.size() > limit) {
            qsizetype keep = limit;
            if (text.at(keep - 1).isHighSurrogate())
                --keep; // never half a character
            text = text.left(keep) + u'…';
        }
        return text;
    };
    word_.text = field(0);
    word_.visible = Read(app_, setting::ShowWord);
    pronounce_.text =
        Read(app_, setting::ShowPronounce) && fields.size() >= 3 ? field(2) : QString();
    // Stepping shows the explanation of a user who never chose.
    const bool showExplanation = Read(app_, setting::ShowExplanation);
    explanation_.text = showExplanation ? field(1) : QString();

    display_.PrintWord();
    RevealPronounce();
    // The word's own spelling is the key, never the text cut for the label.
    ReportStudyEvent(app_, StudyEventKind::Shown, TrimSpaces(fields[0]).toString(),
                     LoadedListName(app_));
    explanationHeldBack_ = showExplanation && Read(app_, setting::DelayExplanation);
    if (showExplanation && !explanationHeldBack_)
        RevealExplanation();
    EnterPhase(PlaybackPhase::WaitingToSpeak);
}

void Sequencer::RememberShown(qint32 position) {
    history_.push_back({position, app_.loadedWordListPath});
    if (history_.size() > HistoryLength)
        history_.pop_front();
}

void Sequencer::OnWordTimer() {
    PlayNext();
    AdvancePlan(app_);
}

void Sequencer::OnSpeechDelay() {
    // Stepping speaks for a user who never chose. Without an engine nothing would ever report
    // the end of a speech. The engine's start of the speech moves on to Speaking.
    const bool speak = Read(app_, setting::EnableSpeak) && app_.speech;
    if (!speak && explanationHeldBack_)
        EnterPhase(PlaybackPhase::RevealingSilent);
    else
        EnterPhase(playing_ ? PlaybackPhase::WaitingForNext : PlaybackPhase::Paused);
    if (speak)
        ReadAgain();
}

void Sequencer::ReadAgain() {
    const qint32 position = app_.currentWordIndex;
    if (app_.wordList.IsValidPosition(position))
        spokenWord_ = {TrimSpaces(EntryWord(app_.wordList.Item(position), QString())).toString(),
                       LoadedListName(app_)};
    SpeakText(app_.speech, MakeSpeechText(app_, word_.text));
}

void Sequencer::PreWord() {
    if (Direction(app_) == WordOrder::InOrder) {
        MoveCurrentWord(app_, WordMove::Step, app_.currentWordIndex - 2);
        PlayNext();
        return;
    }
    if (app_.wordList.Count() == 0 || !display_.IsShown()) {
        PlayNext();
        return;
    }
    // Back through the words as they were shown: drop the shown one, then show the one before
    // it (which becomes the newest again). Without an earlier word the shown word stays.
    if (!history_.empty())
        history_.pop_back();
    while (!history_.empty()) {
        const Shown previous = history_.back();
        history_.pop_back();
        if (previous.list == app_.loadedWordListPath && previous.position >= 1 &&
            previous.position <= app_.wordList.Count()) {
            ShowPosition(previous.position);
            return;
        }
    }
    ShowPosition(app_.currentWordIndex);
}

void Sequencer::NextWord() {
    PlayNext();
    AdvancePlan(app_);
}

void Sequencer::PreviousGroup() {
    lexarion::PreviousGroup(app_);
}

void Sequencer::NextGroup() {
    lexarion::NextGroup(app_);
}

void Sequencer::SpeechStarted() {
    // While the shown word waits for its delay, another speech is left to it: the word's own
    // speech cuts it off.
    if (phase_ != PlaybackPhase::WaitingToSpeak)
        EnterPhase(PlaybackPhase::Speaking);
}

void Sequencer::SpeechEnded() {
    // Heard once, for the word this window had read aloud (not for another window's speech).
    if (spokenWord_) {
        ReportStudyEvent(app_, StudyEventKind::Heard, spokenWord_->word, spokenWord_->list);
        spokenWord_.reset();
    }
    if (Read(app_, setting::ShowExplanation)) {
        explanationHeldBack_ = false;
        RevealExplanation();
    }
    if (phase_ == PlaybackPhase::Speaking)
        EnterPhase(playing_ ? PlaybackPhase::WaitingForNext : PlaybackPhase::Paused);
    // The interval to the next word runs from the end of the speech.
    if (playing_ && phase_ != PlaybackPhase::Paused)
        timer1_.start();
}

QString Sequencer::MakeSpeechText(const AppState& app, const QString& word) {
    QString t = TrimSpaces(word.toUpper()).toString();
    if (Read(app, setting::SpeakLetter) && !t.contains(u' ')) {
        QString spelled;
        for (const QChar c : t)
            spelled += c + u',';
        while (spelled.endsWith(u' '))
            spelled.chop(1);
        t = spelled + u',' + t;
    }
    t.replace(u'.', u',');
    return t;
}

void SpeechStartHandler(bool& speakingStarted, Sequencer* wordWindow) {
    if (speakingStarted)
        return;
    if (wordWindow)
        wordWindow->SpeechStarted();
    speakingStarted = true;
}

void SpeechEndHandler(bool& speakingStarted, Sequencer* wordWindow) {
    if (!speakingStarted)
        return;
    if (wordWindow)
        wordWindow->SpeechEnded();
    speakingStarted = false;
}

} // namespace lexarion

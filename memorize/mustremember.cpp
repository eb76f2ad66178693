#include "memorize/mustremember.h"

#include "core/appstate.h"
#include "core/settingkeys.h"
#include "core/settings.h"
#include "core/studyevents.h"
#include "core/wordposition.h"
#include "memory/studymemory.h"
#include "memorize/studyplan.h"
#include "platform/numbertext.h"
#include "wordlist/mydict.h"
#include "wordlist/wordentry.h"

#include <QHash>
#include <algorithm>
#include <limits>

namespace lexarion {

namespace {


} // namespace

bool IsMustRememberEnabled(const AppState& app) {
    return Read(app, setting::EnableMustRemember);
}

bool HasTestWords(const AppState& app) {
    return !app.wordList.IsEmpty();
}

bool MustRememberMinuteTick(const AppState& app, int& counter) {
    if (app.dialogShowing || !IsMustRememberEnabled(app))
        return false;
    const int interval = Read(app, setting::ShowInterval);
    if (counter < interval) {
        ++counter;
        return false;
    }
    counter = 1;
    return true;
}

MustRememberTest::MustRememberTest(AppState& app) : app_(app) {}

void MustRememberTest::Load() {
    OpenPlanForMustRemember(app_);
    NextTestWord();
    AdvancePlan(app_);
}

namespace {

// With "按记忆曲线选词" on: the position in the loaded list of the due word most at risk of being
// forgotten. Only words of the loaded list are taken, since the test's "不懂" puts the loaded
// entry into the book; a due word of another list waits for the review window.
std::optional<qint64> MostAtRiskPosition(const AppState& app) {
    const StudyMemory* memory = StudyMemoryOf(app);
    if (!memory || !Read(app, setting::ByMemoryCurve))
        return std::nullopt;
    const MemoryModel& model = memory->Model();
    const QDateTime now = app.Now();
    if (model.DueCount(now) == 0)
        return std::nullopt;
    QHash<QString, qint64> positions;
    // A word the list holds twice is taken at its first place.
    for (qint64 i = app.wordList.Count(); i >= 1; --i)
        positions.insert(MemoryModel::Key(EntryWord(app.wordList.Item(i), QString())), i);
    for (const int index : model.ReviewQueue(now)) {
        if (!model.At(index).reviewed)
            break; // the new words follow the due ones
        if (const auto found = positions.constFind(MemoryModel::Key(model.At(index).word));
            found != positions.cend())
            return *found;
    }
    return std::nullopt;
}

} // namespace

void MustRememberTest::NextTestWord() {
    const GroupRange range = GetGroupRange(app_);
    qint64 position = qint64(app_.currentWordIndex) + 1;
    if (position < range.first || position > range.last)
        position = range.first;
    if (const std::optional<qint64> due = MostAtRiskPosition(app_))
        position = *due;
    MoveCurrentWord(app_, WordMove::Test, qint32(position));
    const QString entry = app_.wordList.Item(position);

    wordVisible_ = Read(app_, setting::TestShowWord);
    explanationVisible_ = Read(app_, setting::TestShowExplanation);
    pronounceVisible_ = Read(app_, setting::TestShowPronounce);
    word_ = EntryWord(entry, QString());
    pronounce_ = EntryPronounce(entry, u"//"_qs);
    explanation_ = EntryExplanation(entry, QString());
    SetMessage(MustRememberIntroMessage.toString(), MessageRed);
    remainingEntries_ = 1;
    givenUp_ = false;
    shownAt_ = app_.Now();
}

void MustRememberTest::Report(StudyEventKind kind) const {
    ReportStudyEvent(app_, kind, word_, LoadedListName(app_),
                     std::max<qint64>(0, shownAt_.msecsTo(app_.Now())));
}

void MustRememberTest::Continue() {
    NextTestWord();
    AdvancePlan(app_);
}

void MustRememberTest::CheckTypedWord(const QString& typed) {
    // Recall is asked until the word is typed or given up; the copies typed after "不懂" are
    // penalty, and a done word asks nothing: neither is reported.
    const bool asked = remainingEntries_ >= 1 && !givenUp_;
    if (typed.compare(word_, Qt::CaseInsensitive) != 0) {
        if (asked)
            Report(StudyEventKind::TypedWrong);
        SetMessage(MustRememberWrongMessage.toString(), MessageRed);
        return;
    }
    if (asked)
        Report(StudyEventKind::TypedRight);
    --remainingEntries_;
    wordVisible_ = true;
    if (remainingEntries_ >= 1) {
        SetMessage(u"恭喜!本次输入正确.但你还要罚写 "_qs + QString::number(remainingEntries_) +
                       u" 次,按回车继续."_qs,
                   MessageBlue);
    } else if (app_.currentWordIndex < GetGroupRange(app_).last) {
        SetMessage(MustRememberNextMessage.toString(), MessageBlue);
    } else {
        SetMessage(MustRememberGroupDoneMessage.toString(), MessageBlue);
    }
}

void MustRememberTest::GiveUp() {
    if (!givenUp_)
        Report(StudyEventKind::GaveUp);
    givenUp_ = true;
    wordVisible_ = pronounceVisible_ = explanationVisible_ = true;
    remainingEntries_ = Read(app_, setting::RepeatTimes);
    if (!IsMyDictLoaded(app_))
        AddToMyDict(app_);
    SetMessage(u"因为你不懂这个单词,所以此单词将到你的生词库中,并且你要罚写这个单词 "_qs +
                   QString::number(remainingEntries_) + u" 次"_qs,
               MessageRed);
}

void MustRememberTest::SetMessage(const QString& text, qint32 color) {
    message_ = text;
    messageColor_ = color;
}

qint32 ClampedWholeNumber(const QString& text, qint32 minimum) {
    if (!IsNumericText(text))
        return minimum;
    const double number = NumberValue(text);
    const std::optional<qint32> value = RoundToInt32(number);
    if (!value) // beyond a whole number: the largest one, or the minimum for a negative one
        return number > 0 ? std::numeric_limits<qint32>::max() : minimum;
    return std::max(*value, minimum);
}

QString ClampToMinimum(const QString& text, int minimum) {
    return QString::number(ClampedWholeNumber(text, minimum));
}

} // namespace lexarion

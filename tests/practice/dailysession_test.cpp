// The daily session over a real user folder: a study log, the current list and a small
// dictionary in the shipped format, the memory model listening to the events, the clock
// injected. The queue's order, the kinds of question, the grades the answers give and the lines
// they write at once, the steps coming back after their minutes, and the figures of progress
// and end.

#include "practice/dailyfixture.h"
#include "practice/dailysession.h"

#include <gtest/gtest.h>

using namespace lexarion;
using namespace lexarion::testing;

namespace {

QDateTime Day(int day, int hour, int minute = 0, int second = 0) {
    return QDateTime(QDate(2026, 6, day), QTime(hour, minute, second), Shanghai);
}

class DailySessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFixtureDictionary(f.folder);
        f.folder.Write("Dicts/cet-4.wsl", Gb(";四级\r\napple#n. 苹果#ˈæpl\r\nbread#n. 面包\r\n"
                                             "chair#n. 椅子, 主席\r\nhouse#n. 房子, 住宅\r\n"));
        f.app.SetClock([this] { return now; });
        now = Day(20, 9);
    }

    // The log as it stands, then the user logged in with the current list loaded.
    void LogIn(const std::vector<StudyLogEntry>& entries, int newWordsPerDay = 20) {
        QByteArray log = "# Lexarion study log 1\n";
        for (const StudyLogEntry& entry : entries)
            log += FormatStudyLogLine(entry);
        f.folder.Write("users/Alice/studylog.txt", log);
        WriteSetting(f.app, setting::NewWordsPerDay, QString::number(newWordsPerDay));
        ASSERT_TRUE(LoadWordList(f.app, f.folder.File("Dicts/cet-4.wsl")));
        memory = std::make_unique<StudyMemory>(UserFilePath(f.app, "studylog.txt"),
                                               UserFilePath(f.app, "MyDict.wsl"),
                                               ReadMemorySettings(f.app), now);
        f.app.studyEvents = memory.get();
        files = LoadLookupFiles(f.folder.Path());
        ASSERT_TRUE(files);
        session = std::make_unique<DailySession>(f.app, memory->Model(),
                                                 std::make_shared<QuizWords>(files), 7);
    }

    void TearDown() override { f.app.studyEvents = nullptr; }

    // The log's event lines after the first `skip`: "Graded WORD RATING" or "Undone WORD".
    QStringList LogLines(int skip = 0) const {
        QStringList lines;
        const StudyLogContents log = ReadStudyLog(UserFilePath(f.app, "studylog.txt"));
        for (size_t i = size_t(skip); i < log.entries.size(); ++i) {
            const StudyLogEntry& e = log.entries[i];
            lines << (e.kind == StudyEventKind::Undone
                          ? QStringLiteral("Undone %1").arg(e.word)
                          : QStringLiteral("Graded %1 %2").arg(e.word).arg(e.rating));
        }
        return lines;
    }

    // Answers the card on show right (or wrong) after `milliseconds`.
    DailyAnswer AnswerRight(qint64 milliseconds = 5000) {
        const DailyQuestion& q = session->Current()->question;
        return q.Typed() ? session->Answer(q.word, milliseconds)
                         : session->Answer(q.answer, milliseconds);
    }
    DailyAnswer AnswerWrong(qint64 milliseconds = 5000) {
        const DailyQuestion& q = session->Current()->question;
        return q.Typed() ? session->Answer(QStringLiteral("xyz"), milliseconds)
                         : session->Answer((q.answer + 1) % 4, milliseconds);
    }

    UserFixture f;
    QDateTime now;
    std::unique_ptr<StudyMemory> memory;
    std::shared_ptr<const LookupFiles> files;
    std::unique_ptr<DailySession> session;
};

// Due known words first, the least likely to be recalled first; new words of the list go in
// among them in the list's order; a new word is shown, then asked 看词选义, spoken.
TEST_F(DailySessionTest, ReviewsFirstMostAtRiskWithNewWordsInterleaved) {
    LogIn({Event(StudyEventKind::Graded, "table", Day(10, 9), 4),
           Event(StudyEventKind::Graded, "bank", Day(1, 9), 4),
           Event(StudyEventKind::Graded, "river", Day(11, 9), 4)});
    QStringList order;
    for (int i = 0; i < 12; ++i) {
        const std::optional<DailyCard> card = session->Next(now);
        if (!card)
            break;
        order << (card->stage == DailyCard::Stage::Show ? u"show "_qs : u"ask "_qs) +
                     card->entry.word;
        if (card->stage == DailyCard::Stage::Show) {
            EXPECT_TRUE(card->isNew);
            EXPECT_TRUE(card->speak);
            continue;
        }
        AnswerRight();
        now = now.addSecs(10);
    }
    // bank (reviewed first, 19 days ago) before table and river; the new words go in while
    // their share done lags the reviews'; the steps of the new words have not come yet.
    EXPECT_EQ(order,
              (QStringList{u"ask bank"_qs, u"show apple"_qs, u"ask apple"_qs, u"show bread"_qs,
                           u"ask bread"_qs, u"ask table"_qs, u"show chair"_qs, u"ask chair"_qs,
                           u"ask river"_qs, u"show house"_qs, u"ask house"_qs}));
}

} // namespace

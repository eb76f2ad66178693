#include "memory/ankimemory.h"
#include "memory/fsrsoptimizer.h"
#include "memory/studylog.h"
#include "memory/studymemory.h"
#include "memory/studystats.h"
#include "support/ankicards.h"
#include "support/ankicollection.h"
#include "support/studyentries.h"
#include "support/tempprogramfolder.h"
#include "wordlist/listexport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <vector>

namespace lexarion {
namespace {

using testing::AnkiCardsByWord;
using testing::AnkiReviewLog;
using testing::At;
using testing::Event;
using testing::TempProgramFolder;
using K = StudyEventKind;

// A list's words, each with what the study log says of it, exported to an Anki package; each
// card is read back with SQL.
struct CardCase {
    const char* word; // as the list spells it
    bool reviewCard;
    int reviews;
    int lapses;
};

const CardCase Cases[] = {
    {"able", false, 0, 0},   // never reviewed: a new card
    {"abandon", true, 1, 0}, // graded 良好 once, two days before the export
    {"ability", true, 2, 1}, // good, then forgotten
    {"Acid", true, 1, 0},    // the log spells it "ACID"
    {"absorb", false, 0, 0}, // reviewed, then taken out of the new-word book
    {"abroad", false, 0, 0}, // in the book but never reviewed
};

QByteArray SeededLog() {
    QByteArray log = StudyLogHeader;
    log += '\n';
    for (const StudyLogEntry& e : {
             Event(K::Graded, "ability", At(2026, 6, 1, 9, 0), 3),
             Event(K::Graded, "absorb", At(2026, 6, 1, 9, 1), 3),
             Event(K::AddedToBook, "abroad", At(2026, 6, 1, 9, 2)),
             Event(K::Shown, "able", At(2026, 6, 1, 9, 3)),
             Event(K::Graded, "ability", At(2026, 6, 5, 20, 0), 1),
             Event(K::DeletedFromBook, "absorb", At(2026, 6, 6, 8, 0)),
             Event(K::Graded, "abandon", At(2026, 6, 8, 10, 0), 3),
             Event(K::Graded, "ACID", At(2026, 6, 9, 23, 0), 4),
         })
        log += FormatStudyLogLine(e);
    return log;
}

TEST(AnkiMemory, ReviewedWordsCarryTheModelsStateAndTheOthersStayNew) {
    TempProgramFolder folder;
    folder.Write("users/Alice/studylog.txt", SeededLog());
    QList<ListEntry> entries;
    for (const CardCase& c : Cases)
        entries.append(ListEntry{QString::fromUtf8(c.word), QStringLiteral("释义"), QString()});
    const QDateTime now = At(2026, 6, 10, 10, 0);
    MemorySettings settings;
    settings.parameters.desiredRetention = 0.85;
    // Reviews on days, as Anki's review cards have them; the words on steps are below.
    settings.learningStepMinutes.clear();
    settings.relearningStepMinutes.clear();
    AnkiExportOptions anki;
    anki.nowMilliseconds = now.toMSecsSinceEpoch();
    anki.memory =
        AnkiMemoryStatesFromLog(folder.File("users/Alice/studylog.txt"), settings, entries, now);
    QString error;
    ASSERT_TRUE(ExportEntries(entries, folder.File("out.apkg"), anki, &error))
        << error.toStdString();
    const QMap<QString, QVariantList> cards = AnkiCardsByWord(folder.Read("out.apkg"));
    ASSERT_EQ(cards.size(), qsizetype(std::size(Cases)));

    // The model replayed on its own, for the states the cards must carry.
    MemoryModel model(settings);
    for (const StudyLogEntry& e : ReadStudyLog(folder.File("users/Alice/studylog.txt")).entries)
        model.Apply(e);
    const int today = StudyDay(now, settings.dayStartHour);
    for (int i = 0; i < int(std::size(Cases)); ++i) {
        const CardCase& c = Cases[i];
        SCOPED_TRACE(c.word);
        const QVariantList card = cards.value(QString::fromUtf8(c.word));
        ASSERT_EQ(card.size(), 8);
        if (!c.reviewCard) {
            // type, queue new; due its place in the new queue; nothing scheduled.
            EXPECT_EQ(card, (QVariantList{0, 0, i + 1, 0, 0, 0, 0, QString()}));
            continue;
        }
        const WordMemory* memory = model.Find(QString::fromUtf8(c.word));
        ASSERT_TRUE(memory && memory->reviewed);
        EXPECT_EQ(card.mid(0, 2), (QVariantList{2, 2}));
        EXPECT_EQ(card[2].toInt(), memory->dueDay - today);
        EXPECT_EQ(card[3].toInt(), memory->dueDay - memory->lastReviewDay);
        EXPECT_GE(card[3].toInt(), 1);
        EXPECT_EQ(card[4].toInt(), 2500);
        EXPECT_EQ(card.mid(5, 2), (QVariantList{c.reviews, c.lapses}));
        const QJsonObject data = QJsonDocument::fromJson(card[7].toString().toUtf8()).object();
        EXPECT_NEAR(data[u"s"].toDouble(), memory->state.stability, 1e-4);
        EXPECT_NEAR(data[u"d"].toDouble(), memory->state.difficulty, 1e-4);
        EXPECT_DOUBLE_EQ(data[u"dr"].toDouble(), 0.85);
        EXPECT_DOUBLE_EQ(data[u"decay"].toDouble(), 0.1542);
    }
    // One Good on the first review: FSRS-6's initial stability for Good and its difficulty, an
    // interval of four days at 85 % (2.3065 days at 90 %), so due two days after the export.
    const QJsonObject abandon =
        QJsonDocument::fromJson(cards.value("abandon")[7].toString().toUtf8()).object();
    EXPECT_DOUBLE_EQ(abandon[u"s"].toDouble(), 2.3065);
    EXPECT_NEAR(abandon[u"d"].toDouble(), 2.1181, 1e-4);
    EXPECT_EQ(cards.value("abandon")[3].toInt(), 4);
    EXPECT_EQ(cards.value("abandon")[2].toInt(), 2);

    // Anki's review log: each review of a word that went in as a review card, by its time; the
    // first one learning, the later ones reviews, each with the interval it gave and the one
    // before. The reviews of the word taken out of the book stay behind with its state.
    const auto ms = [](const QDateTime& t) { return t.toMSecsSinceEpoch(); };
    const int abilityFirst = 4; // Good, then four days at 85 %
    const auto* ability = model.Find(u"ability");
    const int abilityNow = ability->dueDay - ability->lastReviewDay;
    const QList<std::pair<QString, QVariantList>> expected{
        {"ability", {ms(At(2026, 6, 1, 9, 0)), 3, abilityFirst, 0, 2500, 0, 0}},
        {"ability", {ms(At(2026, 6, 5, 20, 0)), 1, abilityNow, abilityFirst, 2500, 0, 1}},
        {"abandon", {ms(At(2026, 6, 8, 10, 0)), 3, 4, 0, 2500, 0, 0}},
        {"Acid", {ms(At(2026, 6, 9, 23, 0)), 4, cards.value("Acid")[3].toInt(), 0, 2500, 0, 0}},
    };
    EXPECT_EQ(AnkiReviewLog(folder.Read("out.apkg")), expected);
}

// A word on its learning step (one Good, ten minutes to go) and one on its relearning step go in
// as review cards due on the day of the export, with an interval of a day: Anki takes no card
// with none.
TEST(AnkiMemory, WordsOnTheirStepsAreDueOnTheDayOfTheExport) {
    MemoryModel model;
    const QDateTime now = At(2026, 6, 10, 10, 0);
    model.Apply(Event(K::Graded, "able", now.addSecs(-60), 3));
    model.Apply(Event(K::Graded, "acid", now.addDays(-9), 4));
    model.Apply(Event(K::Graded, "acid", now.addSecs(-60), 1));
    const QList<ListEntry> entries{ListEntry{QStringLiteral("able"), QString(), QString()},
                                   ListEntry{QStringLiteral("acid"), QString(), QString()}};
    const QHash<QString, AnkiMemoryState> states = AnkiMemoryStates(model, entries, now);
    for (const char* word : {"able", "acid"}) {
        SCOPED_TRACE(word);
        ASSERT_TRUE(states.contains(QString::fromLatin1(word)));
        EXPECT_EQ(states[QString::fromLatin1(word)].intervalDays, 1);
        EXPECT_EQ(states[QString::fromLatin1(word)].dueInDays, 0);
    }
}

TEST(AnkiMemory, NoLogMeansNewCards) {
    TempProgramFolder folder;
    const QList<ListEntry> entries{ListEntry{QStringLiteral("able"), QString(), QString()}};
    EXPECT_TRUE(AnkiMemoryStatesFromLog(folder.File("users/Bob/studylog.txt"), {}, entries,
                                        At(2026, 6, 10, 10, 0))
                    .isEmpty());
}

// Reviews done in Anki on the phone, as its review log has them: the export's note for
// "abandon", one review the export carried there (at its own millisecond), one it carried a
// millisecond late (two fell together), two done on the phone between the learner's reviews at
// the desk, and a review of a word the learner added in Anki.
QByteArray PhoneCollection(const QList<std::pair<QDateTime, int>>& reviews) {
    QString fill = QStringLiteral(R"(
INSERT INTO notes VALUES (1, 'g1', 11, 0, 0, '', 'abandon' || char(31) || '放弃', 'abandon', 0, 0, ''),
  (2, 'g2', 12, 0, 0, '', 'zebra' || char(31) || '斑马', 'zebra', 0, 0, '');
INSERT INTO cards VALUES (101, 1, 1, 0, 0, 0, 2, 2, 0, 3, 2500, 4, 1, 0, 0, 0, 0, ''),
  (102, 2, 1, 0, 0, 0, 2, 2, 0, 3, 2500, 1, 0, 0, 0, 0, 0, '');
)");
    qint64 extra = 0;
    for (const auto& [time, ease] : reviews)
        fill += QStringLiteral("INSERT INTO revlog VALUES (%1, 101, 0, %2, 3, 1, 2500, 6000, 1);\n")
                    .arg(time.toMSecsSinceEpoch())
                    .arg(ease);
    fill += QStringLiteral("INSERT INTO revlog VALUES (%1, 102, 0, 3, 3, 1, 2500, 6000, 1);\n")
                .arg(reviews.first().first.toMSecsSinceEpoch() + 7 + extra);
    return testing::AnkiColpkg(testing::AnkiCurrentCollection(
        {QStringLiteral("11:Lexarion"), QStringLiteral("12:Basic")}, fill));
}

// The model the log's reviews of "abandon" make in the order of their times.
MemoryModel InTimeOrder(std::vector<StudyLogEntry> entries) {
    std::ranges::stable_sort(entries, {}, &StudyLogEntry::utcMilliseconds);
    MemoryModel model;
    for (const StudyLogEntry& e : entries)
        model.Apply(e);
    return model;
}

// The reviews of the phone come back into the log once, however often the package is imported,
// and the model, the due count and the statistics hold them in the order they were done, though
// they follow later reviews in the log; the next log-in, from its snapshot, sees the same.
TEST(AnkiReviewsBack, ComeBackOnceInTheirPlaceInTime) {
    TempProgramFolder folder;
    const QString log = folder.File("users/Alice/studylog.txt");
    QByteArray bytes = StudyLogHeader;
    bytes += '\n';
    // Enough lines before that the log-in keeps a snapshot of them.
    for (int i = 0; i < StudyMemory::SnapshotAfterLines; ++i)
        bytes += FormatStudyLogLine(Event(K::Shown, "able", At(2026, 5, 1, 9, 0).addSecs(i)));
    const std::vector<StudyLogEntry> desk{Event(K::Graded, "abandon", At(2026, 6, 1, 9, 0), 3),
                                          Event(K::Graded, "abandon", At(2026, 6, 20, 9, 0), 3)};
    for (const StudyLogEntry& e : desk)
        bytes += FormatStudyLogLine(e);
    folder.Write("users/Alice/studylog.txt", bytes);
    const QDateTime now = At(2026, 6, 21, 9, 0);
    StudyMemory memory(log, QString(), MemorySettings{}, now);
    ASSERT_TRUE(folder.Exists("users/Alice/studylog.snapshot"));
    int heard = 0;
    memory.AddListener([&] { ++heard; });

    const QByteArray package = PhoneCollection({{At(2026, 6, 1, 9, 0), 3},
                                                {At(2026, 6, 20, 9, 0).addMSecs(1), 3},
                                                {At(2026, 6, 5, 8, 0), 1},
                                                {At(2026, 6, 5, 8, 30), 3}});
    const AnkiCollectionReviews anki = ReadAnkiReviews(package, now.toMSecsSinceEpoch());
    ASSERT_EQ(anki.reviews, 4);
    const AnkiReviewsBack back = AnkiReviewsToAppend(anki, log, QStringLiteral("phone.wsl"));
    EXPECT_EQ(back.alreadyInLog, 2);
    EXPECT_EQ(back.words, 1);
    ASSERT_EQ(back.entries.size(), 2u);
    // Named after the list the log saw the word in, at the review's own time, oldest first.
    EXPECT_EQ(back.entries[0].list, "cet-4.wsl");
    EXPECT_EQ(back.entries[0].Time(), At(2026, 6, 5, 8, 0));
    EXPECT_EQ(back.entries[0].rating, 1);
    EXPECT_EQ(back.entries[0].answerMilliseconds, 6000);
    EXPECT_EQ(back.entries[1].rating, 3);
    EXPECT_EQ(AnkiReviewsBackText(anki, back), "取回在 Anki 中的复习 2 次（1 个单词）。"
                                               "已在学习记录中的 2 次没有重复记入。");

    EXPECT_EQ(memory.AppendFromElsewhere(back.entries), SaveFault::None);
    EXPECT_EQ(heard, 1);
    std::vector<StudyLogEntry> all = desk;
    all.insert(all.end(), back.entries.begin(), back.entries.end());
    const MemoryModel expected = InTimeOrder(all);
    const auto same = [&](const StudyMemory& m) {
        const WordMemory* got = m.Model().Find(u"abandon");
        const WordMemory* want = expected.Find(u"abandon");
        ASSERT_TRUE(got && want);
        EXPECT_EQ(got->reviews, 4);
        EXPECT_EQ(got->lapses, 1);
        EXPECT_DOUBLE_EQ(got->state.stability, want->state.stability);
        EXPECT_DOUBLE_EQ(got->state.difficulty, want->state.difficulty);
        EXPECT_EQ(got->dueDay, want->dueDay);
        EXPECT_EQ(m.Model().DueCount(now.addDays(30)), expected.DueCount(now.addDays(30)));
        EXPECT_EQ(m.Sums().totalReviews, 4);
        // The phone's reviews count on the day they were done, by this computer's clock.
        const int june5 =
            StudyDay(back.entries[0].utcMilliseconds, back.entries[0].offsetSeconds, 4);
        ASSERT_TRUE(m.Sums().days.contains(june5));
        EXPECT_EQ(m.Sums().days.at(june5).figures.reviews[0], 1);
    };
    same(memory);
    // In the order of the log instead, the forgotten review would have come after the last.
    MemoryModel inLogOrder;
    for (const StudyLogEntry& e : all)
        inLogOrder.Apply(e);
    EXPECT_NE(inLogOrder.Find(u"abandon")->state.stability,
              expected.Find(u"abandon")->state.stability);

    // Imported again: nothing new; the next log-in sees what this one does.
    const AnkiReviewsBack again = AnkiReviewsToAppend(anki, log, QStringLiteral("phone.wsl"));
    EXPECT_TRUE(again.entries.empty());
    EXPECT_EQ(again.alreadyInLog, 4);
    // The replay after the import kept a snapshot of the words made again in time order: the
    // next log-in replays nothing.
    const StudyMemory next(log, QString(), MemorySettings{}, now);
    EXPECT_EQ(next.ReplayedEntries(), 0);
    same(next);
    EXPECT_EQ(ReadStudyLog(log).entries.size(), size_t(StudyMemory::SnapshotAfterLines) + 4);

    // The statistics read from the log (nobody logged in) draw the same as the memory's.
    StatsInput input;
    input.now = now;
    const StudyStats fromLog = ComputeStudyStats(log, input);
    const StudyStats fromMemory = next.Stats(input);
    EXPECT_EQ(fromLog.forecast, fromMemory.forecast);
    EXPECT_EQ(fromLog.stability, fromMemory.stability);
    EXPECT_DOUBLE_EQ(fromLog.knownWords, fromMemory.knownWords);
    EXPECT_EQ(fromLog.totalReviews, 4);

    // The next export carries the word as its reviews in time order make it.
    const QList<ListEntry> list{ListEntry{QStringLiteral("abandon"), QString(), QString()}};
    const QHash<QString, AnkiMemoryState> exported =
        AnkiMemoryStatesFromLog(log, MemorySettings{}, list, now);
    const AnkiMemoryState& state = exported[QStringLiteral("abandon")];
    EXPECT_DOUBLE_EQ(state.stability, expected.Find(u"abandon")->state.stability);
    ASSERT_EQ(state.history.size(), 4);
    EXPECT_TRUE(std::ranges::is_sorted(state.history, {}, &AnkiReview::utcMilliseconds));
    EXPECT_EQ(state.history[1].rating, 1);
}

// The fit of the learner's weights sees the reviews brought back in the order they were done,
// each with the days since the one before, though they follow later reviews in the log.
TEST(AnkiReviewsBack, TheFitSeesThemInTimeOrder) {
    TempProgramFolder folder;
    QByteArray bytes = StudyLogHeader;
    bytes += '\n';
    for (const StudyLogEntry& e : {Event(K::Graded, "abandon", At(2026, 6, 1, 9, 0), 3),
                                   Event(K::Graded, "abandon", At(2026, 6, 11, 9, 0), 3),
                                   Event(K::Graded, "abandon", At(2026, 6, 6, 9, 0), 1)})
        bytes += FormatStudyLogLine(e);
    folder.Write("studylog.txt", bytes);
    const std::optional<ReviewHistories> histories =
        ReviewHistoriesFromLog(folder.File("studylog.txt"), {});
    ASSERT_TRUE(histories);
    ASSERT_EQ(histories->size(), 1u);
    std::vector<std::pair<int, int>> seen; // rating, days since the review before
    for (const FitReview& r : histories->front())
        seen.emplace_back(r.rating, r.elapsedDays);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{3, 0}, {1, 5}, {3, 5}}));
}

// A package the program exported with the log's reviews, imported back untouched, brings back
// nothing: each review it carried is in the log.
TEST(AnkiReviewsBack, TheExportsOwnReviewsAreNotCountedTwice) {
    TempProgramFolder folder;
    folder.Write("users/Alice/studylog.txt", SeededLog());
    const QString log = folder.File("users/Alice/studylog.txt");
    const QList<ListEntry> entries{ListEntry{QStringLiteral("ability"), QString(), QString()},
                                   ListEntry{QStringLiteral("abandon"), QString(), QString()},
                                   ListEntry{QStringLiteral("Acid"), QString(), QString()}};
    const QDateTime now = At(2026, 6, 10, 10, 0);
    AnkiExportOptions options;
    options.nowMilliseconds = now.toMSecsSinceEpoch();
    options.memory = AnkiMemoryStatesFromLog(log, MemorySettings{}, entries, now);
    const AnkiCollectionReviews anki =
        ReadAnkiReviews(WriteAnkiPackage(entries, options), now.toMSecsSinceEpoch());
    EXPECT_EQ(anki.exportNotes, 3);
    EXPECT_EQ(anki.reviews, 4);
    const AnkiReviewsBack back = AnkiReviewsToAppend(anki, log, QString());
    EXPECT_TRUE(back.entries.empty());
    EXPECT_EQ(back.alreadyInLog, 4);
}

} // namespace
} // namespace lexarion

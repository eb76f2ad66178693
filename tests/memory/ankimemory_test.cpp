#include "memory/ankimemory.h"
#include "memory/studylog.h"
#include "support/ankicards.h"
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

} // namespace
} // namespace lexarion

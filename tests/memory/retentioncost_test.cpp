// What a retention costs, simulated over the words of a learner's replayed log.

#include "memory/retentioncost.h"
#include "memory/studymemory.h"
#include "support/simulatedlearner.h"
#include "support/tempprogramfolder.h"

#include <chrono>
#include <gtest/gtest.h>

namespace lexarion {
namespace {

using testing::LearnerPlan;
using testing::TempProgramFolder;

// The model a learner's log of `reviews` replays into, a day after the log ends, with `book`
// new words waiting in the new-word book.
MemoryModel Replayed(const TempProgramFolder& folder, int reviews, int book = 0) {
    LearnerPlan plan;
    plan.reviews = reviews;
    folder.Write("users/ann/studylog.txt", testing::SimulatedStudyLog(plan));
    QByteArray list;
    for (int i = 0; i < book; ++i)
        list += "newword" + QByteArray::number(i) + "#x\r\n";
    folder.Write("users/ann/MyDict.wsl", list);
    const StudyMemory memory(folder.File("users/ann/studylog.txt"),
                             folder.File("users/ann/MyDict.wsl"), MemorySettings{},
                             plan.start.addDays(90));
    return memory.Model();
}

TEST(RetentionCost, AHigherRetentionCostsMoreReviews) {
    TempProgramFolder folder;
    const MemoryModel model = Replayed(folder, 4000);
    const QDateTime now = QDateTime(QDate(2026, 3, 20), QTime(10, 0));
    const RetentionCosts costs = RetentionCosts::Of(model, now);
    const double low = costs.ReviewsPerDay(0.75);
    const double usual = costs.ReviewsPerDay(0.90);
    const double high = costs.ReviewsPerDay(0.97);
    EXPECT_GT(low, 0.0);
    EXPECT_LT(low, usual);
    EXPECT_LT(usual, high);
    // Sampled down, the count still stands for the whole collection.
    const RetentionCosts sampled = RetentionCosts::Of(model, now, 100);
    EXPECT_LT(sampled.words.size(), costs.words.size());
    EXPECT_NEAR(sampled.ReviewsPerDay(0.90), usual, usual * 0.35);
}

TEST(RetentionCost, NewWordsOfTheBookComeAtTheDaysLimit) {
    TempProgramFolder folder;
    // Nothing learnt yet: 300 words in the book, 20 a day.
    const MemoryModel model = Replayed(folder, 0, 300);
    const RetentionCosts costs =
        RetentionCosts::Of(model, QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
    ASSERT_EQ(costs.words.size(), 300u);
    // 15 days of 20 new words, each learnt in two reviews, and their reviews since.
    const double perDay = costs.ReviewsPerDay(0.90);
    EXPECT_GT(perDay, 300.0 * 2 / 30);
    EXPECT_LT(perDay, 300.0 * 2 / 30 + 40);
    RetentionCosts none = costs;
    none.newWordsPerDay = 0;
    EXPECT_EQ(none.ReviewsPerDay(0.90), 0.0);
    EXPECT_FALSE(RetentionCosts().CheapestRetention());
}

// The cheapest retention lies in the range and answers to what a lapse costs: the dearer a
// forgotten word, the higher the retention worth aiming at.
TEST(RetentionCost, CheapestRetentionFollowsWhatALapseCosts) {
    TempProgramFolder folder;
    const MemoryModel model = Replayed(folder, 3000, 200);
    const RetentionCosts costs =
        RetentionCosts::Of(model, QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
    const auto started = std::chrono::steady_clock::now();
    const std::optional<double> usual = costs.CheapestRetention();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    std::printf("cheapest retention %.2f in %.0f ms\n", usual.value_or(0), ms);
    ASSERT_TRUE(usual);
    EXPECT_GE(*usual, 0.70);
    EXPECT_LE(*usual, 0.97);
    EXPECT_EQ(costs.CheapestRetention(), usual);
    ReviewSeconds dear;
    dear.forgotten = 2000.0;
    const std::optional<double> dearer = costs.CheapestRetention(dear);
    ASSERT_TRUE(dearer);
    EXPECT_GT(*dearer, *usual);
}

TEST(RetentionCost, TextIsAHint) {
    EXPECT_EQ(RetentionCostText(34.6, 0.86),
              QStringLiteral("今后 30 天每天约复习 35 次；最省时的保持率约为 0.86（仅供参考）"));
}

} // namespace
} // namespace lexarion

#include "memory/fsrs.h"

#include <QFile>
#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

namespace lexarion::fsrs {
namespace {

// Relative agreement, with an absolute floor for values near zero.
void ExpectClose(double actual, double expected, const char* column) {
    const double tolerance = 1e-4 * std::max(std::abs(expected), 1e-6);
    EXPECT_NEAR(actual, expected, tolerance) << column;
}

// Every review of the reference sequences: the state, the recall chance before it and the
// interval after it agree with the reference implementation.
TEST(Fsrs, AgreesWithTheReferenceTable) {
    QFile file(QStringLiteral(LEXARION_FSRS_REFERENCE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Parameters p = Parameters::Default();
    std::map<int, MemoryState> states;
    int rows = 0;
    file.readLine(); // the column names
    while (!file.atEnd()) {
        const QStringList f = QString::fromLatin1(file.readLine()).trimmed().split('\t');
        ASSERT_EQ(f.size(), 8);
        const int seq = f[0].toInt();
        const int step = f[1].toInt();
        const double elapsed = f[2].toDouble();
        const auto rating = static_cast<Rating>(f[3].toInt());
        SCOPED_TRACE(::testing::Message() << "sequence " << seq << " step " << step);
        MemoryState next;
        if (step == 0) {
            next = InitialState(rating, p);
            EXPECT_EQ(f[4].toDouble(), 1.0);
        } else {
            ASSERT_TRUE(states.count(seq));
            ExpectClose(Retrievability(elapsed, states[seq].stability, p), f[4].toDouble(),
                        "retrievability");
            next = NextState(states[seq], elapsed, rating, p);
        }
        ExpectClose(next.stability, f[5].toDouble(), "stability");
        ExpectClose(next.difficulty, f[6].toDouble(), "difficulty");
        EXPECT_EQ(NextIntervalDays(next.stability, p), f[7].toInt());
        states[seq] = next;
        ++rows;
    }
    EXPECT_EQ(rows, 2019);
    EXPECT_EQ(states.size(), 300u);
}

TEST(Fsrs, IntervalsKeepToTheirBoundsAndRetention) {
    Parameters p = Parameters::Default();
    EXPECT_EQ(NextIntervalDays(0.001, p), 1);
    EXPECT_EQ(NextIntervalDays(1e6, p), 36500);
    p.maximumIntervalDays = 30;
    EXPECT_EQ(NextIntervalDays(100.0, p), 30);
    p = Parameters::Default();
    // At retention 0.9 the interval is the stability; a lower aim waits longer.
    EXPECT_EQ(NextIntervalDays(10.0, p), 10);
    p.desiredRetention = 0.8;
    EXPECT_GT(NextIntervalDays(10.0, p), 10);
    EXPECT_NEAR(Retrievability(10.0, 10.0, Parameters::Default()), 0.9, 1e-12);
}

} // namespace
} // namespace lexarion::fsrs

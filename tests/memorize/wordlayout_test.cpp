// Placing the word window's labels: the split and the one-line layout by their rules, and texts
// too large for the window wrapped and drawn smaller until they fit inside the borders.

#include "memorize/wordlayout.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace lexarion;

namespace {

// Sizes of a monospaced face: each character `charWidth` x `lineHeight` at scale 1, wrapped
// at whole characters.
struct FixedMeasure {
    int wordChars = 5, pronounceChars = 0, explanationChars = 4, sentenceChars = 0;
    double charWidth = 10, lineHeight = 20;

    QSizeF operator()(WordLabelKind kind, double scale, double maxWidth) const {
        const int chars = kind == WordLabelKind::Word          ? wordChars
                          : kind == WordLabelKind::Pronounce   ? pronounceChars
                          : kind == WordLabelKind::Explanation ? explanationChars
                                                               : sentenceChars;
        if (chars == 0)
            return {};
        const double w = charWidth * scale;
        const double h = lineHeight * scale;
        if (std::isinf(maxWidth) || chars * w <= maxWidth)
            return {chars * w, h};
        const int perLine = std::max(1, int(maxWidth / w));
        const int lines = (chars + perLine - 1) / perLine;
        return {perLine * w, lines * h};
    }
};

WordLayoutInput Input(double w, double h, bool split, const FixedMeasure& m) {
    WordLayoutInput input;
    input.inner = {w, h};
    input.leftBorder = input.rightBorder = input.topBorder = input.bottomBorder = 5;
    input.split = split;
    input.hasPronounce = m.pronounceChars > 0;
    input.hasExplanation = m.explanationChars > 0;
    input.hasSentence = m.sentenceChars > 0;
    return input;
}

TEST(WordLayoutTest, SplitCentresTheBlockWithAnEmptyLineBetweenLabels) {
    FixedMeasure m;
    m.pronounceChars = 3;
    const WordLayout layout = LayOutWords(Input(400, 300, true, m), m);
    EXPECT_EQ(layout.scale, 1);
    // h = 20 + 2 * 20 + 2 * 20; the block starts a third of the free height down.
    EXPECT_EQ(layout.word, QRectF(175, (300 - 100) / 3.0, 50, 20));
    EXPECT_EQ(layout.pronounce.topLeft(), QPointF(185, layout.word.bottom() + 20));
    EXPECT_EQ(layout.explanation.topLeft(), QPointF(180, layout.pronounce.bottom() + 20));
}

TEST(WordLayoutTest, SplitWithoutPronunciationPutsTheExplanationOneLineBelowTheWord) {
    FixedMeasure m;
    const WordLayout layout = LayOutWords(Input(400, 300, true, m), m);
    EXPECT_EQ(layout.word.top(), (300 - 60) / 3.0);
    EXPECT_EQ(layout.explanation.top(), layout.word.bottom() + 20);
}

TEST(WordLayoutTest, OneLineStartsFromTheLeftWithGapsAndCentresEachLabel) {
    FixedMeasure m;
    m.explanationChars = 2;
    m.lineHeight = 30;
    const WordLayout layout = LayOutWords(Input(400, 300, false, m), m);
    EXPECT_DOUBLE_EQ(layout.word.left(), 5 + LabelGapPixels);
    EXPECT_DOUBLE_EQ(layout.word.top(), (300 - 30 - 5 - 5) / 2.0 + 5);
    // No pronunciation: the explanation starts two gaps (200 twips) right of the word.
    EXPECT_DOUBLE_EQ(layout.explanation.left(), layout.word.right() + 2 * LabelGapPixels);
}

struct FitCase {
    const char* name;
    bool split;
    double width, height;
    int wordChars, explanationChars;
    bool wrapped;
    bool scaled;
};

class FitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitTest, EverythingStaysInsideTheBorders) {
    const FitCase& c = GetParam();
    FixedMeasure m;
    m.wordChars = c.wordChars;
    m.explanationChars = c.explanationChars;
    m.pronounceChars = 4;
    const WordLayoutInput input = Input(c.width, c.height, c.split, m);
    const WordLayout layout = LayOutWords(input, m);
    const QRectF area(5, 5, c.width - 10, c.height - 10);
    for (const QRectF& r : {layout.word, layout.pronounce, layout.explanation}) {
        EXPECT_GE(r.left(), area.left() - 0.5) << c.name;
        EXPECT_GE(r.top(), area.top() - 0.5) << c.name;
        EXPECT_LE(r.right(), area.right() + 0.5) << c.name;
        EXPECT_LE(r.bottom(), area.bottom() + 0.5) << c.name;
    }
    EXPECT_EQ(layout.explanation.height() > 20 * layout.scale + 0.01, c.wrapped) << c.name;
    EXPECT_EQ(layout.scale < 1, c.scaled) << c.name;
    if (!c.split && c.wrapped) {
        EXPECT_GE(layout.explanationWrap, (c.width - 10) / 3) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FitTest,
    ::testing::Values(
        FitCase{"FitsAsItIs", true, 800, 600, 5, 10, false, false},
        FitCase{"LongExplanationWraps", true, 800, 600, 5, 120, true, false},
        FitCase{"LongWordShrinks", true, 400, 600, 60, 4, false, true},
        FitCase{"SmallestWindowShrinksEverything", true, 67, 27, 8, 60, false, true},
        FitCase{"OneLineWrapsTheRest", false, 600, 400, 5, 80, true, false},
        FitCase{"OneLineShrinksWhenNoRoomIsLeft", false, 200, 100, 30, 10, false, true},
        FitCase{"OneLineKeepsAThirdForTheExplanation", false, 600, 400, 40, 80, true, true}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return info.param.name; });

// The example sentence's line: the last of the split block, one of its lines below the
// explanation, the block moved up by a third of what it adds so that it stays where the rules
// centre it; on one line, below the row, the row and the line centred in height together.
TEST(WordLayoutTest, TheSentenceIsALineOfItsOwnBelowTheOthers) {
    FixedMeasure m;
    m.sentenceChars = 12;
    const WordLayout split = LayOutWords(Input(400, 300, true, m), m);
    EXPECT_EQ(split.scale, 1);
    EXPECT_EQ(split.sentenceGap, 20);
    EXPECT_EQ(split.word.top(), (300 - 60) / 3.0 - (20 + 20) / 3.0);
    EXPECT_EQ(split.explanation.top(), split.word.bottom() + 20);
    EXPECT_EQ(split.sentence, QRectF(140, split.explanation.bottom() + 20, 120, 20));

    const WordLayout row = LayOutWords(Input(400, 300, false, m), m);
    // The row's labels are 20 high; with the line and its gap the whole is 60 high, centred
    // in the 290 between the borders.
    EXPECT_EQ(row.word.top(), (300 - 20 - 40 - 10) / 2.0 + 5);
    EXPECT_EQ(row.explanation.top(), row.word.top());
    EXPECT_EQ(row.sentence, QRectF(140, row.word.bottom() + 20, 120, 20));
}

// Whatever the window's size and the sentence's length, every label lies within the borders
// and none covers another: a long sentence wraps at the width; where it would make the word
// much smaller, in a window too small for it, it is left out.
struct SentenceCase {
    const char* name;
    bool split;
    double width, height;
    int sentenceChars;
    bool wrapped;
    bool shown;
};

class SentenceFitTest : public ::testing::TestWithParam<SentenceCase> {};

TEST_P(SentenceFitTest, EveryLabelInsideAndNoneOverAnother) {
    const SentenceCase& c = GetParam();
    FixedMeasure m;
    m.pronounceChars = 4;
    m.explanationChars = 10;
    m.sentenceChars = c.sentenceChars;
    const WordLayout layout = LayOutWords(Input(c.width, c.height, c.split, m), m);
    const QRectF area(5, 5, c.width - 10, c.height - 10);
    const QRectF labels[] = {layout.word, layout.pronounce, layout.explanation, layout.sentence};
    for (const QRectF& r : labels) {
        if (r.isEmpty())
            continue;
        EXPECT_TRUE(area.adjusted(-0.5, -0.5, 0.5, 0.5).contains(r)) << c.name;
        for (const QRectF& other : labels)
            if (&other != &r && !other.isEmpty()) {
                EXPECT_FALSE(r.intersects(other)) << c.name;
            }
    }
    EXPECT_EQ(!layout.sentence.isEmpty(), c.shown) << c.name;
    if (c.shown) {
        EXPECT_EQ(layout.sentence.height() > layout.sentenceGap + 0.01, c.wrapped) << c.name;
    }
    // Never much smaller for the sentence than without it.
    WordLayoutInput alone = Input(c.width, c.height, c.split, m);
    alone.hasSentence = false;
    EXPECT_GE(layout.scale, LayOutWords(alone, m).scale * SentenceScaleFloor - 1e-9) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Sentences, SentenceFitTest,
    ::testing::Values(SentenceCase{"SplitShort", true, 800, 600, 30, false, true},
                      SentenceCase{"SplitLongWraps", true, 400, 600, 80, true, true},
                      SentenceCase{"SplitTooLowForIt", true, 400, 120, 30, false, false},
                      SentenceCase{"SplitSmallestWindow", true, 67, 27, 80, false, false},
                      SentenceCase{"OneLineShort", false, 800, 600, 30, false, true},
                      SentenceCase{"OneLineLongWraps", false, 400, 600, 80, true, true},
                      SentenceCase{"OneLineSmallestWindow", false, 67, 27, 80, true, true},
                      SentenceCase{"FullScreen", true, 1920, 1080, 80, false, true}),
    [](const ::testing::TestParamInfo<SentenceCase>& info) { return info.param.name; });

TEST(WordLayoutTest, TheWindowShowsTheFirstShortSentenceElseTheShortest) {
    const auto sentence = [](int length) { return ExampleSentence{QString(length, u'a'), 0, 1}; };
    EXPECT_EQ(WordWindowSentence({}), std::nullopt);
    EXPECT_EQ(WordWindowSentence({sentence(120), sentence(40), sentence(30)}), sentence(40));
    EXPECT_EQ(WordWindowSentence({sentence(WordWindowSentenceChars), sentence(10)}),
              sentence(WordWindowSentenceChars));
    EXPECT_EQ(WordWindowSentence({sentence(150), sentence(100), sentence(130)}), sentence(100));
}

} // namespace

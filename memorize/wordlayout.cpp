#include "memorize/wordlayout.h"

#include <QList>
#include <algorithm>

namespace lexarion {

namespace {

// Each try draws the texts this much smaller than the last; below the last scale the text is
// too small to read anyway.
constexpr double ScaleStep = 0.9;
constexpr double SmallestScale = 0.004;
// Rounding of text extents may leave a fraction of a pixel outside.
constexpr double Tolerance = 0.5;

QRectF Content(const WordLayoutInput& input) {
    return QRectF(input.leftBorder, input.topBorder,
                  input.inner.width() - input.leftBorder - input.rightBorder,
                  input.inner.height() - input.topBorder - input.bottomBorder);
}

bool Inside(const QRectF& area, const QRectF& label) {
    if (label.width() <= 0 && label.height() <= 0)
        return true;
    return label.left() >= area.left() - Tolerance && label.top() >= area.top() - Tolerance &&
           label.right() <= area.right() + Tolerance && label.bottom() <= area.bottom() + Tolerance;
}

// An empty text measures nothing (an invalid size counts as 0 x 0).
QRectF Box(QSizeF size) {
    return QRectF(0, 0, std::max(0.0, size.width()), std::max(0.0, size.height()));
}

} // namespace

std::optional<ExampleSentence> WordWindowSentence(const std::vector<ExampleSentence>& sentences) {
    if (sentences.empty())
        return std::nullopt;
    for (const ExampleSentence& sentence : sentences)
        if (sentence.text.size() <= WordWindowSentenceChars)
            return sentence;
    return *std::min_element(sentences.begin(), sentences.end(),
                             [](const ExampleSentence& a, const ExampleSentence& b) {
                                 return a.text.size() < b.text.size();
                             });
}

QString WithWholeChineseWords(const QString& text) {
    constexpr char16_t WordJoiner = 0x2060;
    const auto chinese = [](char32_t c) { return QChar::script(c) == QChar::Script_Han; };
    QString joined;
    joined.reserve(text.size() + text.size() / 2);
    char32_t previous = 0;
    for (const char32_t c : text.toUcs4()) {
        if (chinese(c) && chinese(previous))
            joined += QChar(WordJoiner);
        joined += QString::fromUcs4(&c, 1);
        previous = c;
    }
    return joined;
}

void PlaceLabels(const WordLayoutInput& input, WordLayout& layout) {
    const double W = input.inner.width();
    const double H = input.inner.height();
    QRectF& word = layout.word;
    QRectF& pronounce = layout.pronounce;
    QRectF& explanation = layout.explanation;
    if (input.split) {
        double h = word.height();
        if (input.hasPronounce)
            h += 2 * pronounce.height();
        if (input.hasExplanation)
            h += 2 * explanation.height();
        word.moveTo((W - word.width()) / 2, (H - h) / 3);
        // One empty line of the label's own height between two labels.
        pronounce.moveTo((W - pronounce.width()) / 2, word.bottom() + pronounce.height());
        const double above = input.hasPronounce ? pronounce.bottom() : word.bottom();
        explanation.moveTo((W - explanation.width()) / 2, above + explanation.height());
        if (input.hasSentence) {
            // The block so far starts where the rules put it; the sentence, one of its lines
            // below the last label, moves it up by what it adds, so that it stays centred.
            const double last = input.hasExplanation ? explanation.bottom()
                                : input.hasPronounce ? pronounce.bottom()
                                                     : word.bottom();
            const double lift = (layout.sentenceGap + layout.sentence.height()) / 3;
            for (QRectF* label : {&word, &pronounce, &explanation})
                label->translate(0, -lift);
            layout.sentence.moveTo((W - layout.sentence.width()) / 2,
                                   last - lift + layout.sentenceGap);
        }
    } else {
        // The row and the sentence below it are centred in height together.
        const double below =
            input.hasSentence ? layout.sentenceGap + layout.sentence.height() : 0.0;
        const auto centredTop = [&](const QRectF& label) {
            return (H - label.height() - below - input.topBorder - input.bottomBorder) / 2 +
                   input.topBorder;
        };
        word.moveTo(input.leftBorder + LabelGapPixels, centredTop(word));
        pronounce.moveTo(word.right() + LabelGapPixels, centredTop(pronounce));
        explanation.moveTo(pronounce.right() + LabelGapPixels, centredTop(explanation));
        if (input.hasSentence) {
            double rowBottom = word.bottom();
            if (input.hasPronounce)
                rowBottom = std::max(rowBottom, pronounce.bottom());
            if (input.hasExplanation)
                rowBottom = std::max(rowBottom, explanation.bottom());
            layout.sentence.moveTo((W - layout.sentence.width()) / 2,
                                   rowBottom + layout.sentenceGap);
        }
    }
}

namespace {

WordLayout Fit(const WordLayoutInput& input, const LabelMeasure& measure) {
    const QRectF area = Content(input);
    const double inf = std::numeric_limits<double>::infinity();
    WordLayout layout;
    for (double scale = 1;; scale *= ScaleStep) {
        const bool last = scale * ScaleStep < SmallestScale;
        layout.scale = scale;
        layout.word = Box(measure(WordLabelKind::Word, scale, inf));
        layout.pronounce = Box(measure(WordLabelKind::Pronounce, scale, inf));
        if (input.split) {
            layout.explanationWrap = std::max(1.0, area.width());
        } else {
            const double used = input.leftBorder + 3 * LabelGapPixels + layout.word.width() +
                                layout.pronounce.width();
            layout.explanationWrap = std::max(1.0, area.right() - used);
        }
        layout.explanation =
            Box(measure(WordLabelKind::Explanation, scale, layout.explanationWrap));
        if (input.hasSentence) {
            layout.sentenceWrap = std::max(1.0, area.width());
            layout.sentenceGap = Box(measure(WordLabelKind::Sentence, scale, inf)).height();
            layout.sentence = Box(measure(WordLabelKind::Sentence, scale, layout.sentenceWrap));
        } else {
            layout.sentence = QRectF();
            layout.sentenceGap = 0;
        }
        PlaceLabels(input, layout);
        // On one line the explanation keeps at least a third of the width to wrap in (unless
        // it is shorter): a column a few characters wide reads worse than a smaller line.
        const bool roomy = input.split || !input.hasExplanation ||
                           layout.explanationWrap >= area.width() / 3 ||
                           layout.explanation.height() <= layout.word.height();
        if (last || (roomy && (Inside(area, layout.word) && Inside(area, layout.pronounce) &&
                               Inside(area, layout.explanation) && Inside(area, layout.sentence))))
            return layout;
    }
}

} // namespace

WordLayout LayOutWords(const WordLayoutInput& input, const LabelMeasure& measure) {
    const WordLayout layout = Fit(input, measure);
    if (!input.hasSentence)
        return layout;
    // The sentence is an extra: where the window has no room for it, the line is left out
    // rather than the word drawn much smaller.
    WordLayoutInput alone = input;
    alone.hasSentence = false;
    const WordLayout without = Fit(alone, measure);
    return layout.scale >= without.scale * SentenceScaleFloor - 1e-9 ? layout : without;
}

} // namespace lexarion

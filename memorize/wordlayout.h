#pragma once

// Where the word window puts its three labels. Two layouts: split (each label on a line of its
// own, the block centred across and a third of the free height above it) and one line (word,
// pronunciation and explanation side by side from the left border, each centred in height).
// An example sentence, when one is shown, is a line of its own below them, centred across, one
// of its lines' height apart: the last of the block when split; under the row, which moves up
// to leave it room, otherwise. It wraps at the width within the borders.
//
// A label is as large as its text. A text too large for the window is first wrapped (only the
// explanation wraps: at the window's width when split, at what the line leaves it otherwise)
// and then, while anything still sticks out, all three are drawn smaller together, so nothing
// is ever cut off by the window's edges or hidden under its border pieces.

#include "dictionary/wordcontext.h"

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace lexarion {

// The gap between the labels of the one-line layout and before the first of them: 100 twips.
inline constexpr double LabelGapPixels = 100.0 / 15.0;
// How much smaller the sentence line may make the other labels: two steps of the fitting.
inline constexpr double SentenceScaleFloor = 0.8;

enum class WordLabelKind { Word, Pronounce, Explanation, Sentence };

// The size of a label's text drawn at `scale` times its font size, wrapped at `maxWidth`
// (infinite: not wrapped). An empty text measures 0 x 0.
using LabelMeasure = std::function<QSizeF(WordLabelKind kind, double scale, double maxWidth)>;

struct WordLayoutInput {
    QSizeF inner;              // the window's drawing area
    double leftBorder = 0;     // width of LeftBorder
    double rightBorder = 0;    // width of RightBorder
    double topBorder = 0;      // height of TopBorder
    double bottomBorder = 0;   // height of BottomBorder
    bool split = true;         // "SplitDisplay"
    bool hasPronounce = false; // the pronunciation text, trimmed, is not empty
    bool hasExplanation = false;
    bool hasSentence = false; // an example sentence is shown below
};

struct WordLayout {
    double scale = 1;
    // Each label's place and size; the explanation is wrapped at `explanationWrap`.
    QRectF word;
    QRectF pronounce;
    QRectF explanation;
    double explanationWrap = std::numeric_limits<double>::infinity();
    QRectF sentence;
    double sentenceWrap = std::numeric_limits<double>::infinity();
    // The room above the sentence: the height of one of its lines.
    double sentenceGap = 0;
};

// The example sentence the word window shows of a word's sentences (best first): the first
// that is short, at most WordWindowSentenceChars characters, else the shortest. None when there
// are none.
inline constexpr int WordWindowSentenceChars = 80;
std::optional<ExampleSentence> WordWindowSentence(const std::vector<ExampleSentence>& sentences);

// `text` as a label draws it: Chinese may otherwise be wrapped between any two characters, which
// tears words such as "放任" in two; a word joiner between two Chinese characters keeps each run
// of them on one line, so a wrapped explanation breaks only at its spaces and punctuation.
QString WithWholeChineseWords(const QString& text);

// The labels placed by the rules of the two layouts, at the largest scale (1 or less) at which
// every label with text lies inside the area within the borders, none over another. The
// sentence makes the others at most a little smaller (to SentenceScaleFloor of the scale they
// have without it); where it would make them smaller still, it is left out (an empty
// rectangle).
WordLayout LayOutWords(const WordLayoutInput& input, const LabelMeasure& measure);

// The placement alone, for label sizes already known.
void PlaceLabels(const WordLayoutInput& input, WordLayout& layout);

} // namespace lexarion

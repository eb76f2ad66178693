#include "tools/selectionlookup.h"

#include <QStringList>

namespace lexarion {

namespace {

constexpr int MaxWords = 4;
constexpr int MaxKeywordLength = 100;

// Letters and digits belong to a word, and so do the hyphen and apostrophe inside one
// ("well-known", "don't").
bool IsWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c == u'-' || c == u'\'' || c == QChar(0x2019);
}

} // namespace

QString ChooseSelectedText(const QString& primarySelection, const QString& clipboard) {
    return primarySelection.trimmed().isEmpty() ? clipboard : primarySelection;
}

QString KeywordOfSelection(const QString& text) {
    QStringView line = QStringView(text).trimmed();
    const qsizetype end = line.indexOf(u'\n');
    if (end >= 0)
        line = line.first(end);
    QStringList words;
    for (QStringView piece : line.split(u' ', Qt::SkipEmptyParts)) {
        while (!piece.isEmpty() && !IsWordCharacter(piece.front()))
            piece = piece.sliced(1);
        bool endsPhrase = false;
        while (!piece.isEmpty() && !IsWordCharacter(piece.back())) {
            endsPhrase = true;
            piece.chop(1);
        }
        while (!piece.isEmpty() &&
               (piece.back() == u'\'' || piece.back() == QChar(0x2019) || piece.back() == u'-'))
            piece.chop(1);
        if (!piece.isEmpty())
            words.append(piece.toString().replace(QChar(0x2019), u'\''));
        // A word followed by punctuation ends the phrase ("went," of "went, she said").
        if (words.size() >= MaxWords || (endsPhrase && !words.isEmpty()))
            break;
    }
    return words.join(u' ').left(MaxKeywordLength).trimmed();
}

} // namespace lexarion

#pragma once

// Dicts/All_info.idx: what the lookup shows beside a word's explanation. One line per word, in
// the code page with CR LF like the other lookup files and sorted by the word under CompareWords,
// so it is held and searched like them (a LookupFile, mapped, binary search):
//
//   word#forms#base words#marks#phrases[#meant]
//
//   forms       the word's own inflected forms, "kind:form" joined by "/"   p:went/d:gone/i:going
//   base words  the words it is an inflected form of, "word:kinds" by "/"   go:p
//   marks       exam tag bits, Collins stars, Oxford 3000 (0/1), frequency rank (0 = none)
//               joined by ","                                              63,5,1,112
//   phrases     the common phrases that hold the word, most frequent first, joined by ","
//   meant       for a headword that is a common misspelling, the word it is a misspelling of
//               ("begining": beginning); the field and its "#" are left out for other words,
//               so a reader that knows only the first five fields reads the file as before
//
// The kinds of form are letters: p past tense, d past participle, i present participle, 3 third
// person singular, s plural, r comparative, t superlative. The writer (the dictionary converter)
// and the reader share ComposeWordInfoLine and ParseWordInfoLine.

#include "dictionary/lookupfile.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace lexarion {

struct WordForm {
    char kind = 0;
    QString form;
    bool operator==(const WordForm&) const = default;
};

struct BaseWord {
    QString word;
    QString kinds; // may be empty: a form whose kind the source does not name
    bool operator==(const BaseWord&) const = default;
};

// The exam tags, one bit each in this order: 中考, 高考, 四级, 六级, 考研, 托福, 雅思, GRE.
inline constexpr int ExamTagCount = 8;

struct WordInfo {
    QString word;
    std::vector<WordForm> forms;
    std::vector<BaseWord> bases;
    quint8 tags = 0;
    int collins = 0; // 0 to 5
    bool oxford = false;
    qint32 rank = 0; // the source's frequency rank, 0 when it gives none
    QStringList phrases;
    QString meant; // the word this headword misspells; empty for a word spelt right
    bool operator==(const WordInfo&) const = default;
};

QString ComposeWordInfoLine(const WordInfo& info);
// Reads a line of the file; fields that are missing or not understood are left empty. False
// when the line has no word.
bool ParseWordInfoLine(QStringView line, WordInfo& info);

// "过去式", "复数"…; empty for an unknown letter.
QString FormKindName(char kind);
// "go 的过去式", "find 的过去式和过去分词", "it 的变化形式" when the kinds are not named.
QString DescribeBaseWord(const BaseWord& base);
// The names of the tags set in `tags`, in the order above.
QStringList ExamTagNames(quint8 tags);
// The frequency band of a rank: "最常用词(前1000)", "常用词(前5000)", "较常用词(前2万)",
// "少用词"; empty for no rank.
QString FrequencyBand(qint32 rank);
// The marks as one line: exam tags, "柯林斯★★★", "牛津3000", the frequency band; empty when
// the word has none.
QString MarksLine(const WordInfo& info);

// The file, loaded once and searched by word.
class WordInfoFile {
public:
    // A missing file is no error: the lookup then works without forms, marks and phrases.
    bool Load(const QString& path);
    void Clear() { file_.Clear(); }
    // The number of lines: a walk over the whole file (LookupFile::Count).
    qint32 Count() const { return file_.Count(); }
    std::optional<WordInfo> Find(const QString& word) const;
    // The file's lines, for a reader that walks them all.
    const LookupFile& File() const { return file_; }

private:
    LookupFile file_;
};

} // namespace lexarion

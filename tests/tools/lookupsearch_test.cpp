// The lookup files are searched in place, by halving stretches of bytes and backing up to a line's
// start. These tests hold that search to the plain binary search by line number over the kept
// lines (the numbered list counted by walking the whole file): on files with every kind of line
// break, comments, lines without "#" and Chinese words, over every range and many keys, and over
// the dictionary the build ships, when it has converted it.

#include "dictionary/lookupfile.h"
#include "lookupfixture.h"
#include "support/sanitized.h"
#include "support/tempprogramfolder.h"
#include "tools/wordlookup.h"
#include "wordlist/wordcompare.h"

#include <QFile>
#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace lexarion;
using lexarion::testing::TempProgramFolder;

namespace {

const QString ProgramFolder = QStringLiteral(LEXARION_PROGRAM_FOLDER);

// The binary search by line number: halving the range of numbers, the first entry checked last,
// a key beyond the last word giving the second-to-last entry.
qint32 SearchByNumber(const LookupFile& list, qint32 first, qint32 last, const QString& key,
                      bool exact) {
    qint64 lo = qint64(first) + 1;
    qint64 hi = qint64(last) + 1;
    if (hi > list.Count() || lo < 1 || lo > hi)
        return -1;
    const QByteArray encodedKey = list.EncodeKey(key);
    auto compare = [&](qint64 number) {
        return list.CompareKeyWithWord(key, encodedKey, list.PositionOf(qint32(number - 1)));
    };
    if (lo == hi)
        return compare(lo) == 0 || !exact ? qint32(lo - 1) : -1;
    for (;;) {
        if (hi == lo + 1) {
            if (compare(hi) == 0)
                return qint32(hi - 1);
            if (lo == qint64(first) + 1 && compare(lo) == 0)
                return qint32(lo - 1);
            return exact ? -1 : qint32(lo - 1);
        }
        const qint64 mid = lo + (hi - lo) / 2;
        const int c = compare(mid);
        if (c == 0)
            return qint32(mid - 1);
        if (c > 0)
            lo = mid;
        else
            hi = mid;
    }
}

// Keys around a word: itself, in capitals, cut short, run on and changed at the end (none cut
// inside a character of two UTF-16 units).
QStringList KeysAround(const QString& word) {
    QStringList keys = {word,        word.toUpper(), word + u'a',
                        word + u'~', word + u' ',    word + u"啊"_qs};
    if (!word.isEmpty()) {
        keys << word.chopped(1) << word.chopped(1) + u'~' << word.chopped(1) + u'!';
    }
    keys.removeIf([](const QString& key) { return !key.isValidUtf16(); });
    return keys;
}

// Sorted words, written with a different line break after each, comments and lines the loader
// does not keep between them, and the Chinese words as GB18030.
QStringList SortedWords() {
    QStringList words = {"a",      "a-b",    "a b",    "abandon",  "Abbey",    "ability",
                         "b",      "Bb",     "cab",    "café",     "dog",      "dogs",
                         "e",      "mouse",  "Ötzi",   "quit",     "give up",  "z",
                         "zoo",    "zzz",    "~tilde", u"苹果"_qs, u"放弃"_qs, u"电脑"_qs,
                         u"啊"_qs, u"𠀀"_qs, "it's",   "x y z"};
    std::sort(words.begin(), words.end(),
              [](const QString& a, const QString& b) { return CompareWords(a, b) < 0; });
    return words;
}

QString FileText(const QStringList& words) {
    const QStringList breaks = {"\r\n", "\n", "\r"};
    const QStringList between = {"", ";a comment#with a hash", "no hash here", "", "  ", "#"};
    QString text = ";header\r\n";
    for (qsizetype i = 0; i < words.size(); ++i) {
        // Spaces around the word are not part of it; a long explanation on some lines.
        const QString word = i % 4 == 1 ? u' ' + words[i] + u"  "_qs : words[i];
        text += word + u"#n. 释义"_qs + QString(int(i % 3) * 200, u'x') + u"#/p/"_qs +
                breaks[i % breaks.size()];
        const QString extra = between[i % between.size()];
        if (!extra.isEmpty() && extra != u"#")
            text += extra + breaks[(i + 1) % breaks.size()];
    }
    return text;
}

void ExpectSameAsByNumber(const LookupFile& file, const QStringList& keys, qint32 rangeStep) {
    const qint32 count = file.Count();
    for (qint32 first = 0; first < count; first += rangeStep) {
        for (qint32 last = first; last < count; last += rangeStep) {
            for (const QString& key : keys) {
                for (bool exact : {true, false}) {
                    ASSERT_EQ(FindString(file, first, last, key, exact),
                              SearchByNumber(file, first, last, key, exact))
                        << key.toStdString() << " " << first << ".." << last << " " << exact;
                }
            }
        }
    }
}

} // namespace

TEST(LookupSearch, FindsWhatTheSearchByNumberFindsOnEveryRange) {
    const QStringList words = SortedWords();
    QStringList keys = {"", " ", "~", "zzzz", "!", u"龥"_qs};
    for (const QString& word : words)
        keys << KeysAround(word);

    TempProgramFolder folder;
    const QString text = FileText(words);
    const struct {
        const char* name;
        QByteArray bytes;
        qint32 rangeStep; // every range, or every few
    } cases[] = {
        {"GB18030", EncodeText(text, TextEncoding::Gb18030), 1},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + text.toUtf8(), 3},
        {"UTF-8", text.toUtf8(), 3},
        {"no last line break", EncodeText(text.trimmed(), TextEncoding::Gb18030), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write("Dicts/t.wsl", c.bytes);
        LookupFile file;
        ASSERT_TRUE(LoadLookupFile(folder.File("Dicts/t.wsl"), file));
        ASSERT_EQ(file.Count(), words.size());
        for (qint32 i = 0; i < file.Count(); ++i)
            ASSERT_EQ(file.Word(i), words[i]);
        ExpectSameAsByNumber(file, keys, c.rangeStep);

        // Walking the lines forwards and backwards meets every kept line once.
        std::vector<LookupFile::Position> forwards, backwards;
        for (auto at = file.First(); at != LookupFile::NoLine; at = file.Next(at))
            forwards.push_back(at);
        for (auto at = file.Last(); at != LookupFile::NoLine; at = file.Previous(at))
            backwards.insert(backwards.begin(), at);
        EXPECT_EQ(forwards, backwards);
        ASSERT_EQ(qsizetype(forwards.size()), words.size());
        EXPECT_EQ(file.IndexOf(forwards.back()), file.Count() - 1);
    }
}

TEST(LookupSearch, FilesWithoutEntriesFindNothing) {
    TempProgramFolder folder;
    for (const QByteArray& bytes :
         {QByteArray(), QByteArray("\r\n\r\n"), QByteArray(";only#a comment\rno hash\n"),
          QByteArray("\xEF\xBB\xBF"), QByteArray("\xEF\xBB\xBF\r\n")}) {
        folder.Write("Dicts/t.wsl", bytes);
        LookupFile file;
        ASSERT_TRUE(LoadLookupFile(folder.File("Dicts/t.wsl"), file));
        EXPECT_TRUE(file.IsEmpty());
        EXPECT_EQ(file.Last(), LookupFile::NoLine);
        EXPECT_EQ(file.Find("a", false), LookupFile::NoLine);
        EXPECT_EQ(file.Find("", true), LookupFile::NoLine);
    }
}

// The list beside the entry: the twenty words before the one found and the twenty after, fewer
// at either end of the dictionary.
TEST(LookupSearch, TheListShowsTheWordsAroundTheOneFound) {
    TempProgramFolder folder;
    QStringList words;
    QByteArray dictionary = ";词典\r\n";
    for (int i = 0; i < 60; ++i) {
        words << QStringLiteral("w%1").arg(i, 2, 10, QChar(u'0'));
        dictionary += words.back().toLatin1() + "#n. word\r\n";
        if (i % 7 == 0)
            dictionary += "; a note\r\n";
    }
    folder.Write("Dicts/All.wsl", dictionary);
    folder.Write("Dicts/All_cn.idx", "");
    WordLookup lookup;
    ASSERT_TRUE(lookup.Load(folder.Path()));
    const struct {
        const char* keyword;
        qint32 from, to;
    } cases[] = {{"w00", 0, 20},  {"w05", 0, 25}, {"w30", 10, 50}, {"w30x", 10, 50},
                 {"w59", 39, 59}, {"zz", 38, 59}, {"a", 0, 20}};
    for (const auto& c : cases) {
        lookup.KeywordChanged(c.keyword);
        EXPECT_EQ(lookup.ListItems(), words.mid(c.from, c.to - c.from + 1)) << c.keyword;
    }
}

// The dictionary, its Chinese index and the word information the build ships: every seventh word
// is found on its own line, and keys around every 427th word land where the search by number
// lands.
TEST(LookupSearch, TheShippedFilesAreSearchedAsByNumber) {
    if (!QFile::exists(ProgramFolder + "/Dicts/All.wsl"))
        GTEST_SKIP() << "no converted dictionary in the build's program folder";
    for (const char* name : {"All.wsl", "All_cn.idx", "All_info.idx", "All_ex.idx"}) {
        SCOPED_TRACE(name);
        LookupFile file;
        ASSERT_TRUE(LoadLookupFile(ProgramFolder + "/Dicts/" + name, file));
        const qint32 count = file.Count();
        ASSERT_GT(count, 50'000); // the sentences cover some 53,000 headwords
        for (qint32 i = 0; i < count; i += 7) {
            const QString word = file.Word(i);
            ASSERT_EQ(file.Find(word, true), file.PositionOf(i)) << word.toStdString();
            if (i % 61 != 0)
                continue;
            for (const QString& key : KeysAround(word)) {
                for (bool exact : {true, false}) {
                    const qint32 expected = SearchByNumber(file, 0, count - 1, key, exact);
                    ASSERT_EQ(file.Find(key, exact), file.PositionOf(expected))
                        << key.toStdString() << " " << exact;
                }
            }
        }
    }
}

// Loading the shipped files and looking up a few words reads only the pages the searches touch:
// the process grows by far less than the files' 49 MB. The files' pages are first dropped from
// the system's cache, as after a restart: pages cached in large blocks (as writing the files
// leaves them) would be mapped a block at a time whatever the program asks.
TEST(LookupSearch, ALookupReadsOnlyThePagesItSearches) {
    if (!QFile::exists(ProgramFolder + "/Dicts/All.wsl"))
        GTEST_SKIP() << "no converted dictionary in the build's program folder";
    for (const char* name : {"All.wsl", "All_cn.idx", "All_info.idx", "All_ex.idx"}) {
        const int fd = open(qPrintable(ProgramFolder + "/Dicts/" + name), O_RDONLY);
        ASSERT_GE(fd, 0) << name;
        posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        close(fd);
    }
    const auto residentBytes = [] {
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (!statm.open(QIODevice::ReadOnly))
            return 0.0;
        return statm.readAll().split(' ').value(1).toDouble() * double(sysconf(_SC_PAGESIZE));
    };
    const double before = residentBytes();
    WordLookup lookup;
    ASSERT_TRUE(lookup.Load(ProgramFolder));
    for (const QString& keyword : {u"abandon"_qs, u"went"_qs, u"放弃"_qs, u"zebra"_qs})
        lookup.KeywordChanged(keyword);
    EXPECT_EQ(lookup.Display().word, "zebra");
    if (lexarion::testing::ResidentSizeIsTheProgramsOwn) {
        EXPECT_LT(residentBytes() - before, 5e6);
    }
}

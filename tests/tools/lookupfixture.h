#pragma once

// A small lookup dictionary and its Chinese index in the shipped format, sorted by the program's
// comparison, for the lookup tests.

#include "dictionary/lookupfile.h"
#include "support/tempprogramfolder.h"
#include "tools/wordlookup.h"

#include <QStringList>
#include <stdexcept>

namespace lexarion::testing {

inline QByteArray SmallDictionary() {
    return Gb(";测试词典\r\n"
              "a#art. 一#/ə/\r\n"
              "abandon#vt. 放弃, 抛弃；n. 放任#/əˈbændən/\r\n"
              "abbey#n. 修道院\r\n"
              "ability#n. 能力#/əˈbɪləti/\r\n"
              "able#adj. 能够的#/ˈeɪbl/\r\n"
              "apple#n. 苹果#/ˈæpl/\r\n"
              "Computer#n. 电脑#/kəmˈpjuːtə/\r\n"
              "zoo#n. 动物园#/zuː/\r\n");
}

inline QByteArray SmallIndex() {
    const auto line = [](const char* term, const char* words) {
        return EncodeChineseKey(QString::fromUtf8(term)) + u'#' + QString::fromUtf8(words);
    };
    QStringList lines{line("放弃", "abandon, give up ,quit"), line("苹果", "apple"),
                      line("电脑", "computer"), line("能力", "ability")};
    lines.sort(); // keys are digit strings: plain order is the program's order
    QByteArray out = "; index\r\n";
    for (const QString& l : lines)
        out += l.toLatin1() + "\r\n";
    return out;
}

// Word information for the small dictionary: forms, base words, marks and phrases.
inline QByteArray SmallInfo() {
    return Gb(";词形\r\n"
              "abandon#p:abandoned/d:abandoned/i:abandoning/3:abandons##12,3,1,6184#\r\n"
              "abandoned##abandon:pd#0,0,0,0#\r\n"
              "able#r:abler/t:ablest##3,4,1,500#be able to\r\n"
              "apple#s:apples##3,2,1,4000#apple pie,apple of one's eye\r\n"
              "apples##apple:s#0,0,0,0#\r\n");
}

// Words in context for the small dictionary: sentences with the word marked, near and opposite
// words.
inline QByteArray SmallContext() {
    return Gb(";例句\r\n"
              "abandon#We {abandoned} the old car.|{Abandon} ship!|She danced with {abandon}.#give "
              "up#\r\n"
              "able#She was {able} to swim.|{able} to come#capable#unable\r\n"
              "apple#She ate an {apple} & a pear.|{apples} and pears#fruit#\r\n");
}

// The small dictionary and its information with a misspelt headword, "computor", which the
// information leads to the word meant.
inline void WriteLookupFilesWithMisspelling(const TempProgramFolder& folder) {
    QByteArray dictionary = SmallDictionary();
    dictionary.replace("zoo#", Gb("computor#n. 电脑, 计算机\r\nzoo#"));
    folder.Write("Dicts/All.wsl", dictionary);
    folder.Write("Dicts/All_cn.idx", SmallIndex());
    folder.Write("Dicts/All_info.idx", SmallInfo() + "computor###0,0,0,0##computer\r\n");
}

// Dicts/All.wsl and Dicts/All_cn.idx of `folder` from the two above.
inline void WriteSmallLookupFiles(const TempProgramFolder& folder) {
    folder.Write("Dicts/All.wsl", SmallDictionary());
    folder.Write("Dicts/All_cn.idx", SmallIndex());
}

// And Dicts/All_info.idx.
inline void WriteSmallLookupFilesWithInfo(const TempProgramFolder& folder) {
    WriteSmallLookupFiles(folder);
    folder.Write("Dicts/All_info.idx", SmallInfo());
}

// And Dicts/All_ex.idx.
inline void WriteSmallLookupFilesWithContext(const TempProgramFolder& folder) {
    WriteSmallLookupFilesWithInfo(folder);
    folder.Write("Dicts/All_ex.idx", SmallContext());
}

// A program folder with the small lookup files (and the word information when asked), loaded.
struct LoadedLookup {
    TempProgramFolder folder;
    WordLookup lookup;
    explicit LoadedLookup(bool withInfo = false) {
        if (withInfo)
            WriteSmallLookupFilesWithInfo(folder);
        else
            WriteSmallLookupFiles(folder);
        if (!lookup.Load(folder.Path()))
            throw std::runtime_error("lookup files did not load");
    }
};

} // namespace lexarion::testing

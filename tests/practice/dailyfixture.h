#pragma once

// A small dictionary for the daily session's questions, in the shipped format (the dictionary,
// an index and the word information with frequency ranks and forms), and a user over it with a
// current list and a study log, the memory model listening to the study events.

#include "core/settings.h"
#include "dictionary/lookupfiles.h"
#include "memory/studymemory.h"
#include "support/studyentries.h"
#include "support/userfixture.h"
#include "wordlist/wordlist.h"

#include <QStringList>
#include <memory>

namespace lexarion::testing {

struct FixtureWord {
    const char* word;
    const char* explanation;
    int rank;
    // "p:went/d:gone" for a base word; "go:p" after "=" for a form ("=go:p").
    const char* info;
    // No exam's word and unmarked by Collins or Oxford: one a learner hardly meets.
    bool rare = false;
};

// Sorted as the dictionary is (lower-case words: plain order). Senses that must never meet in
// one question: bank/shore/banker (岸, 银行), go/walk (走), happy/glad (快乐). Two rare nouns
// stand nearest in rank to apple and bread.
inline const std::vector<FixtureWord>& FixtureWords() {
    static const std::vector<FixtureWord> words = {
        {"abbe", "n. 修道院院长", 905, "s:abbes", true},
        {"apple", "n. 苹果", 900, "s:apples"},
        {"bank", "n. 银行, 岸；vt. 存入银行", 600, "s:banks"},
        {"banker", "n. 银行家", 3000, "s:bankers"},
        {"big", "a. 大的, 巨大的", 300, "r:bigger/t:biggest"},
        {"book", "n. 书, 书籍；vt. 预订", 310, "s:books"},
        {"bread", "n. 面包", 1200, ""},
        {"chair", "n. 椅子, 主席", 1100, "s:chairs"},
        {"eat", "vt. 吃, 吃饭", 330, "p:ate/d:eaten"},
        {"give", "vt. 给, 送给", 250, "p:gave/d:given"},
        {"glad", "a. 高兴的, 快乐的", 1500, ""},
        {"go", "vi. 去, 走, 离去", 100, "p:went/d:gone/i:going/3:goes"},
        {"gone", "(go 的过去分词) a. 离去的", 0, "=go:d"},
        {"happy", "a. 快乐的, 幸福的", 600, "r:happier/t:happiest"},
        {"house", "n. 房子, 住宅", 400, "s:houses"},
        {"leave", "vt. 离开, 留下", 350, "p:left/d:left"},
        {"make", "vt. 做, 制造", 120, "p:made/d:made"},
        {"marabou", "n. 秃鹳", 1150, "", true},
        {"money", "n. 钱, 货币", 650, ""},
        {"river", "n. 河, 江", 800, "s:rivers"},
        {"run", "vi. 跑, 奔跑；n. 跑步", 200, "p:ran/d:run"},
        {"sad", "a. 悲伤的, 难过的", 900, "r:sadder/t:saddest"},
        {"shore", "n. 岸, 海岸", 2500, "s:shores"},
        {"small", "a. 小的, 少的", 320, "r:smaller/t:smallest"},
        {"table", "n. 桌子, 表格", 500, "s:tables"},
        {"take", "vt. 拿, 取, 带走", 150, "p:took/d:taken"},
        {"tall", "a. 高的", 700, "r:taller/t:tallest"},
        {"walk", "vi. 走, 步行", 450, "p:walked/d:walked"},
        {"went", "(go 的过去式)", 0, "=go:p"},
        {"window", "n. 窗户, 窗口", 700, "s:windows"},
    };
    return words;
}

// Dicts/All.wsl, All_cn.idx and All_info.idx of the words above.
inline void WriteFixtureDictionary(const TempProgramFolder& folder) {
    QByteArray dictionary = Gb(";测试词典\r\n");
    QByteArray info = ";词形\r\n";
    for (const FixtureWord& w : FixtureWords()) {
        dictionary += Gb(w.word) + '#' + Gb(w.explanation) + "\r\n";
        const QByteArray detail(w.info);
        const bool form = detail.startsWith('=');
        info += QByteArray(w.word) + '#' + (form ? QByteArray() : detail) + '#' +
                (form ? detail.mid(1) : QByteArray()) + (w.rare ? "#0,0,0," : "#4,0,0,") +
                QByteArray::number(w.rank) + "#\r\n";
    }
    folder.Write("Dicts/All.wsl", dictionary);
    folder.Write("Dicts/All_cn.idx", "; index\r\n");
    folder.Write("Dicts/All_info.idx", info);
}

} // namespace lexarion::testing

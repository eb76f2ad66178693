/*
 * Keeps the table of shipped lists and the helpers that use it: finding an entry by file name, the
 * name shown for any list, whether a path is a shipped list in Dicts/, and alphabetical ordering.
 * Lookups compare file names ignoring case. The loader keeps the frequency order the files are
 * written in or calls SortAlphabetically; PositionOfWord then finds a word in whichever order
 * resulted.
 */
#include "wordlist/shippedlists.h"

#include "core/appstate.h"
#include "core/settings.h"
#include "wordlist/wordcompare.h"
#include "wordlist/wordentry.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace lexarion {

const std::vector<ShippedList>& ShippedLists() {
    // Built on the first call and kept for the program's life, so pointers from ShippedListNamed
    // stay valid. A core list and its whole list share one tag bit (cet-4 and cet-4-full both 1 <<
    // 2); `whole` tells them apart.
    static const std::vector<ShippedList> lists = {
        {"zhongkao.wsl", u"中考词汇", u"中考英语词汇", 1 << 0, false},
        {"gaokao.wsl", u"高考词汇", u"高考英语词汇", 1 << 1, false},
        {"cet-4.wsl", u"四级词汇", u"大学英语四级词汇（CET-4）", 1 << 2, false},
        {"cet-6.wsl", u"六级词汇", u"大学英语六级词汇（CET-6）", 1 << 3, false},
        {"kaoyan.wsl", u"考研词汇", u"考研英语词汇", 1 << 4, false},
        {"toefl.wsl", u"托福词汇", u"托福（TOEFL）词汇", 1 << 5, false},
        {"ielts.wsl", u"雅思词汇", u"雅思（IELTS）词汇", 1 << 6, false},
        {"gre.wsl", u"GRE词汇", u"GRE 词汇", 1 << 7, false},
        {"cet-4-full.wsl", u"四级词汇（含中学词汇）", u"大学英语四级词汇（CET-4），含中学词汇",
         1 << 2, true},
        {"cet-6-full.wsl", u"六级词汇（含中学词汇）", u"大学英语六级词汇（CET-6），含中学词汇",
         1 << 3, true},
        {"kaoyan-full.wsl", u"考研词汇（含中学词汇）", u"考研英语词汇，含中学词汇", 1 << 4, true},
        {"toefl-full.wsl", u"托福词汇（含中学词汇）", u"托福（TOEFL）词汇，含中学词汇", 1 << 5,
         true},
        {"ielts-full.wsl", u"雅思词汇（含中学词汇）", u"雅思（IELTS）词汇，含中学词汇", 1 << 6,
         true},
        {"gre-full.wsl", u"GRE词汇（含中学词汇）", u"GRE 词汇，含中学词汇", 1 << 7, true},
    };
    return lists;
}

const ShippedList* ShippedListNamed(QStringView fileName) {
    for (const ShippedList& list : ShippedLists()) {
        // "CET-4.WSL" finds the "cet-4.wsl" entry; the first match in table order is returned.
        if (fileName.compare(QLatin1StringView(list.fileName), Qt::CaseInsensitive) == 0)
            return &list;
    }
    return nullptr;
}

QString ListDisplayName(QStringView fileName) {
    const ShippedList* list = ShippedListNamed(fileName);
    return list ? QString::fromUtf16(list->name) : fileName.toString();
}

ListOrder ReadListOrder(const AppState& app) {
    return Read(app, setting::ListOrder) ? ListOrder::Alphabetical : ListOrder::Frequency;
}

bool IsShippedListPath(const AppState& app, const QString& path) {
    const QFileInfo file(path);
    // The name is checked first, which needs no file system access; a shipped name in another
    // folder still fails below.
    if (!ShippedListNamed(file.fileName()))
        return false;
    // Both sides are made absolute, so "<program>/Dicts/./gre.wsl" or a relative path to the same
    // folder passes, while the same name under users/ does not.
    const QFileInfo dicts(AddBackslash(app.ProgramFolder()) + QStringLiteral("Dicts"));
    return file.absoluteDir().absolutePath() == dicts.absoluteFilePath();
}

void SortAlphabetically(WordList& list) {
    QStringList lines = list.Lines();
    // A stable sort keeps entries of one word in their file order; entries are ordered by their
    // words alone.
    std::stable_sort(lines.begin(), lines.end(), [](const QString& a, const QString& b) {
        return CompareWords(EntryWord(a, QString()), EntryWord(b, QString())) < 0;
    });
    list.RemoveAll();
    list.Reserve(lines.size());
    for (const QString& line : lines)
        list.Append(line);
}

qint32 PositionOfWord(const WordList& list, const QString& word) {
    // An empty word would match entries without a word, so it finds nothing.
    if (word.isEmpty())
        return 0;
    // Positions are 1-based, 1 to Count() inclusive; a linear scan that returns the first match.
    for (qint32 i = 1; i <= list.Count(); ++i) {
        if (CompareWords(EntryWord(list.Item(i), QString()), word) == 0)
            return i;
    }
    return 0;
}

} // namespace lexarion

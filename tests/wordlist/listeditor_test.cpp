// The list editor's documents and list files, on real files in a temporary program folder.

#include "support/tempprogramfolder.h"
#include "wordlist/listeditor.h"
#include "wordlist/listentry.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace lexarion;
using lexarion::testing::Gb;
using lexarion::testing::TempProgramFolder;

namespace {

QStringList Words(const ListDocument& doc) {
    QStringList words;
    for (qsizetype i = 0; i < doc.Count(); ++i)
        words.append(doc.Entry(i).word);
    return words;
}

TEST(ListDocument, EditsUndoAndSavesInTheFilesEncodingWithItsComments) {
    TempProgramFolder folder;
    folder.Write("Dicts/a.wsl",
                 Gb("; 描述\r\nabandon#放弃#[əˈbændən]\r\n; 中间的注释\r\nable#能够的\r\n"));
    ListDocument doc;
    ASSERT_TRUE(doc.Load(folder.File("Dicts/a.wsl")));
    EXPECT_EQ(Words(doc), (QStringList{"abandon", "able"}));
    EXPECT_TRUE(doc.Add({"acid", "酸", "[ˈæsɪd]"}));
    EXPECT_TRUE(doc.Change(0, {"abandon", "放弃；抛弃", "[əˈbændən]"}));
    EXPECT_TRUE(doc.Remove(1));
    EXPECT_EQ(Words(doc), (QStringList{"abandon", "acid"}));
    // Refused changes leave the document as it was.
    EXPECT_FALSE(doc.Add({"ACID", "重复", ""}));
    EXPECT_FALSE(doc.Add({"", "空", ""}));
    EXPECT_FALSE(doc.Change(0, {"a#b", "x", ""}));
    EXPECT_FALSE(doc.Add({";x", "注释", ""}));
    EXPECT_EQ(doc.Count(), 2);
    // Undo takes back the removal, then the change.
    EXPECT_TRUE(doc.Undo());
    EXPECT_EQ(Words(doc), (QStringList{"abandon", "able", "acid"}));
    EXPECT_TRUE(doc.Undo());
    EXPECT_EQ(doc.Entry(0).explanation, "放弃");
    QString error;
    ASSERT_TRUE(doc.Save(&error));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(folder.Read("Dicts/a.wsl"), Gb("; 描述\r\nabandon#放弃#[əˈbændən]\r\n; "
                                             "中间的注释\r\nable#能够的\r\nacid#酸#[ˈæsɪd]\r\n"));
    EXPECT_EQ(doc.Search("能够"), (QList<qsizetype>{1}));
    EXPECT_EQ(doc.Search("A"), (QList<qsizetype>{0, 1, 2}));
    // A search never matches across two fields of an entry.
    EXPECT_TRUE(doc.Search("abandon#放").isEmpty());
    EXPECT_TRUE(doc.Search("#").isEmpty());
}

TEST(ListDocument, AUtf8ListStaysUtf8) {
    TempProgramFolder folder;
    folder.Write("Dicts/u.wsl", "\xEF\xBB\xBFone#一\r\n");
    ListDocument doc;
    ASSERT_TRUE(doc.Load(folder.File("Dicts/u.wsl")));
    ASSERT_TRUE(doc.Add({"𠀀", "罕见字", ""}));
    ASSERT_TRUE(doc.Save(nullptr));
    EXPECT_EQ(folder.Read("Dicts/u.wsl"), QByteArray("\xEF\xBB\xBFone#一\r\n𠀀#罕见字\r\n"));
}

// The file changed elsewhere since it was opened (an import appended to it, an entry was
// removed or changed by hand): the save keeps both sides' changes, and the document shows what
// the file then holds. A file that is gone meanwhile is made anew from the document.
TEST(ListDocument, SaveMergesWhatTheFileGainedAndLostSinceItWasRead) {
    TempProgramFolder folder;
    folder.Write("Dicts/a.wsl", Gb("; 描述\r\nabandon#放弃\r\nable#能够的\r\nacid#酸\r\n"));
    ListDocument doc;
    ASSERT_TRUE(doc.Load(folder.File("Dicts/a.wsl")));
    ASSERT_TRUE(doc.Add({"actor", "演员", ""}));               // we add actor
    ASSERT_TRUE(doc.Change(0, {"abandon", "放弃；抛弃", ""})); // and change abandon
    folder.Write("Dicts/a.wsl",                                // they remove able, change acid
                 Gb("; 描述\r\nabandon#放弃\r\nacid#酸性的\r\nbook#书\r\ncat#猫\r\n")); // add two
    QString error;
    ListDocument::Merge merged;
    ASSERT_TRUE(doc.Save(&error, &merged)) << error.toStdString();
    EXPECT_EQ(
        folder.Read("Dicts/a.wsl"),
        Gb("; 描述\r\nabandon#放弃；抛弃\r\nactor#演员\r\nacid#酸性的\r\nbook#书\r\ncat#猫\r\n"));
    EXPECT_EQ(Words(doc), (QStringList{"abandon", "actor", "acid", "book", "cat"}));
    EXPECT_EQ(merged.added, 3);   // acid as changed, book, cat
    EXPECT_EQ(merged.removed, 2); // able, acid as it was
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.CanUndo());

    // Saved again with nothing changed anywhere: the file stays, nothing is merged.
    ASSERT_TRUE(doc.Save(&error, &merged));
    EXPECT_FALSE(merged.Any());
    // An unchanged document saved over a file changed elsewhere does not undo that change.
    folder.Write("Dicts/a.wsl", folder.Read("Dicts/a.wsl") + Gb("dog#狗\r\n"));
    ASSERT_TRUE(doc.Save(&error, &merged));
    EXPECT_EQ(merged.added, 1);
    EXPECT_TRUE(folder.Read("Dicts/a.wsl").endsWith(Gb("cat#猫\r\ndog#狗\r\n")));

    QFile::remove(folder.File("Dicts/a.wsl"));
    ASSERT_TRUE(doc.Add({"egg", "蛋", ""}));
    ASSERT_TRUE(doc.Save(&error, &merged));
    EXPECT_FALSE(merged.Any());
    EXPECT_EQ(ReadListEntries(folder.File("Dicts/a.wsl"))->size(), 7);
    EXPECT_FALSE(folder.Exists("Dicts/.a.wsl.lock"));
}

TEST(ListFiles, CreateCopyRenameDeleteNeverOverwrite) {
    TempProgramFolder folder;
    const QString dicts = folder.File("Dicts");
    folder.Write("Dicts/cet-4.wsl", "a#1\r\nb#2\r\n;c#3\r\n");
    QString error;
    EXPECT_TRUE(CreateList(dicts, "我的", &error));
    EXPECT_FALSE(CreateList(dicts, "我的.wsl", &error));
    EXPECT_FALSE(CreateList(dicts, "../x", &error));
    EXPECT_FALSE(CreateList(dicts, "  ", &error));
    EXPECT_TRUE(CopyList(folder.File("Dicts/cet-4.wsl"), dicts, "四级副本", &error));
    EXPECT_FALSE(CopyList(folder.File("Dicts/cet-4.wsl"), dicts, "我的", &error));
    EXPECT_FALSE(RenameList(folder.File("Dicts/四级副本.wsl"), "cet-4", &error));
    EXPECT_TRUE(RenameList(folder.File("Dicts/四级副本.wsl"), "复习", &error));
    const QList<ListFileInfo> lists = ListsInFolder(dicts);
    ASSERT_EQ(lists.size(), 3);
    EXPECT_EQ(lists[0].name, "cet-4.wsl");
    EXPECT_TRUE(lists[0].shipped);
    EXPECT_EQ(lists[0].entries, 2);
    EXPECT_EQ(lists[1].name, "复习.wsl");
    EXPECT_FALSE(lists[1].shipped);
    EXPECT_EQ(folder.Read("Dicts/复习.wsl"), folder.Read("Dicts/cet-4.wsl"));
    EXPECT_EQ(lists[2].entries, 0);
    EXPECT_TRUE(DeleteList(folder.File("Dicts/复习.wsl"), &error));
    EXPECT_EQ(ListsInFolder(dicts).size(), 2);
}

} // namespace

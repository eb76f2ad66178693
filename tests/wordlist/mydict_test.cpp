#include "core/appstate.h"
#include "core/savelog.h"
#include "core/settings.h"
#include "support/recordingpresenter.h"
#include "support/recordingstudyevents.h"
#include "support/tempprogramfolder.h"
#include "support/userfixture.h"
#include "wordlist/mydict.h"
#include "wordlist/wordlist.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <vector>

using namespace lexarion;
using lexarion::testing::Gb;
using lexarion::testing::TempProgramFolder;

namespace {

struct Fixture : lexarion::testing::UserFixture {
    lexarion::testing::RecordingPresenter recorder{app};

    Fixture() {
        folder.Write("Dicts/cet-4.wsl", Gb("; 四级\r\nabandon#v. 放弃#/əˈbændən/\r\n"
                                           "  ability #n. 能力\r\nable#adj. 能够的\r\n"));
    }
    void UseList(const QString& name) { WriteSetting(app, "General", "DictionaryFile", name); }
    bool Load(const QString& relative) { return LoadWordList(app, folder.File(relative)); }
};

} // namespace

TEST(MyDict, LoadedTestFollowsTheSettingInAnyCase) {
    Fixture f;
    EXPECT_FALSE(IsMyDictLoaded(f.app)); // the default list
    for (const char* name : {"MyDict.wsl", "MYDICT.WSL", "mydict.wsl"}) {
        f.UseList(name);
        EXPECT_TRUE(IsMyDictLoaded(f.app)) << name;
    }
    f.UseList("MyDict.wsl.bak");
    EXPECT_FALSE(IsMyDictLoaded(f.app));
}

TEST(MyDict, AddingAppendsTheCurrentLineUntrimmedOnce) {
    Fixture f;
    ASSERT_TRUE(f.Load("Dicts/cet-4.wsl"));
    EXPECT_EQ(AddToMyDict(f.app), MyDictAddition::NotAdded); // index 0: nothing to add yet
    EXPECT_FALSE(f.folder.Exists("users/Alice/MyDict.wsl"));

    f.app.currentWordIndex = 2;
    EXPECT_EQ(AddToMyDict(f.app), MyDictAddition::Added);
    EXPECT_EQ(AddToMyDict(f.app), MyDictAddition::AlreadyThere);
    EXPECT_EQ(f.folder.Read("users/Alice/MyDict.wsl"), Gb("  ability #n. 能力\r\n"));
    // The same word in another letter case, with another explanation, is there too.
    f.folder.Write("users/Alice/MyDict.wsl", Gb("ABILITY#才能\r\n"));
    EXPECT_EQ(AddToMyDict(f.app), MyDictAddition::AlreadyThere);

    f.app.currentWordIndex = 4; // beyond the list
    EXPECT_EQ(AddToMyDict(f.app), MyDictAddition::NotAdded);
    EXPECT_EQ(f.folder.Read("users/Alice/MyDict.wsl").count('\n'), 1);
    EXPECT_TRUE(f.recorder.shown.empty());
}

TEST(MyDict, RefusalsAreShownWithDialogShowingSet) {
    Fixture f;
    f.folder.Write("users/Alice/MyDict.wsl", "word#explanation\r\n");
    f.UseList("MyDict.wsl");
    ASSERT_TRUE(f.Load("users/Alice/MyDict.wsl"));
    f.app.currentWordIndex = 1;
    AddToMyDict(f.app);
    ASSERT_EQ(f.recorder.shown.size(), 1u);
    EXPECT_EQ(f.recorder.shown[0].text,
              QString::fromUtf8("你现在所用的词库就是 MyDict.wsl 呀,不用再加了."));
    EXPECT_EQ(f.recorder.shown[0].title, QString::fromUtf8("信息"));
    EXPECT_EQ(f.recorder.shown[0].icon, MessageIcon::Information);
    EXPECT_TRUE(f.recorder.shown[0].dialogShowing);
    EXPECT_FALSE(f.app.dialogShowing);
    EXPECT_EQ(f.folder.Read("users/Alice/MyDict.wsl"), QByteArray("word#explanation\r\n"));

    f.UseList("cet-4.wsl");
    ASSERT_TRUE(f.Load("Dicts/cet-4.wsl"));
    f.app.currentWordIndex = 1;
    f.app.dialogShowing = true; // a background window is open: restored afterwards
    DeleteFromMyDict(f.app);
    ASSERT_EQ(f.recorder.shown.size(), 2u);
    EXPECT_EQ(f.recorder.shown[1].text,
              QString::fromUtf8("你现在所用的词库不是 MyDict.wsl,你不能删除."));
    EXPECT_TRUE(f.app.dialogShowing);
    EXPECT_EQ(f.app.wordList.Count(), 3);
}

TEST(MyDict, DeletingWritesTheBookAtOnce) {
    Fixture f;
    f.folder.Write("users/Alice/MyDict.wsl",
                   Gb(";我的生词\r\none#1\r\nnot an entry\r\ntwo#2\r\nthree#3\r\n"));
    f.UseList("MyDict.wsl");
    ASSERT_TRUE(f.Load("users/Alice/MyDict.wsl"));
    f.app.currentWordIndex = 2;
    DeleteFromMyDict(f.app);
    EXPECT_EQ(f.app.wordList.Lines(), (QStringList{"one#1", "three#3"}));
    EXPECT_EQ(f.app.currentWordIndex, 2); // still points at the freed position
    // Written as it is made: comments and lines without "#" are gone, they were never loaded.
    EXPECT_EQ(f.folder.Read("users/Alice/MyDict.wsl"), QByteArray("one#1\r\nthree#3\r\n"));

    f.app.currentWordIndex = 0;
    DeleteFromMyDict(f.app); // no current word: nothing happens
    EXPECT_EQ(f.app.wordList.Count(), 2);
    SaveMyDict(f.app);
    EXPECT_EQ(f.folder.Read("users/Alice/MyDict.wsl"), QByteArray("one#1\r\nthree#3\r\n"));
}

// Every entry that really goes into or out of the book is reported once, by its word; a refusal
// or a failed write reports nothing.
TEST(MyDict, AdditionsAndDeletionsAreReportedByWord) {
    Fixture f;
    lexarion::testing::RecordingStudyEvents events(f.app);
    ASSERT_TRUE(f.Load("Dicts/cet-4.wsl"));
    f.folder.MakeFolder("users/Alice/MyDict.wsl/kept"); // a folder in the book's place
    f.app.currentWordIndex = 1;
    AddToMyDict(f.app); // not added
    QDir(f.folder.File("users/Alice/MyDict.wsl")).removeRecursively();
    f.app.currentWordIndex = 2;
    AddToMyDict(f.app);
    AddEntryToMyDict(f.app, "lookup#查", QString()); // from the lookup dictionary

    f.folder.Write("users/Alice/MyDict.wsl", "one#1\r\ntwo#2\r\n");
    f.UseList("MyDict.wsl");
    ASSERT_TRUE(f.Load("users/Alice/MyDict.wsl"));
    AddEntryToMyDict(f.app, "three#3", QString()); // the loaded book takes it
    f.app.currentWordIndex = 2;
    AddToMyDict(f.app); // refused: the book is the loaded list
    DeleteFromMyDict(f.app);
    f.app.currentWordIndex = 9;
    DeleteFromMyDict(f.app); // nothing there

    struct Expected {
        StudyEventKind kind;
        const char* word;
        const char* list;
    };
    const std::vector<Expected> expected{{StudyEventKind::AddedToBook, "ability", "cet-4.wsl"},
                                         {StudyEventKind::AddedToBook, "lookup", ""},
                                         {StudyEventKind::AddedToBook, "three", ""},
                                         {StudyEventKind::DeletedFromBook, "two", "MyDict.wsl"}};
    ASSERT_EQ(events.events.size(), qsizetype(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(events.events[qsizetype(i)].kind, expected[i].kind) << i;
        EXPECT_EQ(events.events[qsizetype(i)].word, QString::fromUtf8(expected[i].word)) << i;
        EXPECT_EQ(events.events[qsizetype(i)].list, QString::fromUtf8(expected[i].list)) << i;
    }
}

TEST(MyDict, SaveKeepsTheBookEncodingAndDoesNothingForOtherLists) {
    Fixture f;
    f.folder.Write("users/Alice/MyDict.wsl", QByteArray("苹果#apple\n"));
    f.UseList("mydict.WSL");
    ASSERT_TRUE(f.Load("users/Alice/MyDict.wsl"));
    f.app.wordList.Append(QString::fromUtf8("电脑#computer"));
    SaveMyDict(f.app);
    EXPECT_EQ(f.folder.Read("users/Alice/MyDict.wsl"),
              QByteArray("苹果#apple\r\n电脑#computer\r\n")); // UTF-8 stays UTF-8

    f.UseList("cet-4.wsl");
    ASSERT_TRUE(f.Load("Dicts/cet-4.wsl"));
    const QByteArray before = f.folder.Read("users/Alice/MyDict.wsl");
    SaveMyDict(f.app);
    EXPECT_EQ(f.folder.Read("users/Alice/MyDict.wsl"), before);
}

TEST(MyDict, NeverOverwritesTheBookWithTheListLoadedInItsPlace) {
    // The setting names the book, but the book was missing and the default list was loaded.
    Fixture f;
    f.UseList("MyDict.wsl");
    ASSERT_TRUE(f.Load("Dicts/cet-4.wsl"));
    f.app.currentWordIndex = 1;
    DeleteFromMyDict(f.app);
    SaveMyDict(f.app);
    EXPECT_FALSE(f.folder.Exists("users/Alice/MyDict.wsl"));

    // Likewise when the user's book exists but another file was loaded.
    f.folder.Write("users/Alice/MyDict.wsl", "mine#keep\r\n");
    SaveMyDict(f.app);
    EXPECT_EQ(f.folder.Read("users/Alice/MyDict.wsl"), QByteArray("mine#keep\r\n"));

    // And after a failed load, nothing is loaded from anywhere.
    EXPECT_FALSE(f.Load("Dicts/missing.wsl"));
    SaveMyDict(f.app);
    EXPECT_EQ(f.folder.Read("users/Alice/MyDict.wsl"), QByteArray("mine#keep\r\n"));
}

// A book that cannot be written: the user is told which file, and nothing is made or changed.
TEST(MyDict, AppendErrorsAreShownAndChangeNothing) {
    Fixture f;
    f.app.currentUser = "Ghost"; // no user folder
    EXPECT_FALSE(AppendToMyDict(f.app, "x#y", QString()));
    EXPECT_FALSE(f.folder.Exists("users/Ghost"));
    f.app.currentUser = "Alice";
    f.folder.MakeFolder("users/Alice/MyDict.wsl/kept"); // a folder in the book's place
    EXPECT_FALSE(AppendToMyDict(f.app, "x#y", QString()));
    EXPECT_TRUE(f.folder.Exists("users/Alice/MyDict.wsl/kept"));
    ASSERT_EQ(f.recorder.shown.size(), 2u);
    EXPECT_EQ(f.recorder.shown[1].text,
              SaveFailureMessage(u"生词本", f.folder.File("users/Alice/MyDict.wsl"),
                                 SaveFault::NotAFile));
    EXPECT_TRUE(f.recorder.shown[1].text.contains(f.folder.File("users/Alice/MyDict.wsl")));
    EXPECT_EQ(f.recorder.shown[1].title, QString::fromUtf8("保存失败"));
    EXPECT_TRUE(f.recorder.shown[1].dialogShowing);
}

// The loaded book and the file both change: a word the lookup window appended to the file while
// the book was loaded survives the rewrite a deletion makes, and the list takes it on.
TEST(MyDict, ARewriteKeepsWhatWasAddedToTheFileMeanwhile) {
    Fixture f;
    f.folder.Write("users/Alice/MyDict.wsl", "one#1\r\ntwo#2\r\n");
    f.UseList("MyDict.wsl");
    ASSERT_TRUE(f.Load("users/Alice/MyDict.wsl"));
    ASSERT_TRUE(AppendToMyDict(f.app, "looked#up", QString()));
    f.app.currentWordIndex = 1;
    DeleteFromMyDict(f.app);
    EXPECT_EQ(f.folder.Read("users/Alice/MyDict.wsl"), QByteArray("two#2\r\nlooked#up\r\n"));
    EXPECT_EQ(f.app.wordList.Lines(), (QStringList{"two#2", "looked#up"}));
    // The shutdown's save keeps it too.
    ASSERT_TRUE(SaveMyDict(f.app));
    EXPECT_EQ(f.folder.Read("users/Alice/MyDict.wsl"), QByteArray("two#2\r\nlooked#up\r\n"));
}

// A book linked into another user's folder is neither appended to nor rewritten.
TEST(MyDict, NeverWritesThroughALinkIntoAnotherUsersFolder) {
    Fixture f;
    f.folder.Write("users/Bob/MyDict.wsl", "bob#b\r\n");
    ASSERT_TRUE(QFile::link(f.folder.File("users/Bob/MyDict.wsl"),
                            f.folder.File("users/Alice/MyDict.wsl")));
    EXPECT_FALSE(AppendToMyDict(f.app, "x#y", QString()));
    EXPECT_EQ(f.folder.Read("users/Bob/MyDict.wsl"), QByteArray("bob#b\r\n"));
    ASSERT_EQ(f.recorder.shown.size(), 1u);
    EXPECT_EQ(f.recorder.shown[0].text,
              SaveFailureMessage(u"生词本", f.folder.File("users/Alice/MyDict.wsl"),
                                 SaveFault::LinkOutside));
}

// A book linked into another user's folder is not read either: not loaded (the user is told
// once), not consulted for a word, not shown or imported into by the list windows.
TEST(MyDict, NeverReadsThroughALinkIntoAnotherUsersFolder) {
    Fixture f;
    f.folder.Write("users/Bob/MyDict.wsl", "bob#b\r\n");
    ASSERT_TRUE(QFile::link(f.folder.File("users/Bob/MyDict.wsl"),
                            f.folder.File("users/Alice/MyDict.wsl")));
    f.app.wordList.Append("old#o");
    EXPECT_FALSE(LoadWordList(f.app, MyDictPath(f.app)));
    EXPECT_TRUE(f.app.wordList.IsEmpty());
    EXPECT_TRUE(f.app.loadedWordListPath.isEmpty());
    EXPECT_FALSE(MyDictHolds(f.app, "bob#b"));
    EXPECT_FALSE(LoadWordList(f.app, MyDictPath(f.app)));
    ASSERT_EQ(f.recorder.shown.size(), 1u);
    EXPECT_EQ(f.recorder.shown[0].text,
              UnreadFileMessage(u"生词本", MyDictPath(f.app), SaveFault::LinkOutside));
    EXPECT_EQ(f.recorder.shown[0].title, QString::fromUtf8("读取失败"));
    // The append that follows is refused without a second message for the same cause.
    EXPECT_FALSE(AppendToMyDict(f.app, "x#y", QString()));
    EXPECT_EQ(f.recorder.shown.size(), 1u);
    EXPECT_EQ(f.folder.Read("users/Bob/MyDict.wsl"), QByteArray("bob#b\r\n"));
}

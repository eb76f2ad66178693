/*
 * Tests for the start and the end of a session and for ClearCollection. Recorder implements the
 * startup window, shutdown window and message interfaces in one object, so RunStartup and
 * RunShutdown write every window step and every message into one log, each entry marked with the
 * `dialogShowing` flag of that moment. StartupFixture builds a temporary program folder for user
 * Ann with a two-word default list, Dicts/cet-4.wsl. Each test then compares the whole log, fixing
 * both order and flag, and checks the files left on disk.
 */
#include "app/startup.h"
#include "core/appstate.h"
#include "core/savelog.h"
#include "platform/textfile.h"
#include "support/tempprogramfolder.h"
#include "tools/reminders.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

namespace lexarion {
namespace {

using testing::Gb;
using testing::TempProgramFolder;

// Records every window step and every message, each with the state of `dialogShowing` at
// that moment, in one log, so both the order and the flag rules can be checked.
class Recorder : public StartupWindows, public ShutdownWindows, public MessagePresenter {
public:
    // Registering as the app's message presenter routes messages through ShowMessage. They land in
    // the same log as the window steps, so a message's place between, for example, LoadIconForm
    // and Console can be checked.
    explicit Recorder(AppState& app) : app_(app) { app.SetMessagePresenter(this); }

    // One entry per call, as the step name plus " [D]" when `dialogShowing` was true at that call,
    // e.g. "Tip [D]".
    QStringList log;
    // Run by a window step, to play a background timer's window opening meanwhile.
    std::function<void(const QString&)> during;

    // The two spellings tell apart the call that stops the timer from the one that does not. In
    // the failing reminders case the plain "HideSplash" follows the first two entries.
    void HideSplash(bool stopTimer) override {
        Note(stopTimer ? "HideSplash+timer" : "HideSplash");
    }
    void LoadIconForm() override { Note("LoadIconForm"); }
    void ShowTipOfDayModal() override { Note("Tip"); }
    void ShowMustRemember() override { Note("MustRemember"); }
    void ShowConsole() override { Note("Console"); }
    void CloseSplash() override { Note("CloseSplash"); }

    void UnhookConsole() override { Note("UnhookConsole"); }
    // The label is picked by int(window), so the array's order is read as the order of
    // ShellWindow. The shutdown test expects these five labels in exactly this order.
    void SafeUnload(ShellWindow window) override {
        static const char* const names[] = {"RememberSettingForm", "RememberForm",
                                            "MustRememberForm", "FindWordForm", "TipOnDayForm"};
        Note(QStringLiteral("SafeUnload ") + QString::fromLatin1(names[int(window)]));
    }
    void UnloadOtherWindows() override { Note("UnloadOtherWindows"); }
    void CloseIconForm() override { Note("CloseIconForm"); }
    void ReleaseLookupLists() override { Note("ReleaseLookupLists"); }

    // Entry format is "Message <text> <title> <icon number>". For an information box with title 错误
    // this gives "... 错误 " + info.
    void ShowMessage(const QString& text, const QString& title, MessageIcon icon) override {
        Note(QStringLiteral("Message %1 %2 %3").arg(text, title).arg(int(icon)));
    }

private:
    // The entry is appended before `during` runs, so a flag set by the hook shows only from the
    // next entry. In ABackgroundWindowOpenSkipsTheTipAndTheTest, "LoadIconForm" has no mark but
    // "Console [D]" does.
    void Note(const QString& what) {
        log << what + (app_.dialogShowing ? QStringLiteral(" [D]") : QString());
        if (during)
            during(what);
    }
    AppState& app_;
};

// Members are built in declaration order, and that order is needed: `app` takes folder.Path(), and
// `windows` takes `app`.
struct StartupFixture : ::testing::Test {
    TempProgramFolder folder;
    AppState app{folder.Path()};
    Recorder windows{app};

    // The two lines in cet-4.wsl are why the plain start expects wordList.Count() to be 2.
    StartupFixture() {
        app.currentUser = QStringLiteral("Ann");
        folder.MakeFolder("users/Ann");
        folder.Write("Dicts/cet-4.wsl", Gb("abandon#放弃\r\nability#能力\r\n"));
    }
    // Replaces Ann's config.ini as a whole, so each call starts from only the given sections.
    void Settings(const char* text) { folder.Write("users/Ann/config.ini", Gb(text)); }
};

// Icon numbers as they appear at the end of the logged messages.
const QString info = QString::number(int(MessageIcon::Information));
const QString error = QString::number(int(MessageIcon::Error));

TEST_F(StartupFixture, PlainStartLoadsInOrderWithTheFlagClear) {
    // Only the first entry carries the mark; "LoadIconForm" without it shows the flag was cleared
    // between the two steps.
    app.dialogShowing = true; // left over from the splash: cleared before the owner window loads
    EXPECT_EQ(RunStartup(app, windows), StartupResult::Running);
    EXPECT_EQ(windows.log,
              (QStringList{"HideSplash+timer [D]", "LoadIconForm", "Console", "CloseSplash"}));
    EXPECT_EQ(app.wordList.Count(), 2);
    EXPECT_TRUE(folder.Exists("users/Ann/remind.txt"));
}

// Tip and MustRemember are logged with the flag set, and Console without it, so the flag spans
// only these two modal steps. It ends cleared.
TEST_F(StartupFixture, TipThenMustRememberBeforeTheConsole) {
    Settings(
        "[TipOnDaySetting]\r\nShowOnStart=1\r\n[MustRememberSetting]\r\nEnableMustRemember=1\r\n");
    RunStartup(app, windows);
    EXPECT_EQ(windows.log, (QStringList{"HideSplash+timer", "LoadIconForm", "Tip [D]",
                                        "MustRemember [D]", "Console", "CloseSplash"}));
    EXPECT_FALSE(app.dialogShowing);
}

// "1.5" does not count as enabled; only the value 1 turns the test on.
TEST_F(StartupFixture, MustRememberNeedsExactlyOne) {
    Settings("[MustRememberSetting]\r\nEnableMustRemember=1.5\r\n");
    RunStartup(app, windows);
    EXPECT_FALSE(windows.log.contains("MustRemember [D]"));
}

// With the flag raised after LoadIconForm, both the tip and the test are skipped. The console and
// CloseSplash still run, logged under the flag.
TEST_F(StartupFixture, ABackgroundWindowOpenSkipsTheTipAndTheTest) {
    Settings(
        "[TipOnDaySetting]\r\nShowOnStart=1\r\n[MustRememberSetting]\r\nEnableMustRemember=1\r\n");
    windows.during = [this](const QString& what) {
        if (what == u"LoadIconForm")
            app.dialogShowing = true; // a timer of the owner window opened a window
    };
    RunStartup(app, windows);
    EXPECT_EQ(windows.log,
              (QStringList{"HideSplash+timer", "LoadIconForm", "Console [D]", "CloseSplash [D]"}));
}

// The default list is loaded (two words) and the message comes under the flag. The setting still
// names gre.wsl, and no gre.wsl is created.
TEST_F(StartupFixture, MissingListFallsBackToTheDefaultAndKeepsTheSetting) {
    Settings("[General]\r\nDictionaryFile=gre.wsl\r\n");
    EXPECT_EQ(RunStartup(app, windows), StartupResult::Running);
    EXPECT_EQ(windows.log,
              (QStringList{"HideSplash+timer", "LoadIconForm",
                           "Message 指定的词库不存在,将加载默认词库! 错误 " + info + " [D]",
                           "Console", "CloseSplash"}));
    EXPECT_EQ(app.wordList.Count(), 2);
    EXPECT_TRUE(folder.Read("users/Ann/config.ini").contains("DictionaryFile=gre.wsl"));
    EXPECT_FALSE(folder.Exists("Dicts/gre.wsl"));
}

// Same fallback as above, but with the flag already set no message is shown at all.
TEST_F(StartupFixture, MissingListWhileAWindowIsOpenFallsBackSilently) {
    Settings("[General]\r\nDictionaryFile=gre.wsl\r\n");
    windows.during = [this](const QString& what) {
        if (what == u"LoadIconForm")
            app.dialogShowing = true;
    };
    RunStartup(app, windows);
    EXPECT_EQ(app.wordList.Count(), 2);
    for (const QString& line : windows.log)
        EXPECT_FALSE(line.startsWith(u"Message")) << line.toStdString();
}

// mydict.WSL finds MyDict.wsl in Ann's folder despite the case difference. A name with no such
// file resolves under Dicts.
TEST_F(StartupFixture, NewWordBookIsTakenFromTheUsersFolderInAnyCase) {
    Settings("[General]\r\nDictionaryFile=mydict.WSL\r\n");
    folder.Write("users/Ann/MyDict.wsl", Gb("zeal#热情\r\n"));
    RunStartup(app, windows);
    ASSERT_EQ(app.wordList.Count(), 1);
    EXPECT_EQ(app.wordList.Item(1), QString::fromUtf8("zeal#热情"));
    EXPECT_EQ(WordListPathForName(app, "Other.wsl"), folder.File("Dicts/Other.wsl"));
}

// The first case names only cet-4.wsl. The second names the set gre.wsl first and then the
// default. The loop reuses one fixture, so the second pass must remove the empty cet-4.wsl created
// by the first.
TEST_F(StartupFixture, MissingDefaultListRunsOnAnEmptyListAfterOneMessageNamingIt) {
    struct Case {
        const char* setting;
        QStringList missing;
    };
    const QString cet4 = QDir::toNativeSeparators(folder.File("Dicts/cet-4.wsl"));
    for (const Case& c :
         {Case{"", {cet4}}, Case{"[General]\r\nDictionaryFile=gre.wsl\r\n",
                                 {QDir::toNativeSeparators(folder.File("Dicts/gre.wsl")), cet4}}}) {
        Settings(c.setting);
        QFile::remove(folder.File("Dicts/cet-4.wsl"));
        windows.log.clear();
        EXPECT_EQ(RunStartup(app, windows), StartupResult::Running);
        EXPECT_EQ(windows.log, (QStringList{"HideSplash+timer", "LoadIconForm",
                                            "Message 词库不存在：\n" + c.missing.join(u'\n') +
                                                "\n将使用空词库！ 错误 " + info + " [D]",
                                            "Console", "CloseSplash"}));
        EXPECT_TRUE(app.wordList.IsEmpty());
        EXPECT_EQ(folder.Read("Dicts/cet-4.wsl"), ""); // created: the next start loads it
        EXPECT_TRUE(folder.Exists("users/Ann/remind.txt"));
    }
}

// With no Dicts folder at all, startup still reaches the console on an empty list.
TEST_F(StartupFixture, MissingDefaultListAndNoDictsFolderStillRuns) {
    QDir(folder.File("Dicts")).removeRecursively();
    EXPECT_EQ(RunStartup(app, windows), StartupResult::Running);
    EXPECT_TRUE(app.wordList.IsEmpty());
    EXPECT_TRUE(windows.log.contains("Console"));
}

// The folder and its content survive; nothing is written over it.
TEST_F(StartupFixture, AFolderInPlaceOfTheDefaultListIsLeftAloneAndTheListIsEmpty) {
    QFile::remove(folder.File("Dicts/cet-4.wsl"));
    folder.MakeFolder("Dicts/cet-4.wsl/kept");
    EXPECT_EQ(RunStartup(app, windows), StartupResult::Running);
    EXPECT_TRUE(app.wordList.IsEmpty());
    EXPECT_TRUE(folder.Exists("Dicts/cet-4.wsl/kept"));
}

// A folder under the reminders' name makes startup fail. The check skips the first two entries and
// sees the plain splash hide followed by the error naming the path.
TEST_F(StartupFixture, UnreadableRemindersEndTheProgram) {
    folder.MakeFolder("users/Ann/remind.txt"); // a folder where the file should be
    EXPECT_EQ(RunStartup(app, windows), StartupResult::Failed);
    EXPECT_EQ(windows.log.mid(2),
              (QStringList{"HideSplash [D]", "Message 加载提醒功能时出错!\n" +
                                                 folder.File("users/Ann/remind.txt") + " 错误 " +
                                                 error + " [D]"}));
}

// Settings too large to be read are named once at the start and the program runs on the
// defaults; a word list too large to be read is named as such where its load fails.
TEST_F(StartupFixture, FilesTooLargeAreNamedAtTheStart) {
    Settings("[General]\r\nDictionaryFile=huge.wsl\r\n");
    folder.Write("Dicts/huge.wsl", "big#大\r\n");
    // One byte over the word-list limit makes the load fail and RunStartup return Failed. The last
    // entry names the file with the too-large note.
    ASSERT_TRUE(QFile::resize(folder.File("Dicts/huge.wsl"), MaxFileBytes(FileKind::WordList) + 1));
    EXPECT_EQ(RunStartup(app, windows), StartupResult::Failed);
    EXPECT_EQ(windows.log.last(), "Message " + WordListLoadErrorMessage.toString() + u'\n' +
                                      folder.File("Dicts/huge.wsl") + FileTooLargeNote.toString() +
                                      " 错误 " + info + " [D]");

    windows.log.clear();
    ASSERT_TRUE(
        QFile::resize(folder.File("users/Ann/config.ini"), MaxFileBytes(FileKind::Settings) + 1));
    // The oversized settings are told once with a warning, and the run goes on with defaults, so
    // the default two-word list is loaded.
    EXPECT_EQ(RunStartup(app, windows), StartupResult::Running);
    const QString told =
        "Message " +
        UnreadFileMessage(u"设置", folder.File("users/Ann/config.ini"), SaveFault::TooLarge) +
        " 读取失败 " + QString::number(int(MessageIcon::Warning)) + " [D]";
    EXPECT_EQ(windows.log.count(told), 1);
    EXPECT_EQ(app.wordList.Lines(), (QStringList{"abandon#放弃", "ability#能力"}));
}

// Shutdown order is fixed by the log. The reminder file is rewritten with the unparsed line first,
// the global file gets LastUser, the appended word is saved to MyDict.wsl, and the list is
// emptied.
TEST_F(StartupFixture, ShutdownClosesWindowsThenSavesInOrder) {
    folder.Write("users/Ann/remind.txt", "20040105\t0930\tcall\r\nbad line\r\n");
    Settings("[General]\r\nDictionaryFile=MyDict.wsl\r\n");
    folder.Write("users/Ann/MyDict.wsl", Gb("zeal#热情\r\n"));
    ASSERT_EQ(RunStartup(app, windows), StartupResult::Running);
    app.wordList.Append(QString::fromUtf8("zest#热心"));
    app.reminderList.Append("20050101\t0800\tnew");
    windows.log.clear();

    RunShutdown(app, windows);
    EXPECT_EQ(windows.log,
              (QStringList{"UnhookConsole", "SafeUnload RememberSettingForm",
                           "SafeUnload RememberForm", "SafeUnload MustRememberForm",
                           "SafeUnload FindWordForm", "SafeUnload TipOnDayForm",
                           "UnloadOtherWindows", "CloseIconForm", "ReleaseLookupLists"}));
    // The line that is no reminder stays, ahead of the records.
    EXPECT_EQ(folder.Read("users/Ann/remind.txt"),
              "bad line\r\n20040105\t0930\tcall\r\n20050101\t0800\tnew\r\n");
    EXPECT_EQ(folder.Read("config.ini"), "[General]\r\nLastUser=Ann\r\n");
    EXPECT_EQ(folder.Read("users/Ann/MyDict.wsl"), Gb("zeal#热情\r\nzest#热心\r\n"));
    EXPECT_TRUE(app.wordList.IsEmpty());
}

// Only the LastUser value changes; the comment line, the other key and the name's case "ANN" are
// kept.
TEST_F(StartupFixture, ShutdownReplacesOnlyLastUserInTheGlobalFile) {
    folder.Write("config.ini", "; kept\r\n[General]\r\nLastUser=Old\r\nOther=x\r\n");
    app.currentUser = QStringLiteral("ANN");
    RunShutdown(app, windows);
    EXPECT_EQ(folder.Read("config.ini"), "; kept\r\n[General]\r\nLastUser=ANN\r\nOther=x\r\n");
}

// The list must be empty and usable again, with either value of release.
TEST(ClearCollection, EmptiesTheListWithOrWithoutRelease) {
    for (const bool release : {false, true}) {
        LineList list;
        list.Append("a");
        list.Append("b");
        ClearCollection(list, release);
        EXPECT_TRUE(list.IsEmpty());
        list.Append("c");
        EXPECT_EQ(list.Count(), 1);
    }
}

} // namespace
} // namespace lexarion

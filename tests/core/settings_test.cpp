#include "core/appstate.h"
#include "core/settings.h"
#include "core/settingsstore.h"
#include "platform/privateprofile.h"
#include "support/coreapplication.h"
#include "support/rewritecounter.h"
#include "support/tempprogramfolder.h"
#include "support/userfixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace lexarion;
using lexarion::testing::Gb;
using lexarion::testing::HandEdit;
using lexarion::testing::SettingsFileOf;
using lexarion::testing::StoredText;
using lexarion::testing::TempProgramFolder;

namespace {

using Fixture = lexarion::testing::UserFixture;

// Alice's file of this computer's own settings, relative to the program folder.
const QString Own = SettingsFileOf(u"Alice"_qs, setting::Group);

} // namespace

TEST(Settings, PathHelpers) {
    QString path = "/opt/lexarion";
    EXPECT_EQ(AddBackslash(path), "/opt/lexarion/");
    EXPECT_EQ(path, "/opt/lexarion/"); // changed in place
    EXPECT_EQ(AddBackslash(path), "/opt/lexarion/");
    QString empty;
    EXPECT_EQ(AddBackslash(empty), "/");

    EXPECT_EQ(TrimAtNull(QString::fromUtf16(u"abc\0def", 7)), "abc");
    EXPECT_EQ(TrimAtNull("no zero"), "no zero");
    EXPECT_EQ(TrimAtNull(QString()), QString());
}

TEST(Settings, AFreshUserReadsEveryDefault) {
    Fixture f;
    EXPECT_FALSE(f.folder.Exists("users/Alice/config.ini"));
    EXPECT_FALSE(f.folder.Exists(Own));
    EXPECT_EQ(ReadSetting(f.app, "General", "DictionaryFile", "cet-4.wsl"), "cet-4.wsl");
    // The same missing key reads differently at two sites until it is written.
    EXPECT_EQ(ReadSetting(f.app, "TipOnDaySetting", "ShowOnStart", "0"), "0");
    EXPECT_EQ(ReadSetting(f.app, "TipOnDaySetting", "ShowOnStart", "1"), "1");
    EXPECT_FALSE(f.folder.Exists("users/Alice/config.ini")); // reading creates nothing
    EXPECT_FALSE(f.folder.Exists(Own));
}

TEST(Settings, TheCatalogueReadsItsDefaultsAndWritesWhereTheTextualKeyReads) {
    Fixture f;
    EXPECT_EQ(Read(f.app, setting::DictionaryFile), "cet-4.wsl");
    EXPECT_EQ(Read(f.app, setting::WordFontName), QString::fromUtf8("WenQuanYi Micro Hei"));
    EXPECT_EQ(Read(f.app, setting::BackColor), 0x80000001u);
    EXPECT_EQ(Read(f.app, setting::SaveLoad[2]), 1);
    EXPECT_EQ(Read(f.app, setting::HotKey[7]), std::nullopt);
    EXPECT_EQ(Read(f.app, setting::Direction), WordOrder::InOrder);
    EXPECT_FALSE(Read(f.app, setting::ShowAsGroup));
    EXPECT_TRUE(Read(f.app, setting::HotKeyEnabled));
    EXPECT_EQ(Read(f.app, setting::LastPlanDate), std::nullopt);
    EXPECT_EQ(Read(f.app, setting::WinLeft), std::nullopt);

    Write(f.app, setting::SaveLoad[2], 120);
    Write(f.app, setting::TestShowWord, false);
    Write(f.app, setting::HotKey[7], std::optional<KeyCombination>(KeyCombination{112, 2}));
    Write(f.app, setting::Direction, WordOrder::Random);
    EXPECT_EQ(ReadSetting(f.app, "RememberSetting", "SaveLoad2", "1"), "120");
    EXPECT_EQ(ReadSetting(f.app, "MustRememberSetting", "ShowWord", "1"), "0");
    EXPECT_EQ(ReadSetting(f.app, "RememberSetting", "ShowWord", "1"), "1"); // another section
    EXPECT_EQ(ReadSetting(f.app, "RememberSetting", "HotKey7", ""), "624");
    EXPECT_EQ(ReadSetting(f.app, "RememberSetting", "Direction", ""), "2");
}

TEST(Settings, EmptyFileArgumentNamesTheFileTheKeyIsKeptIn) {
    Fixture f;
    QString file;
    ReadSetting(f.app, "General", "Group", "1", file);
    EXPECT_EQ(file, f.folder.File(Own));
    EXPECT_EQ(file, ComputerSettingsFile(f.app));
    EXPECT_TRUE(file.endsWith(u"/users/Alice/config-"_qs + f.app.computerId + u".ini"_qs));
    QString shared;
    ReadSetting(f.app, "General", "NewWordsPerDay", "20", shared);
    EXPECT_EQ(shared, f.folder.File("users/Alice/config.ini"));

    QString other;
    WriteSetting(f.app, "General", "Group", "5", other);
    EXPECT_EQ(other, f.folder.File(Own));
    EXPECT_EQ(f.folder.Read(Own), QByteArray("[General]\r\nGroup=5\r\n"));
    EXPECT_FALSE(f.folder.Exists("users/Alice/config.ini"));

    // An explicit file is used as given.
    QString skin = f.folder.File("Skins/X/config.ini");
    f.folder.Write("Skins/X/config.ini", "[Window]\r\nBackColor=255\r\n");
    EXPECT_EQ(ReadSetting(f.app, "Window", "BackColor", "0", skin), "255");
}

TEST(Settings, ReadsBackWhatWasWrittenWithoutCaching) {
    Fixture f;
    WriteSetting(f.app, "General", "SkinFolder", QString::fromUtf8("蓝色\\"));
    EXPECT_EQ(ReadSetting(f.app, "General", "SkinFolder", "WindowsXP\\"),
              QString::fromUtf8("蓝色\\"));
    // Another program edits the file: the next read sees it.
    f.folder.Write(Own, Gb("[General]\r\nSkinFolder=绿色  \r\nEmpty=\r\n"));
    EXPECT_EQ(ReadSetting(f.app, "General", "SkinFolder", ""), QString::fromUtf8("绿色"));
    // Present with an empty value: the caller's default, not an empty text.
    EXPECT_EQ(ReadSetting(f.app, "General", "Empty", "dflt"), "dflt");
}

TEST(Settings, ValuesOver255BytesReadBackShortened) {
    Fixture f;
    const QString chinese(130, QChar(0x6C49)); // 汉, 260 bytes
    WriteSetting(f.app, "General", "Long", chinese);
    EXPECT_EQ(ReadSetting(f.app, "General", "Long", ""), chinese.left(127));
    WriteSetting(f.app, "General", "Long", QString(300, u'x'));
    EXPECT_EQ(ReadSetting(f.app, "General", "Long", "").size(), 255);
}

TEST(Settings, FindsTheUserFolderWhateverItsCase) {
    TempProgramFolder folder;
    AppState app(folder.Path());
    folder.Write("users/BOB/Config.ini", "[General]\r\nGroup=9\r\n");
    app.currentUser = "bob";
    EXPECT_EQ(ReadSetting(app, "General", "Group", "1"), "9");
    WriteSetting(app, "General", "Group", "10");
    EXPECT_EQ(folder.Read("users/BOB/Config.ini"), QByteArray("[General]\r\nGroup=9\r\n"));
    EXPECT_EQ(folder.Read(u"users/BOB/"_qs + ComputerSettingsFileName(app.computerId)),
              QByteArray("[General]\r\nGroup=10\r\n"));
    EXPECT_EQ(ReadSetting(app, "General", "Group", "1"), "10");
    EXPECT_FALSE(folder.Exists("users/bob"));
}

// The value could not be written: it stays in force in memory (and the user is told, see
// savelog_test), and no folder is made for it.
TEST(Settings, WritesToAMissingUserFolderWaitInMemory) {
    TempProgramFolder folder;
    AppState app(folder.Path());
    app.currentUser = "nobody";
    WriteSetting(app, "General", "Group", "2");
    EXPECT_FALSE(folder.Exists("users/nobody/config.ini"));
    EXPECT_EQ(ReadSetting(app, "General", "Group", "1"), "2");
}

TEST(Settings, ProgramMessagesSetDialogShowingWhileOpen) {
    struct Recorder : MessagePresenter {
        AppState* app = nullptr;
        bool showingDuring = false;
        QString text, title;
        MessageIcon icon = MessageIcon::Question;
        void ShowMessage(const QString& t, const QString& ti, MessageIcon i) override {
            showingDuring = app->dialogShowing;
            text = t;
            title = ti;
            icon = i;
        }
    } recorder;
    Fixture f;
    recorder.app = &f.app;
    f.app.SetMessagePresenter(&recorder);
    for (bool before : {false, true}) {
        f.app.dialogShowing = before;
        ShowProgramMessage(f.app, "t", "信息", MessageIcon::Information);
        EXPECT_TRUE(recorder.showingDuring);
        EXPECT_EQ(f.app.dialogShowing, before); // restored, not cleared
    }
}

// Each type's one rule over what a file can hold, written today by the program or by hand: the
// key's default when the key is missing or empty, or when the number lies outside the key's
// bounds.
TEST(Settings, EachTypeReadsTheStoredTextByOneRule) {
    struct Case {
        const char* stored;                // nullptr: the key is missing
        bool on;                           // SwitchSetting (ShowWord, default on)
        bool onlyOne;                      // OneSwitchSetting (ShowAsGroup, default off)
        qint32 whole;                      // WholeSetting (Group, default 1)
        qint32 size;                       // WholeSetting of at least 1 (GroupSize, default 50)
        double hour;                       // WholeSetting of 0 to 23 (DayStartHour, default 4)
        double number;                     // NumberSetting (WordFontSize, default 72, above 0)
        quint32 colour;                    // ColourSetting (WordForeColor, default white)
        WordOrder order;                   // EnumSetting (Direction, default in order)
        std::optional<KeyCombination> key; // KeyCombinationSetting (HotKey0)
    };
    const quint32 white = 16777215;
    const auto key = [](int code, int shift) { return std::optional(KeyCombination{code, shift}); };
    const Case cases[] = {
        {nullptr, true, false, 1, 50, 4, 72, white, WordOrder::InOrder, std::nullopt},
        {"", true, false, 1, 50, 4, 72, white, WordOrder::InOrder, std::nullopt},
        {"   ", true, false, 1, 50, 4, 72, white, WordOrder::InOrder, std::nullopt},
        {"0", false, false, 0, 50, 0, 72, 0, WordOrder::InOrder, std::nullopt},
        {"1", true, true, 1, 1, 1, 1, 1, WordOrder::Reverse, key(1, 0)},
        {"2", true, false, 2, 2, 2, 2, 2, WordOrder::Random, key(2, 0)},
        {" 1 ", true, true, 1, 1, 1, 1, 1, WordOrder::Reverse, key(1, 0)},
        {"1.9", true, false, 2, 2, 2, 1.9, 1, WordOrder::Random, key(2, 0)},
        {"2.5", true, false, 2, 2, 2, 2.5, 2, WordOrder::Random, key(2, 0)},
        {"3.5", true, false, 4, 4, 4, 3.5, 3, WordOrder::InOrder, key(4, 0)},
        {"3 apples", true, false, 3, 3, 3, 3, 3, WordOrder::InOrder, key(3, 0)},
        {"apples", false, false, 0, 50, 0, 72, 0, WordOrder::InOrder, std::nullopt},
        {"-1", true, false, -1, 50, 4, 72, 0xffffffffu, WordOrder::InOrder, std::nullopt},
        {"24", true, false, 24, 24, 4, 24, 24, WordOrder::InOrder, key(24, 0)},
        {"&HFF", true, false, 255, 255, 4, 255, 255, WordOrder::InOrder, key(255, 0)},
        // Beyond 32 bits a whole number is held to the end of the range.
        {"&H80000001&", true, false, 2147483647, 2147483647, 4, 2147483649.0, 0x80000001u,
         WordOrder::InOrder, std::nullopt},
        {"624", true, false, 624, 624, 4, 624, 624, WordOrder::InOrder, key(112, 2)},
        {"1e300", true, false, 2147483647, 2147483647, 4, 1e300, white, WordOrder::InOrder,
         std::nullopt},
        {"-1e300", true, false, -2147483647 - 1, 50, 4, 72, white, WordOrder::InOrder,
         std::nullopt},
        {"1.0", true, true, 1, 1, 1, 1, 1, WordOrder::Reverse, key(1, 0)},
        {"1.5", true, false, 2, 2, 2, 1.5, 1, WordOrder::Random, key(2, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(missing)");
        Fixture f;
        if (c.stored) {
            const QString text = QString::fromLatin1(c.stored);
            // By hand, as another editor leaves the file.
            QByteArray ini = "[General]\r\n";
            for (const char* name : {"ShowAsGroup", "Group", "GroupSize", "DayStartHour"})
                ini += QByteArray(name) + "=" + c.stored + "\r\n";
            ini += "[RememberSetting]\r\n";
            for (const char* name :
                 {"ShowWord", "WordFontSize", "WordForeColor", "Direction", "HotKey0"})
                ini += QByteArray(name) + "=" + c.stored + "\r\n";
            f.folder.Write("users/Alice/config.ini", ini);
            ASSERT_EQ(StoredText(f.app, setting::Direction), text.trimmed());
        }
        EXPECT_EQ(Read(f.app, setting::ShowWord), c.on);
        EXPECT_EQ(Read(f.app, setting::ShowAsGroup), c.onlyOne);
        EXPECT_EQ(Read(f.app, setting::Group), c.whole);
        EXPECT_EQ(Read(f.app, setting::GroupSize), c.size);
        EXPECT_EQ(Read(f.app, setting::DayStartHour), c.hour);
        EXPECT_EQ(Read(f.app, setting::WordFontSize), c.number);
        EXPECT_EQ(Read(f.app, setting::WordForeColor), c.colour);
        EXPECT_EQ(Read(f.app, setting::Direction), c.order);
        EXPECT_EQ(Read(f.app, setting::HotKey[0]), c.key);
    }
}

// What each type writes is what the program has always written, and reads back as itself.
// The speech engine's voice and speed are cut downwards to a whole number instead of rounded,
// as their readers always have.
TEST(Settings, TheSpeechSettingsAreCutDownwards) {
    const std::pair<const char*, qint32> cases[] = {
        {"220.7", 220}, {"2.9", 2}, {"170", 170}, {"3.5", 3}, {"-1.5", -2}};
    for (const auto& [stored, expected] : cases) {
        EXPECT_EQ(ParseSetting(QString::fromLatin1(stored), setting::SpeakSpeed), expected)
            << stored;
        EXPECT_EQ(ParseSetting(QString::fromLatin1(stored), setting::SpeakMode), expected)
            << stored;
    }
    EXPECT_EQ(ParseSetting(std::nullopt, setting::SpeakSpeed), 170);
    EXPECT_EQ(ParseSetting(std::nullopt, setting::SpeakMode), 1);
}

TEST(Settings, EachTypeWritesTodaysFormAndReadsItBack) {
    Fixture f;
    SettingsBatch(f.app)
        .Set(setting::ShowWord, false)
        .Set(setting::ShowAsGroup, true)
        .Set(setting::Group, 12)
        .Set(setting::DesiredRetention, 0.85)
        .Set(setting::WordForeColor, 0x80000005u)
        .Set(setting::BackPictureStyle, PictureStyle::Stretch)
        .Set(setting::HotKey[3], std::optional(KeyCombination{65, 4}))
        .Set(setting::HotKey[4], std::optional<KeyCombination>())
        .Set(setting::WinLeft, -1500)
        .Set(setting::LastPlanDate, u"20261214"_qs)
        .Write();
    const QStringList expected{"0", "1",    "12", "0.85",  "2147483653",
                               "2", "1089", "0",  "-1500", "20261214"};
    const QStringList stored{
        StoredText(f.app, setting::ShowWord),      StoredText(f.app, setting::ShowAsGroup),
        StoredText(f.app, setting::Group),         StoredText(f.app, setting::DesiredRetention),
        StoredText(f.app, setting::WordForeColor), StoredText(f.app, setting::BackPictureStyle),
        StoredText(f.app, setting::HotKey[3]),     StoredText(f.app, setting::HotKey[4]),
        StoredText(f.app, setting::WinLeft),       StoredText(f.app, setting::LastPlanDate)};
    EXPECT_EQ(stored, expected);
    EXPECT_FALSE(Read(f.app, setting::ShowWord));
    EXPECT_TRUE(Read(f.app, setting::ShowAsGroup));
    EXPECT_EQ(Read(f.app, setting::Group), 12);
    EXPECT_EQ(Read(f.app, setting::DesiredRetention), 0.85);
    EXPECT_EQ(Read(f.app, setting::WordForeColor), 0x80000005u);
    EXPECT_EQ(Read(f.app, setting::BackPictureStyle), PictureStyle::Stretch);
    EXPECT_EQ(Read(f.app, setting::HotKey[3]), std::optional(KeyCombination{65, 4}));
    EXPECT_EQ(Read(f.app, setting::HotKey[4]), std::nullopt);
    EXPECT_EQ(Read(f.app, setting::WinLeft), -1500);
    EXPECT_EQ(Read(f.app, setting::LastPlanDate), u"20261214"_qs);
}

// A dialog's OK writes only what reads differently from what is stored: a fresh user keeps the
// defaults, and a hand-written "2" for a switch that is on stays as it is.
TEST(Settings, AChangeIsWrittenOnlyWhenTheSettingReadsOtherwise) {
    Fixture f;
    SettingsBatch(f.app)
        .Changed(setting::ShowWord, true)
        .Changed(setting::Group, 1)
        .Changed(setting::BackColor, 0x80000001u)
        .Write();
    EXPECT_FALSE(f.folder.Exists("users/Alice/config.ini"));
    EXPECT_FALSE(f.folder.Exists(Own));

    HandEdit(f.app, setting::ShowWord, u"2"_qs);
    HandEdit(f.app, setting::ShowAsGroup, u"2"_qs);
    SettingsBatch(f.app)
        .Changed(setting::ShowWord, true)
        .Changed(setting::ShowAsGroup, false)
        .Changed(setting::Group, 3)
        .Write();
    EXPECT_EQ(StoredText(f.app, setting::ShowWord), "2");
    EXPECT_EQ(StoredText(f.app, setting::ShowAsGroup), "2");
    EXPECT_EQ(StoredText(f.app, setting::Group), "3");
}

// A batch writes its changes, in order, into the user's file in one rewrite, exactly as the
// writes one by one would; an empty batch writes nothing, not even an empty file.
TEST(Settings, ABatchWritesEveryChangeInOneRewrite) {
    Fixture f;
    SettingsBatch(f.app).Write();
    EXPECT_FALSE(f.folder.Exists("users/Alice/config.ini"));
    EXPECT_FALSE(f.folder.Exists(Own));

    Fixture single;
    Write(single.app, setting::ShowWord, false);
    Write(single.app, setting::WinLeft, -1500);
    Write(single.app, setting::WordFontSize, 10.5);
    Write(single.app, setting::WordFontName, QString::fromUtf8("黑体"));
    Write(single.app, setting::HotKey[3], std::optional(KeyCombination{66, 4}));
    Write(single.app, setting::ShowWord, true);

    lexarion::testing::RewriteCounter rewrites(ComputerSettingsFile(f.app));
    SettingsBatch batch(f.app);
    batch.Set(setting::ShowWord, false)
        .Set(setting::WinLeft, -1500)
        .Set(setting::WordFontSize, 10.5)
        .Set(setting::WordFontName, QString::fromUtf8("黑体"))
        .Set(setting::HotKey[3], std::optional(KeyCombination{66, 4}))
        .Set(setting::ShowWord, true);
    EXPECT_FALSE(f.folder.Exists(Own)); // nothing before Write()
    EXPECT_TRUE(batch.Write());
    EXPECT_TRUE(batch.IsEmpty());
    EXPECT_EQ(rewrites.Take(), 1);
    EXPECT_EQ(f.folder.Read(Own), single.folder.Read(Own));
    EXPECT_EQ(Read(f.app, setting::WinLeft), -1500);
    EXPECT_EQ(StoredText(f.app, setting::HotKey[3]), "1090");
}

namespace {

// Lets the event loop run until `done` holds or five seconds have passed.
bool WaitFor(const std::function<bool()>& done) {
    QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Lets the event loop run for a while, for what should not come.
void Settle() {
    QDeadlineTimer deadline(300);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

// The user's file is parsed at its first read and again only when it changed on disk: by the
// program's own write, by an editor writing in place or by another copy replacing it.
TEST(SettingsStore, TheFileIsParsedOnceAndAgainOnlyWhenItChanged) {
    Fixture f;
    f.folder.Write(Own, "[General]\r\nGroup=2\r\n");
    SettingsStore& store = *f.app.settingsStore;
    // A file written this instant is parsed at each read until it has stayed so long that a
    // change within the file system's time step is ruled out.
    EXPECT_EQ(Read(f.app, setting::Group), 2);
    EXPECT_EQ(Read(f.app, setting::Group), 2);
    EXPECT_EQ(store.Parses(), 2);
    // A key the computer's file lacks is looked up in the shared file, missing here: parsed once.
    EXPECT_EQ(Read(f.app, setting::DictionaryFile), "cet-4.wsl");
    QThread::msleep(2100);
    EXPECT_EQ(Read(f.app, setting::Group), 2);
    const qint64 parses = store.Parses();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Read(f.app, setting::Group), 2);
    EXPECT_EQ(Read(f.app, setting::DictionaryFile), "cet-4.wsl");
    EXPECT_EQ(store.Parses(), parses);

    // Each change is read at once (while it is fresh, at every read).
    Write(f.app, setting::Group, 3);
    EXPECT_EQ(Read(f.app, setting::Group), 3);
    EXPECT_EQ(Read(f.app, setting::Group), 3);
    EXPECT_EQ(store.Parses(), parses + 2);

    f.folder.Write(Own, "[General]\r\nGroup=4\r\n"); // in place
    EXPECT_EQ(Read(f.app, setting::Group), 4);
    const QString file = ComputerSettingsFile(f.app);
    f.folder.Write("users/Alice/other.ini", "[General]\r\nGroup=5\r\n");
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::rename(f.folder.File("users/Alice/other.ini"), file)); // replaced
    EXPECT_EQ(Read(f.app, setting::Group), 5);
    ASSERT_TRUE(QFile::remove(file));
    EXPECT_EQ(Read(f.app, setting::Group), 1);
    EXPECT_EQ(Read(f.app, setting::Group), 1); // a missing file has nothing to change unseen
    EXPECT_EQ(store.Parses(), parses + 5);
}

// A write of the program is announced once, and not again when the file system reports it.
TEST(SettingsStore, AWriteOfTheProgramIsAnnouncedOnce) {
    lexarion::testing::EnsureCoreApplication();
    Fixture f;
    QObject window;
    int changes = 0;
    OnSettingsChanged(f.app, &window, [&] { ++changes; });
    Write(f.app, setting::ShowWord, false);
    EXPECT_EQ(changes, 1);
    Settle();
    EXPECT_EQ(changes, 1);
    SettingsBatch(f.app).Set(setting::ShowWord, true).Set(setting::Group, 2).Write();
    Settle();
    EXPECT_EQ(changes, 2);
}

// An edit on disk, in place or by replacing the file, is announced to a window that listens;
// its reads then give the new values.
TEST(SettingsStore, AnEditOnDiskIsAnnounced) {
    lexarion::testing::EnsureCoreApplication();
    Fixture f;
    Write(f.app, setting::Group, 2);
    QObject window;
    int changes = 0;
    qint32 seen = 0;
    OnSettingsChanged(f.app, &window, [&] {
        ++changes;
        seen = Read(f.app, setting::Group);
    });
    f.folder.Write(Own, "[General]\r\nGroup=7\r\n");
    EXPECT_TRUE(WaitFor([&] { return seen == 7; }));
    Settle();
    const int afterInPlace = changes;
    EXPECT_GE(afterInPlace, 1);

    const QString file = ComputerSettingsFile(f.app);
    f.folder.Write("users/Alice/config.tmp", "[General]\r\nGroup=8\r\n");
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::rename(f.folder.File("users/Alice/config.tmp"), file));
    EXPECT_TRUE(WaitFor([&] { return seen == 8; }));
    // Still watched after the replacement.
    f.folder.Write(Own, "[General]\r\nGroup=9\r\n");
    EXPECT_TRUE(WaitFor([&] { return seen == 9; }));
    // The shared file, made by the sync engine as another computer wrote it, is heard too.
    const int beforeShared = changes;
    f.folder.Write("users/Alice/config.sync.tmp", "[General]\r\nNewWordsPerDay=33\r\n");
    ASSERT_TRUE(
        QFile::rename(f.folder.File("users/Alice/config.sync.tmp"), UserSettingsFile(f.app)));
    EXPECT_TRUE(WaitFor([&] { return changes > beforeShared; }));
    EXPECT_EQ(Read(f.app, setting::NewWordsPerDay), 33);
    // A window gone hears nothing.
    const int before = changes;
    {
        QObject gone;
        int heard = 0;
        OnSettingsChanged(f.app, &gone, [&] { ++heard; });
    }
    Write(f.app, setting::Group, 10);
    EXPECT_EQ(changes, before + 1);
}

namespace {

// Alice logged in on the computer named `id`, over `folder`.
std::unique_ptr<AppState> OnComputer(const TempProgramFolder& folder, const char* id) {
    auto app = std::make_unique<AppState>(folder.Path());
    app->currentUser = u"Alice"_qs;
    app->computerId = QString::fromLatin1(id);
    return app;
}

} // namespace

// Two computers share Alice's folder. Each keeps its own settings, read first from its own file
// and else from config.ini, where an earlier version kept them all; the settings of the memory
// model are the same on both.
TEST(Settings, EachComputerKeepsItsOwnSettingsAndSharesTheMemoryModels) {
    struct Case {
        const char* section;
        const char* key;
        const char* written; // on computer A
        bool shared;
        const char* onB; // what B reads: A's value when shared, else config.ini's or the default
    };
    const Case cases[] = {
        {"General", "DesiredRetention", "0.85", true, "0.85"},
        {"General", "NewWordsPerDay", "35", true, "35"},
        {"General", "LearningSteps", "2 20", true, "2 20"},
        {"General", "RelearningSteps", "15", true, "15"},
        {"General", "MemoryWeights", "0.4 1.2 3.1", true, "0.4 1.2 3.1"},
        {"General", "DayStartHour", "6", true, "6"},
        {"general", "desiredretention", "0.8", true, "0.8"}, // keys in any case
        {"RememberSetting", "HotKey3", "1089", false, "624"},
        {"General", "SkinFolder", "Jade", false, "WindowsXP"},
        {"RememberSetting", "WinLeft", "-1500", false, "(default)"},
        {"General", "SpeakMode", "2", false, "(default)"},
        {"General", "Group", "7", false, "3"},
        {"General", "AnyOtherKey", "x", false, "(default)"},
    };
    TempProgramFolder folder;
    folder.MakeFolder("users/Alice");
    // Alice's settings as an earlier version left them, all in config.ini.
    const QByteArray before = "[General]\r\nSkinFolder=WindowsXP\r\nGroup=3\r\nDesiredRetention=0.9"
                              "\r\n[RememberSetting]\r\nHotKey3=624\r\n";
    folder.Write("users/Alice/config.ini", before);
    const auto a = OnComputer(folder, "A");
    const auto b = OnComputer(folder, "B");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const QString section = QString::fromLatin1(c.section);
        const QString key = QString::fromLatin1(c.key);
        EXPECT_EQ(IsSharedSetting(section, key), c.shared);
        WriteSetting(*a, section, key, QString::fromUtf8(c.written));
        EXPECT_EQ(ReadSetting(*a, section, key, u"(default)"_qs), QString::fromUtf8(c.written));
        EXPECT_EQ(ReadSetting(*b, section, key, u"(default)"_qs), QString::fromUtf8(c.onB));
        EXPECT_EQ(GetPrivateProfileValue(section, key, folder.File("users/Alice/config-A.ini")),
                  c.shared ? std::nullopt : std::optional(QString::fromUtf8(c.written)));
    }
    // Nothing of A's own reached config.ini, and nothing was taken out of it.
    EXPECT_EQ(GetPrivateProfileValue(u"General"_qs, u"SkinFolder"_qs,
                                     folder.File("users/Alice/config.ini")),
              u"WindowsXP"_qs);
    EXPECT_EQ(GetPrivateProfileValue(u"RememberSetting"_qs, u"HotKey3"_qs,
                                     folder.File("users/Alice/config.ini")),
              u"624"_qs);
    EXPECT_FALSE(folder.Exists("users/Alice/config-B.ini")); // B only read

    // The catalogue reads the same way.
    EXPECT_EQ(Read(*b, setting::HotKey[3]), std::optional(KeyCombination{112, 2}));
    EXPECT_EQ(Read(*a, setting::HotKey[3]), std::optional(KeyCombination{65, 4}));
    EXPECT_EQ(Read(*b, setting::DesiredRetention), 0.8);

    // A key B's own file holds with nothing after "=" is B's choice of none: config.ini's value
    // does not show through.
    folder.Write("users/Alice/config-B.ini",
                 "[General]\r\nSkinFolder=\r\n[RememberSetting]\r\nHotKey3=\r\n");
    EXPECT_EQ(Read(*b, setting::SkinFolder), u"WindowsXP"_qs);
    EXPECT_EQ(Read(*b, setting::HotKey[3]), std::nullopt);
    EXPECT_EQ(Read(*b, setting::Group), 3);
    folder.Write("users/Alice/config.ini", "[General]\r\nSkinFolder=Blue\r\nGroup=4\r\n");
    EXPECT_EQ(Read(*b, setting::SkinFolder), u"WindowsXP"_qs);
    EXPECT_EQ(Read(*b, setting::Group), 4);
}

// A batch of both kinds of settings replaces each of the two files once, each holding only its
// own keys; a file that cannot be written keeps its values waiting in memory for its next save,
// and the other file is written all the same.
TEST(Settings, ABatchOfBothKindsWritesEachFileOnceAndKeepsWhatFailedPerFile) {
    Fixture f;
    f.folder.Write("users/Alice/config.ini", "[General]\r\nSkinFolder=WindowsXP\r\n");
    lexarion::testing::RewriteCounter shared(UserSettingsFile(f.app));
    lexarion::testing::RewriteCounter own(ComputerSettingsFile(f.app));
    EXPECT_TRUE(SettingsBatch(f.app)
                    .Set(setting::DesiredRetention, 0.85)
                    .Set(setting::HotKey[1], std::optional(KeyCombination{65, 4}))
                    .Set(setting::NewWordsPerDay, 30)
                    .Set(setting::SkinFolder, u"Jade"_qs)
                    .Write());
    EXPECT_EQ(shared.Take(), 1);
    EXPECT_EQ(own.Take(), 1);
    EXPECT_EQ(
        f.folder.Read("users/Alice/config.ini"),
        "[General]\r\nSkinFolder=WindowsXP\r\nDesiredRetention=0.85\r\nNewWordsPerDay=30\r\n");
    EXPECT_EQ(f.folder.Read(Own),
              "[RememberSetting]\r\nHotKey1=1089\r\n[General]\r\nSkinFolder=Jade\r\n");

    // This computer's file becomes read-only.
    QFile::setPermissions(ComputerSettingsFile(f.app), QFile::ReadOwner);
    EXPECT_FALSE(SettingsBatch(f.app)
                     .Set(setting::SkinFolder, u"Blue"_qs)
                     .Set(setting::NewWordsPerDay, 40)
                     .Write());
    EXPECT_EQ(f.folder.Read(Own),
              "[RememberSetting]\r\nHotKey1=1089\r\n[General]\r\nSkinFolder=Jade\r\n");
    EXPECT_EQ(GetPrivateProfileValue(u"General"_qs, u"NewWordsPerDay"_qs, UserSettingsFile(f.app)),
              u"40"_qs);
    EXPECT_EQ(Read(f.app, setting::SkinFolder), u"Blue"_qs); // waiting in memory
    // A save of the shared file takes nothing of this computer's along.
    Write(f.app, setting::DesiredRetention, 0.8);
    EXPECT_EQ(GetPrivateProfileValue(u"General"_qs, u"SkinFolder"_qs, UserSettingsFile(f.app)),
              u"WindowsXP"_qs);
    EXPECT_EQ(Read(f.app, setting::SkinFolder), u"Blue"_qs);
    // The next save of this computer's file writes what waited.
    QFile::setPermissions(ComputerSettingsFile(f.app), QFile::ReadOwner | QFile::WriteOwner);
    Write(f.app, setting::WordInterval, 5);
    EXPECT_EQ(f.folder.Read(Own), "[RememberSetting]\r\nHotKey1=1089\r\nWordInterval=5\r\n"
                                  "[General]\r\nSkinFolder=Blue\r\n");
}

#include "platform/filelock.h"
#include "platform/textfile.h"
#include "support/tempprogramfolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace lexarion;
using lexarion::testing::Gb;
using lexarion::testing::TempProgramFolder;

TEST(TextFile, SplitsLinesOnCrLfLoneCrAndLoneLf) {
    QStringList seen;
    ForEachLine(QByteArrayView("a\r\nb\rc\nd\r\n\r\ne"),
                [&](QByteArrayView line) { seen.append(QString::fromLatin1(line)); });
    EXPECT_EQ(seen, (QStringList{"a", "b", "c", "d", "", "e"}));

    const TextLines lines = DecodeLines("x\ny\r\n");
    EXPECT_EQ(lines.lines, (QStringList{"x", "y"}));
}

// A large file is decoded a piece at a time: the lines come out as if decoded one by one,
// whichever line ending or character falls where one piece ends, a CR LF split between two
// pieces included.
TEST(TextFile, LargeFilesDecodeAsTheirLines) {
    for (const qsizetype crAt : {qsizetype(4 << 20) - 1, qsizetype(4 << 20), qsizetype(5 << 20)}) {
        QByteArray bytes = Gb("放弃#v.\r\n");
        while (bytes.size() < crAt - 200)
            bytes += Gb("电脑#n. 计算机\r\nabandon#放弃\rx\n");
        bytes += QByteArray(crAt - bytes.size(), 'y');
        bytes += "\r\n" + Gb("最后#一行") + QByteArray(3 << 20, 'z') + "\n\r\n";
        QStringList expected;
        ForEachLine(bytes, [&](QByteArrayView line) {
            expected.append(DecodeText(line, TextEncoding::Gb18030));
        });
        const TextLines decoded = DecodeLines(bytes);
        EXPECT_EQ(decoded.encoding, TextEncoding::Gb18030);
        ASSERT_EQ(decoded.lines.size(), expected.size()) << crAt;
        EXPECT_TRUE(decoded.lines == expected) << crAt;
    }
}

// A line that opens with U+FEFF keeps it wherever it lies, the start of a piece included.
TEST(TextFile, AByteOrderMarkInsideAFileIsText) {
    const QByteArray mark("\xEF\xBB\xBF");
    QByteArray body = QString::fromUtf8("首行#first\r\n").toUtf8();
    body += QByteArray((4 << 20) - body.size() - 1, 'x') + "\n"; // the first piece ends here
    body += mark + "second#x\r\n" + mark + "third#y";
    const TextLines decoded = DecodeLines(mark + body);
    EXPECT_EQ(decoded.encoding, TextEncoding::Utf8Bom);
    const QString feff(QChar(0xFEFF));
    ASSERT_EQ(decoded.lines.size(), 4);
    EXPECT_EQ(decoded.lines[0], QString::fromUtf8("首行#first"));
    EXPECT_EQ(decoded.lines[1].size(), (4 << 20) - 1 - 14);
    EXPECT_EQ(decoded.lines[2], feff + "second#x");
    EXPECT_EQ(decoded.lines[3], feff + "third#y");
}

TEST(TextFile, DecodesEachEncodingAndWritesCrLf) {
    const TextLines gb = DecodeLines(Gb("放弃#v.\r\n电脑#n."));
    EXPECT_EQ(gb.encoding, TextEncoding::Gb18030);
    EXPECT_EQ(gb.lines.value(1), QString::fromUtf8("电脑#n."));

    const TextLines bom =
        DecodeLines(QByteArray("\xEF\xBB\xBF") + QString::fromUtf8("苹果").toUtf8());
    EXPECT_EQ(bom.encoding, TextEncoding::Utf8Bom);
    EXPECT_EQ(bom.lines, QStringList{QString::fromUtf8("苹果")});

    EXPECT_EQ(EncodeLines({"a", "b"}, TextEncoding::Gb18030), QByteArray("a\r\nb\r\n"));
    EXPECT_EQ(EncodeLines({"a"}, TextEncoding::Utf8Bom), QByteArray("\xEF\xBB\xBF"
                                                                    "a\r\n"));
}

TEST(TextFile, RewriteKeepsTheEncodingTheFileWasReadIn) {
    TempProgramFolder folder;
    const QStringList lines{QString::fromUtf8("苹果#n. apple")};

    folder.Write("utf8.txt", QString::fromUtf8("旧#old\n").toUtf8());
    ASSERT_TRUE(RewriteTextFile(folder.File("utf8.txt"), lines));
    EXPECT_EQ(folder.Read("utf8.txt"), QString::fromUtf8("苹果#n. apple\r\n").toUtf8());

    folder.Write("gb.txt", Gb("旧#old\n"));
    ASSERT_TRUE(RewriteTextFile(folder.File("gb.txt"), lines));
    EXPECT_EQ(folder.Read("gb.txt"), Gb("苹果#n. apple\r\n"));

    // An ASCII-only file has no encoding of its own: new text goes in the code page.
    folder.Write("ascii.txt", "old#x\n");
    ASSERT_TRUE(RewriteTextFile(folder.File("ascii.txt"), lines));
    EXPECT_EQ(folder.Read("ascii.txt"), Gb("苹果#n. apple\r\n"));

    ASSERT_TRUE(RewriteTextFile(folder.File("new.txt"), lines));
    EXPECT_EQ(folder.Read("new.txt"), Gb("苹果#n. apple\r\n"));
}

TEST(TextFile, AppendNeverRunsIntoALastLineWithoutEnding) {
    TempProgramFolder folder;
    folder.Write("book.wsl", "one#1");
    ASSERT_TRUE(AppendLineToTextFile(folder.File("book.wsl"), "two#2"));
    EXPECT_EQ(folder.Read("book.wsl"), QByteArray("one#1\r\ntwo#2\r\n"));

    ASSERT_TRUE(AppendLineToTextFile(folder.File("fresh.wsl"), QString::fromUtf8("词#ci")));
    EXPECT_EQ(folder.Read("fresh.wsl"), Gb("词#ci\r\n"));

    EXPECT_FALSE(AppendLineToTextFile(folder.File("no/such/folder/x.wsl"), "a#b"));
}

// Code-page text whose bytes also form UTF-8 ("叶" is D2 B6 in GB18030, "Ҷ" in UTF-8) would be
// read back as UTF-8; such a file is stored as UTF-8 with a byte-order mark, every line reading
// back as written.
TEST(TextFile, CodePageTextThatLooksLikeUtf8StillReadsBackAsWritten) {
    TempProgramFolder folder;
    const QString leaf = QString::fromUtf8("leaf#n. 叶");
    const QString stone = QString::fromUtf8("stone#石");
    const QByteArray marked = QByteArray("\xEF\xBB\xBF");

    ASSERT_TRUE(AppendLineToTextFile(folder.File("book.wsl"), leaf));
    EXPECT_EQ(folder.Read("book.wsl"), marked + QString(leaf + "\r\n").toUtf8());
    ASSERT_TRUE(AppendLineToTextFile(folder.File("book.wsl"), stone));
    EXPECT_EQ(DecodeLines(folder.Read("book.wsl")).lines, QStringList({leaf, stone}));

    folder.Write("ascii.wsl", "old#x\r\n");
    ASSERT_TRUE(AppendLineToTextFile(folder.File("ascii.wsl"), leaf));
    EXPECT_EQ(DecodeLines(folder.Read("ascii.wsl")).lines, QStringList({"old#x", leaf}));

    ASSERT_TRUE(RewriteTextFile(folder.File("list.wsl"), {stone, "plain#x"}));
    EXPECT_EQ(DecodeLines(folder.Read("list.wsl")).lines, QStringList({stone, "plain#x"}));

    // Other code-page text in the file keeps it in the code page.
    const QString apple = QString::fromUtf8("apple#苹果");
    ASSERT_TRUE(RewriteTextFile(folder.File("gb.wsl"), {apple, leaf}));
    EXPECT_EQ(folder.Read("gb.wsl"), Gb("apple#苹果\r\nleaf#n. 叶\r\n"));
}

TEST(TextFile, FailedWritesLeaveTheOldFile) {
    TempProgramFolder folder;
    folder.Write("ro/keep.txt", "old\r\n");
    QFile::setPermissions(folder.File("ro"), QFile::ReadOwner | QFile::ExeOwner);
    const bool root = QFile(folder.File("ro/probe")).open(QIODevice::WriteOnly);
    if (!root) {
        EXPECT_FALSE(WriteFileAtomically(folder.File("ro/keep.txt"), "new\r\n"));
        EXPECT_EQ(folder.Read("ro/keep.txt"), QByteArray("old\r\n"));
        // No temporary file is left behind.
        EXPECT_EQ(QDir(folder.File("ro")).entryList(QDir::Files).size(), 1);
    }
    QFile::setPermissions(folder.File("ro"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    EXPECT_FALSE(WriteFileAtomically(folder.File("missing/x.txt"), "data"));
    EXPECT_FALSE(CreateEmptyFile(folder.File("missing/x.txt")));
    folder.MakeFolder("adir");
    EXPECT_FALSE(CreateEmptyFile(folder.File("adir")));
    EXPECT_FALSE(ReadFileBytes(folder.File("adir"), FileKind::WordList).bytes.has_value());
}

// A replacement keeps what the user set on the file, writes through a link to the file it points
// to, and takes over the new file a killed save left behind.
TEST(TextFile, ReplacementKeepsPermissionsLinksAndCleansUp) {
    TempProgramFolder folder;
    folder.Write("users/Alice/config.ini", "old\r\n");
    const QString ini = folder.File("users/Alice/config.ini");
    QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
    folder.Write("users/Alice/.config.ini.saving", "left by a kill");
    EXPECT_EQ(SaveTempPath(ini), folder.File("users/Alice/.config.ini.saving"));

    ASSERT_TRUE(WriteFileAtomically(ini, "new\r\n"));
    EXPECT_EQ(folder.Read("users/Alice/config.ini"), QByteArray("new\r\n"));
    const QFileDevice::Permissions ownerGroupOthers(0x7077);
    EXPECT_EQ(QFile::permissions(ini) & ownerGroupOthers, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(QDir(folder.File("users/Alice")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"config.ini"});

    folder.Write("elsewhere/MyDict.wsl", "a#b\r\n");
    ASSERT_TRUE(
        QFile::link(folder.File("elsewhere/MyDict.wsl"), folder.File("users/Alice/MyDict.wsl")));
    ASSERT_TRUE(WriteFileAtomically(folder.File("users/Alice/MyDict.wsl"), "c#d\r\n"));
    EXPECT_TRUE(QFileInfo(folder.File("users/Alice/MyDict.wsl")).isSymLink());
    EXPECT_EQ(folder.Read("elsewhere/MyDict.wsl"), QByteArray("c#d\r\n"));

    folder.MakeFolder("users/Alice/remind.txt");
    EXPECT_FALSE(WriteFileAtomically(folder.File("users/Alice/remind.txt"), "x"));
    EXPECT_TRUE(QFileInfo(folder.File("users/Alice/remind.txt")).isDir());
}

TEST(TextFile, FindsProgramFilesWhateverTheirCase) {
    TempProgramFolder folder;
    folder.Write("users/Alice/Config.INI", "x");
    EXPECT_EQ(ResolveCaseInsensitive(folder.Path(), "USERS/alice/config.ini"),
              folder.File("users/Alice/Config.INI"));
    // A missing tail keeps the spelling given, below the parts that exist.
    EXPECT_EQ(ResolveCaseInsensitive(folder.Path(), "users/ALICE/remind.txt"),
              folder.File("users/Alice/remind.txt"));
    EXPECT_EQ(ResolveCaseInsensitive(folder.Path(), "Skins/WindowsXP/"),
              folder.File("Skins/WindowsXP/"));
}

TEST(TextFile, FileContentsHoldTheBytesWhileTheFileIsReplaced) {
    TempProgramFolder folder;
    folder.Write("Dicts/big.wsl", "abandon#放弃\r\n");
    folder.Write("Dicts/empty.wsl", "");

    std::optional<FileContents> contents =
        FileContents::Open(folder.File("Dicts/big.wsl"), FileKind::WordList);
    ASSERT_TRUE(contents);
    // A rewrite renames a new file over the old one; what was opened stays as it was.
    ASSERT_TRUE(WriteFileAtomically(folder.File("Dicts/big.wsl"), "changed\r\n"));
    EXPECT_EQ(contents->Bytes(), QByteArray("abandon#放弃\r\n"));

    // Moving keeps the bytes valid.
    FileContents moved = std::move(*contents);
    contents.reset();
    EXPECT_EQ(moved.Bytes(), QByteArray("abandon#放弃\r\n"));

    const std::optional<FileContents> empty =
        FileContents::Open(folder.File("Dicts/empty.wsl"), FileKind::WordList);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->Bytes().isEmpty());
    EXPECT_FALSE(FileContents::Open(folder.File("Dicts/missing.wsl"), FileKind::WordList));
    EXPECT_FALSE(FileContents::Open(folder.File("Dicts"), FileKind::WordList));
}

namespace {

// True when the process may write where the permissions say it may not (root).
bool IgnoresPermissions(const TempProgramFolder& folder) {
    folder.Write("probe/x", "");
    QFile::setPermissions(folder.File("probe"), QFile::ReadOwner | QFile::ExeOwner);
    const bool ignores = QFile(folder.File("probe/y")).open(QIODevice::WriteOnly);
    QFile::setPermissions(folder.File("probe"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return ignores;
}

} // namespace

// Each way a save can fail gives its cause and leaves the old file and everything around it as
// they were; a link is written through only while it stays in the folder the file belongs to.
TEST(TextFile, ReplacementRefusesWithTheCauseAndChangesNothing) {
    TempProgramFolder folder;
    const QString alice = folder.File("users/Alice");
    folder.Write("users/Alice/mine.txt", "mine\r\n");
    folder.Write("users/Bob/remind.txt", "bob's\r\n");
    folder.Write("outside.txt", "outside\r\n");
    folder.Write("users/Alice/locked.txt", "locked\r\n");
    QFile::setPermissions(folder.File("users/Alice/locked.txt"), QFile::ReadOwner);
    ASSERT_TRUE(QFile::link(folder.File("outside.txt"), folder.File("users/Alice/out.txt")));
    ASSERT_TRUE(
        QFile::link(folder.File("users/Bob/remind.txt"), folder.File("users/Alice/bob.txt")));
    ASSERT_TRUE(QFile::link("../../outside.txt", folder.File("users/Alice/relative.txt")));
    ASSERT_TRUE(
        QFile::link(folder.File("users/Alice/mine.txt"), folder.File("users/Alice/in.txt")));
    folder.MakeFolder("users/Alice/folder.txt");

    struct Case {
        const char* file;
        SaveFault fault;
        const char* checked; // the file that must keep its bytes
        QByteArray bytes;
    };
    const Case cases[] = {
        {"users/Alice/out.txt", SaveFault::LinkOutside, "outside.txt", "outside\r\n"},
        {"users/Alice/relative.txt", SaveFault::LinkOutside, "outside.txt", "outside\r\n"},
        {"users/Alice/bob.txt", SaveFault::LinkOutside, "users/Bob/remind.txt", "bob's\r\n"},
        {"users/Alice/locked.txt", SaveFault::ReadOnly, "users/Alice/locked.txt", "locked\r\n"},
        {"users/Alice/folder.txt", SaveFault::NotAFile, "users/Alice/mine.txt", "mine\r\n"},
        {"users/Ghost/new.txt", SaveFault::Failed, "users/Alice/mine.txt", "mine\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReplaceFile(folder.File(c.file), "new\r\n", alice), c.fault) << c.file;
        EXPECT_EQ(folder.Read(c.checked), c.bytes) << c.file;
    }
    EXPECT_TRUE(QFileInfo(folder.File("users/Alice/out.txt")).isSymLink());
    EXPECT_EQ(QDir(alice).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 6);
    // Without a folder to keep to, as for the program's own build steps, a link is followed.
    EXPECT_EQ(ReplaceFile(folder.File("users/Alice/out.txt"), "new\r\n"), SaveFault::None);
    EXPECT_EQ(folder.Read("outside.txt"), QByteArray("new\r\n"));
    // A link inside the folder is written through.
    EXPECT_EQ(ReplaceFile(folder.File("users/Alice/in.txt"), "new\r\n", alice), SaveFault::None);
    EXPECT_EQ(folder.Read("users/Alice/mine.txt"), QByteArray("new\r\n"));

    // A folder the user may not write to.
    if (!IgnoresPermissions(folder)) {
        QFile::setPermissions(alice, QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_EQ(ReplaceFile(folder.File("users/Alice/mine.txt"), "x", alice),
                  SaveFault::NoPermission);
        QFile::setPermissions(alice, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

// Whole-file reads stop at the limit for the kind of file before reading it, and never read a
// device or wait on a FIFO.
TEST(TextFile, LimitedReadsRefuseLargeFilesDevicesAndFifos) {
    TempProgramFolder folder;
    folder.Write("Tips/small.txt", "tip\r\n");
    QFile huge(folder.File("Tips/huge.txt"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(qint64(1) << 30)); // a sparse gigabyte: nothing of it is read
    huge.close();

    const LimitedRead small = ReadFileBytes(folder.File("Tips/small.txt"), 5);
    EXPECT_EQ(small.bytes, QByteArray("tip\r\n"));
    EXPECT_FALSE(small.tooLarge);
    const LimitedRead over = ReadFileBytes(folder.File("Tips/small.txt"), 4);
    EXPECT_FALSE(over.bytes.has_value());
    EXPECT_TRUE(over.tooLarge);
    const LimitedRead gigabyte = ReadFileBytes(folder.File("Tips/huge.txt"), 64 * 1024);
    EXPECT_FALSE(gigabyte.bytes.has_value());
    EXPECT_TRUE(gigabyte.tooLarge);

    const QByteArray fifo = QFile::encodeName(folder.File("Dicts/fifo.wsl"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    EXPECT_FALSE(
        ReadFileBytes(folder.File("Dicts/fifo.wsl"), FileKind::WordList).bytes.has_value());
    EXPECT_FALSE(ReadFileBytes("/dev/zero", FileKind::WordList).bytes.has_value());
    EXPECT_FALSE(ReadFileBytes(folder.File("Dicts"), FileKind::WordList).bytes.has_value());
    EXPECT_FALSE(IsOrdinaryFile(folder.File("Dicts/fifo.wsl")));
}

// The write lock is another process's to wait for (here the system's flock(1) holds the same
// lock file, as a second copy of the program would), this process's to take again, and its
// lock file goes with the last holder; a link shares its file's lock.
TEST(FileWriteLock, WaitsForAnotherProcessAndIsTakenAgainByItsHolder) {
    TempProgramFolder folder;
    folder.Write("Dicts/a.wsl", "a#一\r\n");
    const QString path = folder.File("Dicts/a.wsl");
    ASSERT_TRUE(QFile::link(path, folder.File("Dicts/link.wsl")));
    EXPECT_EQ(FileWriteLock::LockPath(folder.File("Dicts/link.wsl")),
              folder.File("Dicts/.a.wsl.lock"));
    {
        const FileWriteLock held(path);
        EXPECT_FALSE(held.TimedOut());
        EXPECT_TRUE(folder.Exists("Dicts/.a.wsl.lock"));
        const FileWriteLock again(folder.File("Dicts/link.wsl"), 0);
        EXPECT_FALSE(again.TimedOut());
        EXPECT_TRUE(AppendLinesToTextFile(path, {"b#二"}));
    }
    EXPECT_FALSE(folder.Exists("Dicts/.a.wsl.lock"));

    QElapsedTimer clock;
    clock.start();
    QProcess other;
    other.start("flock", {folder.File("Dicts/.a.wsl.lock"), "sleep", "1"});
    ASSERT_TRUE(other.waitForStarted());
    for (int i = 0; i < 200 && !folder.Exists("Dicts/.a.wsl.lock"); ++i)
        QThread::msleep(5);
    QThread::msleep(100);
    {
        const FileWriteLock refused(path, 100);
        EXPECT_TRUE(refused.TimedOut());
    }
    EXPECT_EQ(AppendLinesToTextFile(path, {"c#三"}, folder.Path()), SaveFault::None);
    EXPECT_GE(clock.elapsed(), 1000); // the append waited for the other's end
    other.waitForFinished();
    EXPECT_EQ(folder.Read("Dicts/a.wsl"), QByteArray("a#一\r\nb#二\r\nc#三\r\n"));
    EXPECT_FALSE(folder.Exists("Dicts/.a.wsl.lock"));
}

#include "memory/studylog.h"
#include "platform/computerid.h"
#include "support/tempprogramfolder.h"

#include <QDir>
#include <QTimeZone>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lexarion {
namespace {

using testing::TempProgramFolder;

StudyLogEntry Entry(StudyEventKind kind, const QString& word, int rating = 0, qint64 answer = -1) {
    StudyLogEntry entry;
    entry.kind = kind;
    entry.word = word;
    entry.list = QStringLiteral("cet-4.wsl");
    entry.rating = rating;
    entry.answerMilliseconds = answer;
    entry.utcMilliseconds = 1'797'000'000'123;
    entry.offsetSeconds = 8 * 3600;
    return entry;
}

void ExpectSame(const StudyLogEntry& a, const StudyLogEntry& b) {
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.rating, b.rating);
    EXPECT_EQ(a.list, b.list);
    EXPECT_EQ(a.word, b.word);
    EXPECT_EQ(a.answerMilliseconds, b.answerMilliseconds);
    EXPECT_EQ(a.utcMilliseconds, b.utcMilliseconds);
    EXPECT_EQ(a.offsetSeconds, b.offsetSeconds);
}

TEST(StudyLog, LinesReadBackAsWritten) {
    StudyLogEntry graded = Entry(StudyEventKind::Graded, QStringLiteral("Apple"), 3, 1520);
    EXPECT_EQ(FormatStudyLogLine(graded).left(29), "2026-12-11T22:40:00.123+08:00");
    StudyLogEntry west = Entry(StudyEventKind::TypedRight, QStringLiteral("naïve 单词"));
    west.offsetSeconds = -(3 * 3600 + 30 * 60);
    west.utcMilliseconds = -5; // before 1970, a negative remainder
    StudyLogEntry odd = Entry(StudyEventKind::DeletedFromBook, QStringLiteral("tab\there"));
    odd.list.clear();
    for (const StudyLogEntry& entry : {graded, west, odd}) {
        const QByteArray line = FormatStudyLogLine(entry);
        SCOPED_TRACE(line.toStdString());
        EXPECT_TRUE(line.endsWith('\n'));
        EXPECT_EQ(line.count('\n'), 1);
        const std::optional<StudyLogEntry> back = ParseStudyLogLine(line);
        ASSERT_TRUE(back);
        StudyLogEntry expected = entry;
        expected.word.replace(u'\t', u' ');
        ExpectSame(*back, expected);
    }
    // The time reads back in its own offset.
    const QDateTime time = ParseStudyLogLine(FormatStudyLogLine(graded))->Time();
    EXPECT_EQ(time.offsetFromUtc(), 8 * 3600);
    EXPECT_EQ(time.toString(Qt::ISODateWithMs), "2026-12-11T22:40:00.123+08:00");
}

// Whatever a kill leaves of a line being written, the reader does not take it for an event:
// every shorter piece of a line is refused, and so is a line with one byte changed.
TEST(StudyLog, RefusesEveryTornOrChangedLine) {
    const QByteArray line =
        FormatStudyLogLine(Entry(StudyEventKind::Graded, QStringLiteral("abandon"), 4, 12345));
    for (qsizetype n = 0; n < line.size() - 1; ++n)
        EXPECT_FALSE(ParseStudyLogLine(line.first(n))) << line.first(n).toStdString();
    for (qsizetype i = 0; i < line.size() - 1; ++i) {
        QByteArray changed = line;
        changed[i] = changed[i] == '1' ? '2' : '1';
        EXPECT_FALSE(ParseStudyLogLine(changed)) << changed.toStdString();
    }
}

TEST(StudyLog, ATornLineIsLostAloneAndTheNextAppendStartsAfterIt) {
    TempProgramFolder folder;
    const QString path = folder.File("studylog.txt");
    ASSERT_EQ(AppendToStudyLog(path, Entry(StudyEventKind::Shown, "one")), SaveFault::None);
    ASSERT_EQ(AppendToStudyLog(path, Entry(StudyEventKind::Heard, "two")), SaveFault::None);
    const QByteArray torn = FormatStudyLogLine(Entry(StudyEventKind::Graded, "three", 3));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(torn.first(torn.size() / 2));
    file.close();
    ASSERT_EQ(AppendToStudyLog(path, Entry(StudyEventKind::Graded, "four", 1)), SaveFault::None);

    const StudyLogContents contents = ReadStudyLog(path);
    ASSERT_EQ(contents.entries.size(), 3u);
    EXPECT_EQ(contents.entries[0].word, "one");
    EXPECT_EQ(contents.entries[1].word, "two");
    EXPECT_EQ(contents.entries[2].word, "four");
    EXPECT_EQ(contents.skippedLines, 1);
    EXPECT_TRUE(folder.Read("studylog.txt").startsWith("# Lexarion study log 1\n"));
}

// A log saved by an editor on another system (CR LF line ends, a byte-order mark first, or both)
// is the log it was: it is read whole, not set aside, and takes new events after its own.
TEST(StudyLog, ALogSavedWithOtherLineEndsOrAByteOrderMarkIsReadAsItIs) {
    QByteArray lines = QByteArray(StudyLogHeader) + '\n';
    for (const char* word : {"one", "two", "three"})
        lines += FormatStudyLogLine(Entry(StudyEventKind::Graded, word, 3));
    QByteArray crlf = lines;
    crlf.replace("\n", "\r\n");
    const QByteArray bom("\xEF\xBB\xBF");
    for (const QByteArray& bytes : {crlf, bom + lines, bom + crlf}) {
        SCOPED_TRACE(bytes.left(30).toStdString());
        TempProgramFolder folder;
        const QString path = folder.File("studylog.txt");
        folder.Write("studylog.txt", bytes);
        EXPECT_TRUE(IsStudyLogFile(path));
        EXPECT_TRUE(SetAsideUnreadableStudyLog(path, QDateTime::currentDateTimeUtc()).isEmpty());
        ASSERT_EQ(AppendToStudyLog(path, Entry(StudyEventKind::Graded, "four", 4)),
                  SaveFault::None);
        const StudyLogContents contents = ReadStudyLog(path);
        EXPECT_EQ(contents.skippedLines, 0);
        ASSERT_EQ(contents.entries.size(), 4u);
        EXPECT_EQ(contents.entries[0].word, "one");
        EXPECT_EQ(contents.entries[3].word, "four");
        EXPECT_TRUE(folder.Read("studylog.txt").startsWith(bytes));
    }
}

TEST(StudyLog, AGarbageFileIsSetAsideNotLost) {
    TempProgramFolder folder;
    const QString path = folder.File("studylog.txt");
    const QByteArray garbage = QByteArrayLiteral("\x89PNG\r\n\x1a\n not a log at all");
    folder.Write("studylog.txt", garbage);
    EXPECT_FALSE(IsStudyLogFile(path));
    EXPECT_EQ(AppendToStudyLog(path, Entry(StudyEventKind::Shown, "one")), SaveFault::Failed);
    EXPECT_EQ(folder.Read("studylog.txt"), garbage);

    const QDateTime now(QDate(2026, 12, 13), QTime(9, 5, 7), Qt::UTC);
    const QString aside = SetAsideUnreadableStudyLog(path, now);
    EXPECT_EQ(aside, path + ".unreadable-20261213-090507");
    EXPECT_EQ(folder.Read("studylog.txt.unreadable-20261213-090507"), garbage);
    EXPECT_FALSE(folder.Exists("studylog.txt"));
    ASSERT_EQ(AppendToStudyLog(path, Entry(StudyEventKind::Shown, "one")), SaveFault::None);
    EXPECT_EQ(ReadStudyLog(path).entries.size(), 1u);
    // A readable log, or none, stays where it is.
    EXPECT_TRUE(SetAsideUnreadableStudyLog(path, now).isEmpty());
    EXPECT_TRUE(SetAsideUnreadableStudyLog(folder.File("missing.txt"), now).isEmpty());
    // A second garbage file on the same second gets a name of its own.
    folder.Write("studylog.txt", "garbage again");
    EXPECT_EQ(SetAsideUnreadableStudyLog(path, now), path + ".unreadable-20261213-090507-2");
    EXPECT_EQ(folder.Read("studylog.txt.unreadable-20261213-090507"), garbage);
}

// A log its owner made read-only (444) is refused as the user's other read-only files are, also
// for root, who could write it; a log larger than the program reads is refused too, since what
// is appended there would never be read back. The writer keeps the refused events, in order,
// and writes them once the log takes them again.
TEST(StudyLog, ARefusedLogKeepsItsEventsWaitingUntilItTakesThem) {
    struct Case {
        const char* name;
        std::function<void(const QString&)> refuse, allow;
        SaveFault fault;
    };
    const auto mode = [](QFileDevice::Permissions permissions) {
        return [permissions](const QString& path) {
            ASSERT_TRUE(QFile::setPermissions(path, permissions));
        };
    };
    const auto size = [](qint64 bytes) {
        return [bytes](const QString& path) { ASSERT_TRUE(QFile::resize(path, bytes)); };
    };
    const QFileDevice::Permissions readOnly =
        QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const std::vector<Case> cases = {
        {"read-only", mode(readOnly), mode(readOnly | QFileDevice::WriteOwner),
         SaveFault::ReadOnly},
        {"larger than read", size(MaxFileBytes(FileKind::StudyLog) + 1), nullptr,
         SaveFault::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempProgramFolder folder;
        const QString path = folder.File("studylog.txt");
        StudyLogWriter writer(path);
        ASSERT_EQ(writer.Append(Entry(StudyEventKind::Shown, "one")), SaveFault::None);
        const QByteArray before = folder.Read("studylog.txt");
        c.refuse(path);
        EXPECT_EQ(AppendToStudyLog(path, Entry(StudyEventKind::Shown, "x")), c.fault);
        EXPECT_EQ(writer.Append(Entry(StudyEventKind::Graded, "two", 3)), c.fault);
        EXPECT_EQ(writer.Append(Entry(StudyEventKind::Graded, "three", 1)), c.fault);
        EXPECT_EQ(writer.Flush(), c.fault);
        EXPECT_EQ(writer.Waiting(), 2);
        EXPECT_EQ(QFileInfo(path).size(), c.fault == SaveFault::TooLarge
                                              ? MaxFileBytes(FileKind::StudyLog) + 1
                                              : before.size());
        if (c.fault != SaveFault::TooLarge) {
            EXPECT_EQ(folder.Read("studylog.txt"), before);
        }
        if (!c.allow)
            continue;
        c.allow(path);
        ASSERT_EQ(writer.Flush(), SaveFault::None);
        EXPECT_EQ(writer.Waiting(), 0);
        const StudyLogContents contents = ReadStudyLog(path);
        ASSERT_EQ(contents.entries.size(), 3u);
        EXPECT_EQ(contents.entries[1].word, "two");
        EXPECT_EQ(contents.entries[2].word, "three");
    }
}

// The log read from its file in blocks gives what the whole of it read at once gives: lines
// across the blocks' ends, a byte-order mark and CR LF, an undo taking back a grade blocks
// before it, a damaged line and a line far too long to be an event.
TEST(StudyLog, ReadAsAStreamItIsTheLogReadWhole) {
    QByteArray plain = QByteArray(StudyLogHeader) + '\n';
    for (int i = 0; plain.size() < (9 << 20); ++i)
        plain += FormatStudyLogLine(
            Entry(StudyEventKind::Graded, "w" + QString::number(i % 5000), 1 + i % 4, i));
    QByteArray undone = plain;
    StudyLogEntry undo = Entry(StudyEventKind::Undone, "w3", 4);
    undone += FormatStudyLogLine(undo) + "damaged line\n" + QByteArray(3 << 20, 'x') + '\n';
    undone += FormatStudyLogLine(Entry(StudyEventKind::Shown, "last"));
    QByteArray crlf = "\xEF\xBB\xBF" + plain;
    crlf.replace("\n", "\r\n");
    for (const QByteArray& bytes : {plain, undone, crlf}) {
        TempProgramFolder folder;
        folder.Write("studylog.txt", bytes);
        std::vector<StudyLogEntry> whole, streamed;
        const int skipped =
            ForEachStudyLogEntry(bytes, [&](const StudyLogEntry& e) { whole.push_back(e); });
        std::vector<qint64> progress;
        const std::optional<int> streamedSkipped = ForEachStudyLogEntryInFile(
            folder.File("studylog.txt"), [&](const StudyLogEntry& e) { streamed.push_back(e); },
            [&](qint64 read, qint64 size) {
                EXPECT_EQ(size, bytes.size());
                progress.push_back(read);
            });
        ASSERT_TRUE(streamedSkipped);
        EXPECT_EQ(*streamedSkipped, skipped);
        ASSERT_EQ(streamed.size(), whole.size());
        for (size_t i = 0; i < whole.size(); ++i)
            ExpectSame(streamed[i], whole[i]);
        EXPECT_GT(progress.size(), 2u);
        EXPECT_EQ(progress.back(), bytes.size());
    }
}

// A log that is a link into another user's folder is neither read, set aside nor written; one
// that stays in its own folder is followed.
TEST(StudyLog, ALinkOutOfItsFolderIsNeitherReadNorWritten) {
    TempProgramFolder folder;
    folder.MakeFolder("users/Alice");
    folder.MakeFolder("users/Bob");
    ASSERT_EQ(AppendToStudyLog(folder.File("users/Bob/studylog.txt"),
                               Entry(StudyEventKind::Shown, "bob's")),
              SaveFault::None);
    const QByteArray bobs = folder.Read("users/Bob/studylog.txt");
    const QString path = folder.File("users/Alice/studylog.txt");
    ASSERT_TRUE(QFile::link(folder.File("users/Bob/studylog.txt"), path));

    EXPECT_TRUE(StudyLogLeadsOut(path));
    EXPECT_TRUE(ReadStudyLog(path).entries.empty());
    EXPECT_EQ(AppendToStudyLog(path, Entry(StudyEventKind::Shown, "one")), SaveFault::LinkOutside);
    EXPECT_TRUE(SetAsideUnreadableStudyLog(path, QDateTime::currentDateTimeUtc()).isEmpty());
    EXPECT_EQ(folder.Read("users/Bob/studylog.txt"), bobs);
    EXPECT_TRUE(QFileInfo(path).isSymLink());

    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::link(folder.File("users/Alice/2026.txt"), path));
    EXPECT_FALSE(StudyLogLeadsOut(path));
    EXPECT_EQ(AppendToStudyLog(path, Entry(StudyEventKind::Shown, "one")), SaveFault::None);
    ASSERT_EQ(ReadStudyLog(path).entries.size(), 1u);
    EXPECT_TRUE(folder.Read("users/Alice/2026.txt").contains("one"));
}

// A process appending as fast as it can is killed; every line it finished reads back, in order,
// at most the one it was writing is lost, and the log takes new lines after it.
TEST(StudyLog, SurvivesAKillWhileAppending) {
    TempProgramFolder folder;
    const QString path = folder.File("studylog.txt");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (int i = 0;; ++i)
            AppendToStudyLog(path, Entry(StudyEventKind::Graded, "w" + QString::number(i), 3));
    }
    // Until some lines are there, then a little longer, so the kill falls during the writing.
    while (ReadStudyLog(path).entries.size() < 20)
        ::usleep(1000);
    ::usleep(7000);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    ASSERT_EQ(AppendToStudyLog(path, Entry(StudyEventKind::Shown, "after")), SaveFault::None);
    const StudyLogContents contents = ReadStudyLog(path);
    ASSERT_GE(contents.entries.size(), 21u);
    EXPECT_LE(contents.skippedLines, 1);
    for (size_t i = 0; i + 1 < contents.entries.size(); ++i)
        ASSERT_EQ(contents.entries[i].word, "w" + QString::number(i));
    EXPECT_EQ(contents.entries.back().word, "after");
}

} // namespace
} // namespace lexarion

namespace lexarion {
namespace {

// Each row: the events of a log, written "G word rating", "U word" or "S word" (shown), and
// what a reader sees of it. An undo takes back the closest grade of its word still standing.
TEST(StudyLog, AnUndoTakesBackTheClosestGradeOfItsWord) {
    struct Case {
        const char* name;
        std::vector<const char*> events;
        std::vector<const char*> seen;
    };
    const std::vector<Case> cases = {
        {"the last grade", {"G a 3", "G b 1", "U b"}, {"G a 3"}},
        {"past other events", {"G a 3", "S b", "G b 2", "U a"}, {"S b", "G b 2"}},
        {"two undos, two grades", {"G a 1", "G a 3", "U a", "U a"}, {}},
        {"an undo takes back one grade only",
         {"G a 1", "G a 3", "U a", "G a 4"},
         {"G a 1", "G a 4"}},
        {"nothing to take back", {"U a", "G a 3", "S a"}, {"G a 3", "S a"}},
        {"a later grade stays", {"G a 3", "U a", "G a 2"}, {"G a 2"}},
        {"the spelling of the grade", {"G Apple 3", "U apple"}, {"G Apple 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray log = QByteArray(StudyLogHeader) + '\n';
        for (const char* event : c.events) {
            const QStringList parts = QString::fromLatin1(event).split(u' ');
            const StudyEventKind kind = parts[0] == "G"   ? StudyEventKind::Graded
                                        : parts[0] == "U" ? StudyEventKind::Undone
                                                          : StudyEventKind::Shown;
            log +=
                FormatStudyLogLine(Entry(kind, parts[1], parts.size() > 2 ? parts[2].toInt() : 0));
        }
        QStringList seen;
        for (const StudyLogEntry& entry : ParseStudyLog(log).entries) {
            seen << (entry.kind == StudyEventKind::Graded
                         ? QStringLiteral("G %1 %2").arg(entry.word).arg(entry.rating)
                         : QStringLiteral("S %1").arg(entry.word));
        }
        QStringList expected;
        for (const char* event : c.seen)
            expected << QString::fromLatin1(event);
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(ParseStudyLog(log).skippedLines, 0);
    }
}

// The undo line is written like any other and read back, and a reader starting within the log
// takes back only what lies after its start.
TEST(StudyLog, UndoLinesReadBackAndTakeBackWithinTheirPart) {
    const StudyLogEntry undo = Entry(StudyEventKind::Undone, QStringLiteral("abandon"), 3);
    const QByteArray line = FormatStudyLogLine(undo);
    EXPECT_TRUE(line.contains("\tUndone\t3\tcet-4.wsl\tabandon\t-1\t"));
    ASSERT_TRUE(ParseStudyLogLine(line));
    ExpectSame(*ParseStudyLogLine(line), undo);

    const QByteArray header = QByteArray(StudyLogHeader) + '\n';
    const QByteArray grade = FormatStudyLogLine(Entry(StudyEventKind::Graded, "abandon", 3));
    const QByteArray log = header + grade + grade + line;
    EXPECT_EQ(TakenBackGrades(log), std::vector<qsizetype>{header.size() + grade.size()});
    EXPECT_TRUE(TakenBackGrades(header + grade).empty());
    int fromSecond = 0;
    ForEachStudyLogEntry(
        log, [&](const StudyLogEntry&) { ++fromSecond; }, header.size() + grade.size());
    EXPECT_EQ(fromSecond, 0);
    int fromThird = 0;
    ForEachStudyLogEntry(
        log, [&](const StudyLogEntry&) { ++fromThird; }, header.size() + 2 * grade.size());
    EXPECT_EQ(fromThird, 0);
    EXPECT_EQ(ParseStudyLog(log).entries.size(), 1u);
}

// A user's log kept by two computers in a synced folder: each appends to its own file, the log
// before them stays, and every reader sees one history in time order, each event once.
TEST(StudyLog, AUsersFilesReadAsOneHistoryInTimeOrder) {
    TempProgramFolder folder;
    const auto at = [](StudyLogEntry entry, qint64 seconds) {
        entry.utcMilliseconds += seconds * 1000;
        return entry;
    };
    const StudyLogEntry apple = Entry(StudyEventKind::Graded, QStringLiteral("apple"), 3, 900);
    const StudyLogEntry pear = Entry(StudyEventKind::Shown, QStringLiteral("pear"));
    const StudyLogEntry plum = Entry(StudyEventKind::Graded, QStringLiteral("plum"), 1, 2000);
    const QString user = QStringLiteral("users/Ann/");
    ASSERT_TRUE(QDir().mkpath(folder.File(user)));
    // Before the computers' files: the history the program kept in one file.
    ASSERT_EQ(AppendToStudyLog(folder.File(user + "studylog.txt"), at(pear, 0)), SaveFault::None);
    // The laptop: apple, then the same review of plum the desktop has (one package imported on
    // both), then pear twice in one millisecond, which is its own repetition and stays.
    const QString laptop = folder.File(user + ComputerStudyLogName(QStringLiteral("laptop")));
    for (const StudyLogEntry& entry : {at(apple, 10), at(plum, 30), at(pear, 50), at(pear, 50)})
        ASSERT_EQ(AppendToStudyLog(laptop, entry), SaveFault::None);
    // The desktop, offline meanwhile: events between the laptop's, a grade taken back, plum.
    const QString desktop = folder.File(user + ComputerStudyLogName(QStringLiteral("desktop")));
    StudyLogEntry undone = at(apple, 21);
    undone.kind = StudyEventKind::Undone;
    for (const StudyLogEntry& entry : {at(pear, 5), at(apple, 20), undone, at(plum, 30)})
        ASSERT_EQ(AppendToStudyLog(desktop, entry), SaveFault::None);
    // Neither a conflict copy nor another program's file is part of it.
    folder.Write(user + "studylog-laptop.sync-conflict-20261214-101010-ABCDEFG.txt", "x\n");
    folder.Write(user + "studylog-old.txt.bak", "x\n");

    EXPECT_EQ(StudyLogFiles(laptop),
              QStringList({folder.File(user + "studylog.txt"), desktop, laptop}));
    const std::vector<StudyLogEntry> expected = {at(pear, 0),  at(pear, 5),  at(apple, 10),
                                                 at(plum, 30), at(pear, 50), at(pear, 50)};
    // Read through any of the files, as the statistics, the fit and the export read the log.
    for (const QString& path : {laptop, desktop, folder.File(user + "studylog.txt")}) {
        SCOPED_TRACE(path.toStdString());
        const StudyLogContents log = ReadStudyLog(path);
        ASSERT_EQ(log.entries.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            ExpectSame(log.entries[i], expected[i]);
    }
    // A file of another name is read alone, as before.
    folder.Write("mine.txt", folder.Read(user + "studylog.txt"));
    EXPECT_EQ(StudyLogFiles(folder.File("mine.txt")), QStringList{folder.File("mine.txt")});
    EXPECT_EQ(ReadStudyLog(folder.File("mine.txt")).entries.size(), 1u);
}

TEST(StudyLog, AComputersFileIsNamedByItsId) {
    EXPECT_EQ(ComputerStudyLogName(QStringLiteral("3f2a9c01be77")),
              QStringLiteral("studylog-3f2a9c01be77.txt"));
    for (const char* name : {"studylog.txt", "studylog-laptop.txt", "studylog-3f2a9c01be77.txt"})
        EXPECT_TRUE(IsStudyLogFileName(QString::fromLatin1(name))) << name;
    for (const char* name : {"studylog-.txt", "studylog-a b.txt", "studylog.snapshot",
                             "studylog-a.sync-conflict-20261214-101010-ABCDEFG.txt",
                             "studylog-a (conflicted copy 2026-12-14 101010).txt"})
        EXPECT_FALSE(IsStudyLogFileName(QString::fromUtf8(name))) << name;
    // The id the program writes under stays the same run after run, and a test may choose it.
    EXPECT_EQ(ComputerId(), ComputerId());
    EXPECT_TRUE(IsValidComputerId(ComputerId()));
    qputenv(ComputerIdVariable, "desk-2");
    EXPECT_EQ(ComputerId(), QStringLiteral("desk-2"));
    EXPECT_EQ(ComputerStudyLogPath(QStringLiteral("/home/a/users/Ann/")),
              QStringLiteral("/home/a/users/Ann/studylog-desk-2.txt"));
    qputenv(ComputerIdVariable, "../escape");
    EXPECT_NE(ComputerId(), QStringLiteral("../escape"));
    qunsetenv(ComputerIdVariable);
}

} // namespace
} // namespace lexarion

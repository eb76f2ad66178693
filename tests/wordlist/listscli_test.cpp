// lexarion-lists, the real program, on real files: what it writes, what it reports and its exit
// status.

#include "memory/studylog.h"
#include "support/ankicards.h"
#include "support/ankicollection.h"
#include "support/craftedlists.h"
#include "support/sanitized.h"
#include "support/simulatedlearner.h"
#include "support/studyentries.h"
#include "support/tempprogramfolder.h"
#include "wordlist/ankipackage.h"
#include "wordlist/listentry.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>
#include <iostream>

using namespace lexarion;
using lexarion::testing::Gb;
using lexarion::testing::TempProgramFolder;

namespace {

struct CommandRun {
    int status = -1;
    QString out;
    QString err;
};

CommandRun Lists(const TempProgramFolder& folder, const QStringList& args) {
    QProcess process;
    process.setWorkingDirectory(folder.Path());
    process.start(QStringLiteral(LEXARION_LISTS_PROGRAM), args);
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

struct CliCase {
    const char* name;
    QByteArray input; // written as in.csv
    QStringList args;
    int status;
    QByteArray written; // out.wsl's bytes; empty when it must not be written
    QStringList errLines;
};

class ListsCommand : public ::testing::TestWithParam<CliCase> {};

TEST_P(ListsCommand, WritesReportsAndExits) {
    const CliCase& c = GetParam();
    TempProgramFolder folder;
    folder.Write("in.csv", c.input);
    const CommandRun run = Lists(folder, c.args);
    EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.err.toStdString();
    if (c.written.isEmpty())
        EXPECT_FALSE(folder.Exists("out.wsl")) << c.name;
    else
        EXPECT_EQ(folder.Read("out.wsl"), c.written) << c.name;
    for (const QString& line : c.errLines)
        EXPECT_TRUE(run.err.contains(line)) << c.name << ": " << line.toStdString() << " not in\n"
                                            << run.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListsCommand,
    ::testing::Values(
        CliCase{"every row an entry",
                "单词,释义\nabandon,放弃\n",
                {"import", "in.csv", "out.wsl"},
                0,
                Gb(";in.csv\r\nabandon#放弃\r\n"),
                {}},
        CliCase{"rejected rows on standard error with their lines",
                "a,一个\n,空\nb#,二\nA,重复\n",
                {"import", "in.csv", "out.wsl"},
                1,
                Gb(";in.csv\r\na#一个\r\n"),
                {"in.csv:2: 单词为空", "in.csv:3: 单词中有“#”", "in.csv:4: “A”与第 1 行重复"}},
        CliCase{"--columns places the columns",
                "x,[eks],叉\n",
                {"import", "--columns", "word,pronunciation,释义", "in.csv", "out.wsl"},
                0,
                Gb(";in.csv\r\nx#叉#[eks]\r\n"),
                {}},
        CliCase{"nothing read: no file written",
                "",
                {"import", "in.csv", "out.wsl"},
                2,
                {},
                {"in.csv"}},
        CliCase{"every row rejected: no file written",
                ",a\n",
                {"import", "in.csv", "out.wsl"},
                1,
                {},
                {"in.csv:1: 单词为空"}},
        CliCase{"unknown format", "a,b\n", {"import", "in.csv", "out.txt"}, 2, {}, {"usage"}},
        CliCase{"a wrong option",
                "a,b\n",
                {"import", "--columns", "nothing", "in.csv", "out.wsl"},
                2,
                {},
                {"--columns"}},
        // Only the separators the manual names: a pipe over a file of commas would make each
        // whole line a word.
        CliCase{"a separator the manual does not name",
                "a,一\nb,二\n",
                {"import", "--separator", "pipe", "in.csv", "out.wsl"},
                2,
                {},
                {"bad --separator: pipe"}},
        CliCase{"a separator given as its character",
                "a;放弃\n",
                {"import", "--separator", ";", "in.csv", "out.wsl"},
                0,
                Gb(";in.csv\r\na#放弃\r\n"),
                {}}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(ListsCommandFiles, ExportsAndAppendsAndNeverOverwrites) {
    TempProgramFolder folder;
    folder.Write("list.wsl", Gb(";四级\r\nabandon#放弃#[əˈbændən]\r\nable#能够的\r\n"));
    for (const char* out : {"out.csv", "out.tsv", "out.apkg", "out.kvtml"}) {
        const CommandRun run = Lists(folder, {"export", "list.wsl", QString::fromUtf8(out)});
        EXPECT_EQ(run.status, 0) << out << run.err.toStdString();
        const QString back = QString::fromUtf8(out) + QStringLiteral(".wsl");
        EXPECT_EQ(Lists(folder, {"import", QString::fromUtf8(out), back}).status, 0) << out;
        EXPECT_EQ(ReadListEntries(folder.File(back)), ReadListEntries(folder.File("list.wsl")))
            << out;
    }
    EXPECT_EQ(Lists(folder, {"export", "missing.wsl", "x.csv"}).status, 2);
    EXPECT_FALSE(folder.Exists("x.csv"));
    // An existing list is refused without --append, and keeps its bytes either way.
    folder.Write("in.csv", "able,again\nacid,酸\n");
    const QByteArray before = folder.Read("list.wsl");
    EXPECT_EQ(Lists(folder, {"import", "in.csv", "list.wsl"}).status, 2);
    EXPECT_EQ(folder.Read("list.wsl"), before);
    const CommandRun append = Lists(folder, {"import", "--append", "in.csv", "list.wsl"});
    EXPECT_EQ(append.status, 1);
    EXPECT_TRUE(append.err.contains(QStringLiteral("in.csv:1: “able”已在词库中")));
    EXPECT_EQ(folder.Read("list.wsl"), before + Gb("acid#酸\r\n"));
}

// Two imports writing one list at the same time, as a learner's scripts may run them: each waits
// for the other's writing, so both sets of words are in the list every time, and each reports
// only what is in it. Without --append an import that finds the list made meanwhile adds to it;
// one started only after the other had made the list refuses it, as it refuses any list that
// is there already, and writes nothing.
TEST(ListsCommandFiles, TwoImportsIntoOneListAtOnceKeepBothSets) {
    TempProgramFolder folder;
    QStringList wordsOf[2];
    for (int side = 0; side < 2; ++side) {
        QByteArray csv = "单词,释义\n";
        for (int i = 0; i < 300; ++i) {
            const QString word = QStringLiteral("%1word%2").arg(side ? "b" : "a").arg(i);
            csv += word.toUtf8() + ",释义\n";
            wordsOf[side].append(word);
        }
        folder.Write(side ? "b.csv" : "a.csv", csv);
    }
    int bothNew = 0;
    for (const bool append : {true, false}) {
        for (int run = 0; run < 20; ++run) {
            if (append)
                folder.Write("out.wsl", Gb(";共用\r\nbase#基础\r\n"));
            else
                QFile::remove(folder.File("out.wsl"));
            QProcess imports[2];
            for (int side = 0; side < 2; ++side) {
                QStringList args{"import", side ? "b.csv" : "a.csv", "out.wsl"};
                if (append)
                    args.insert(1, "--append");
                imports[side].setWorkingDirectory(folder.Path());
                imports[side].start(QStringLiteral(LEXARION_LISTS_PROGRAM), args);
            }
            QStringList expected = append ? QStringList{"base"} : QStringList();
            int landed = 0;
            for (int side = 0; side < 2; ++side) {
                QProcess& import = imports[side];
                ASSERT_TRUE(import.waitForFinished(60000));
                const QString err = QString::fromLocal8Bit(import.readAllStandardError());
                if (!append && import.exitCode() == 2 &&
                    err.contains("exists; --append adds to it"))
                    continue;
                EXPECT_EQ(import.exitCode(), 0)
                    << (append ? "--append" : "new") << " run " << run << ": " << err.toStdString();
                expected += wordsOf[side];
                ++landed;
            }
            ASSERT_GE(landed, 1);
            bothNew += !append && landed == 2;
            const std::optional<QList<ListEntry>> entries = ReadListEntries(folder.File("out.wsl"));
            ASSERT_TRUE(entries);
            QStringList words;
            for (const ListEntry& e : *entries)
                words.append(e.word);
            QStringList sorted = words, expectedSorted = expected;
            sorted.sort();
            expectedSorted.sort();
            ASSERT_EQ(sorted, expectedSorted) << (append ? "--append" : "new") << " run " << run
                                              << ": " << words.size() << " words";
        }
    }
    std::cout << bothNew
              << " of 20 new lists got both sets; in the others one import refused "
                 "the list the other had made before it began\n";
    EXPECT_FALSE(folder.Exists(".out.wsl.lock"));
}

// With a study log the package carries the learner's memory: the reviewed word as a review card
// with its FSRS state, the others new. A log that is not there writes nothing.
TEST(ListsCommandFiles, ExportsTheStudyLogsMemoryToAnki) {
    TempProgramFolder folder;
    folder.Write("list.wsl", Gb(";四级\r\nabandon#放弃\r\nable#能够的\r\n"));
    const QDateTime reviewed = QDateTime::currentDateTime().addDays(-3);
    QByteArray log = StudyLogHeader;
    log += '\n';
    log += FormatStudyLogLine(
        lexarion::testing::Event(StudyEventKind::Graded, "Abandon", reviewed, 3));
    folder.Write("studylog.txt", log);
    const CommandRun run =
        Lists(folder, {"export", "--study-log", "studylog.txt", "list.wsl", "out.apkg"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QMap<QString, QVariantList> cards =
        lexarion::testing::AnkiCardsByWord(folder.Read("out.apkg"));
    ASSERT_EQ(cards.size(), 2);
    // Good once three days ago: 2.3065 days of stability, and on its ten-minute learning step
    // since, so due on that day, with the interval of a day Anki needs at least.
    const QVariantList abandon = cards.value("abandon");
    EXPECT_EQ(abandon.mid(0, 7), (QVariantList{2, 2, -3, 1, 2500, 1, 0}));
    const QJsonObject data = QJsonDocument::fromJson(abandon[7].toString().toUtf8()).object();
    EXPECT_DOUBLE_EQ(data[u"s"].toDouble(), 2.3065);
    EXPECT_DOUBLE_EQ(data[u"dr"].toDouble(), 0.9);
    EXPECT_EQ(cards.value("able"), (QVariantList{0, 0, 2, 0, 0, 0, 0, QString()}));

    // A log in a user's folder is scheduled by the user's own settings.
    folder.Write("users/Ann/studylog.txt", log);
    folder.Write("users/Ann/config.ini", "[General]\r\nDesiredRetention=0.8\r\n");
    ASSERT_EQ(
        Lists(folder, {"export", "--study-log", "users/Ann/studylog.txt", "list.wsl", "ann.apkg"})
            .status,
        0);
    const QVariantList anns =
        lexarion::testing::AnkiCardsByWord(folder.Read("ann.apkg"))["abandon"];
    EXPECT_DOUBLE_EQ(
        QJsonDocument::fromJson(anns[7].toString().toUtf8()).object()[u"dr"].toDouble(), 0.8);

    EXPECT_EQ(Lists(folder, {"export", "--study-log", "none.txt", "list.wsl", "x.apkg"}).status, 2);
    EXPECT_FALSE(folder.Exists("x.apkg"));
    EXPECT_EQ(Lists(folder, {"export", "list.wsl", "out.apkg", "--study-log"}).status, 2);
}

// A collection from the phone as Anki writes one after reviews of the cards the program
// exported: an import with --study-log brings the reviews done there into the log, once however
// often it runs, and tells what it brought and what it passed over, though every word is in the
// list already; without --study-log it says there are reviews to bring back.
TEST(ListsCommandFiles, BringsBackTheReviewsDoneInAnkiOnce) {
    TempProgramFolder folder;
    folder.Write("list.wsl", Gb(";四级\r\nabandon#放弃\r\nable#能够的\r\n"));
    const QDateTime desk = QDateTime::currentDateTime().addDays(-20);
    QByteArray log = StudyLogHeader;
    log += '\n';
    log += FormatStudyLogLine(lexarion::testing::Event(StudyEventKind::Graded, "abandon", desk, 3));
    folder.Write("users/Ann/studylog.txt", log);
    const qint64 at = desk.toMSecsSinceEpoch();
    const qint64 day = 86400000;
    const QString fill =
        QStringLiteral(R"(
INSERT INTO notes VALUES (1, '%1', 11, 0, 0, '', 'abandon' || char(31) || '放弃', 'abandon', 0, 0, ''),
  (2, '%2', 11, 0, 0, '', 'able' || char(31) || '能够的', 'able', 0, 0, '');
INSERT INTO cards VALUES (101, 1, 1, 0, 0, 0, 2, 2, 0, 3, 2500, 2, 1, 0, 0, 0, 0, ''),
  (102, 2, 1, 0, 0, 0, 2, 2, 0, 3, 2500, 1, 0, 0, 0, 0, 0, '');
INSERT INTO revlog VALUES (%3, 101, 0, 3, 3, 0, 2500, 6000, 0),
  (%3 + %4 * 5, 101, 0, 1, -600, 3, 2500, 9000, 1),
  (%3 + %4 * 6, 101, 0, 4, 0, 0, 0, 2000, 3),
  (%3 + %4 * 7, 101, 0, 0, 30, 1, 2500, 0, 4),
  (%3 + %4 * 8, 101, 0, 9, 30, 1, 2500, 0, 1),
  (%3 + %4 * 40, 101, 0, 3, 30, 1, 2500, 0, 1),
  (%3 + %4 * 10, 102, 0, 3, 1, 0, 2500, 4000, 0);
)")
            .arg(AnkiNoteGuid(QStringLiteral("abandon")), AnkiNoteGuid(QStringLiteral("able")))
            .arg(at)
            .arg(day);
    folder.Write("phone.colpkg",
                 lexarion::testing::AnkiColpkg(lexarion::testing::AnkiCurrentCollection(
                     {QStringLiteral("11:Lexarion")}, fill)));
    const QStringList import{"import",       "--append", "--study-log", "users/Ann/studylog.txt",
                             "phone.colpkg", "list.wsl"};
    const CommandRun first = Lists(folder, import);
    // Nothing new for the list, and entries that cannot be: status 1.
    EXPECT_EQ(first.status, 1) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains(
        QStringLiteral("phone.colpkg: 取回在 Anki 中的复习 2 次（2 个单词）。已在学习记录中的 1 次"
                       "没有重复记入。2 条手动改期或不计进度的练习没有计入。2 条复习记录的按钮"
                       "或时间无效，没有读取。")))
        << first.out.toStdString();
    const QByteArray once = folder.Read("users/Ann/studylog.txt");
    EXPECT_EQ(lexarion::testing::GradeLines(once),
              (QStringList{"Graded abandon 3", "Graded abandon 1", "Graded able 3"}));
    EXPECT_EQ(folder.Read("list.wsl"), Gb(";四级\r\nabandon#放弃\r\nable#能够的\r\n"));

    const CommandRun again = Lists(folder, import);
    EXPECT_TRUE(again.out.contains(QStringLiteral("取回在 Anki 中的复习 0 次（0 个单词）。"
                                                  "已在学习记录中的 3 次没有重复记入。")))
        << again.out.toStdString();
    EXPECT_EQ(folder.Read("users/Ann/studylog.txt"), once);

    // Into a new list without a log: the words come in, the reviews are told of.
    const CommandRun noLog = Lists(folder, {"import", "phone.colpkg", "new.wsl"});
    EXPECT_EQ(noLog.status, 0) << noLog.err.toStdString();
    EXPECT_TRUE(
        noLog.err.contains(QStringLiteral("有 3 次在 Anki 中的复习，加 --study-log 可取回")))
        << noLog.err.toStdString();
    EXPECT_EQ(folder.Read("users/Ann/studylog.txt"), once);
    folder.Write("in.csv", "acid,酸\n");
    EXPECT_EQ(Lists(folder, {"import", "--study-log", "users/Ann/studylog.txt", "in.csv", "x.wsl"})
                  .status,
              2);
    EXPECT_FALSE(folder.Exists("x.wsl"));
}

// The memory of a run, from the kernel's count of the child's peak resident size.
qint64 PeakMiB(const lexarion::testing::MeasuredRun& run) {
    return run.peakKiB >> 10;
}

// Crafted files of a megabyte or less that once took gigabytes: each is refused with status 2,
// writes nothing, says why, and the run stays within a small bound of memory.
TEST(ListsCommandFiles, CraftedFilesAreRefusedWithinBoundedMemory) {
    using namespace lexarion::testing;
    TempProgramFolder folder;
    constexpr qint64 Unpacked = qint64(256) << 20;
    const std::pair<const char*, QByteArray> files[] = {
        {"flood.kvtml", KvtmlEntityFlood(4000, 300000)},
        {"laughs.kvtml", KvtmlBillionLaughs()},
        {"bomb.apkg", ZipOfZeros("collection.anki2", Unpacked)},
        {"bomb.colpkg",
         MakeZipArchive({{QStringLiteral("collection.anki21b"), ZstdZeros(Unpacked, false)}})},
    };
    for (const auto& [name, bytes] : files) {
        ASSERT_LT(bytes.size(), 1 << 20) << name;
        folder.Write(QString::fromUtf8(name), bytes);
        const MeasuredRun run =
            RunMeasured(QStringLiteral(LEXARION_LISTS_PROGRAM),
                        {"import", QString::fromUtf8(name), "out.wsl"}, folder.Path());
        std::printf("%s: status %d, peak %lld MiB\n", name, run.status,
                    static_cast<long long>(PeakMiB(run)));
        EXPECT_EQ(run.status, 2) << name << run.err.toStdString();
        EXPECT_FALSE(folder.Exists("out.wsl")) << name;
        EXPECT_TRUE(run.err.contains(u"实体") || run.err.contains(u"超过"))
            << name << run.err.toStdString();
        // The collection's limit (64 MB) and the program itself.
        if (lexarion::testing::ResidentSizeIsTheProgramsOwn) {
            EXPECT_LT(PeakMiB(run), 128) << name;
        }
    }
}

// A large CSV is imported as it is read: the run holds the entries and the list's bytes, not
// the file's table several times over.
TEST(ListsCommandFiles, LargeCsvImportsWithinASmallMultipleOfItsSize) {
    TempProgramFolder folder;
    QByteArray csv = "单词,释义,音标\n";
    for (int i = 0; csv.size() < (32 << 20); ++i)
        csv += "word" + QByteArray::number(i) + ",n. 一个很长的中文解释 " + QByteArray::number(i) +
               "，用来测试内存,[wɜːd]\n";
    folder.Write("big.csv", csv);
    const auto run = lexarion::testing::RunMeasured(
        QStringLiteral(LEXARION_LISTS_PROGRAM), {"import", "big.csv", "out.wsl"}, folder.Path());
    std::printf("32 MB CSV: status %d, peak %lld MiB\n", run.status,
                static_cast<long long>(PeakMiB(run)));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    if (lexarion::testing::ResidentSizeIsTheProgramsOwn) {
        EXPECT_LT(PeakMiB(run), 6 * 32 + 40);
    }
    EXPECT_TRUE(folder.Read("out.wsl").endsWith(Gb("，用来测试内存#[wɜːd]\r\n")));
}

// The other files the issue met: a UTF-8 CSV with one stray byte is read as UTF-8 and the
// companion says so (status 1); Anki's fields keep "<罕>"; a file's name is no line of the list.
TEST(ListsCommandFiles, CloseCallsAreToldAndNamesAndFieldsComeThroughWhole) {
    TempProgramFolder folder;
    folder.Write("stray.csv", "abandon,放弃，抛弃\ncaf\xE9,咖啡馆\nability,能力\n");
    CommandRun run = Lists(folder, {"import", "stray.csv", "stray.wsl"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("按 UTF-8 读取"))) << run.err.toStdString();
    EXPECT_EQ(folder.Read("stray.wsl"),
              Gb(";stray.csv\r\nabandon#放弃，抛弃\r\ncaf\uFFFD#咖啡馆\r\nability#能力\r\n"));

    folder.Write("fields.apkg", lexarion::testing::AnkiPackageWithFields(
                                    {QStringLiteral("transfer\x1Fvt.<罕>移交,转移"),
                                     QStringLiteral("compare\x1F"
                                                    "a < b 而 c > d")}));
    run = Lists(folder, {"import", "fields.apkg", "fields.wsl"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(folder.Read("fields.wsl"),
              Gb(";fields.apkg\r\ntransfer#vt.<罕>移交,转移\r\ncompare#a < b 而 c > d\r\n"));

    folder.Write("x\nINJECTED#from file name.csv", "a,放弃\n");
    run = Lists(folder, {"import", "x\nINJECTED#from file name.csv", "named.wsl"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(folder.Read("named.wsl"), Gb(";x INJECTED from file name.csv\r\na#放弃\r\n"));
}

// fit: the learner's weights on one line of standard output, how well they predict on standard
// error; a log in a user's folder is replayed with that user's day start.
TEST(ListsCommandFit, PrintsTheFittedWeightsOnOneLine) {
    TempProgramFolder folder;
    lexarion::testing::LearnerPlan plan;
    plan.reviews = 3000;
    plan.weights[20] = 0.5;
    folder.Write("users/ann/studylog.txt", lexarion::testing::SimulatedStudyLog(plan));
    const CommandRun run = Lists(folder, {"fit", folder.File("users/ann/studylog.txt")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    ASSERT_TRUE(run.out.endsWith(u'\n'));
    const QStringList numbers = run.out.trimmed().split(u' ');
    ASSERT_EQ(numbers.size(), 21) << run.out.toStdString();
    for (const QString& n : numbers) {
        bool ok = false;
        n.toDouble(&ok);
        EXPECT_TRUE(ok) << n.toStdString();
    }
    // The learner's curve is steeper than the average's: the fit finds it so.
    EXPECT_GT(numbers[20].toDouble(), 0.1542);
    EXPECT_TRUE(run.err.contains(QStringLiteral("优化前 对数损失 "))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("；优化后 对数损失 "))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("RMSE（分箱）"))) << run.err.toStdString();
}

TEST(ListsCommandFit, TooFewReviewsOrNoLogIsStatusTwo) {
    TempProgramFolder folder;
    lexarion::testing::LearnerPlan plan;
    plan.reviews = 60;
    plan.newWordsPerDay = 5;
    folder.Write("few.txt", lexarion::testing::SimulatedStudyLog(plan));
    CommandRun run = Lists(folder, {"fit", folder.File("few.txt")});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("需要至少 64 次隔天的复习，现有 ")))
        << run.err.toStdString();

    run = Lists(folder, {"fit", folder.File("missing.txt")});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("无法读取学习记录"))) << run.err.toStdString();
    EXPECT_EQ(Lists(folder, {"fit"}).status, 2);
}

} // namespace

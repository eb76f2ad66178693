// lexarion-lists quiz, the real program on real files: the questions it prints, one a line,
// tab-separated, the same for the same seed, and its refusals with their exit status.

#include "practice/dailyfixture.h"
#include "practice/dailyquestion.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace lexarion;
using namespace lexarion::testing;

namespace {

// Holds the exit status and both output streams of one run, decoded from UTF-8.
struct QuizRun {
    int status = -1;
    QString out;
    QString err;
};

// Runs the lists program's quiz subcommand with the temporary folder as its working directory, so
// relative list names resolve there, and waits up to a minute before reading its exit code and
// output.
QuizRun Quiz(const TempProgramFolder& folder, const QStringList& args) {
    QProcess process;
    process.setWorkingDirectory(folder.Path());
    process.start(QStringLiteral(LEXARION_LISTS_PROGRAM), QStringList{u"quiz"_qs} + args);
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// A list of the fixture's ranked words, with the explanations a list gives them.
QByteArray FixtureList() {
    // The list opens with a header line starting with ';', then has one word#explanation line per
    // ranked fixture word, each passed through Gb and ended with CRLF.
    QByteArray list = Gb(";测试\r\n");
    for (const FixtureWord& w : FixtureWords()) {
        if (w.rank > 0)
            list += Gb(w.word) + '#' + Gb(w.explanation) + "\r\n";
    }
    return list;
}

// Finds the word among the fixture words by exact match; an unknown word gives an empty string,
// which fails the comparisons that use it.
QString ExplanationOf(const QString& word) {
    for (const FixtureWord& w : FixtureWords()) {
        if (QString::fromUtf8(w.word) == word)
            return QString::fromUtf8(w.explanation);
    }
    return QString();
}

TEST(QuizCommand, PrintsQuestionsOfEachKindTheSameForTheSameSeed) {
    TempProgramFolder folder;
    WriteFixtureDictionary(folder);
    folder.Write("list.wsl", FixtureList());
    for (const QString& kind : {u"meaning"_qs, u"word"_qs}) {
        // The seed value sits at index 6; the check at the end swaps it for 43.
        const QStringList args{u"list.wsl"_qs, u"--kind"_qs, kind,     u"--count"_qs,
                               u"8"_qs,        u"--seed"_qs, u"42"_qs, u"--program-folder"_qs,
                               folder.Path()};
        const QuizRun run = Quiz(folder, args);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(run.err, QString());
        // SkipEmptyParts drops the empty piece after the final newline, so eight questions give
        // eight lines.
        const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 8);
        QSet<QString> prompts;
        for (const QString& line : lines) {
            SCOPED_TRACE(line.toStdString());
            const QStringList fields = line.split(u'\t');
            // The six fields are the prompt, four options, and the 1-based position of the right
            // option.
            ASSERT_EQ(fields.size(), 6);
            prompts.insert(fields[0]);
            const int right = fields[5].toInt();
            ASSERT_GE(right, 1);
            ASSERT_LE(right, 4);
            const QStringList options = fields.mid(1, 4);
            // All four options must differ, or a wrong option could read the same as the answer.
            EXPECT_EQ(QSet<QString>(options.begin(), options.end()).size(), 4);
            if (kind == u"meaning") {
                // The word, and its meaning among the options.
                EXPECT_EQ(options[right - 1], ShortMeaning(ExplanationOf(fields[0])));
            } else {
                // A meaning, and the word that has it among the options.
                EXPECT_EQ(ShortMeaning(ExplanationOf(options[right - 1])), fields[0]);
            }
        }
        EXPECT_EQ(prompts.size(), 8); // each word asked once
        // Running again with the same arguments must print exactly the same text, and running with
        // seed 43 must print different text.
        EXPECT_EQ(Quiz(folder, args).out, run.out);
        QStringList other = args;
        other[6] = u"43"_qs;
        EXPECT_NE(Quiz(folder, other).out, run.out);
    }
}

// Without a dictionary in the program folder the list's own words are the wrong options.
TEST(QuizCommand, WithoutADictionaryTheListGivesTheOptions) {
    TempProgramFolder folder;
    // Only the list is written, with no dictionary, so the wrong options of the three questions
    // must come from the list's own words.
    folder.Write("list.wsl", FixtureList());
    const QuizRun run =
        Quiz(folder, {u"list.wsl"_qs, u"--kind"_qs, u"meaning"_qs, u"--count"_qs, u"3"_qs,
                      u"--seed"_qs, u"1"_qs, u"--program-folder"_qs, folder.Path()});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.count(u'\n'), 3);
    // The run must not leave a dictionary in the program folder.
    EXPECT_FALSE(folder.Exists("Dicts/All.wsl"));
}

TEST(QuizCommand, RefusesWithAClearMessage) {
    TempProgramFolder folder;
    WriteFixtureDictionary(folder);
    folder.Write("list.wsl", FixtureList());
    folder.Write("two.wsl", Gb("apple#n. 苹果\r\nbread#n. 面包\r\n"));
    const QString program = folder.Path();
    // Each case pairs a bad invocation with text that stderr must contain: a bad kind, a zero
    // count, a seed that is not a number, a missing option, an unreadable list, a count of 999,
    // and a flag with no value.
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{u"list.wsl"_qs, u"--kind"_qs, u"colour"_qs, u"--count"_qs, u"3"_qs, u"--seed"_qs,
          u"1"_qs},
         "bad --kind: colour"},
        {{u"list.wsl"_qs, u"--kind"_qs, u"word"_qs, u"--count"_qs, u"0"_qs, u"--seed"_qs, u"1"_qs},
         "bad --count: 0"},
        {{u"list.wsl"_qs, u"--kind"_qs, u"word"_qs, u"--count"_qs, u"3"_qs, u"--seed"_qs, u"x"_qs},
         "bad --seed: x"},
        {{u"list.wsl"_qs, u"--kind"_qs, u"word"_qs, u"--count"_qs, u"3"_qs},
         "quiz needs LIST.wsl, --kind, --count and --seed"},
        {{u"missing.wsl"_qs, u"--kind"_qs, u"word"_qs, u"--count"_qs, u"3"_qs, u"--seed"_qs,
          u"1"_qs},
         "missing.wsl: 无法读取词库"},
        {{u"list.wsl"_qs, u"--kind"_qs, u"word"_qs, u"--count"_qs, u"999"_qs, u"--seed"_qs,
          u"1"_qs},
         "要的是 999 道"},
        {{u"list.wsl"_qs, u"--kind"_qs, u"word"_qs, u"--count"_qs}, "--count needs a value"},
    };
    for (const auto& c : cases) {
        // The program folder is passed first in every case; each case must exit with status 2,
        // give its message on stderr, and print nothing on stdout.
        const QuizRun run = Quiz(folder, QStringList{u"--program-folder"_qs, program} + c.args);
        EXPECT_EQ(run.status, 2) << c.says;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.says))) << run.err.toStdString();
        EXPECT_EQ(run.out, QString()) << c.says;
    }
}

} // namespace

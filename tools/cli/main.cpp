// lexarion-lists: word lists in and out from the command line, over the same code as the
// program's import and export windows.
//
//   lexarion-lists import [options] [--study-log PATH] IN OUT.wsl
//   lexarion-lists export [--study-log PATH] IN.wsl OUT.csv|.tsv|.apkg|.kvtml
//   lexarion-lists quiz LIST.wsl --kind meaning|word --count N --seed S [--program-folder DIR]
//   lexarion-lists fit LOG
//
// An import of an Anki package with --study-log also brings the reviews done in Anki on the
// cards of the program's export into that log, each once however often the package is imported.
//
// Exit status: 0 when every row became an entry, 1 when some were rejected, 2 when nothing could
// be read or written (or the command line is wrong).
//
// fit prints the memory model's 21 weights fitted to the reviews of the study log LOG on one
// line, separated by blanks, and on standard error how well the weights before and after
// predict the learner's recall; status 2 when the log has too few reviews (the number needed is
// told) or cannot be read.

#include "core/appstate.h"
#include "memory/ankimemory.h"
#include "memory/fsrsoptimizer.h"
#include "memory/studylog.h"
#include "memory/studymemory.h"
#include "platform/filelock.h"
#include "practice/dailyquestion.h"
#include "wordlist/listexport.h"
#include "wordlist/listimport.h"
#include "wordlist/listsource.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

using namespace lexarion;

namespace {

enum Status { AllRead = 0, SomeRejected = 1, NothingRead = 2 };

void Print(FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
}

int Usage(const QString& problem) {
    if (!problem.isEmpty())
        Print(stderr, QStringLiteral("lexarion-lists: ") + problem);
    Print(stderr,
          QStringLiteral("usage: lexarion-lists import [--columns ROLES] [--separator SEP] "
                         "[--encoding utf-8|gb18030] [--append] [--study-log PATH] IN OUT.wsl\n"
                         "       lexarion-lists export [--study-log PATH] IN.wsl "
                         "OUT.csv|OUT.tsv|OUT.apkg|OUT.kvtml\n"
                         "       lexarion-lists quiz LIST.wsl --kind meaning|word --count N "
                         "--seed S [--program-folder DIR]\n"
                         "       lexarion-lists fit LOG\n"
                         "ROLES names each column in order: word, explanation, pronunciation or - "
                         "(also 单词, 释义, 音标); see lexarion-lists(1)"));
    return NothingRead;
}

// "--columns explanation,word" puts the word in the second column and the explanation in the
// first; "-" skips a column.
std::optional<ColumnChoice> ParseColumns(const QString& text) {
    ColumnChoice choice{-1, -1, -1};
    const QStringList roles = text.split(u',');
    for (int i = 0; i < roles.size(); ++i) {
        const QString role = roles[i].trimmed();
        if (role == u"-" || role.isEmpty())
            continue;
        const int r = ColumnRoleOfName(role);
        int* slot = r == 0   ? &choice.word
                    : r == 1 ? &choice.explanation
                    : r == 2 ? &choice.pronunciation
                             : nullptr;
        if (!slot || *slot >= 0)
            return std::nullopt;
        *slot = i;
    }
    if (choice.word < 0)
        return std::nullopt;
    return choice;
}

// Brings the reviews done in Anki on the export's cards of the package `in` into the study log
// at `studyLog` (none: tells how many there are); false when some could not be read or written.
bool BringBackAnkiReviews(const QString& in, const QString& studyLog, const QString& list) {
    const AnkiCollectionReviews anki =
        ReadAnkiReviewsFile(in, QDateTime::currentDateTimeUtc().toMSecsSinceEpoch());
    if (studyLog.isEmpty()) {
        if (anki.reviews > 0)
            Print(stderr, QStringLiteral("lexarion-lists: %1: 有 %2 次在 Anki 中的复习，"
                                         "加 --study-log 可取回到学习记录")
                              .arg(in)
                              .arg(anki.reviews));
        return true;
    }
    const AnkiReviewsBack back = AnkiReviewsToAppend(anki, studyLog, list);
    StudyLogWriter writer(studyLog);
    SaveFault fault = SaveFault::None;
    for (const StudyLogEntry& entry : back.entries)
        fault = writer.Append(entry);
    if (fault != SaveFault::None) {
        Print(stderr, QStringLiteral("lexarion-lists: %1: 无法写入学习记录，%2 次复习没有取回")
                          .arg(studyLog)
                          .arg(writer.Waiting()));
        return false;
    }
    Print(stdout, QStringLiteral("%1: %2").arg(in, AnkiReviewsBackText(anki, back)));
    return anki.invalid == 0 && anki.pastLimit == 0 && anki.error.isEmpty();
}

int Import(QStringList args) {
    TextOptions text;
    std::optional<ColumnChoice> columns;
    bool append = false;
    QString studyLog;
    QStringList files;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (a == u"--append") {
            append = true;
        } else if (a == u"--columns" || a == u"--separator" || a == u"--encoding" ||
                   a == u"--study-log") {
            if (args.isEmpty())
                return Usage(a + QStringLiteral(" needs a value"));
            const QString value = args.takeFirst();
            if (a == u"--study-log") {
                studyLog = value;
            } else if (a == u"--columns") {
                columns = ParseColumns(value);
                if (!columns)
                    return Usage(QStringLiteral("bad --columns: ") + value);
            } else if (a == u"--separator") {
                text.separator = ChosenSeparatorNamed(value);
                if (!text.separator)
                    return Usage(QStringLiteral("bad --separator: ") + value +
                                 QStringLiteral(" (comma, tab or semicolon)"));
            } else if (value.compare(u"utf-8", Qt::CaseInsensitive) == 0 ||
                       value.compare(u"utf8", Qt::CaseInsensitive) == 0) {
                text.encoding = TextFileEncoding::Utf8;
            } else if (value.compare(u"gb18030", Qt::CaseInsensitive) == 0 ||
                       value.compare(u"gbk", Qt::CaseInsensitive) == 0) {
                text.encoding = TextFileEncoding::Gb18030;
            } else {
                return Usage(QStringLiteral("bad --encoding: ") + value);
            }
        } else if (a.startsWith(u"--")) {
            return Usage(QStringLiteral("unknown option ") + a);
        } else {
            files.append(a);
        }
    }
    if (files.size() != 2)
        return Usage(QStringLiteral("import needs IN and OUT.wsl"));
    const QString in = files[0];
    const QString out = files[1];
    if (FormatForPath(out) != ListFormat::WordList)
        return Usage(QStringLiteral("the output of an import is a word list (.wsl)"));
    if (FormatForPath(in) == ListFormat::Unknown)
        return Usage(QStringLiteral("unknown input format: ") + in +
                     QStringLiteral(" (.csv .txt .tsv .apkg .colpkg .kvtml .wsl)"));
    if (!append && QFileInfo::exists(out)) {
        Print(stderr, QStringLiteral("lexarion-lists: %1 exists; --append adds to it").arg(out));
        return NothingRead;
    }
    const bool anki = FormatForPath(in) == ListFormat::AnkiPackage;
    if (!studyLog.isEmpty() && !anki)
        return Usage(QStringLiteral("--study-log brings back the reviews of an Anki package"));
    // The rows are planned as they are read, so a large file is never held as a table; the
    // list's own words are taken out under its lock below.
    StreamedImport read = ReadImport(in, text, columns);
    const SourceTable& table = read.head;
    ImportPlan& plan = read.plan;
    if (plan.rowsRead == 0) {
        Print(stderr,
              QStringLiteral("lexarion-lists: %1: %2")
                  .arg(in, table.error.isEmpty() ? QStringLiteral("没有可读的行") : table.error));
        return NothingRead;
    }
    if (!table.error.isEmpty())
        Print(stderr, QStringLiteral("lexarion-lists: %1: %2").arg(in, table.error));
    for (const QString& note : table.notes)
        Print(stderr, QStringLiteral("lexarion-lists: %1: %2").arg(in, note));
    // Another import, or the program, may write the list meanwhile: its words are read and the
    // list written under its lock, so that neither writer's entries are lost. A list made by
    // another writer while the input was read is added to, as the other import added to it.
    const FileWriteLock lock(out);
    if (lock.TimedOut()) {
        Print(stderr,
              QStringLiteral("lexarion-lists: %1: 另一个程序正在写这个词库，未写入").arg(out));
        return NothingRead;
    }
    const bool appeared = !append && QFileInfo::exists(out);
    if (appeared)
        Print(stderr,
              QStringLiteral("lexarion-lists: %1 在导入期间由另一个程序建立，词条加在它的后面")
                  .arg(out));
    append = append || appeared;
    if (append)
        RejectWordsInList(plan, ExistingWords(out));
    for (const RejectedRow& r : plan.rejected)
        Print(stderr, QStringLiteral("%1:%2: %3").arg(in).arg(r.line).arg(r.reason));
    // The reviews come back whether or not the words are new to the list (they were exported
    // from it, most likely).
    const bool reviewsBack = !anki || BringBackAnkiReviews(in, studyLog, QFileInfo(out).fileName());
    if (plan.entries.isEmpty()) {
        Print(stderr,
              QStringLiteral("lexarion-lists: %1: 没有一行能成为词条, 未写入 %2").arg(in, out));
        return SomeRejected;
    }
    QString error;
    if (!CommitImport(plan, out, append ? ImportTarget::Append : ImportTarget::NewList,
                      append ? QString() : QFileInfo(in).fileName(), &error)) {
        Print(stderr, QStringLiteral("lexarion-lists: ") + error);
        return NothingRead;
    }
    Print(stdout, QStringLiteral("%1: 读出 %2 行, 导入 %3 条, 拒绝 %4 行")
                      .arg(in)
                      .arg(plan.rowsRead)
                      .arg(plan.entries.size())
                      .arg(plan.rejected.size()));
    return plan.rejected.isEmpty() && table.error.isEmpty() && table.notes.isEmpty() && reviewsBack
               ? AllRead
               : SomeRejected;
}

// A log in a user's folder of a program folder (users/<name>/studylog.txt) is scheduled by that
// user's settings, as the program schedules it; a log kept anywhere else by the defaults.
MemorySettings MemorySettingsForLog(const QString& logPath) {
    const QDir userFolder = QFileInfo(logPath).absoluteDir();
    QDir users = userFolder;
    if (!users.cdUp() || users.dirName().compare(u"users", Qt::CaseInsensitive) != 0)
        return {};
    QDir programFolder = users;
    programFolder.cdUp();
    AppState app(programFolder.absolutePath());
    app.currentUser = userFolder.dirName();
    return ReadMemorySettings(app);
}

int Export(QStringList args) {
    QString studyLog;
    QStringList files;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (a == u"--study-log") {
            if (args.isEmpty())
                return Usage(a + QStringLiteral(" needs a value"));
            studyLog = args.takeFirst();
        } else if (a.startsWith(u"--")) {
            return Usage(QStringLiteral("unknown option ") + a);
        } else {
            files.append(a);
        }
    }
    if (files.size() != 2)
        return Usage(QStringLiteral("export needs IN.wsl and OUT"));
    const std::optional<QList<ListEntry>> entries = ReadListEntries(files[0]);
    if (!entries) {
        Print(stderr, QStringLiteral("lexarion-lists: %1: 无法读取词库").arg(files[0]));
        return NothingRead;
    }
    if (!studyLog.isEmpty() && !QFileInfo(studyLog).isFile()) {
        Print(stderr, QStringLiteral("lexarion-lists: %1: 没有这个学习记录").arg(studyLog));
        return NothingRead;
    }
    AnkiExportOptions anki;
    anki.deckName = QFileInfo(files[0]).completeBaseName();
    const QDateTime now = QDateTime::currentDateTime();
    anki.nowMilliseconds = now.toMSecsSinceEpoch();
    // The log's own entries carry the clock each review was seen by.
    if (!studyLog.isEmpty())
        anki.memory =
            AnkiMemoryStatesFromLog(studyLog, MemorySettingsForLog(studyLog), *entries, now);
    QString error;
    if (!ExportEntries(*entries, files[1], anki, &error)) {
        Print(stderr, QStringLiteral("lexarion-lists: ") + error);
        return NothingRead;
    }
    Print(stdout, QStringLiteral("%1: 导出 %2 条").arg(files[1]).arg(entries->size()));
    return AllRead;
}

// The questions the daily session would ask on the words of a list, one a line: the prompt,
// the four options and the number of the right one (1 to 4), separated by tabs. The wrong
// options come from the dictionary of the program folder (the one this program is in unless
// given), else from the list's own words.
int Quiz(QStringList args) {
    QString list;
    QString programFolder = QCoreApplication::applicationDirPath();
    std::optional<QuestionKind> kind;
    std::optional<int> count;
    std::optional<quint32> seed;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (a == u"--kind" || a == u"--count" || a == u"--seed" || a == u"--program-folder") {
            if (args.isEmpty())
                return Usage(a + QStringLiteral(" needs a value"));
            const QString value = args.takeFirst();
            bool ok = false;
            if (a == u"--kind") {
                kind = QuestionKindNamed(value);
                if (!kind || (*kind != QuestionKind::Meaning && *kind != QuestionKind::Word))
                    return Usage(QStringLiteral("bad --kind: %1 (meaning or word)").arg(value));
            } else if (a == u"--count") {
                count = value.toInt(&ok);
                if (!ok || *count < 1)
                    return Usage(QStringLiteral("bad --count: %1 (a number from 1)").arg(value));
            } else if (a == u"--seed") {
                seed = value.toUInt(&ok);
                if (!ok)
                    return Usage(QStringLiteral("bad --seed: %1 (a number from 0)").arg(value));
            } else {
                programFolder = value;
            }
        } else if (a.startsWith(u"--")) {
            return Usage(QStringLiteral("unknown option ") + a);
        } else if (list.isEmpty()) {
            list = a;
        } else {
            return Usage(QStringLiteral("quiz takes one list"));
        }
    }
    if (list.isEmpty() || !kind || !count || !seed)
        return Usage(QStringLiteral("quiz needs LIST.wsl, --kind, --count and --seed"));
    const std::optional<QList<ListEntry>> entries = ReadListEntries(list);
    if (!entries) {
        Print(stderr, QStringLiteral("lexarion-lists: %1: 无法读取词库").arg(list));
        return NothingRead;
    }
    std::vector<QuizWord> words;
    QStringList lines;
    for (const ListEntry& entry : *entries) {
        words.push_back({entry.word, entry.explanation, 0});
        lines.append(entry.word + u'#' + entry.explanation);
    }
    // The dictionary is only read: a missing one is not created here.
    const QString dicts = programFolder + QStringLiteral("/Dicts/");
    std::shared_ptr<const LookupFiles> files;
    if (QFileInfo(dicts + QStringLiteral("All.wsl")).isFile() &&
        QFileInfo(dicts + QStringLiteral("All_cn.idx")).isFile())
        files = LoadLookupFiles(programFolder);
    const QuestionMaker maker(std::make_shared<QuizWords>(files, lines));
    const std::vector<DailyQuestion> questions = DrawQuestions(maker, words, *kind, *count, *seed);
    if (int(questions.size()) < *count) {
        Print(stderr, QStringLiteral("lexarion-lists: %1: 词库里只能出 %2 道%3题，要的是 %4 道")
                          .arg(list)
                          .arg(questions.size())
                          .arg(QuestionKindName(*kind))
                          .arg(*count));
        return NothingRead;
    }
    QByteArray out;
    for (const DailyQuestion& q : questions) {
        // A tab or line break inside a field would split it: written as a space.
        QStringList fields{q.prompt};
        fields += q.options;
        for (QString& field : fields)
            field.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
        fields.append(QString::number(q.answer + 1));
        out += fields.join(u'\t').toUtf8() + '\n';
    }
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return AllRead;
}

QString MetricsText(const FitMetrics& m) {
    return QStringLiteral("对数损失 %1，RMSE（分箱）%2")
        .arg(m.logLoss, 0, 'f', 4)
        .arg(m.rmseBins, 0, 'f', 4);
}

int Fit(const QStringList& args) {
    if (args.size() != 1 || args[0].startsWith(u"--"))
        return Usage(QStringLiteral("fit needs LOG"));
    const QString& log = args[0];
    const MemorySettings settings = MemorySettingsForLog(log);
    const std::optional<ReviewHistories> histories = ReviewHistoriesFromLog(log, settings);
    if (!histories) {
        Print(stderr, QStringLiteral("lexarion-lists: %1: 无法读取学习记录").arg(log));
        return NothingRead;
    }
    FitOptions options;
    options.relearningSteps = int(settings.relearningStepMinutes.size());
    const FitResult fit = FitWeights(*histories, options);
    if (fit.outcome == FitOutcome::TooFewReviews) {
        Print(stderr, QStringLiteral("lexarion-lists: %1: 复习太少，无法优化：需要至少 %2 次"
                                     "隔天的复习，现有 %3 次")
                          .arg(log)
                          .arg(MinimumFitReviews)
                          .arg(fit.predictableReviews));
        return NothingRead;
    }
    if (fit.outcome != FitOutcome::Fitted) {
        Print(
            stderr,
            QStringLiteral("lexarion-lists: %1: 初次学习后隔天复习的单词太少，无法优化").arg(log));
        return NothingRead;
    }
    const FitMetrics before = EvaluateWeights(*histories, settings.parameters.w);
    const FitMetrics after = EvaluateWeights(*histories, fit.weights);
    Print(stdout, WeightsText(fit.weights));
    Print(stderr, QStringLiteral("%1: %2 次复习；优化前 %3；优化后 %4")
                      .arg(log)
                      .arg(after.reviews)
                      .arg(MetricsText(before), MetricsText(after)));
    return AllRead;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args[0] == u"--help" || args[0] == u"-h")
        return args.isEmpty() ? Usage({}) : (Usage({}), AllRead);
    const QString command = args.takeFirst();
    if (command == u"import")
        return Import(args);
    if (command == u"export")
        return Export(args);
    if (command == u"quiz")
        return Quiz(args);
    if (command == u"fit")
        return Fit(args);
    return Usage(QStringLiteral("unknown command ") + command);
}

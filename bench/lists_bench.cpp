// Word lists in and out at the sizes learners bring: a CSV of 50,000 rows imported into a new
// list (read, planned, written), and a list of 10,000 words sent through each export format and
// imported back, with the count of entries that did not come back character for character
// reported as "changed" (IPA, characters beyond the BMP, quotes and separators included); the
// list editor's document over 50,000 entries; and the companion lexarion-lists run on crafted
// files (entity floods, archives that unpack a thousand times larger, a note of a million
// fields) and on a CSV of 100 MB, each with the peak memory of the run ("peak_mib", the
// kernel's count of the process's largest resident size, as GNU time reports it).

#include "bench/benchdata.h"
#include "bench/listentries.h"
#include "core/csvreader.h"
#include "platform/textfile.h"
#include "tests/support/craftedlists.h"
#include "wordlist/ankipackage.h"
#include "wordlist/listeditor.h"
#include "wordlist/listexport.h"
#include "wordlist/listimport.h"
#include "wordlist/listsource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace lexarion;
using namespace lexarion::bench;

namespace {

void ImportCsv50k(benchmark::State& state) {
    QTemporaryDir dir;
    const QList<ListEntry> entries = MakeEntries(50'000, 20261213);
    const QString csv = dir.path() + u"/big.csv"_qs;
    WriteFileAtomically(csv, ExportBytes(entries, ListFormat::Csv, {}));
    int round = 0;
    qsizetype imported = 0;
    for (auto _ : state) {
        const QString target = dir.path() + u"/list"_qs + QString::number(round++) + u".wsl"_qs;
        const SourceTable table = ReadSource(csv);
        const ImportPlan plan = PlanImport(table, table.suggested);
        QString error;
        if (!CommitImport(plan, target, ImportTarget::NewList, u"big.csv"_qs, &error))
            state.SkipWithError(error.toUtf8().constData());
        imported = plan.entries.size();
        state.PauseTiming();
        QFile::remove(target);
        state.ResumeTiming();
    }
    state.counters["rows"] = double(imported);
    state.counters["bytes"] = double(QFileInfo(csv).size());
}
BENCHMARK(ImportCsv50k)->Unit(benchmark::kMillisecond)->UseRealTime();

// The list editor's document over a list of 50,000 entries: open, a search as one types two
// letters, one change, the save.
void EditorDocument50k(benchmark::State& state) {
    QTemporaryDir dir;
    const QList<ListEntry> entries = MakeEntries(50'000, 20261215);
    const QString list = dir.path() + u"/big.wsl"_qs;
    WriteListFile(entries, list);
    qsizetype found = 0;
    for (auto _ : state) {
        ListDocument doc;
        if (!doc.Load(list)) {
            state.SkipWithError("load failed");
            break;
        }
        found = doc.Search(u"a"_qs).size() + doc.Search(u"ab"_qs).size();
        ListEntry e = doc.Entry(100);
        e.explanation += u"；改"_qs;
        doc.Change(100, e);
        if (!doc.Save(nullptr)) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.counters["found"] = double(found);
}
BENCHMARK(EditorDocument50k)->Unit(benchmark::kMillisecond)->UseRealTime();

void RoundTrip10k(benchmark::State& state, const char* extension) {
    QTemporaryDir dir;
    const QList<ListEntry> entries = MakeEntries(10'000, 20261214);
    const QString list = dir.path() + u"/list.wsl"_qs;
    WriteListFile(entries, list);
    const QString out = dir.path() + u"/out."_qs + QString::fromLatin1(extension);
    qsizetype changed = -1;
    for (auto _ : state) {
        QFile::remove(dir.path() + u"/back.wsl"_qs);
        AnkiExportOptions anki;
        anki.nowMilliseconds = 1765600000000;
        QString error;
        // The list file, out to the format, in again into a new list file, and read.
        const std::optional<QList<ListEntry>> source = ReadListEntries(list);
        if (!source || !ExportEntries(*source, out, anki, &error)) {
            state.SkipWithError("export failed");
            break;
        }
        const SourceTable table = ReadSource(out);
        const ImportPlan plan = PlanImport(table, table.suggested);
        if (!CommitImport(plan, dir.path() + u"/back.wsl"_qs, ImportTarget::NewList, {}, &error)) {
            state.SkipWithError("import failed");
            break;
        }
        const QList<ListEntry> back =
            ReadListEntries(dir.path() + u"/back.wsl"_qs).value_or(QList<ListEntry>());
        changed = std::abs(back.size() - entries.size());
        for (qsizetype i = 0; i < std::min(back.size(), entries.size()); ++i)
            changed += back[i] == entries[i] ? 0 : 1;
    }
    state.counters["entries"] = double(entries.size());
    state.counters["changed"] = double(changed);
    state.counters["file_kb"] = double(QFileInfo(out).size()) / 1024;
}
BENCHMARK_CAPTURE(RoundTrip10k, csv, "csv")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(RoundTrip10k, tsv, "tsv")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(RoundTrip10k, apkg, "apkg")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(RoundTrip10k, kvtml, "kvtml")->Unit(benchmark::kMillisecond)->UseRealTime();

// An Anki package of 10,000 notes written to bytes, as the export writes it: every card new
// (`reviewed` 0) or every card with its memory state and five reviews (`reviewed` 1).
void AnkiPackage10k(benchmark::State& state) {
    const QList<ListEntry> entries = MakeEntries(10'000, 20261214);
    AnkiExportOptions options;
    options.deckName = u"cet-4"_qs;
    options.nowMilliseconds = 1765600000000;
    if (state.range(0) == 1) {
        for (qsizetype i = 0; i < entries.size(); ++i) {
            AnkiMemoryState m;
            m.stability = 3.5 + double(i % 40);
            m.difficulty = 1 + double(i % 9);
            m.intervalDays = int(i % 30) + 1;
            m.dueInDays = int(i % 11) - 5;
            m.reviews = 5;
            for (int r = 0; r < 5; ++r)
                m.history.append(AnkiReview{options.nowMilliseconds - (5 - r) * 86'400'000LL - i,
                                            1 + (r + int(i)) % 4, r, 1 << r, 3200});
            options.memory.insert(entries[i].word, m);
        }
    }
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray package = WriteAnkiPackage(entries, options);
        if (package.isEmpty()) {
            state.SkipWithError("export failed");
            break;
        }
        bytes = package.size();
    }
    state.counters["package_kb"] = double(bytes) / 1024;
}
BENCHMARK(AnkiPackage10k)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Files a run of the companion is measured on, made once.
struct CraftedFiles {
    QTemporaryDir dir;
    CraftedFiles() {
        using namespace lexarion::testing;
        constexpr qint64 Gigabyte = qint64(1) << 30;
        Write("flood.kvtml", KvtmlEntityFlood(4000, 300000));
        Write("laughs.kvtml", KvtmlBillionLaughs());
        Write("zip-bomb.apkg", ZipOfZeros("collection.anki2", Gigabyte));
        Write("zstd-bomb.colpkg",
              MakeZipArchive({{QStringLiteral("collection.anki21b"), ZstdZeros(Gigabyte, false)}}));
        QString wide = QStringLiteral("wide\x1F宽");
        wide += QString(1000000, QChar(0x1F));
        Write("wide-note.apkg", AnkiPackageWithFields({wide}));
        QFile csv(dir.path() + u"/big.csv"_qs);
        csv.open(QIODevice::WriteOnly);
        csv.write("单词,释义,音标\n");
        for (int i = 0; csv.size() < (qint64(100) << 20); ++i)
            csv.write(QStringLiteral("word%1,n. 一个很长的中文解释 %1，用来测试内存,[wɜːd]\n")
                          .arg(i)
                          .toUtf8());
    }
    void Write(const char* name, const QByteArray& bytes) {
        QFile file(dir.path() + u'/' + QString::fromUtf8(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
};

CraftedFiles& Crafted() {
    static CraftedFiles files;
    return files;
}

// LEXARION_LISTS names another build of the companion to measure (an older one, for the
// figures before a change).
QString CompanionProgram() {
    const QString other = qEnvironmentVariable("LEXARION_LISTS");
    return other.isEmpty() ? QStringLiteral(LEXARION_LISTS_PROGRAM) : other;
}

void CompanionImport(benchmark::State& state, const char* file) {
    const QString folder = Crafted().dir.path();
    lexarion::testing::MeasuredRun run;
    for (auto _ : state) {
        QFile::remove(folder + u"/out.wsl"_qs);
        run = lexarion::testing::RunMeasured(
            CompanionProgram(), {u"import"_qs, QString::fromUtf8(file), u"out.wsl"_qs}, folder);
    }
    state.counters["status"] = run.status;
    state.counters["peak_mib"] = double(run.peakKiB) / 1024;
    state.counters["file_kb"] =
        double(QFileInfo(folder + u'/' + QString::fromUtf8(file)).size()) / 1024;
}
const bool CompanionCasesRegistered = [] {
    const std::pair<const char*, const char*> cases[] = {
        {"flood_kvtml", "flood.kvtml"},       {"laughs_kvtml", "laughs.kvtml"},
        {"zip_bomb_apkg", "zip-bomb.apkg"},   {"zstd_bomb_colpkg", "zstd-bomb.colpkg"},
        {"wide_note_apkg", "wide-note.apkg"}, {"csv_100mb", "big.csv"}};
    for (const auto& [name, file] : cases)
        benchmark::RegisterBenchmark((std::string("CompanionImport/") + name).c_str(),
                                     CompanionImport, file)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
    return true;
}();

} // namespace

BENCHMARK_MAIN();

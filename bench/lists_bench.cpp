// Word lists in and out at the sizes learners bring: a CSV of 50,000 rows imported into a new
// list (read, planned, written), and a list of 10,000 words sent through each export format and
// imported back, with the count of entries that did not come back character for character
// reported as "changed" (IPA, characters beyond the BMP, quotes and separators included); the
// list editor's document over 50,000 entries.

#include "bench/benchdata.h"
#include "bench/listentries.h"
#include "core/csvreader.h"
#include "platform/textfile.h"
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

} // namespace

BENCHMARK_MAIN();

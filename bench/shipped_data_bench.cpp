// Timings of the lookup over the dictionary the build ships: loading Dicts/All.wsl,
// Dicts/All_cn.idx and Dicts/All_info.idx from the build's program folder with the program's own
// loader, searching them, the base words of inflected forms and the suggestions for
// misspellings over the whole dictionary. Nothing runs when the build has not converted the
// dictionary.

#include "tools/spellsuggest.h"
#include "tools/wordlookup.h"

#include <QFile>
#include <QStringList>
#include <benchmark/benchmark.h>

using namespace lexarion;

namespace {

const QString ProgramFolder = QStringLiteral(LEXARION_PROGRAM_FOLDER);

bool Shipped(benchmark::State& state) {
    if (QFile::exists(ProgramFolder + "/Dicts/All.wsl") &&
        QFile::exists(ProgramFolder + "/Dicts/All_cn.idx"))
        return true;
    state.SkipWithError("no converted dictionary in the build's program folder");
    return false;
}

void BM_LoadShippedLookupFiles(benchmark::State& state) {
    if (!Shipped(state))
        return;
    for (auto _ : state) {
        WordLookup lookup;
        benchmark::DoNotOptimize(lookup.Load(ProgramFolder));
        benchmark::DoNotOptimize(lookup.Dictionary().Count());
    }
    WordLookup lookup;
    lookup.Load(ProgramFolder);
    state.counters["dictionary_lines"] = lookup.Dictionary().Count();
    state.counters["index_lines"] = lookup.ChineseIndex().Count();
    state.counters["dictionary_MB"] = QFile(ProgramFolder + "/Dicts/All.wsl").size() / 1e6;
    state.counters["index_MB"] = QFile(ProgramFolder + "/Dicts/All_cn.idx").size() / 1e6;
    state.counters["info_lines"] = lookup.Files().info.Count();
}
BENCHMARK(BM_LoadShippedLookupFiles)->Unit(benchmark::kMillisecond);

// One keyword after another, as typed: English prefixes, then Chinese terms.
void BM_ShippedKeystrokes(benchmark::State& state) {
    if (!Shipped(state))
        return;
    WordLookup lookup;
    lookup.Load(ProgramFolder);
    const QStringList keys = {"a",        "ab",       "aba",      "aban",     "abandon",
                              "c",        "co",       "com",      "computer", u"放"_qs,
                              u"放弃"_qs, u"苹果"_qs, u"电脑"_qs, u"学习"_qs};
    qsizetype i = 0;
    for (auto _ : state) {
        lookup.KeywordChanged(keys[i++ % keys.size()]);
        benchmark::DoNotOptimize(lookup.ListItems().size());
    }
}
BENCHMARK(BM_ShippedKeystrokes)->Unit(benchmark::kMicrosecond);

// The suggestions for a misspelling, over every headword of the dictionary.
void BM_ShippedSpellSuggestions(benchmark::State& state) {
    if (!Shipped(state))
        return;
    WordLookup lookup;
    lookup.Load(ProgramFolder);
    const QStringList typed = {"recieve",   "seperate", "acommodate", "definately", "wich",
                               "goverment", "tommorow", "neccessary", "tounge",     "beautifull"};
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SpellSuggestions(lookup.Dictionary(), lookup.Files().info,
                                                  lookup.Files().Spelling(),
                                                  typed[i++ % typed.size()]));
    }
}
BENCHMARK(BM_ShippedSpellSuggestions)->Unit(benchmark::kMillisecond);

// The index the suggestions search, made once with the files.
void BM_ShippedSpellIndex(benchmark::State& state) {
    if (!Shipped(state))
        return;
    WordLookup lookup;
    lookup.Load(ProgramFolder);
    for (auto _ : state)
        benchmark::DoNotOptimize(SpellIndex(lookup.Dictionary()).OfLength(7).size());
}
BENCHMARK(BM_ShippedSpellIndex)->Unit(benchmark::kMillisecond);

// An inflected form typed: the search, the form's base word and its entry.
void BM_ShippedWordForms(benchmark::State& state) {
    if (!Shipped(state))
        return;
    WordLookup lookup;
    lookup.Load(ProgramFolder);
    const QStringList forms = {"went", "mice", "studies", "abandoned", "better", "stopped"};
    qsizetype i = 0;
    for (auto _ : state) {
        lookup.KeywordChanged(forms[i++ % forms.size()]);
        benchmark::DoNotOptimize(lookup.Extras().bases.size());
    }
}
BENCHMARK(BM_ShippedWordForms)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

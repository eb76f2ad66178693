// Timings of the lookup over the dictionary the build ships: loading Dicts/All.wsl,
// Dicts/All_cn.idx and Dicts/All_info.idx from the build's program folder with the program's own
// loader, searching them, the base words of inflected forms and the suggestions for
// misspellings over the whole dictionary. Nothing runs when the build has not converted the
// dictionary.

#include "dictionary/spellsuggest.h"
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

// The load maps the files and reads nothing ahead; the first lookups read the pages they touch.
void BM_LoadShippedLookupFiles(benchmark::State& state) {
    if (!Shipped(state))
        return;
    for (auto _ : state) {
        WordLookup lookup;
        benchmark::DoNotOptimize(lookup.Load(ProgramFolder));
    }
    WordLookup lookup;
    lookup.Load(ProgramFolder);
    // Counting the lines is a walk over the whole files, left out of the timing.
    state.counters["dictionary_lines"] = lookup.Dictionary().Count();
    state.counters["index_lines"] = lookup.ChineseIndex().Count();
    state.counters["dictionary_MB"] = QFile(ProgramFolder + "/Dicts/All.wsl").size() / 1e6;
    state.counters["index_MB"] = QFile(ProgramFolder + "/Dicts/All_cn.idx").size() / 1e6;
    state.counters["info_lines"] = lookup.Files().info.Count();
}
BENCHMARK(BM_LoadShippedLookupFiles)->Unit(benchmark::kMillisecond);

// The load and the first lookups of an English word, an inflected form and a Chinese term.
void BM_LoadAndFirstLookups(benchmark::State& state) {
    if (!Shipped(state))
        return;
    for (auto _ : state) {
        WordLookup lookup;
        lookup.Load(ProgramFolder);
        for (const QString& keyword : {u"abandon"_qs, u"went"_qs, u"放弃"_qs})
            lookup.KeywordChanged(keyword);
        benchmark::DoNotOptimize(lookup.ListItems().size());
    }
}
BENCHMARK(BM_LoadAndFirstLookups)->Unit(benchmark::kMillisecond);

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

// The index the suggestions search, made at the first suggestion (a walk over the dictionary).
void BM_ShippedSpellIndex(benchmark::State& state) {
    if (!Shipped(state))
        return;
    WordLookup lookup;
    lookup.Load(ProgramFolder);
    for (auto _ : state)
        benchmark::DoNotOptimize(SpellIndex(lookup.Dictionary()).OfLength(7).size());
    const SpellIndex index(lookup.Dictionary());
    size_t words = 0;
    for (int length = 0; length <= MaxSuggestedLength; ++length)
        words += index.OfLength(length).size();
    state.counters["words"] = double(words);
    state.counters["index_MB"] = double(words * sizeof(SpellIndex::Word)) / 1e6;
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

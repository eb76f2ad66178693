// The word information file (Dicts/All_info.idx) on any file and any key: every line reads
// without fault, what is read is written back to a line that reads the same, the search by word
// ends, and the suggestions over the file's words keep to their limits.

#include "dictionary/lookupinfo.h"
#include "dictionary/spellsuggest.h"
#include "fuzzsupport.h"
#include "platform/textcodec.h"

#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>

using namespace lexarion;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string keyBytes = input.ConsumeRandomLengthString(40);
    const QByteArrayView keyView(keyBytes.data(), qsizetype(keyBytes.size()));
    const QString key = DecodeText(keyView, TextEncoding::Gb18030);
    const std::string rest = input.ConsumeRemainingBytesAsString();
    const QByteArray bytes(rest.data(), qsizetype(rest.size()));
    const QString path = fuzz::WriteScratchFile(QStringLiteral("All_info.idx"), bytes);

    LookupFile lines;
    FUZZ_CHECK(LoadLookupFile(path, lines));
    for (qint32 i = 0; i < lines.Count(); ++i) {
        WordInfo info;
        if (!ParseWordInfoLine(lines.Line(i), info))
            continue;
        FUZZ_CHECK(!info.word.isEmpty() && info.collins >= 0 && info.collins <= 5 &&
                   info.rank >= 0);
        WordInfo again;
        FUZZ_CHECK(ParseWordInfoLine(ComposeWordInfoLine(info), again));
        FUZZ_CHECK(again == info);
        for (const BaseWord& base : info.bases)
            DescribeBaseWord(base);
        MarksLine(info);
    }

    WordInfoFile file;
    FUZZ_CHECK(file.Load(path));
    if (const std::optional<WordInfo> found = file.Find(key))
        FUZZ_CHECK(!found->word.isEmpty());

    // The suggestions take the file's lines as headwords: any bytes, any order.
    const SpellIndex index(lines);
    const QStringList suggested = SpellSuggestions(lines, file, index, key, 3);
    FUZZ_CHECK(suggested.size() <= 3);
    // The suggestions are for the keyword without the blanks around it, as it was typed.
    const QByteArray typed = key.trimmed().toLatin1();
    for (const QString& word : suggested)
        FUZZ_CHECK(EditDistance(typed, word.toLatin1(), 2) <= 2);
    if (lines.Count() > 0) {
        const QByteArray word = lines.RawLine(0).toByteArray();
        const quint32 letters = LetterSet(word);
        FUZZ_CHECK((letters >> 26) == 0);
        const int distance = EditDistance(typed, word, 3);
        FUZZ_CHECK(distance >= 0 && distance <= 4 && distance == EditDistance(word, typed, 3));
    }
    return 0;
}

// The Anki package reader of the import on any bytes: as a package, or as the collection inside
// one in the older format or (zstd-compressed) in the current one; its notes and the reviews of
// its cards that would come back into the study log.

#include "listfuzz.h"
#include "platform/compression.h"
#include "platform/ziparchive.h"
#include "wordlist/ankipackage.h"

#include <cstdint>

using namespace lexarion;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QByteArray package;
    switch (data[0] % 3) {
    case 0:
        package = rest;
        break;
    case 1:
        package = MakeZipArchive({{QStringLiteral("collection.anki2"), rest}});
        break;
    default:
        package = MakeZipArchive({{QStringLiteral("collection.anki21b"), ZstdCompress(rest)}});
        break;
    }
    fuzz::CheckTable(ReadAnkiPackage(package), ListFormat::AnkiPackage,
                     [](QByteArrayView b) { return ReadAnkiPackage(b); });
    // Every review taken is a button of 1 to 4 at a time Anki could have written, of a card of
    // a word, counted; no more than the limit are taken.
    constexpr qint64 Now = 1765000000000;
    const AnkiCollectionReviews reviews = ReadAnkiReviews(package, Now);
    int kept = 0;
    for (const AnkiCardReviews& card : reviews.cards) {
        FUZZ_CHECK(!card.word.trimmed().isEmpty() && !card.reviews.isEmpty());
        for (const AnkiReview& r : card.reviews) {
            FUZZ_CHECK(r.rating >= 1 && r.rating <= 4);
            FUZZ_CHECK(r.utcMilliseconds <= Now + 3'600'000);
            FUZZ_CHECK(r.intervalDays >= 0 && r.lastIntervalDays >= 0);
            FUZZ_CHECK(r.answerMilliseconds == -1 ||
                       (r.answerMilliseconds > 0 && r.answerMilliseconds <= 3'600'000));
            ++kept;
        }
    }
    FUZZ_CHECK(kept == reviews.reviews && kept <= MaxAnkiReviews);
    return 0;
}

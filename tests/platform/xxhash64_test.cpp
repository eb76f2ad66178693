#include "platform/xxhash64.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace lexarion {
namespace {

QByteArray Pattern(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 37 % 256);
    return bytes;
}

// The published algorithm's values (as xxhsum -H1 gives them) for inputs that take each of its
// paths: no stripe, whole 32-byte stripes, and the 8-, 4- and 1-byte rests.
TEST(Xxh64, AgreesWithTheReferenceValues) {
    const struct {
        QByteArray input;
        quint64 hash;
    } cases[] = {
        {"", 0xef46db3751d8e999ULL},
        {"a", 0xd24ec4f1a98c6e5bULL},
        {"abc", 0x44bc2cf5ad770999ULL},
        {"Nobody inspects the spammish repetition", 0xfbcea83c8a378bf1ULL},
        {QByteArray(45, '0'), 0x8402615766b4c2fcULL},
        {QByteArray(99, '0') + '7', 0xa451cd7cb35e09b7ULL},
        {Pattern(1 << 20), 0x254fac23b0db40acULL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Xxh64(c.input), c.hash) << c.input.size() << " bytes";
}

// A file read in blocks hashes as the whole of it, wherever the blocks are cut: within a
// stripe, at its edge, in pieces smaller than one.
TEST(Xxh64, PiecesHashAsTheirWhole) {
    const QByteArray whole = Pattern(100'003);
    for (const int piece : {1, 7, 31, 32, 33, 4096, 65'537}) {
        Xxh64Stream stream;
        for (qsizetype at = 0; at < whole.size(); at += piece)
            stream.Add(
                QByteArrayView(whole).sliced(at, std::min<qsizetype>(piece, whole.size() - at)));
        EXPECT_EQ(stream.Value(), Xxh64(whole)) << piece << "-byte pieces";
        EXPECT_EQ(stream.Size(), whole.size());
    }
    Xxh64Stream empty;
    empty.Add({});
    EXPECT_EQ(empty.Value(), 0xef46db3751d8e999ULL);
}

} // namespace
} // namespace lexarion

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

} // namespace
} // namespace lexarion

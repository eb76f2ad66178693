#include "platform/xxhash64.h"

#include <QtEndian>
#include <bit>
#include <cstring>

namespace lexarion {

namespace {

constexpr quint64 Prime1 = 0x9E3779B185EBCA87ULL;
constexpr quint64 Prime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr quint64 Prime3 = 0x165667B19E3779F9ULL;
constexpr quint64 Prime4 = 0x85EBCA77C2B2AE63ULL;
constexpr quint64 Prime5 = 0x27D4EB2F165667C5ULL;

quint64 Read64(const char* p) {
    return qFromLittleEndian<quint64>(p);
}

quint32 Read32(const char* p) {
    return qFromLittleEndian<quint32>(p);
}

quint64 Round(quint64 accumulator, quint64 input) {
    accumulator += input * Prime2;
    return std::rotl(accumulator, 31) * Prime1;
}

quint64 Merge(quint64 hash, quint64 accumulator) {
    hash ^= Round(0, accumulator);
    return hash * Prime1 + Prime4;
}

} // namespace

quint64 Xxh64(QByteArrayView bytes) {
    constexpr quint64 seed = 0;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    quint64 hash;
    if (bytes.size() >= 32) {
        quint64 v1 = seed + Prime1 + Prime2;
        quint64 v2 = seed + Prime2;
        quint64 v3 = seed;
        quint64 v4 = seed - Prime1;
        for (const char* const limit = end - 32; p <= limit; p += 32) {
            v1 = Round(v1, Read64(p));
            v2 = Round(v2, Read64(p + 8));
            v3 = Round(v3, Read64(p + 16));
            v4 = Round(v4, Read64(p + 24));
        }
        hash = std::rotl(v1, 1) + std::rotl(v2, 7) + std::rotl(v3, 12) + std::rotl(v4, 18);
        hash = Merge(hash, v1);
        hash = Merge(hash, v2);
        hash = Merge(hash, v3);
        hash = Merge(hash, v4);
    } else {
        hash = seed + Prime5;
    }
    hash += quint64(bytes.size());
    for (; end - p >= 8; p += 8) {
        hash ^= Round(0, Read64(p));
        hash = std::rotl(hash, 27) * Prime1 + Prime4;
    }
    if (end - p >= 4) {
        hash ^= quint64(Read32(p)) * Prime1;
        hash = std::rotl(hash, 23) * Prime2 + Prime3;
        p += 4;
    }
    for (; p < end; ++p) {
        hash ^= quint64(quint8(*p)) * Prime5;
        hash = std::rotl(hash, 11) * Prime1;
    }
    hash ^= hash >> 33;
    hash *= Prime2;
    hash ^= hash >> 29;
    hash *= Prime3;
    hash ^= hash >> 32;
    return hash;
}

} // namespace lexarion

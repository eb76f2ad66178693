/*
 * Computes the 64-bit XXH64 hash with seed 0, either in one call or fed in pieces. Xxh64Stream
 * folds each whole 32-byte stripe into four lanes, `v_`, and keeps a stripe not yet whole in
 * `pending_`, so pieces of any size give the value of their concatenation. Value() is const and
 * finishes from the lanes, the pending tail and the total length, so it can be read mid-stream and
 * more bytes added after.
 */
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

// The words are read little-endian so that a big-endian machine gets the same hash.
quint64 Read64(const char* p) {
    return qFromLittleEndian<quint64>(p);
}

quint32 Read32(const char* p) {
    return qFromLittleEndian<quint32>(p);
}

// Mixes one 8-byte input into one lane: multiply, add, rotate, multiply.
quint64 Round(quint64 accumulator, quint64 input) {
    accumulator += input * Prime2;
    return std::rotl(accumulator, 31) * Prime1;
}

// Folds one finished lane into the final hash after one more round of its own.
quint64 Merge(quint64 hash, quint64 accumulator) {
    hash ^= Round(0, accumulator);
    return hash * Prime1 + Prime4;
}

// Takes the whole stripes of 32 bytes from `p` on; returns where the rest begins.
const char* Stripes(quint64 (&v)[4], const char* p, const char* end) {
    for (; end - p >= 32; p += 32) {
        v[0] = Round(v[0], Read64(p));
        v[1] = Round(v[1], Read64(p + 8));
        v[2] = Round(v[2], Read64(p + 16));
        v[3] = Round(v[3], Read64(p + 24));
    }
    return p;
}

} // namespace

quint64 Xxh64(QByteArrayView bytes) {
    Xxh64Stream stream;
    stream.Add(bytes);
    return stream.Value();
}

// The seed is 0.
Xxh64Stream::Xxh64Stream() : v_{Prime1 + Prime2, Prime2, 0, 0 - Prime1} {}

void Xxh64Stream::Add(QByteArrayView bytes) {
    // An empty view may hold no pointer at all, which memcpy must not be given.
    if (bytes.isEmpty())
        return;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    size_ += bytes.size();
    if (pendingSize_ > 0) {
        // With 20 bytes pending and 50 arriving, this takes 12 and completes one stripe; the other
        // 38 bytes give one more stripe below, and 6 stay pending.
        const int take = int(std::min<qsizetype>(32 - pendingSize_, end - p));
        std::memcpy(pending_ + pendingSize_, p, size_t(take));
        pendingSize_ += take;
        p += take;
        if (pendingSize_ < 32)
            return;
        Stripes(v_, pending_, pending_ + 32);
        pendingSize_ = 0;
    }
    p = Stripes(v_, p, end);
    // Fewer than 32 bytes remain here, so `pending_` never overflows.
    std::memcpy(pending_, p, size_t(end - p));
    pendingSize_ = int(end - p);
}

quint64 Xxh64Stream::Value() const {
    quint64 hash;
    // The lanes have taken input only once a whole stripe has passed; a shorter input skips them.
    if (size_ >= 32) {
        hash =
            std::rotl(v_[0], 1) + std::rotl(v_[1], 7) + std::rotl(v_[2], 12) + std::rotl(v_[3], 18);
        for (const quint64 v : v_)
            hash = Merge(hash, v);
    } else {
        hash = Prime5; // the seed, 0, plus Prime5
    }
    // The total length is mixed in, so inputs that differ only in trailing zero bytes still
    // differ.
    hash += quint64(size_);
    const char* p = pending_;
    const char* const end = pending_ + pendingSize_;
    // The pending tail is consumed in 8-byte words, then at most one 4-byte word, then single
    // bytes.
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
    // Final avalanche, so that every input bit reaches every output bit.
    hash ^= hash >> 33;
    hash *= Prime2;
    hash ^= hash >> 29;
    hash *= Prime3;
    hash ^= hash >> 32;
    return hash;
}

} // namespace lexarion

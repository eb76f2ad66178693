#include "platform/compression.h"

#include <memory>
#include <zstd.h>

namespace lexarion {

std::optional<QByteArray> ZstdDecompress(QByteArrayView data, qint64 maxSize) {
    std::unique_ptr<ZSTD_DCtx, decltype(&ZSTD_freeDCtx)> context(ZSTD_createDCtx(), ZSTD_freeDCtx);
    if (!context || data.isEmpty())
        return std::nullopt;
    QByteArray out;
    // The frames need not carry their size, so the output grows as it fills.
    QByteArray chunk(qsizetype(ZSTD_DStreamOutSize()), Qt::Uninitialized);
    ZSTD_inBuffer in{data.data(), size_t(data.size()), 0};
    size_t pending = 1;
    while (in.pos < in.size || pending != 0) {
        ZSTD_outBuffer buffer{chunk.data(), size_t(chunk.size()), 0};
        const size_t before = in.pos;
        pending = ZSTD_decompressStream(context.get(), &buffer, &in);
        if (ZSTD_isError(pending))
            return std::nullopt;
        if (qint64(out.size()) + qint64(buffer.pos) > maxSize)
            return std::nullopt;
        out.append(chunk.constData(), qsizetype(buffer.pos));
        // Input used up in the middle of a frame: the data is cut short.
        if (buffer.pos == 0 && in.pos == before)
            return std::nullopt;
    }
    return out;
}

QByteArray ZstdCompress(QByteArrayView data) {
    QByteArray out(qsizetype(ZSTD_compressBound(size_t(data.size()))), Qt::Uninitialized);
    const size_t n =
        ZSTD_compress(out.data(), size_t(out.size()), data.data(), size_t(data.size()), 3);
    if (ZSTD_isError(n))
        return {};
    out.resize(qsizetype(n));
    return out;
}

} // namespace lexarion

#include "platform/formatlibraries.h"

#include <algorithm>
#include <memory>
#include <zstd.h>

namespace lexarion::formats {

std::optional<QByteArray> ZstdDecompress(QByteArrayView data, qint64 maxSize) {
    std::unique_ptr<ZSTD_DCtx, decltype(&ZSTD_freeDCtx)> context(ZSTD_createDCtx(), ZSTD_freeDCtx);
    if (!context || data.isEmpty())
        return std::nullopt;
    QByteArray out;
    // The first frame's declared size, when it gives one, is checked at once and reserved
    // whole; the frames need not carry their size, so otherwise the output grows as it fills,
    // never reserving past `maxSize`.
    const unsigned long long declared = ZSTD_getFrameContentSize(data.data(), size_t(data.size()));
    if (declared == ZSTD_CONTENTSIZE_ERROR)
        return std::nullopt;
    if (declared != ZSTD_CONTENTSIZE_UNKNOWN) {
        if (declared > static_cast<unsigned long long>(maxSize))
            return std::nullopt;
        out.reserve(qsizetype(declared));
    }
    QByteArray chunk(qsizetype(ZSTD_DStreamOutSize()), Qt::Uninitialized);
    ZSTD_inBuffer in{data.data(), size_t(data.size()), 0};
    size_t pending = 1;
    while (in.pos < in.size || pending != 0) {
        ZSTD_outBuffer buffer{chunk.data(), size_t(chunk.size()), 0};
        const size_t before = in.pos;
        pending = ZSTD_decompressStream(context.get(), &buffer, &in);
        if (ZSTD_isError(pending))
            return std::nullopt;
        const qint64 needed = qint64(out.size()) + qint64(buffer.pos);
        if (needed > maxSize)
            return std::nullopt;
        if (needed > out.capacity())
            out.reserve(
                qsizetype(std::min<qint64>(std::max<qint64>(needed, 2 * out.capacity()), maxSize)));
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

} // namespace lexarion::formats

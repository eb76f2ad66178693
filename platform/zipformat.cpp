/*
 * Wraps libzip for in-memory archives behind untyped handles, so callers need not include zip.h.
 * OpenZip returns a read-only archive over borrowed bytes, which ZipContains and ReadZipMember
 * query and CloseZip releases. MakeZip writes deflated members into a growable memory source that
 * outlives the archive, then copies the finished archive out of it.
 */
#include "platform/formatlibraries.h"
#include "platform/ziparchive.h"

#include <algorithm>
#include <zip.h>

namespace lexarion::formats {

namespace {

zip_t* Archive(void* archive) {
    return static_cast<zip_t*>(archive);
}

} // namespace

void* OpenZip(QByteArrayView archive) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source =
        zip_source_buffer_create(archive.data(), zip_uint64_t(archive.size()), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return nullptr;
    }
    zip_t* opened = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    // A source that failed to open is still the caller's and must be freed here; on success the
    // archive owns it.
    if (!opened) {
        zip_source_free(source);
        return nullptr;
    }
    return opened;
}

void CloseZip(void* archive) {
    // Discards rather than closes: nothing is written back, and the source goes with the archive.
    zip_discard(Archive(archive));
}

bool ZipContains(void* archive, const QString& name) {
    return zip_name_locate(Archive(archive), name.toUtf8().constData(), 0) >= 0;
}

std::optional<QByteArray> ReadZipMember(void* opened, const QString& name, qint64 maxSize) {
    zip_t* archive = Archive(opened);
    // Names are looked up as UTF-8 with flags 0, so the match is exact and case-sensitive.
    const zip_int64_t index = zip_name_locate(archive, name.toUtf8().constData(), 0);
    if (index < 0)
        return std::nullopt;
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The declared size is checked before anything is unpacked, against the smaller of `maxSize`
    // and MaxZipMemberSize; a `maxSize` of 2^31 is still held to 2^30.
    if (zip_stat_index(archive, zip_uint64_t(index), 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_SIZE) ||
        stat.size > zip_uint64_t(std::min(maxSize, MaxZipMemberSize)))
        return std::nullopt;
    zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(index), 0);
    if (!file)
        return std::nullopt;
    QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
    qsizetype filled = 0;
    bool ok = true;
    while (filled < bytes.size()) {
        const zip_int64_t n =
            zip_fread(file, bytes.data() + filled, zip_uint64_t(bytes.size() - filled));
        // A return of 0 or less before the buffer is full means the member is shorter than
        // declared, or it failed to inflate.
        if (n <= 0) {
            ok = false;
            break;
        }
        filled += qsizetype(n);
    }
    // A member longer than its directory entry says is damaged.
    char extra;
    // One more byte read must find the end; any byte means the data runs past its declared size.
    if (ok && zip_fread(file, &extra, 1) != 0)
        ok = false;
    zip_fclose(file);
    if (!ok)
        return std::nullopt;
    return bytes;
}

QByteArray MakeZip(const std::vector<std::pair<QString, QByteArray>>& members) {
    zip_error_t error;
    zip_error_init(&error);
    // An empty buffer source that grows as the archive is written into it.
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!target) {
        zip_error_fini(&error);
        return {};
    }
    // The archive is written into `target`, which is read back after the archive is closed.
    zip_source_keep(target);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (!archive) {
        // The failed open left the source with the caller, holding two references: its own and the
        // one zip_source_keep added. Both are released.
        zip_source_free(target);
        zip_source_free(target);
        return {};
    }
    bool ok = true;
    for (const auto& [name, bytes] : members) {
        zip_source_t* member =
            zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        if (!member) {
            ok = false;
            break;
        }
        const zip_int64_t index =
            zip_file_add(archive, name.toUtf8().constData(), member, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // A source that zip_file_add refused stays with the caller.
            zip_source_free(member);
            ok = false;
            break;
        }
        // zlib's fastest level: a third of the default's time for a file 5 % larger.
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
    }
    // zip_discard releases the archive's reference to `target`, and zip_source_free drops the one
    // kept.
    if (!ok || zip_close(archive) != 0) {
        zip_discard(archive);
        zip_source_free(target);
        return {};
    }
    QByteArray result;
    // After zip_close the kept reference still holds the written bytes; on any failure in reading
    // them back, the result stays empty.
    if (zip_source_open(target) == 0) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_source_stat(target, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)) {
            result.resize(qsizetype(stat.size));
            if (zip_source_read(target, result.data(), stat.size) != zip_int64_t(stat.size))
                result.clear();
        }
        zip_source_close(target);
    }
    zip_source_free(target);
    return result;
}

} // namespace lexarion::formats

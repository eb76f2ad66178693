#pragma once

// Zip archives in memory, through libzip in the formats module (formatlibraries.h): the
// containers of Anki's packages.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace lexarion {

// The largest member the reader unpacks; a member claiming more is refused rather than filling
// the memory (a crafted archive can claim anything).
inline constexpr qint64 MaxZipMemberSize = qint64(1) << 30;

class ZipReader {
public:
    // Nothing when `archive` is no zip archive. The bytes must outlive the reader.
    static std::optional<ZipReader> Open(QByteArrayView archive);
    ZipReader(ZipReader&&) noexcept;
    ZipReader& operator=(ZipReader&&) noexcept;
    ~ZipReader();

    bool Contains(const QString& name) const;
    // The member's bytes; nothing when it is missing, damaged, or larger than `maxSize` (at most
    // MaxZipMemberSize): a size the archive declares past it is refused before anything is
    // unpacked, and unpacking stops at the declared size, so the member never takes more.
    std::optional<QByteArray> Read(const QString& name, qint64 maxSize = MaxZipMemberSize) const;

private:
    explicit ZipReader(void* archive) : archive_(archive) {}
    void* archive_ = nullptr;
};

// An archive holding `members` (name, bytes) in order, each compressed with deflate; empty only
// when libzip fails.
QByteArray MakeZipArchive(const std::vector<std::pair<QString, QByteArray>>& members);

} // namespace lexarion

/*
 * Loads the formats module once and routes the zip, Zstandard and SQLite functions through the
 * function table its entry point returns. The wrappers that open or create something check the
 * table first and return nothing, an empty array or null when the module did not load. ZipReader's
 * other members use the table directly, since a reader comes only from a successful Open.
 */
#include "platform/formatlibraries.h"

#include "platform/compression.h"
#include "platform/programmodule.h"
#include "platform/ziparchive.h"

namespace lexarion {

namespace {

ProgramModule& Module() {
    // A function-local static: the module is loaded on first use and kept for the life of the
    // process.
    static ProgramModule module("liblexarion-formats.so", "lexarion_format_libraries");
    return module;
}

} // namespace

const FormatLibraries* LoadedFormatLibraries() {
    using Entry = const FormatLibraries* (*)();
    // The lambda runs once, so a failed load is remembered as null and never tried again.
    static const FormatLibraries* const libraries = [] {
        const auto entry = reinterpret_cast<Entry>(Module().Entry());
        return entry ? entry() : nullptr;
    }();
    return libraries;
}

QString FormatsProblem() {
    if (LoadedFormatLibraries())
        return {};
    // The cause comes from the module loader, so the message says why the library could not be
    // loaded.
    return QStringLiteral("读写其他程序词库所需的组件 liblexarion-formats.so 无法载入（%1），"
                          "请重新安装 Lexarion。")
        .arg(Module().Problem());
}

// The functions of ziparchive.h, compression.h and sqlitedatabase.h, through the module.

std::optional<ZipReader> ZipReader::Open(QByteArrayView archive) {
    const FormatLibraries* libraries = LoadedFormatLibraries();
    void* opened = libraries ? libraries->openZip(archive) : nullptr;
    if (!opened)
        return std::nullopt;
    return ZipReader(opened);
}

ZipReader::ZipReader(ZipReader&& other) noexcept
    : archive_(std::exchange(other.archive_, nullptr)) {}

ZipReader& ZipReader::operator=(ZipReader&& other) noexcept {
    // Swapping hands this reader's old archive to the other object, whose destructor then closes
    // it.
    std::swap(archive_, other.archive_);
    return *this;
}

ZipReader::~ZipReader() {
    // An archive was opened only through the loaded module.
    if (archive_)
        LoadedFormatLibraries()->closeZip(archive_);
}

bool ZipReader::Contains(const QString& name) const {
    return LoadedFormatLibraries()->zipContains(archive_, name);
}

std::optional<QByteArray> ZipReader::Read(const QString& name, qint64 maxSize) const {
    return LoadedFormatLibraries()->readZipMember(archive_, name, maxSize);
}

QByteArray MakeZipArchive(const std::vector<std::pair<QString, QByteArray>>& members) {
    const FormatLibraries* libraries = LoadedFormatLibraries();
    // An absent module yields an empty array, the same as a failed build.
    return libraries ? libraries->makeZip(members) : QByteArray();
}

std::optional<QByteArray> ZstdDecompress(QByteArrayView data, qint64 maxSize) {
    const FormatLibraries* libraries = LoadedFormatLibraries();
    return libraries ? libraries->zstdDecompress(data, maxSize) : std::nullopt;
}

QByteArray ZstdCompress(QByteArrayView data) {
    const FormatLibraries* libraries = LoadedFormatLibraries();
    return libraries ? libraries->zstdCompress(data) : QByteArray();
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::Create() {
    const FormatLibraries* libraries = LoadedFormatLibraries();
    // The unique_ptr takes ownership of the database object the module creates; null when the
    // module is absent.
    return std::unique_ptr<SqliteDatabase>(libraries ? libraries->createSqlite() : nullptr);
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::FromImage(QByteArrayView image) {
    const FormatLibraries* libraries = LoadedFormatLibraries();
    return std::unique_ptr<SqliteDatabase>(libraries ? libraries->sqliteFromImage(image) : nullptr);
}

} // namespace lexarion

// The program's modules: the formats module is mapped only once a package is read or written,
// and a module that cannot be loaded says so without taking the program down.

#include "platform/compression.h"
#include "platform/formatlibraries.h"
#include "platform/programmodule.h"
#include "platform/sqlitedatabase.h"
#include "platform/ziparchive.h"

#include <QFile>
#include <gtest/gtest.h>

namespace lexarion {
namespace {

// True when a file whose name holds `name` is mapped into this process.
bool Mapped(const char* name) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

TEST(ProgramModule, TheFormatsLibrariesComeWithTheFirstPackage) {
    for (const char* library : {"liblexarion-formats.so", "libzip.so", "libsqlite3.so"})
        EXPECT_FALSE(Mapped(library)) << library << " mapped before any package";
    const QByteArray package = MakeZipArchive({{u"collection.anki21b"_qs, ZstdCompress("words")}});
    ASSERT_FALSE(package.isEmpty()) << FormatsProblem().toStdString();
    EXPECT_TRUE(FormatsProblem().isEmpty());
    const std::optional<ZipReader> zip = ZipReader::Open(package);
    ASSERT_TRUE(zip);
    const std::optional<QByteArray> packed = zip->Read(u"collection.anki21b"_qs);
    ASSERT_TRUE(packed);
    EXPECT_EQ(ZstdDecompress(*packed, 100), QByteArray("words"));
    const auto db = SqliteDatabase::Create();
    ASSERT_TRUE(db);
    EXPECT_TRUE(db->Execute(u"CREATE TABLE t (word TEXT)"_qs));
    for (const char* library : {"liblexarion-formats.so", "libzip.so", "libsqlite3.so"})
        EXPECT_TRUE(Mapped(library)) << library << " not mapped after a package";
}

TEST(ProgramModule, AMissingModuleSaysWhyEveryTime) {
    ProgramModule missing("liblexarion-missing.so", "lexarion_missing");
    EXPECT_EQ(missing.Entry(), nullptr);
    EXPECT_TRUE(missing.Problem().contains(u"liblexarion-missing.so"_qs))
        << missing.Problem().toStdString();
    EXPECT_EQ(missing.Entry(), nullptr); // tried once, answered the same
}

TEST(ProgramModule, AModuleWithoutItsEntryIsNotUsed) {
    ProgramModule wrong("liblexarion-formats.so", "lexarion_no_such_entry");
    EXPECT_EQ(wrong.Entry(), nullptr);
    EXPECT_TRUE(wrong.Problem().contains(u"lexarion_no_such_entry"_qs))
        << wrong.Problem().toStdString();
}

} // namespace
} // namespace lexarion

#pragma once

// Word lists crafted to take what a reader gives them: archives that unpack a thousand times
// larger than they are, KVTML whose entities expand past any vocabulary, Anki notes of a million
// fields. Each is made small, in memory, the way an attacker would make it (zeros packed a
// piece at a time, never held unpacked), and a program run is measured for its peak memory.
// Link PkgConfig::LIST_FORMATS and ZLIB::ZLIB.

#include "platform/sqlitedatabase.h"
#include "platform/ziparchive.h"
#include "wordlist/ankipackage.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QtEndian>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>
#include <zlib.h>
#include <zstd.h>

extern char** environ;

namespace lexarion::testing {

// A zip archive of one member `name` holding `size` zero bytes, deflated; its headers declare
// `declaredSize` (the true size unless given), as a crafted archive may lie.
inline QByteArray ZipOfZeros(const QByteArray& name, qint64 size, qint64 declaredSize = -1) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    const std::vector<Bytef> zeros(1 << 20, 0);
    std::vector<Bytef> out(1 << 16);
    QByteArray packed;
    uLong crc = crc32(0, nullptr, 0);
    for (qint64 left = size;;) {
        const uInt piece = uInt(std::min<qint64>(left, qint64(zeros.size())));
        crc = crc32(crc, zeros.data(), piece);
        left -= piece;
        z.next_in = const_cast<Bytef*>(zeros.data());
        z.avail_in = piece;
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int status = Z_OK;
        do {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            status = deflate(&z, flush);
            packed.append(reinterpret_cast<const char*>(out.data()),
                          qsizetype(out.size() - z.avail_out));
        } while (z.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
        if (left == 0)
            break;
    }
    deflateEnd(&z);
    const quint32 declared = quint32(declaredSize < 0 ? size : declaredSize);
    auto u16 = [](QByteArray& b, quint16 v) {
        const quint16 le = qToLittleEndian(v);
        b.append(reinterpret_cast<const char*>(&le), 2);
    };
    auto u32 = [](QByteArray& b, quint32 v) {
        const quint32 le = qToLittleEndian(v);
        b.append(reinterpret_cast<const char*>(&le), 4);
    };
    auto common = [&](QByteArray& b) { // version needed .. name length
        u16(b, 20);
        u16(b, 0);
        u16(b, 8);
        u16(b, 0);
        u16(b, 0x21);
        u32(b, quint32(crc));
        u32(b, quint32(packed.size()));
        u32(b, declared);
        u16(b, quint16(name.size()));
        u16(b, 0);
    };
    QByteArray zip;
    u32(zip, 0x04034b50);
    common(zip);
    zip += name;
    zip += packed;
    const quint32 directory = quint32(zip.size());
    u32(zip, 0x02014b50);
    u16(zip, 20);
    common(zip);
    u16(zip, 0);
    u16(zip, 0);
    u16(zip, 0);
    u32(zip, 0);
    u32(zip, 0);
    zip += name;
    const quint32 directorySize = quint32(zip.size()) - directory;
    u32(zip, 0x06054b50);
    u16(zip, 0);
    u16(zip, 0);
    u16(zip, 1);
    u16(zip, 1);
    u32(zip, directorySize);
    u32(zip, directory);
    u16(zip, 0);
    return zip;
}

// A zstd frame of `size` zero bytes, packed a piece at a time; with `declareSize` false the frame
// says nothing of its size, as a streaming compressor writes it.
inline QByteArray ZstdZeros(qint64 size, bool declareSize) {
    ZSTD_CCtx* context = ZSTD_createCCtx();
    ZSTD_CCtx_setParameter(context, ZSTD_c_compressionLevel, 3);
    ZSTD_CCtx_setParameter(context, ZSTD_c_contentSizeFlag, declareSize ? 1 : 0);
    if (declareSize)
        ZSTD_CCtx_setPledgedSrcSize(context, static_cast<unsigned long long>(size));
    const std::vector<char> zeros(1 << 20, 0);
    std::vector<char> out(ZSTD_CStreamOutSize());
    QByteArray packed;
    for (qint64 left = size;;) {
        const size_t piece = size_t(std::min<qint64>(left, qint64(zeros.size())));
        left -= qint64(piece);
        ZSTD_inBuffer in{zeros.data(), piece, 0};
        const ZSTD_EndDirective mode = left == 0 ? ZSTD_e_end : ZSTD_e_continue;
        size_t remaining = 0;
        do {
            ZSTD_outBuffer buffer{out.data(), out.size(), 0};
            remaining = ZSTD_compressStream2(context, &buffer, &in, mode);
            packed.append(out.data(), qsizetype(buffer.pos));
        } while (mode == ZSTD_e_end ? remaining != 0 : in.pos < in.size);
        if (left == 0)
            break;
    }
    ZSTD_freeCCtx(context);
    return packed;
}

// KVTML with one entity of `length` characters referenced `references` times in one entry's
// text: each reference within the reader's limit for one entity, the sum gigabytes.
inline QByteArray KvtmlEntityFlood(int length, int references) {
    QByteArray doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE kvtml [\n<!ENTITY e \"";
    doc += QByteArray(length, 'a');
    doc += "\">\n]>\n<kvtml version=\"2.0\"><identifiers><identifier id=\"0\"><name>English</name>"
           "</identifier><identifier id=\"1\"><name>中文</name></identifier></identifiers>"
           "<entries><entry id=\"0\"><translation id=\"0\"><text>word</text></translation>"
           "<translation id=\"1\"><text>";
    doc.reserve(doc.size() + qsizetype(references) * 3 + 200);
    for (int i = 0; i < references; ++i)
        doc += "&e;";
    doc += "</text></translation></entry></entries></kvtml>\n";
    return doc;
}

// The "billion laughs": ten entities each ten references to the one before, used after two good
// entries, so a reader that stops at its own limit has read those two already.
inline QByteArray KvtmlBillionLaughs() {
    QByteArray doc = "<?xml version=\"1.0\"?>\n<!DOCTYPE kvtml [\n<!ENTITY l0 \"ha\">\n";
    for (int level = 1; level <= 9; ++level) {
        doc += "<!ENTITY l" + QByteArray::number(level) + " \"";
        for (int k = 0; k < 10; ++k)
            doc += "&l" + QByteArray::number(level - 1) + ';';
        doc += "\">\n";
    }
    doc += "]>\n<kvtml version=\"2.0\"><entries>";
    auto entry = [&](int id, const QByteArray& word, const QByteArray& meaning) {
        doc += "<entry id=\"" + QByteArray::number(id) + "\"><translation id=\"0\"><text>" + word +
               "</text></translation><translation id=\"1\"><text>" + meaning +
               "</text></translation></entry>";
    };
    entry(0, "abandon", "放弃");
    entry(1, "ability", "能力");
    entry(2, "laugh", "&l9;");
    doc += "</entries></kvtml>\n";
    return doc;
}

// An Anki package (the older format) whose notes hold exactly `fields` (the fields of each note
// separated by U+001F), HTML and all, as another program may have written them; empty when
// SQLite or the archive fails.
inline QByteArray AnkiPackageWithFields(const QStringList& fields) {
    QList<ListEntry> entries;
    for (qsizetype i = 0; i < fields.size(); ++i)
        entries.append({QStringLiteral("w%1").arg(i), QStringLiteral("x"), {}});
    AnkiExportOptions options;
    options.deckName = QStringLiteral("deck");
    options.nowMilliseconds = 1700000000000;
    const QByteArray package = WriteAnkiPackage(entries, options);
    const std::optional<ZipReader> zip = ZipReader::Open(package);
    const std::optional<QByteArray> image =
        zip ? zip->Read(QStringLiteral("collection.anki2")) : std::nullopt;
    const auto db = image ? SqliteDatabase::FromImage(*image) : nullptr;
    if (!db)
        return {};
    for (qsizetype i = 0; i < fields.size(); ++i)
        db->Run(QStringLiteral("UPDATE notes SET flds = ? WHERE id = ?"),
                {fields[i], options.nowMilliseconds + i});
    return MakeZipArchive({{QStringLiteral("collection.anki2"), db->Image()},
                           {QStringLiteral("media"), QByteArrayLiteral("{}")}});
}

// A program run to its end, its standard error, and the most memory it held (its peak resident
// size, as GNU time's "Maximum resident set size" gives it). The kernel counts a child's peak
// from before its exec too, when it still shared its parent's memory, so the run goes through
// GNU time where it is installed, a small parent whose own count of the program is exact;
// without it the figure is at most the parent's size too large.
struct MeasuredRun {
    int status = -1;
    qint64 peakKiB = 0;
    QString err;
};

inline MeasuredRun RunMeasured(const QString& program, const QStringList& args,
                               const QString& workingFolder) {
    MeasuredRun run;
    const QString errPath = workingFolder + QStringLiteral("/.measured-stderr");
    const QString peakPath = workingFolder + QStringLiteral("/.measured-peak");
    const bool timed = QFile::exists(QStringLiteral("/usr/bin/time"));
    std::vector<QByteArray> storage;
    if (timed)
        storage = {"/usr/bin/time", "-f", "%M", "-o", QFile::encodeName(peakPath)};
    storage.push_back(QFile::encodeName(program));
    for (const QString& a : args)
        storage.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray errName = QFile::encodeName(errPath);
    posix_spawn_file_actions_addopen(&actions, 2, errName.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const QByteArray folder = QFile::encodeName(workingFolder);
    posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        struct rusage usage {};
        if (wait4(pid, &status, 0, &usage) == pid) {
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            run.peakKiB = usage.ru_maxrss;
            QFile peak(peakPath);
            if (timed && peak.open(QIODevice::ReadOnly)) {
                // GNU time's last line is the figure; a line before it tells how the program
                // ended when it was killed, and the status is then 128 + the signal.
                const QList<QByteArray> lines = peak.readAll().trimmed().split('\n');
                run.peakKiB = lines.last().trimmed().toLongLong();
                if (lines.size() > 1 && lines.first().contains("signal"))
                    run.status = 128 + lines.first().split(' ').last().toInt();
                peak.remove();
            }
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    QFile err(errPath);
    if (err.open(QIODevice::ReadOnly))
        run.err = QString::fromLocal8Bit(err.readAll());
    err.remove();
    return run;
}

} // namespace lexarion::testing

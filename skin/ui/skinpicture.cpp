#include "skin/ui/skinpicture.h"

#include "platform/filestamp.h"
#include "platform/textfile.h"
#include "skin/bitmapfile.h"
#include "skin/densepicture.h"
#include "skin/ui/picturebox.h"
#include "skin/ui/pictureclipbox.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QPixmapCache>

namespace lexarion {

namespace {

// The picture in `bytes`, its format taken from the content, so a JPEG saved as ".bmp" still
// loads. A bitmap or a PNG, as nearly every picture of a skin is, is read by the decoder built
// into the program: telling the format by content would first load every image format plugin
// to ask each of them.
QImage DecodePicture(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    const QByteArray format = bytes.startsWith("BM")            ? QByteArrayLiteral("bmp")
                              : bytes.startsWith("\x89PNG\r\n") ? QByteArrayLiteral("png")
                                                                : QByteArray();
    if (!format.isEmpty()) {
        QImageReader reader(&buffer, format);
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull())
            return image;
        buffer.seek(0);
    }
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

// The picture in the file at `resolved`, marked as drawn at `ratio` device pixels per logical
// pixel.
std::optional<QPixmap> DecodePictureFile(const QString& resolved, qreal ratio) {
    if (!IsOrdinaryFile(resolved))
        return std::nullopt;
    const std::optional<QByteArray> bytes = ReadFileBytes(resolved, FileKind::Picture).bytes;
    // A bitmap cut short would show garbage where its rows are missing: the control keeps the
    // picture it has.
    if (!bytes || IsBitmapCutShort(*bytes))
        return std::nullopt;
    const QImage image = DecodePicture(*bytes);
    if (image.isNull())
        return std::nullopt;
    QPixmap picture = QPixmap::fromImage(image);
    picture.setDevicePixelRatio(ratio);
    return picture;
}

// The skin pictures read so far, each with what its reading found: every window of a skin
// shows the same frame and button pictures, and a window opened again reloads its skin, so
// each file is decoded once and again only when its folder or the file itself changed.
class PictureFileCache {
public:
    std::optional<QPixmap> Read(const QString& path, qreal ratio) {
        const QFileInfo info(path);
        const FileStamp folder = StampOf(info.path());
        Entry& entry = entries_[path];
        const bool folderSame = entry.read && entry.folder == folder && entry.folderSettled;
        if (!folderSame) {
            entry.folder = folder;
            entry.folderSettled = IsSettled(folder);
            const QString resolved = ResolveCaseInsensitive(info.path(), info.fileName());
            if (resolved != entry.resolved)
                entry.read = false;
            entry.resolved = resolved;
        }
        const FileStamp file = StampOf(entry.resolved);
        if (!entry.read || entry.file != file || !entry.fileSettled || entry.ratio != ratio) {
            bytes_ -= Bytes(entry.picture);
            entry.picture = DecodePictureFile(entry.resolved, ratio);
            entry.ratio = ratio;
            entry.file = file;
            entry.fileSettled = IsSettled(file);
            entry.read = true;
            bytes_ += Bytes(entry.picture);
            if (bytes_ > MaxBytes) {
                // Many skins looked through (the skin editor's previews): start afresh.
                std::optional<QPixmap> picture = entry.picture;
                entries_.clear();
                bytes_ = 0;
                return picture;
            }
        }
        return entry.picture;
    }

private:
    static constexpr qint64 MaxBytes = qint64(48) << 20;

    struct Entry {
        bool read = false;
        FileStamp folder;
        bool folderSettled = false;
        QString resolved;
        FileStamp file;
        bool fileSettled = false;
        qreal ratio = 1;
        std::optional<QPixmap> picture;
    };

    static qint64 Bytes(const std::optional<QPixmap>& picture) {
        return picture ? qint64(picture->width()) * picture->height() * 4 : 0;
    }

    QHash<QString, Entry> entries_;
    qint64 bytes_ = 0;
};

std::optional<QPixmap> ReadPicture(const QString& path, qreal ratio = 1) {
    static PictureFileCache cache;
    return cache.Read(path, ratio);
}

// `normal` with the dense picture at DensePictureName(`densePath`) when that one is exactly
// twice the size: one of another size was not painted for this picture (a bitmap redrawn
// without its dense twin), and drawing it would squeeze or stretch it.
SkinImage WithDense(QPixmap normal, std::optional<QPixmap> dense) {
    SkinImage image{std::move(normal), {}};
    if (dense && dense->size() == image.normal.size() * DensePictureScale) {
        image.dense = std::move(*dense);
        if (image.dense.devicePixelRatio() != DensePictureScale)
            image.dense.setDevicePixelRatio(DensePictureScale);
    }
    return image;
}

std::optional<SkinImage> ReadSkinImage(const QString& path) {
    std::optional<QPixmap> normal = ReadPicture(path);
    if (!normal)
        return std::nullopt;
    return WithDense(std::move(*normal),
                     DenseScreenPresent() ? ReadPicture(DensePictureName(path), DensePictureScale)
                                          : std::nullopt);
}

} // namespace

QString BuiltInSkinFolder() {
    return QStringLiteral(":/lexarion/skin/");
}

QPixmap BuiltInPicture(const QString& fileName) {
    // The built-in pictures are compiled into the program and never change while it runs:
    // each is unpacked and decoded once, and every window after the first shares the pixels
    // (a window's construction otherwise spends a third of its time there).
    const QString key = QStringLiteral("lexarion-built-in:") + fileName;
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;
    QFile file(BuiltInSkinFolder() + fileName);
    const QImage image = file.open(QIODevice::ReadOnly) ? DecodePicture(file.readAll()) : QImage();
    if (image.isNull())
        return QPixmap();
    picture = QPixmap::fromImage(image);
    QPixmapCache::insert(key, picture);
    return picture;
}

bool DenseScreenPresent() {
    return qGuiApp != nullptr && qGuiApp->devicePixelRatio() > 1;
}

SkinImage BuiltInSkinImage(const QString& fileName) {
    QPixmap dense = DenseScreenPresent() ? BuiltInPicture(DensePictureName(fileName)) : QPixmap();
    return WithDense(BuiltInPicture(fileName),
                     dense.isNull() ? std::nullopt : std::optional<QPixmap>(std::move(dense)));
}

bool LoadSkinPicture(QPixmap& holder, const QString& path) {
    std::optional<QPixmap> picture = ReadPicture(path);
    if (!picture)
        return false;
    holder = *picture;
    return true;
}

bool LoadSkinPicture(SkinImage& holder, const QString& path) {
    std::optional<SkinImage> picture = ReadSkinImage(path);
    if (!picture)
        return false;
    holder = std::move(*picture);
    return true;
}

bool LoadSkinPicture(PictureClipBox& holder, const QString& path) {
    std::optional<SkinImage> picture = ReadSkinImage(path);
    if (!picture)
        return false;
    holder.SetPicture(*picture);
    return true;
}

bool LoadSkinPicture(PictureBox& holder, const QString& path) {
    std::optional<SkinImage> picture = ReadSkinImage(path);
    if (!picture)
        return false;
    holder.SetPicture(*picture);
    return true;
}

} // namespace lexarion

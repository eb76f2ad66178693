// The picture cell strip, the built-in pictures and loading a skin's bitmap over them.

#include "skin/twips.h"
#include "skin/ui/picturebox.h"
#include "skin/ui/pictureclipbox.h"
#include "skin/ui/skinpicture.h"
#include "support/tempprogramfolder.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QtTest>
#include <cstdio>

using namespace lexarion;
using lexarion::testing::TempProgramFolder;

namespace {

// A strip of `count` cells, each filled with its own grey level, so a cut cell tells which it is.
QPixmap NumberedStrip(int cellWidth, int height, int count) {
    QImage image(cellWidth * count, height, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int i = 0; i < count; ++i)
        painter.fillRect(i * cellWidth, 0, cellWidth, height, QColor(i * 40, i * 40, i * 40));
    painter.end();
    return QPixmap::fromImage(image);
}

int CellNumber(const QPixmap& cell) {
    return cell.toImage().pixelColor(0, 0).red() / 40 + 1;
}

QByteArray BmpBytes(const QSize& size, const QColor& color) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

struct StripFile {
    const char* name;
    int width;
    int height;
    int cells;
};

// Every strip of the default skin, at the size and cell count the controls are made for.
constexpr StripFile DefaultStrips[] = {
    {"Form_LeftTop.bmp", 12, 30, 2},      {"Form_Top.bmp", 40, 30, 2},
    {"Form_RightTop.bmp", 12, 30, 2},     {"Form_Left.bmp", 8, 20, 2},
    {"Form_Right.bmp", 8, 20, 2},         {"Form_Bottom.bmp", 40, 4, 2},
    {"Form_LeftBottom.bmp", 16, 8, 2},    {"Form_RightBottom.bmp", 16, 8, 2},
    {"Form_Close.bmp", 105, 21, 5},       {"Form_Max.bmp", 105, 21, 5},
    {"Form_Normal.bmp", 105, 21, 5},      {"Form_Min.bmp", 105, 21, 5},
    {"Button.bmp", 260, 25, 4},           {"CheckBox.bmp", 78, 13, 6},
    {"RadioBox.bmp", 78, 13, 6},          {"TablePage_Title.bmp", 116, 18, 2},
    {"Slider_Mid.bmp", 22, 19, 2},        {"VScrollBar_Mid.bmp", 26, 24, 2},
    {"VScrollBar_UpDown.bmp", 60, 16, 4}, {"UpDown.bmp", 60, 7, 4},
};

} // namespace

class SkinPicturesTest : public QObject {
    Q_OBJECT
private slots:
    // First: the other cases load the image format plugins.
    void bitmapsLoadWithoutTheImageFormatPlugins();
    void cellsOfAStrip();
    void cellCountsBelowOneAreIgnored();
    void aNewPictureKeepsTheGrid();
    void aStripWithoutPictureHasNoCells();
    void aStretchedDenseScreenPictureFillsItsBox();
    void builtInPicturesHaveTheDefaultSizes_data();
    void builtInPicturesHaveTheDefaultSizes();
    void loadSkinPicture_data();
    void loadSkinPicture();
    void aPictureIsDecodedOnceUntilItsFileChanges();
    void controlsOfOneStripShareItsCells();
};

// The bitmaps of a skin are read without loading a plugin (each costs the start-up its loading),
// and a picture of another format stored under a bitmap's name still loads.
void SkinPicturesTest::bitmapsLoadWithoutTheImageFormatPlugins() {
    const auto pluginsMapped = [] {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("imageformats/");
    };
    QVERIFY(!pluginsMapped());
    // Written by hand: writing a picture through Qt loads the plugins as well.
    const auto le = [](QByteArray& bytes, quint32 value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.append(char((value >> (8 * i)) & 0xff));
    };
    const int width = 50, height = 10, row = (width * 3 + 3) / 4 * 4;
    QByteArray bmp("BM");
    le(bmp, 54 + row * height, 4);
    le(bmp, 0, 4);
    le(bmp, 54, 4);
    for (const quint32 field : {40u, quint32(width), quint32(height)})
        le(bmp, field, 4);
    le(bmp, 1, 2);  // planes
    le(bmp, 24, 2); // bits a pixel
    for (int i = 0; i < 6; ++i)
        le(bmp, 0, 4);
    bmp.append(QByteArray(row * height, '\x40'));
    TempProgramFolder folder;
    folder.Write("Skins/Test/Form_Top.bmp", bmp);
    PictureClipBox strip(2);
    QVERIFY(LoadSkinPicture(strip, folder.File("Skins/Test/Form_Top.bmp")));
    QCOMPARE(strip.Picture().size(), QSize(50, 10));
    QVERIFY(!pluginsMapped());

    QImage jpeg(30, 6, QImage::Format_RGB32);
    jpeg.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(jpeg.save(&buffer, "JPEG"));
    folder.Write("Skins/Test/Form_Left.bmp", bytes);
    QVERIFY(LoadSkinPicture(strip, folder.File("Skins/Test/Form_Left.bmp")));
    QCOMPARE(strip.Picture().size(), QSize(30, 6));
}

void SkinPicturesTest::cellsOfAStrip() {
    PictureClipBox strip(5);
    strip.SetPicture(NumberedStrip(21, 21, 5));
    QCOMPARE(strip.Cols(), 5);
    QCOMPARE(strip.Rows(), 1);
    QCOMPARE(strip.CellWidth(), 315.0f);
    QCOMPARE(strip.CellHeight(), 315.0f);
    for (int col = 1; col <= 5; ++col) {
        const QPixmap cell = strip.GraphicCell(1, col);
        QCOMPARE(cell.size(), QSize(21, 21));
        QCOMPARE(CellNumber(cell), col);
    }
    QVERIFY(strip.GraphicCell(1, 6).isNull());
    QVERIFY(strip.GraphicCell(1, 0).isNull());
    QVERIFY(strip.GraphicCell(2, 1).isNull());
    QVERIFY(strip.GraphicCell(0, 1).isNull());
}

void SkinPicturesTest::cellCountsBelowOneAreIgnored() {
    PictureClipBox strip(5);
    strip.SetPicture(NumberedStrip(21, 21, 5));
    for (int bad : {0, -3, 40000}) {
        strip.SetCols(bad);
        strip.SetRows(bad);
        QCOMPARE(strip.Cols(), 5);
        QCOMPARE(strip.Rows(), 1);
        QCOMPARE(strip.CellWidth(), 315.0f);
    }
    strip.SetRows(3);
    QCOMPARE(strip.CellHeight(), 105.0f);
    QCOMPARE(strip.GraphicCell(3, 1).size(), QSize(21, 7));
}

void SkinPicturesTest::aNewPictureKeepsTheGrid() {
    PictureClipBox strip(4);
    strip.SetPicture(NumberedStrip(65, 25, 4));
    strip.SetPicture(NumberedStrip(80, 30, 4)); // a skin drawn wider than the built-in one
    QCOMPARE(strip.Cols(), 4);
    QCOMPARE(strip.CellWidth(), 1200.0f);
    QCOMPARE(strip.GraphicCell(1, 4).size(), QSize(80, 30));
    QCOMPARE(CellNumber(strip.GraphicCell(1, 4)), 4);
}

void SkinPicturesTest::aStretchedDenseScreenPictureFillsItsBox() {
    // The window icon as Qt hands it out for a 200 % screen: 32 pixels for 16 points.
    QPixmap icon(32, 32);
    icon.fill(Qt::red);
    icon.setDevicePixelRatio(2);
    PictureBox box;
    box.resize(16, 16);
    box.SetStretch(true);
    box.SetPicture(icon);
    const QImage shown = box.grab().toImage();
    QCOMPARE(shown.pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(shown.pixelColor(15, 15), QColor(Qt::red));
}

void SkinPicturesTest::aStripWithoutPictureHasNoCells() {
    PictureClipBox strip(5);
    QCOMPARE(strip.CellWidth(), 0.0f);
    for (int col = 1; col <= 5; ++col)
        QVERIFY(strip.GraphicCell(1, col).isNull());
}

void SkinPicturesTest::builtInPicturesHaveTheDefaultSizes_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("cells");
    for (const StripFile& strip : DefaultStrips)
        QTest::addRow("%s", strip.name)
            << QString(strip.name) << QSize(strip.width, strip.height) << strip.cells;
}

void SkinPicturesTest::builtInPicturesHaveTheDefaultSizes() {
    QFETCH(QString, file);
    QFETCH(QSize, size);
    QFETCH(int, cells);
    const QPixmap picture = BuiltInPicture(file);
    QCOMPARE(picture.size(), size);
    PictureClipBox strip(cells);
    strip.SetPicture(picture);
    QCOMPARE(strip.GraphicCell(1, cells).size(), QSize(size.width() / cells, size.height()));
    // Neighbouring cells are drawn differently: each shows its own state.
    QVERIFY(strip.GraphicCell(1, 1).toImage() != strip.GraphicCell(1, 2).toImage());
}

void SkinPicturesTest::loadSkinPicture_data() {
    QTest::addColumn<QString>("stored");   // the file's name in the skin folder, empty for none
    QTest::addColumn<QByteArray>("bytes"); // its content
    QTest::addColumn<bool>("loaded");
    const QByteArray red = BmpBytes(QSize(50, 10), Qt::red);
    QTest::addRow("bitmap") << "Form_Top.bmp" << red << true;
    QTest::addRow("other letter case") << "FORM_TOP.BMP" << red << true;
    QTest::addRow("missing") << "" << QByteArray() << false;
    QTest::addRow("cannot be decoded") << "Form_Top.bmp" << QByteArray("not a picture") << false;
    QTest::addRow("empty file") << "Form_Top.bmp" << QByteArray() << false;
    // A download or copy cut short: the rows that are missing would be drawn as garbage.
    QTest::addRow("pixels cut short") << "Form_Top.bmp" << red.left(red.size() / 3) << false;
    QTest::addRow("last row cut short") << "Form_Top.bmp" << red.left(red.size() - 1) << false;
    QTest::addRow("header cut short") << "Form_Top.bmp" << red.left(30) << false;
    QTest::addRow("extra bytes after the pixels") << "Form_Top.bmp" << red + "trailing" << true;
}

void SkinPicturesTest::loadSkinPicture() {
    QFETCH(QString, stored);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, loaded);
    TempProgramFolder folder;
    folder.MakeFolder("Skins/Test");
    if (!stored.isEmpty())
        folder.Write("Skins/Test/" + stored, bytes);

    PictureClipBox strip(2);
    strip.SetPicture(BuiltInPicture("Form_Top.bmp"));
    QCOMPARE(LoadSkinPicture(strip, folder.File("Skins/Test/Form_Top.bmp")), loaded);
    QCOMPARE(strip.Picture().size(), loaded ? QSize(50, 10) : QSize(40, 30));
    QCOMPARE(strip.CellWidth(), loaded ? 375.0f : 300.0f);
}

void SkinPicturesTest::aPictureIsDecodedOnceUntilItsFileChanges() {
    TempProgramFolder folder;
    folder.MakeFolder("Skins/Test");
    folder.Write("Skins/Test/Button.bmp", BmpBytes(QSize(20, 10), Qt::red));
    const QString path = folder.File("Skins/Test/Button.bmp");
    const auto colourOf = [&] {
        QPixmap picture;
        [&] { QVERIFY(LoadSkinPicture(picture, path)); }();
        return picture.toImage().pixelColor(0, 0);
    };
    // A file changed within the last two seconds might change again within the file system's
    // time steps: it is read again at each load until it has stayed as it is that long.
    QPixmap first, second;
    QVERIFY(LoadSkinPicture(first, path));
    QVERIFY(LoadSkinPicture(second, path));
    QVERIFY(first.cacheKey() != second.cacheKey());
    QTest::qSleep(2100);
    QVERIFY(LoadSkinPicture(first, path));
    QVERIFY(LoadSkinPicture(second, path));
    QCOMPARE(first.cacheKey(), second.cacheKey()); // the same pixels, decoded once

    // Replaced by renaming, as the skin editor saves; rewritten in place; its dense twin added.
    const QString fresh = folder.File("Skins/Test/fresh.tmp");
    folder.Write("Skins/Test/fresh.tmp", BmpBytes(QSize(20, 10), Qt::blue));
    QVERIFY(::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()) ==
            0);
    QCOMPARE(colourOf(), QColor(Qt::blue));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(BmpBytes(QSize(20, 10), Qt::green));
    file.close();
    QCOMPARE(colourOf(), QColor(Qt::green));
    // On ordinary screens alone the dense twin is not read (densescreen_test reads it).
    folder.Write("Skins/Test/Button@2x.bmp", BmpBytes(QSize(40, 20), Qt::yellow));
    QVERIFY(!DenseScreenPresent());
    SkinImage image;
    QVERIFY(LoadSkinPicture(image, path));
    QVERIFY(image.dense.isNull());
    QVERIFY(BuiltInSkinImage("Button.bmp").dense.isNull());
    // Gone: the control keeps what it has.
    QVERIFY(QFile::remove(path));
    QPixmap kept = first;
    QVERIFY(!LoadSkinPicture(kept, path));
    QCOMPARE(kept.cacheKey(), first.cacheKey());
}

void SkinPicturesTest::controlsOfOneStripShareItsCells() {
    const QPixmap picture = NumberedStrip(10, 8, 4);
    PictureClipBox one(4), other(4);
    one.SetPicture(picture);
    other.SetPicture(picture);
    QCOMPARE(one.Cell(1, 3).normal.cacheKey(), other.Cell(1, 3).normal.cacheKey());
    QCOMPARE(CellNumber(other.Cell(1, 3).normal), 3);
    // Another grid of the same picture cuts its own cells.
    other.SetCols(2);
    QCOMPARE(other.Cell(1, 2).normal.width(), 20);
    QCOMPARE(one.Cell(1, 2).normal.width(), 10);
}

QTEST_MAIN(SkinPicturesTest)
#include "skinpictures_test.moc"

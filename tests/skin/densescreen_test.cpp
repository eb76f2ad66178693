// The skins' dense pictures on a 200 % screen (this test runs with QT_SCALE_FACTOR=2): a control
// draws the "@2x" picture where its skin has one and the ordinary one, enlarged, where it has
// not; and between whole scales the dense picture is scaled down smoothly.

#include "skin/densepicture.h"
#include "skin/ui/buttonxp.h"
#include "skin/ui/picturebox.h"
#include "skin/ui/pictureclipbox.h"
#include "skin/ui/skinpicture.h"
#include "skin/ui/updownxp.h"
#include "skinfixture.h"

#include <QApplication>
#include <QTest>

using namespace lexarion;
using namespace lexarion::testing;

namespace {

QByteArray Bmp(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// The fixture strip painted `scale` times as large, each cell a checkerboard of single device
// pixels in the cell's colour and white: no enlargement of the ordinary strip can show it.
QByteArray DenseFixtureStrip(int cells, QSize cellSize, int scale) {
    const QSize dense = cellSize * scale;
    QImage image(dense.width() * cells, dense.height(), QImage::Format_RGB32);
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            image.setPixelColor(x, y,
                                (x + y) % 2 == 0 ? FixtureCellColor(x / dense.width() + 1)
                                                 : QColor(Qt::white));
    return Bmp(image);
}

enum class Look { Checkered, Plain };

// How the grabbed control shows the cell of colour `color` at device pixel `at` and the one to
// its right.
Look LookAt(const QImage& grabbed, QPoint at, const QColor& color) {
    const QColor left = grabbed.pixelColor(at);
    const QColor right = grabbed.pixelColor(at + QPoint(1, 0));
    if (left == color && right == QColor(Qt::white))
        return Look::Checkered;
    if (left == color && right == color)
        return Look::Plain;
    qWarning() << "unexpected colours" << left << right;
    return Look(-1);
}

} // namespace

class DenseScreenTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void skinPictures_data();
    void skinPictures();
    void builtInDensePicturesAreUsed();
    void denseNames_data();
    void denseNames();
    void fractionalScalesSmoothTheDensePicture();
};

void DenseScreenTest::initTestCase() {
    // Everything below would pass vacuously on an ordinary screen.
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
}

void DenseScreenTest::skinPictures_data() {
    QTest::addColumn<QStringList>("skins"); // loaded in this order; each a set of files below
    QTest::addColumn<int>("look");
    // "1x": the ordinary strips only; "2x": with their dense twins; "3x": twins of the wrong
    // size.
    QTest::addRow("with dense pictures") << QStringList{"2x"} << int(Look::Checkered);
    QTest::addRow("ordinary pictures only") << QStringList{"1x"} << int(Look::Plain);
    QTest::addRow("dense pictures of the wrong size") << QStringList{"3x"} << int(Look::Plain);
    QTest::addRow("a skin without after one with") << QStringList{"2x", "1x"} << int(Look::Plain);
    QTest::addRow("a skin with after one without")
        << QStringList{"1x", "2x"} << int(Look::Checkered);
}

void DenseScreenTest::skinPictures() {
    QFETCH(QStringList, skins);
    QFETCH(int, look);
    TempProgramFolder folder;
    ButtonXP button;
    UpDownXP upDown;
    const QSize buttonCell(65, 25);
    const QSize arrowCell(15, 7);
    for (const QString& skin : skins) {
        QList<std::pair<QString, QByteArray>> files{{"Button.bmp", FixtureStrip(4, buttonCell)},
                                                    {"UpDown.bmp", FixtureStrip(4, arrowCell)}};
        const int scale = skin == u"2x" ? DensePictureScale : skin == u"3x" ? 3 : 1;
        if (scale != 1) {
            files.append({DensePictureName("Button.bmp"), DenseFixtureStrip(4, buttonCell, scale)});
            files.append({DensePictureName("UpDown.bmp"), DenseFixtureStrip(4, arrowCell, scale)});
        }
        const QString path = WriteSkin(folder, skin, files);
        button.LoadSkin(path);
        upDown.LoadSkin(path);
    }
    // The controls keep the ordinary pictures' size whichever they draw (a button is a pixel
    // wider and higher than its face).
    QCOMPARE(button.size(), buttonCell + QSize(1, 1));
    QCOMPARE(upDown.width(), arrowCell.width());
    upDown.resize(arrowCell.width(), 2 * arrowCell.height());

    const QImage face = button.grab().toImage();
    QCOMPARE(face.size(), button.size() * 2);
    QCOMPARE(int(LookAt(face, QPoint(20, 10), FixtureCellColor(1))), look);
    const QImage arrows = upDown.grab().toImage();
    QCOMPARE(int(LookAt(arrows, QPoint(4, 4), FixtureCellColor(1))), look);
    QCOMPARE(int(LookAt(arrows, QPoint(4, 2 * arrowCell.height() + 4), FixtureCellColor(3))), look);
}

void DenseScreenTest::builtInDensePicturesAreUsed() {
    const SkinImage builtIn = BuiltInSkinImage("Button.bmp");
    QCOMPARE(builtIn.dense.size(), builtIn.normal.size() * 2);
    QCOMPARE(builtIn.dense.devicePixelRatio(), 2.0);
    ButtonXP button;
    const QImage face = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
    PictureClipBox strip(4);
    strip.SetPicture(builtIn);
    const QImage expected = strip.Cell(1, 1).dense.toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(expected.size(), QSize(builtIn.normal.width() / 4, builtIn.normal.height()) * 2);
    // Away from the rounded corners, which show the form behind them, and from the caption.
    for (const QPoint at : {QPoint(10, 10), QPoint(40, 6), QPoint(120, 40), QPoint(64, 47)})
        QCOMPARE(face.pixelColor(at), expected.pixelColor(at));
}

void DenseScreenTest::denseNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("dense");
    QTest::addRow("bitmap") << "Button.bmp"
                            << "Button@2x.bmp";
    QTest::addRow("path") << "/skins/Jade/Form_Top.bmp"
                          << "/skins/Jade/Form_Top@2x.bmp";
    QTest::addRow("two dots") << "a.b.bmp"
                              << "a.b@2x.bmp";
    QTest::addRow("no extension") << "Button"
                                  << "Button@2x";
    QTest::addRow("dot in the folder") << "/skins.d/Button"
                                       << "/skins.d/Button@2x";
}

void DenseScreenTest::denseNames() {
    QFETCH(QString, name);
    QFETCH(QString, dense);
    QCOMPARE(DensePictureName(name), dense);
}

void DenseScreenTest::fractionalScalesSmoothTheDensePicture() {
    // A 20 x 10 picture whose dense twin is a checkerboard of black and white device pixels,
    // stretched for 150 %: taken from the dense picture and smoothed, it comes out grey.
    QImage normal(20, 10, QImage::Format_RGB32);
    normal.fill(Qt::black);
    QImage dense(40, 20, QImage::Format_RGB32);
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 20; ++y)
            dense.setPixelColor(x, y, (x + y) % 2 ? Qt::white : Qt::black);
    SkinImage picture{QPixmap::fromImage(normal), QPixmap::fromImage(dense)};
    picture.dense.setDevicePixelRatio(2);
    const QPixmap stretched = StretchSkinPicture(picture, QSize(20, 10), 1.5);
    QCOMPARE(stretched.size(), QSize(30, 15));
    QCOMPARE(stretched.devicePixelRatio(), 1.5);
    const int grey = qGray(stretched.toImage().pixel(15, 7));
    QVERIFY2(grey > 60 && grey < 195, qPrintable(QString::number(grey)));
    // At 100 % the ordinary picture is drawn as it is.
    QCOMPARE(StretchSkinPicture(picture, QSize(20, 10), 1)
                 .toImage()
                 .convertToFormat(QImage::Format_RGB32),
             normal);
}

QTEST_MAIN(DenseScreenTest)
#include "densescreen_test.moc"

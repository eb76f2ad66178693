#include "memorize/ui/wordstyle.h"

#include "core/settings.h"
#include "memorize/remembersettings.h"
#include "platform/numbertext.h"
#include "skin/ui/skincolor.h"

#include <QPainter>
#include <array>

namespace lexarion {

namespace {

// A font as the settings keep it, put on a font of the window.
void ApplyStoredFont(const StoredFont& stored, QFont& font) {
    font.setFamily(stored.face);
    font.setPointSizeF(stored.points);
    font.setBold(stored.bold);
    font.setItalic(stored.italic);
}

} // namespace

StoredFont ToStoredFont(const QFont& font) {
    return {font.family(), font.pointSizeF(), font.bold(), font.italic()};
}

void LoadWordFont(const AppState& app, QFont& font) {
    ApplyStoredFont(ReadWordFont(app), font);
}

void LoadExplanationFont(const AppState& app, QFont& font) {
    ApplyStoredFont(ReadExplanationFont(app), font);
}

void SaveWordFont(SettingsBatch& batch, const QFont& font) {
    SaveWordFont(batch, ToStoredFont(font));
}

void SaveExplanationFont(SettingsBatch& batch, const QFont& font) {
    SaveExplanationFont(batch, ToStoredFont(font));
}

void CopyFont(QFont& target, const QFont& source) {
    target.setBold(source.bold());
    target.setItalic(source.italic());
    target.setFamily(source.family());
    if (source.pointSizeF() > 0)
        target.setPointSizeF(source.pointSizeF());
    else
        target.setPixelSize(source.pixelSize());
    target.setStrikeOut(source.strikeOut());
    target.setUnderline(source.underline());
    target.setWeight(source.weight());
}

QColor SystemColor(int index) {
    // The classic desktop's defaults, by system colour number.
    static constexpr std::array<QRgb, 31> colors = {
        0xc8c8c8, // 0 scroll bar
        0x004e98, // 1 desktop
        0x0054e3, // 2 active caption
        0x7a96df, // 3 inactive caption
        0xffffff, // 4 menu
        0xffffff, // 5 window
        0x000000, // 6 window frame
        0x000000, // 7 menu text
        0x000000, // 8 window text
        0xffffff, // 9 caption text
        0xd4d0c8, // 10 active border
        0xd4d0c8, // 11 inactive border
        0x808080, // 12 application workspace
        0x316ac5, // 13 highlight
        0xffffff, // 14 highlight text
        0xece9d8, // 15 button face
        0xaca899, // 16 button shadow
        0xaca899, // 17 grey text
        0x000000, // 18 button text
        0xd8e4f8, // 19 inactive caption text
        0xffffff, // 20 button highlight
        0x716f64, // 21 3D dark shadow
        0xf1efe2, // 22 3D light
        0x000000, // 23 tooltip text
        0xffffe1, // 24 tooltip background
        0xb5b5b5, // 25 (unused)
        0x000080, // 26 hot-tracked item
        0x3d95ff, // 27 active caption gradient
        0x9db9eb, // 28 inactive caption gradient
        0x316ac5, // 29 menu highlight
        0xece9d8, // 30 menu bar
    };
    if (index < 0 || index >= int(colors.size()))
        return QColor(Qt::black);
    return QColor::fromRgb(colors[size_t(index)]);
}

QColor ColorFromSettingText(QStringView text) {
    return ColorFromStoredColour(ColourFromSettingText(text));
}

QColor ColorFromStoredColour(std::optional<quint32> stored) {
    // Numbers above 32 bits cannot name a colour; they are taken as black.
    if (!stored)
        return QColor(Qt::black);
    const quint32 number = *stored;
    if (number & 0x80000000u)
        return SystemColor(int(number & 0xffu));
    return ColorFromNumber(qint32(number & 0xffffffu));
}

QColor ReadColorSetting(const AppState& app, const ColourSetting& setting) {
    return ColorFromStoredColour(Read(app, setting));
}

QImage ComposeBackground(const QImage& picture, QSize size, int style, const QColor& back) {
    QImage surface(size, QImage::Format_RGB32);
    surface.fill(back);
    if (picture.isNull() || size.isEmpty())
        return surface;
    QPainter painter(&surface);
    const int w = picture.width();
    const int h = picture.height();
    switch (style) {
    case int(BackPictureStyle::Tile):
        for (int y = 0; y <= size.height(); y += h)
            for (int x = 0; x <= size.width(); x += w)
                painter.drawImage(x, y, picture);
        break;
    case int(BackPictureStyle::Centre):
        painter.drawImage((size.width() - w) / 2, (size.height() - h) / 2, picture);
        break;
    case int(BackPictureStyle::Stretch):
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(), size), picture);
        break;
    default:
        break;
    }
    return surface;
}

} // namespace lexarion

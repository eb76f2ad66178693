/*
 * Paints the statistics window's charts: StatsChart, a bar chart of labelled columns whose series
 * are either stacked or all drawn from zero, and StudyHeatmap, a calendar of the last 53 weeks of
 * study days shaded by their reviews. Both derive from ChartWidget, which holds the colours taken
 * from the skin, fills and frames the panel, and turns each tooltip event into a call to the
 * subclass's ToolTipAt at the mouse. Neither widget keeps a layout: PlotRect, Top, PlacedLabels
 * and Layout are worked out again from the widget's size and data on every paint and hover, so
 * each setter only stores its value and calls update(). The heatmap keeps the StudyStats pointer
 * it is given and reads it on each paint and tooltip, so that object has to stay alive until
 * SetStats replaces it.
 */
#include "memory/ui/statschart.h"

#include "memory/studystats.h"
#include "skin/skinparameters.h"
#include "skin/ui/skincolor.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace lexarion {

namespace {

// Gap in pixels between the panel's edge, the title, the labels and the plot.
constexpr int Pad = 6;
// The value axis is split into this many steps, drawn as TickCount + 1 grid lines, the bottom one
// being the axis.
constexpr int TickCount = 4;
// Columns of the heatmap, one per week, with the current week last.
constexpr int Weeks = 53;
// Largest heatmap cell side in pixels, however wide the widget is; the smallest is 4.
constexpr int MaxCell = 24;
// Labels that do not fit side by side are staggered over at most this many rows; beyond that
// (the days of a month or a year) every few columns get one.
constexpr int MaxLabelRows = 3;
// Monday first, to be indexed by QDate::dayOfWeek() - 1 and by the heatmap's rows, which also
// begin on Monday.
constexpr std::array<const char*, 7> WeekdayNames = {"一", "二", "三", "四", "五", "六", "日"};

// The same hue as `base` at the saturation and value of `like`, so that the warm colours of
// Again and Hard sit with the skin's own.
QColor WithHue(int hue, const QColor& like) {
    // Saturation is raised to at least 110 and value kept within 150-230, so a grey or very dark
    // accent still gives a visible colour: an accent of saturation 40 and value 100 gives the hue
    // at 110 and 150.
    return QColor::fromHsv(hue, std::max(like.hsvSaturation(), 110),
                           std::clamp(like.value(), 150, 230));
}

// Straight-line blend in RGB: t = 0 gives a and t = 1 gives b, so Mix(accent, panel, 0.6) is 40%
// accent; the result is opaque whatever the inputs' alpha.
QColor Mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// The step between two lines of the grid: the smallest of 1, 2 or 5 times a power of ten (also
// 2.5 from 10 on, where it stays a whole number) that is at least `value`.
double NiceStep(double value) {
    // Worked: value 3.2 has power 1; 1 and 2 are too small and 2.5 is skipped below 10, so the
    // step is 5. Value 23 has power 10 and gets 25. The tolerance lets a value a rounding error
    // above a step, such as 2.0000000001, keep that step.
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (const double step : {1.0, 2.0, 2.5, 5.0}) {
        if (step == 2.5 && power < 10)
            continue;
        if (step * power >= value * (1 - 1e-9))
            return step * power;
    }
    // Reached only above 5 times the power, e.g. value 7 gives 10.
    return 10 * power;
}

// The default value text: rounded to the nearest whole number, with halves rounded away from zero.
QString WholeNumber(double value) {
    return QString::number(std::llround(value));
}

} // namespace

ChartColors ChartColorsOfSkin(const QString& folderPath) {
    // Each colour is read from the skin folder on every call.
    const auto color = [&](SkinKey key) { return ColorFromNumber(ReadSkinColor(folderPath, key)); };
    ChartColors c;
    c.text = color(SkinKey::WindowForeColor);
    c.axis = color(SkinKey::FrameBorderColor);
    c.panel = color(SkinKey::ListBoxBackColor);
    c.accent = color(SkinKey::TextBoxFocusBorderColor);
    // Used for the grid lines above the axis.
    c.light = Mix(c.accent, c.panel, 0.6);
    // By rating, Again to Easy: two warm hues matched to the accent, then the accent itself, then
    // a paler accent for Easy.
    c.ratings = {WithHue(4, c.accent), WithHue(38, c.accent), c.accent,
                 Mix(c.accent, c.panel, 0.45)};
    // The words of a list a pale grey behind what was met (the accent, light), what is in review
    // (the accent) and the mature words (the accent, dark): each step plainly its own, and none
    // in the warm colours of Again and Hard.
    c.words = Mix(QColor(150, 150, 150), c.panel, 0.4);
    c.met = Mix(c.accent, c.panel, 0.3);
    c.mature = c.accent.darker(185);
    return c;
}

QString DurationText(qint64 milliseconds) {
    // Rounded to the nearest second, then to the nearest minute: 59,600 ms gives 60 s and so one
    // minute; 89 s is still one minute and 90 s is two; 125 minutes read as 2 hours 5 minutes.
    const qint64 seconds = (milliseconds + 500) / 1000;
    if (seconds < 60)
        return QStringLiteral("%1秒").arg(seconds);
    const qint64 minutes = (seconds + 30) / 60;
    if (minutes < 60)
        return QStringLiteral("%1分钟").arg(minutes);
    return QStringLiteral("%1小时%2分").arg(minutes / 60).arg(minutes % 60);
}

ChartWidget::ChartWidget(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
}

void ChartWidget::SetColors(const ChartColors& colors) {
    colors_ = colors;
    update();
}

bool ChartWidget::event(QEvent* event) {
    // The text comes from the subclass's ToolTipAt. An empty text hides a tip still shown, and
    // returning true keeps the base class from showing the widget's own toolTip.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = ToolTipAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}

void ChartWidget::PaintPanel(QPainter& painter) const {
    painter.fillRect(rect(), colors_.panel);
    painter.setPen(colors_.axis);
    // Shrunk by a pixel so the right and bottom border lines fall inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Values read as whole numbers until SetValueText gives another format.
StatsChart::StatsChart(QWidget* parent) : ChartWidget(parent), valueText_(WholeNumber) {}

void StatsChart::SetTitle(const QString& title) {
    title_ = title;
    update();
}

void StatsChart::SetData(const QStringList& labels, std::vector<ChartSeries> series, Mode mode) {
    labels_ = labels;
    series_ = std::move(series);
    mode_ = mode;
    update();
}

void StatsChart::SetValueText(std::function<QString(double)> text) {
    valueText_ = std::move(text);
    update();
}

void StatsChart::SetMinimumStep(double step) {
    minimumStep_ = step;
    update();
}

void StatsChart::SetDayLabels(bool days) {
    dayLabels_ = days;
    update();
}

void StatsChart::SetEmptyText(const QString& text) {
    emptyText_ = text;
    update();
}

// True with no series, or with only zero or negative values, since those draw no bar.
bool StatsChart::IsEmpty() const {
    for (const ChartSeries& s : series_) {
        if (std::any_of(s.values.begin(), s.values.end(), [](double v) { return v > 0; }))
            return false;
    }
    return true;
}

QRect StatsChart::PlotRect() const {
    // The left margin fits the widest of the grid's value labels, which depend on Top() and so on
    // the data.
    const QFontMetrics metrics(font());
    int labelWidth = 0;
    for (int i = 0; i <= TickCount; ++i)
        labelWidth = std::max(labelWidth,
                              metrics.horizontalAdvance(valueText_(Top() * i / TickCount)) + Pad);
    const int line = metrics.height();
    // The title line sits above the plot and one row of column labels below it.
    const QRect plot(QPoint(Pad + labelWidth, Pad + line + Pad),
                     QPoint(width() - Pad - 1, height() - Pad - line - 2));
    // The columns' width does not depend on the height, so the label rows can be counted first.
    const int rows = PlanLabels(plot.width()).rows;
    return plot.adjusted(0, 0, 0, -(rows - 1) * line);
}

StatsChart::LabelPlan StatsChart::PlanLabels(int plotWidth) const {
    // With no labels or no room: one row, every label.
    if (labels_.isEmpty() || plotWidth <= 0)
        return {1, 1};
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const QString& label : labels_)
        widest = std::max(widest, metrics.horizontalAdvance(label));
    const double pitch = double(plotWidth) / double(labels_.size());
    // How many columns one label spans with its padding. A widest label of 50 px needs 62, so a
    // pitch of 25 gives 3 staggered rows with every label, while a pitch of 20 gives 4, meaning
    // one row with every fourth label. Day labels always take the second way.
    const int needed = std::max(1, int(std::ceil((widest + 2 * Pad) / pitch)));
    if (needed <= MaxLabelRows && !dayLabels_)
        return {needed, 1};
    return {1, needed};
}

std::vector<StatsChart::PlacedLabel> StatsChart::PlacedLabels() const {
    std::vector<PlacedLabel> placed;
    const QRect plot = PlotRect();
    const int count = int(labels_.size());
    if (count == 0 || plot.width() <= 0)
        return placed;
    const QFontMetrics metrics(font());
    const LabelPlan plan = PlanLabels(plot.width());
    const double pitch = double(plot.width()) / count;
    // A label's room: its columns, and the neighbours' columns in the rows it does not share.
    const int room = int(pitch * std::max(plan.every, plan.rows)) - Pad;
    for (int i = 0; i < count; i += plan.every) {
        // A label longer than its room is cut with an ellipsis, never below one pixel wide.
        const QString text = metrics.elidedText(labels_[i], Qt::ElideRight, std::max(room, 1));
        const int w = metrics.horizontalAdvance(text) + 2;
        const int centre = plot.left() + int((i + 0.5) * pitch);
        // The first and the last label stay whole inside the chart, moved in from its edge.
        const int left = std::clamp(centre - w / 2, 0, std::max(0, width() - w));
        // Staggered labels cycle through the rows: with 3 rows, labels 0, 1 and 2 go on rows 0, 1
        // and 2, and label 3 goes back on row 0.
        const int row = plan.rows > 1 ? i % plan.rows : 0;
        placed.push_back(
            {QRect(left, plot.bottom() + 2 + row * metrics.height(), w, metrics.height()), text});
    }
    return placed;
}

double StatsChart::Top() const {
    double top = 0;
    // A column's height is the sum of its series when stacked, else its tallest series. A series
    // shorter than the labels counts as 0 there, and values past the labels are ignored.
    for (size_t i = 0; i < size_t(labels_.size()); ++i) {
        double column = 0;
        for (const ChartSeries& s : series_) {
            const double v = i < s.values.size() ? s.values[i] : 0;
            column = mode_ == Mode::Stacked ? column + v : std::max(column, v);
        }
        top = std::max(top, column);
    }
    // Each of the TickCount steps is rounded up to a nice step, and is at least the minimum step:
    // a tallest column of 37 gives 9.25, then 10, so the top is 40 with lines at 10, 20 and 30.
    return NiceStep(std::max(top / TickCount, minimumStep_)) * TickCount;
}

int StatsChart::ColumnAt(QPoint pos) const {
    const QRect plot = PlotRect();
    // -1 outside the plot or when nothing is drawn, so an empty chart shows no tooltip.
    if (labels_.isEmpty() || IsEmpty() || !plot.contains(pos))
        return -1;
    const double pitch = double(plot.width()) / double(labels_.size());
    // Clamped because the plot's right edge pixel can round to one column past the last.
    return std::clamp(int((pos.x() - plot.left()) / pitch), 0, int(labels_.size()) - 1);
}

// The middle of column `index` across and the plot's middle down, using the same pitch as the
// bars; it divides by the label count, so there must be at least one label.
QPoint StatsChart::ColumnCentre(int index) const {
    const QRect plot = PlotRect();
    const double pitch = double(plot.width()) / double(labels_.size());
    return QPoint(plot.left() + int((index + 0.5) * pitch), plot.center().y());
}

QString StatsChart::ToolTipAt(QPoint pos) const {
    const int column = ColumnAt(pos);
    if (column < 0)
        return {};
    // The column's label first, then one line per series in series order, then the total when
    // stacked bars of several series add up.
    QStringList lines = {labels_[column]};
    double total = 0;
    for (const ChartSeries& s : series_) {
        const double v = size_t(column) < s.values.size() ? s.values[size_t(column)] : 0;
        total += v;
        lines << QStringLiteral("%1：%2").arg(s.name, valueText_(v));
    }
    if (mode_ == Mode::Stacked && series_.size() > 1)
        lines << QStringLiteral("合计：%1").arg(valueText_(total));
    return lines.join(u'\n');
}

void StatsChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintPanel(p);
    const QFontMetrics metrics(font());
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(colors_.text);
    p.drawText(QRect(Pad, Pad, width() - 2 * Pad, metrics.height()), Qt::AlignLeft, title_);
    p.setFont(font());

    // With nothing above zero, the empty text is centred under the title in place of the axes.
    if (IsEmpty()) {
        p.drawText(rect().adjusted(3 * Pad, metrics.height() + 2 * Pad, -3 * Pad, -Pad),
                   Qt::AlignCenter | Qt::TextWordWrap, emptyText_);
        return;
    }

    // The legend, right-aligned on the title's line.
    if (series_.size() > 1) {
        // Laid out from the right edge leftwards over the series in reverse, so the entries read
        // in series order. Each name has its colour swatch to its left, and 2 Pad separate it from
        // the next entry.
        int x = width() - Pad;
        for (auto it = series_.rbegin(); it != series_.rend(); ++it) {
            x -= metrics.horizontalAdvance(it->name);
            p.drawText(QPoint(x, Pad + metrics.ascent()), it->name);
            x -= metrics.height() * 3 / 4;
            p.fillRect(QRect(x, Pad + 2, metrics.height() / 2 + 2, metrics.height() - 4),
                       it->color);
            x -= Pad * 2;
        }
    }

    const QRect plot = PlotRect();
    const double top = Top();
    for (int i = 0; i <= TickCount; ++i) {
        const int y = plot.bottom() - int(std::lround(plot.height() * double(i) / TickCount));
        p.setPen(i == 0 ? colors_.axis : colors_.light);
        p.drawLine(plot.left(), y, plot.right(), y);
        p.setPen(colors_.text);
        p.drawText(QRect(0, y - metrics.height() / 2, plot.left() - Pad / 2, metrics.height()),
                   Qt::AlignRight | Qt::AlignVCenter, valueText_(top * i / TickCount));
    }

    const int count = int(labels_.size());
    const double pitch = double(plot.width()) / count;
    // Bars fill 78% of a column, centred, and stay at least a pixel wide in narrow columns.
    const double barWidth = std::max(1.0, pitch * 0.78);
    // top is above zero here, since some value is positive and Top() is built from it.
    const auto yOf = [&](double v) { return plot.bottom() - plot.height() * v / top; };
    for (int i = 0; i < count; ++i) {
        const double left = plot.left() + i * pitch + (pitch - barWidth) / 2;
        double base = 0;
        for (const ChartSeries& s : series_) {
            const double v = size_t(i) < s.values.size() ? s.values[size_t(i)] : 0;
            // Zero and negative values draw nothing and do not raise the stack.
            if (v <= 0)
                continue;
            // Stacked series start where the ones before ended. Otherwise every series starts at
            // zero in the same place, and a later series is painted over an earlier one.
            const double from = mode_ == Mode::Stacked ? base : 0;
            const QRectF bar(QPointF(left, yOf(from + v)), QPointF(left + barWidth, yOf(from)));
            p.fillRect(bar, s.color);
            base += v;
        }
    }

    p.setPen(colors_.text);
    for (const PlacedLabel& label : PlacedLabels())
        p.drawText(label.rect, Qt::AlignHCenter, label.text);
}

StudyHeatmap::StudyHeatmap(QWidget* parent) : ChartWidget(parent) {}

void StudyHeatmap::SetStats(const StudyStats* stats) {
    stats_ = stats;
    // The busiest day of the history is the scale that Level measures shades against. It is reset
    // first so that null or new stats do not keep an old maximum.
    maxReviews_ = 0;
    if (stats) {
        for (const DayFigures& day : stats->days)
            maxReviews_ = std::max(maxReviews_, day.Reviews());
    }
    update();
}

int StudyHeatmap::heightForWidth(int width) const {
    const QFontMetrics metrics(font());
    // The cell size comes from the width alone over 53 weeks, clamped to 4-24 px. The height then
    // adds the month line, 7 rows and the legend line with their padding; a 14 px cell makes the
    // calendar itself 98 px tall.
    const int cell = std::clamp((width - LeftMargin() - Pad) / Weeks, 4, MaxCell);
    return Pad + metrics.height() + 2 + 7 * cell + metrics.height() + 2 * Pad;
}

int StudyHeatmap::LeftMargin() const {
    return Pad + QFontMetrics(font()).horizontalAdvance(QStringLiteral("日")) + Pad;
}

StudyHeatmap::Grid StudyHeatmap::Layout() const {
    const QFontMetrics metrics(font());
    const int left = LeftMargin();
    const int top = Pad + metrics.height() + 2;
    const int legend = metrics.height() + Pad;
    // The cell fits both the width over 53 columns and the height over 7 rows, within 4 to 24 px.
    const int cell = std::clamp(
        std::min((width() - left - Pad) / Weeks, (height() - top - legend - Pad) / 7), 4, MaxCell);
    Grid grid{cell, QPoint(left, top), 0};
    if (stats_) {
        // Julian day 0 is a Monday: the column of today is the last one.
        const int today = stats_->today;
        // The Monday of today's week. For a Thursday, with remainder 3, today sits in the last
        // column at row 3.
        const int monday = today - today % 7;
        // 52 weeks before that Monday, so the grid starts on a Monday; without stats it stays 0.
        grid.firstDay = monday - (Weeks - 1) * 7;
    }
    return grid;
}

// 0 stands for no day: outside the grid, in the last column after today, or before the history's
// first day.
int StudyHeatmap::DayAt(QPoint pos) const {
    if (!stats_)
        return 0;
    const Grid grid = Layout();
    const QPoint at = pos - grid.origin;
    if (at.x() < 0 || at.y() < 0)
        return 0;
    // The 2-pixel gap between cells counts as part of the cell to its left or above it.
    const int column = at.x() / grid.cell;
    const int row = at.y() / grid.cell;
    if (row >= 7 || column >= Weeks)
        return 0;
    const int day = grid.firstDay + column * 7 + row;
    return day <= stats_->today && day >= stats_->FirstDay() ? day : 0;
}

// The inverse of DayAt's mapping: the column comes from the weeks since firstDay and the row from
// the weekday.
QPoint StudyHeatmap::DayCentre(int day) const {
    const Grid grid = Layout();
    const int offset = day - grid.firstDay;
    return grid.origin + QPoint((offset / 7) * grid.cell + grid.cell / 2,
                                (offset % 7) * grid.cell + grid.cell / 2);
}

int StudyHeatmap::Level(int day) const {
    if (!stats_)
        return 0;
    // Day() gives zeros outside the history.
    const DayFigures figures = stats_->Day(day);
    if (figures.events == 0)
        return 0;
    // Level 1 marks a day with study events but no reviews.
    if (figures.Reviews() == 0 || maxReviews_ == 0)
        return 1;
    // Levels 2 to 4 follow the share of the busiest day. With a maximum of 90, 10 reviews give
    // ceil(0.33) = 1 and so level 2, 40 give level 3, and 61 or more give level 4.
    return std::clamp(1 + int(std::ceil(3.0 * figures.Reviews() / maxReviews_)), 2, 4);
}

QString StudyHeatmap::ToolTipAt(QPoint pos) const {
    const int day = DayAt(pos);
    if (day == 0)
        return {};
    const QDate date = StudyDate(day);
    const DayFigures figures = stats_->Day(day);
    QString text = QStringLiteral("%1年%2月%3日 星期%4")
                       .arg(date.year())
                       .arg(date.month())
                       .arg(date.day())
                       .arg(QString::fromUtf8(WeekdayNames[size_t(date.dayOfWeek() - 1)]));
    if (figures.events == 0)
        return text + QStringLiteral("\n没有学习");
    return text + QStringLiteral("\n复习 %1 次，学习记录 %2 条\n用时 %3")
                      .arg(figures.Reviews())
                      .arg(figures.events)
                      .arg(DurationText(figures.milliseconds));
}

void StudyHeatmap::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintPanel(p);
    if (!stats_)
        return;
    const Grid grid = Layout();
    const QFontMetrics metrics(font());
    // Indexed by Level: 0 is a faint grey for a day without study, then the accent goes from pale
    // to full.
    const std::array<QColor, 5> shades = {Mix(colors_.panel, colors_.axis, 0.18),
                                          Mix(colors_.accent, colors_.panel, 0.8),
                                          Mix(colors_.accent, colors_.panel, 0.55),
                                          Mix(colors_.accent, colors_.panel, 0.25), colors_.accent};
    p.setPen(colors_.text);
    // Only every other weekday is named, rows 0, 2, 4 and 6, so the names do not crowd small
    // cells.
    for (int row = 0; row < 7; row += 2) {
        p.drawText(QRect(Pad, grid.origin.y() + row * grid.cell, grid.origin.x() - Pad, grid.cell),
                   Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(WeekdayNames[size_t(row)]));
    }
    int lastMonth = 0;
    int lastLabelRight = 0;
    for (int column = 0; column < Weeks; ++column) {
        const int monday = grid.firstDay + column * 7;
        const int x = grid.origin.x() + column * grid.cell;
        const QDate date = StudyDate(monday);
        // A month's label goes over the first column whose Monday falls in it. The first column
        // always gets one, since lastMonth starts at 0.
        if (date.month() != lastMonth) {
            lastMonth = date.month();
            const QString label = QStringLiteral("%1月").arg(date.month());
            // Skipped when it would overlap the previous month's label, as happens with narrow
            // cells.
            if (x >= lastLabelRight) {
                p.setPen(colors_.text);
                p.drawText(QPoint(x, Pad + metrics.ascent()), label);
                lastLabelRight = x + metrics.horizontalAdvance(label) + Pad;
            }
        }
        for (int row = 0; row < 7; ++row) {
            const int day = monday + row;
            // Days after today in the last column, and days before the history's first day, get no
            // cell.
            if (day > stats_->today || day < stats_->FirstDay())
                continue;
            // Cells are 2 px smaller than their pitch to leave a gap.
            const QRect cell(x, grid.origin.y() + row * grid.cell, grid.cell - 2, grid.cell - 2);
            p.fillRect(cell, shades[size_t(Level(day))]);
            if (day == stats_->today) {
                p.setPen(colors_.text);
                p.drawRect(cell.adjusted(0, 0, -1, -1));
            }
        }
    }
    // The legend under the calendar: from little to much.
    const int y = grid.origin.y() + 7 * grid.cell + Pad / 2;
    // A swatch for each of the five shades, in Level order, between the two end words.
    int x = grid.origin.x();
    p.setPen(colors_.text);
    const QString fewer = QStringLiteral("少");
    p.drawText(QPoint(x, y + metrics.ascent()), fewer);
    x += metrics.horizontalAdvance(fewer) + Pad;
    const int box = metrics.height() - 4;
    for (const QColor& shade : shades) {
        p.fillRect(QRect(x, y + 2, box, box), shade);
        x += box + 3;
    }
    p.drawText(QPoint(x + Pad - 3, y + metrics.ascent()), QStringLiteral("多"));
}

} // namespace lexarion

#pragma once

// The charts of the statistics window, drawn with QPainter in the colours of the user's skin: a
// column chart (series stacked, or drawn over one another when each holds the next) and the
// calendar of study days. Each shows the exact figures under the mouse as its tooltip, and
// says in words why it is empty instead of drawing empty axes.

#include <QColor>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

class QPainter;

namespace lexarion {

struct StudyStats;

struct ChartColors {
    QColor text;
    QColor axis;
    QColor panel;
    QColor accent;
    QColor light;
    // The ratings Again to Easy.
    std::array<QColor, 4> ratings;
    // The progress of a list: all its words (a neutral grey), the words met, and the mature ones
    // (the accent, dark; never the red of Again).
    QColor words;
    QColor met;
    QColor mature;
};

// The chart colours of the skin in `folderPath`.
ChartColors ChartColorsOfSkin(const QString& folderPath);

struct ChartSeries {
    QString name;
    QColor color;
    std::vector<double> values;
};

// What the charts share: the skin's colours, the panel they are drawn on, and the tooltip of
// the figure under the mouse.
class ChartWidget : public QWidget {
    Q_OBJECT
public:
    explicit ChartWidget(QWidget* parent = nullptr);

    void SetColors(const ChartColors& colors);
    // The exact figures under `pos`, empty where there are none.
    virtual QString ToolTipAt(QPoint pos) const = 0;

protected:
    bool event(QEvent* event) override;
    void PaintPanel(QPainter& painter) const;

    ChartColors colors_;
};

class StatsChart : public ChartWidget {
    Q_OBJECT
public:
    enum class Mode { Stacked, Overlaid };

    explicit StatsChart(QWidget* parent = nullptr);

    void SetTitle(const QString& title);
    // One column per category; `labels` are written under the columns (as many as fit) and head
    // their tooltips. Overlaid series are drawn in order, so each should hold the next.
    void SetData(const QStringList& labels, std::vector<ChartSeries> series, Mode mode);
    // How a figure is written (default: a whole number).
    void SetValueText(std::function<QString(double)> text);
    // The smallest step between the lines of the grid (default 1, for whole numbers).
    void SetMinimumStep(double step);
    // What the chart says while it has nothing to show.
    void SetEmptyText(const QString& text);
    // Labels that are days, one after another: as many as fit in one row are written. Other
    // labels (categories, lists, words) are all written, staggered over up to three rows.
    void SetDayLabels(bool days);

    bool IsEmpty() const;
    // The column under `pos`, -1 for none; its tooltip text.
    int ColumnAt(QPoint pos) const;
    QString ToolTipAt(QPoint pos) const override;
    // The centre of column `index`, for tests.
    QPoint ColumnCentre(int index) const;
    const std::vector<ChartSeries>& Series() const { return series_; }

    // A label written under the columns, where and as it is drawn.
    struct PlacedLabel {
        QRect rect;
        QString text;
    };
    // Every label when they fit in up to three staggered rows (a few categories with long
    // names) and are not days, otherwise as many as fit in one row, each kept whole inside the
    // chart.
    std::vector<PlacedLabel> PlacedLabels() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect PlotRect() const;
    double Top() const;
    // The rows of labels under the columns, and every how many columns a label is written.
    struct LabelPlan {
        int rows;
        int every;
    };
    LabelPlan PlanLabels(int plotWidth) const;

    QString title_;
    QString emptyText_;
    QStringList labels_;
    std::vector<ChartSeries> series_;
    Mode mode_ = Mode::Stacked;
    std::function<QString(double)> valueText_;
    double minimumStep_ = 1;
    bool dayLabels_ = false;
};

// The last year of study days, a column per week from Monday to Sunday, each day shaded by
// its number of reviews.
class StudyHeatmap : public ChartWidget {
    Q_OBJECT
public:
    explicit StudyHeatmap(QWidget* parent = nullptr);

    void SetStats(const StudyStats* stats);

    // The study day under `pos`, 0 for none; its tooltip text.
    int DayAt(QPoint pos) const;
    QString ToolTipAt(QPoint pos) const override;
    QPoint DayCentre(int day) const;
    // The shade of a day, 0 (nothing studied) to 4.
    int Level(int day) const;
    // The height at which the calendar's days are as large as `width` lets them be.
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Grid {
        int cell;
        QPoint origin;
        int firstDay; // the Monday of the first column
    };
    Grid Layout() const;
    int LeftMargin() const;

    const StudyStats* stats_ = nullptr;
    int maxReviews_ = 0;
};

// "1小时5分", "12分钟", "45秒".
QString DurationText(qint64 milliseconds);

} // namespace lexarion

#pragma once

// "学习统计": the learner's progress, drawn from the sums kept since the log-in (summed from the
// study log when they cannot stand for it) when the window opens. Five
// pages: 概况 (today, the streaks, the calendar of the last year, true retention), 复习 (reviews
// by rating and time per day), 记忆 (the forecast, the review set by state, stability and
// chance of recall), 词表 (progress per word list and per group of the current list) and 打字测试
// (the typing test). The period of the charts per day is chosen above them; "保存图片" saves the
// whole window as a PNG picture. Over an empty log the window says how to fill it.

#include "memory/studystats.h"
#include "memory/ui/statschart.h"
#include "platform/textfile.h"

#include <QPointer>
#include <QWidget>
#include <array>

class QLabel;

namespace lexarion {

class AppState;
class ButtonXP;
class RadioBoxXP;
class SkinnedWindow;
class WindowHooks;

inline constexpr QStringView StatsTitle = u"学习统计";

class StudyMemory;

class StatsForm : public QWidget {
    Q_OBJECT
public:
    enum Page { Overview, Reviews, Memory, Lists, Typing, PageCount };
    static constexpr QSize PreferredClientSize{1100, 760};
    static constexpr QSize MinimumClientSize{820, 600};

    // `clientSize` is kept within the minimum and the preferred size.
    StatsForm(AppState& app, WindowHooks* hooks, QWidget* owner = nullptr,
              QSize clientSize = ClientSizeForScreen());
    ~StatsForm() override;

    // As large as the screen allows up to the preferred size.
    static QSize ClientSizeForScreen();

    // Draws the figures again. When the sums kept since the log-in cannot stand for the log, a
    // log of many megabytes is read while the window shows how far the reading is, drawn and
    // answering the desktop (the first sum of such a log begins once the window is shown).
    void Reload();
    // True while the log is being read.
    bool Loading() const { return loading_; }
    QLabel* ProgressLabel() const { return progressLabel_; }
    const StudyStats& Stats() const { return stats_; }

    void ShowPage(Page page);
    Page CurrentPage() const { return page_; }
    // 30, 90 or 365 days.
    void SetPeriod(int days);
    int Period() const { return period_; }
    // The whole window as a PNG file at `path`; false when it cannot be written.
    bool SaveImage(const QString& path);
    // The same, with the cause when it cannot.
    SaveFault SaveImageFault(const QString& path);

    SkinnedWindow& Skin() const { return *skin_; }
    QWidget* PageWidget(Page page) const { return pages_[size_t(page)]; }
    QLabel* EmptyLabel() const { return emptyLabel_; }
    QLabel* TodayTile(int index) const { return todayTiles_[size_t(index)]; }
    QLabel* RetentionLabel() const { return retentionLabel_; }
    QLabel* MemoryLabel() const { return memoryLabel_; }
    StudyHeatmap* Heatmap() const { return heatmap_; }
    StatsChart* RecentChart() const { return recentChart_; }
    StatsChart* ReviewsChart() const { return reviewsChart_; }
    StatsChart* TimeChart() const { return timeChart_; }
    StatsChart* ForecastChart() const { return forecastChart_; }
    StatsChart* StatesChart() const { return statesChart_; }
    StatsChart* StabilityChart() const { return stabilityChart_; }
    StatsChart* RetrievabilityChart() const { return retrievabilityChart_; }
    StatsChart* ListsChart() const { return listsChart_; }
    StatsChart* GroupsChart() const { return groupsChart_; }
    StatsChart* GivenUpChart() const { return givenUpChart_; }
    QLabel* TypingTile(int index) const { return typingTiles_[size_t(index)]; }
    RadioBoxXP* PageOption(Page page) const { return pageOptions_[size_t(page)]; }
    RadioBoxXP* PeriodOption(int index) const { return periodOptions_[size_t(index)]; }
    ButtonXP* SaveButton() const { return saveButton_; }

private:
    // The log the figures are summed from.
    QString LogPath() const;
    // True when the sums kept since the log-in stand for the log.
    bool KeptSumsHold() const;
    // Shows the figures summed over the log at `logPath`.
    void Told(const QString& logPath);
    void Build();
    void LayOut();
    void ApplyColors(const QString& skinFolder);
    void Fill();
    void FillDayCharts();
    std::vector<ChartSeries> ReviewSeries(int days, QStringList& labels) const;
    void AskAndSaveImage();

    AppState& app_;
    QSize clientSize_;
    SkinnedWindow* skin_ = nullptr;
    QWidget* client_ = nullptr;
    StudyStats stats_;
    QString currentList_;
    ChartColors colors_;
    Page page_ = Overview;
    int period_ = 30;

    QWidget* pageBar_ = nullptr;
    QWidget* periodBar_ = nullptr;
    std::array<RadioBoxXP*, PageCount> pageOptions_{};
    std::array<RadioBoxXP*, 3> periodOptions_{};
    ButtonXP* saveButton_ = nullptr;
    std::array<QWidget*, PageCount> pages_{};
    QLabel* emptyLabel_ = nullptr;
    QLabel* progressLabel_ = nullptr;
    bool loading_ = false;
    // The memory of the user logged in when the window opened, heard while it lives, so that
    // what is studied here or arrives from another computer shows at once.
    StudyMemory* memory_ = nullptr;
    int listener_ = 0;

    std::array<QLabel*, 7> todayTiles_{};
    StudyHeatmap* heatmap_ = nullptr;
    StatsChart* recentChart_ = nullptr;
    QLabel* retentionLabel_ = nullptr;
    QLabel* memoryLabel_ = nullptr;
    StatsChart* reviewsChart_ = nullptr;
    StatsChart* timeChart_ = nullptr;
    StatsChart* forecastChart_ = nullptr;
    StatsChart* statesChart_ = nullptr;
    StatsChart* stabilityChart_ = nullptr;
    StatsChart* retrievabilityChart_ = nullptr;
    StatsChart* listsChart_ = nullptr;
    StatsChart* groupsChart_ = nullptr;
    std::array<QLabel*, 4> typingTiles_{};
    StatsChart* givenUpChart_ = nullptr;
};

// Opens the statistics window of the logged-in user, or brings an open one forward with its
// figures summed again.
void ShowStatsForm(AppState& app, WindowHooks* hooks, QWidget* owner, QPointer<StatsForm>& form);

} // namespace lexarion

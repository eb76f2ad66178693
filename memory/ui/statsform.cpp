/*
 * The statistics window: a skinned window holding a page bar, a period bar for the review charts,
 * a save-image button, and pages of tiles, charts, a study heatmap and rich-text tables. Reload
 * gets a StudyStats either from the kept sums of the logged-in study memory, when they hold for
 * the current settings and time, or by reading the study log, showing progress for a large one.
 * Told then runs Fill, which pushes every figure into the widgets. A change of skin resets the
 * colours and refills, because series colours are copied into the charts. A listener on the memory
 * reloads on each change it reports, and the destructor removes it only while that memory is still
 * the app's.
 */
#include "memory/ui/statsform.h"

#include "core/appstate.h"
#include "core/savelog.h"
#include "core/settings.h"
#include "memory/studymemory.h"
#include "platform/textfile.h"
#include "skin/ui/buttonxp.h"
#include "skin/ui/placecontrol.h"
#include "skin/ui/radioboxxp.h"
#include "skin/ui/skinnedwindow.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <algorithm>

namespace lexarion {

namespace {

// The gap in pixels around the client area and between bars, pages, tiles and charts.
constexpr int Margin = 8;
constexpr int BarHeight = 24;
// The height of the figure tiles on the overview and typing pages.
constexpr int TileHeight = 62;
// The band at the foot of the overview page for the retention table and the memory summary; the
// recent chart takes whatever height is left above it.
constexpr int RetentionHeight = 132;

// Indexed by page number: option i calls ShowPage(Page(i)), so the order must follow the Page
// values.
constexpr std::array<const char*, StatsForm::PageCount> PageCaptions = {"概况", "复习", "记忆",
                                                                        "词表", "打字测试"};
// Parallel to PeriodCaptions: option i sets the period to Periods[i], and SetPeriod finds the
// option again by matching the number of days.
constexpr std::array<int, 3> Periods = {30, 90, 365};
constexpr std::array<const char*, 3> PeriodCaptions = {"30天", "90天", "一年"};
// Indexed like colors_.ratings and the reviews of a day, from Again (index 0) to Easy (index 3).
constexpr std::array<const char*, 4> RatingNames = {"忘记", "困难", "良好", "简单"};

// The tile's HTML: a large bold figure above its caption, both escaped so that a word or caption
// holding markup characters shows as text.
QString Tile(const QString& figure, const QString& caption) {
    return QStringLiteral("<div align=\"center\"><span style=\"font-size:22px; "
                          "font-weight:bold\">%1</span><br>%2</div>")
        .arg(figure.toHtmlEscaped(), caption.toHtmlEscaped());
}

// One decimal place, e.g. 7 of 9 gives "77.8%"; a whole of 0 gives "-" instead of dividing by
// zero.
QString Percent(int part, int whole) {
    if (whole == 0)
        return QStringLiteral("-");
    return QStringLiteral("%1%").arg(100.0 * part / whole, 0, 'f', 1);
}

QString DayLabel(int day) {
    const QDate date = StudyDate(day);
    return QStringLiteral("%1月%2日").arg(date.month()).arg(date.day());
}

QString MinutesText(double minutes) {
    return minutes < 10 && minutes != std::round(minutes) ? QString::number(minutes, 'f', 1)
                                                          : QString::number(std::llround(minutes));
}

// Creates a chart under `parent` with its object name, its title and the sentence it shows while
// it has no data.
StatsChart* MakeChart(QWidget* parent, const char* name, const QString& title,
                      const QString& emptyText) {
    auto* chart = new StatsChart(parent);
    chart->setObjectName(QLatin1String(name));
    chart->SetTitle(title);
    chart->SetEmptyText(emptyText);
    return chart;
}

// A centred rich-text label whose HTML is set later by Fill.
QLabel* MakeTile(QWidget* parent, const QString& name) {
    auto* tile = new QLabel(parent);
    tile->setObjectName(name);
    tile->setTextFormat(Qt::RichText);
    tile->setAlignment(Qt::AlignCenter);
    return tile;
}

} // namespace

// The available desktop less 40×70 pixels for the frame and a panel, clamped between the minimum
// and preferred sizes. For example, 1366×728 available gives 1326×658 when the preferred size is
// larger. Without a primary screen, the preferred size is used.
QSize StatsForm::ClientSizeForScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return PreferredClientSize;
    // Room for the frame and a panel of the desktop.
    const QSize room = screen->availableGeometry().size() - QSize(40, 70);
    return room.boundedTo(PreferredClientSize).expandedTo(MinimumClientSize);
}

namespace {

// A log larger than this takes a noticeable while to read: the window shows the reading.
constexpr qint64 LargeLogBytes = qint64(32) << 20;

} // namespace

// The requested size is clamped the same way as ClientSizeForScreen. Build and LayOut run before
// any Reload, because Fill writes into the widgets they create.
StatsForm::StatsForm(AppState& app, WindowHooks* hooks, QWidget* owner, QSize clientSize)
    : QWidget(owner, Qt::Window), app_(app),
      clientSize_(clientSize.boundedTo(PreferredClientSize).expandedTo(MinimumClientSize)) {
    setObjectName(QStringLiteral("StatsForm"));
    setWindowTitle(StatsTitle.toString());
    // Closing destroys the form, and the QPointer in ShowStatsForm becomes null, so the next call
    // builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    client_ = new QWidget(this);
    client_->resize(clientSize_);
    skin_ = new SkinnedWindow(this, client_, {}, hooks);
    Build();
    LayOut();
    connect(skin_, &SkinnedWindow::SkinApplied, this, &StatsForm::ApplyColors);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    // Only when the log must be read and is large is the reading deferred. Setting loading_ makes
    // Fill show the progress label, and makes any Reload asked for in the meantime return at once.
    if (!KeptSumsHold() && StudyLogBytes(LogPath()) > LargeLogBytes) {
        loading_ = true;
        progressLabel_->setText(StudyLogReadingText(0, 1));
        // A zero-delay timer runs after the constructor returns and the event loop turns, so the
        // window can appear with its progress label before the long read blocks.
        QTimer::singleShot(0, this, [this] {
            loading_ = false;
            Reload();
        });
    } else {
        Reload();
    }
    // memory_ is kept so the destructor can compare it with the app's current memory before
    // removing the listener.
    if ((memory_ = StudyMemoryOf(app_)))
        listener_ = memory_->AddListener([this] { Reload(); });
    // SkinApplied was connected earlier so that the colours of the loaded skin reach every chart
    // through ApplyColors.
    skin_->Load(app_);
}

// If the app's memory is no longer memory_, the listener belonged to a memory that is already gone
// and is not touched.
StatsForm::~StatsForm() {
    // Unless the memory went first (the user logged out).
    if (memory_ && StudyMemoryOf(app_) == memory_)
        memory_->RemoveListener(listener_);
    skin_->Unload();
}

// Creates every widget with its object name. The bars are sized here, and LayOut positions
// everything else.
void StatsForm::Build() {
    pageBar_ = new QWidget(client_);
    pageBar_->setObjectName(QStringLiteral("PageBar"));
    int x = 0;
    for (int i = 0; i < PageCount; ++i) {
        // The typing-test option is wider for its longer caption. x accumulates the widths, so the
        // bar ends up as wide as all its options.
        const int width = i == Typing ? 92 : 66;
        pageOptions_[size_t(i)] = PlaceCaptioned(
            new RadioBoxXP(pageBar_), QStringLiteral("PageOption%1").arg(i),
            QString::fromUtf8(PageCaptions[size_t(i)]), QRect(x, 0, width, BarHeight));
        // i is captured by value, so each option opens its own page.
        connect(pageOptions_[size_t(i)], &RadioBoxXP::Click, this,
                [this, i] { ShowPage(Page(i)); });
        x += width;
    }
    pageBar_->resize(x, BarHeight);

    periodBar_ = new QWidget(client_);
    periodBar_->setObjectName(QStringLiteral("PeriodBar"));
    // The caption is 70 wide and right-aligned, and the options start at 74, leaving a 4-pixel
    // gap.
    auto* periodCaption = PlaceLabel(periodBar_, "PeriodLabel", QStringLiteral("时间范围："),
                                     QRect(0, 0, 70, BarHeight));
    periodCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    x = 74;
    for (size_t i = 0; i < Periods.size(); ++i) {
        periodOptions_[i] =
            PlaceCaptioned(new RadioBoxXP(periodBar_), QStringLiteral("PeriodOption%1").arg(i),
                           QString::fromUtf8(PeriodCaptions[i]), QRect(x, 0, 66, BarHeight));
        // The number of days is captured by value for the option's click.
        const int days = Periods[i];
        connect(periodOptions_[i], &RadioBoxXP::Click, this, [this, days] { SetPeriod(days); });
        x += 66;
    }
    periodBar_->resize(x, BarHeight);

    // The button is placed at the origin, and LayOut moves it to the top right corner.
    saveButton_ = PlaceButton(client_, "SaveImageButton", QStringLiteral("保存图片"), {0, 0});
    connect(saveButton_, &ButtonXP::Click, this, &StatsForm::AskAndSaveImage);

    for (int i = 0; i < PageCount; ++i) {
        pages_[size_t(i)] = new QWidget(client_);
        pages_[size_t(i)]->setObjectName(QStringLiteral("Page%1").arg(i));
    }

    QWidget* overview = pages_[Overview];
    // Each caption is stored as the tile's dynamic "caption" property and read back by Fill, so
    // its order must match the figures array there.
    const std::array<const char*, 7> todayCaptions = {
        "今天复习的单词", "今天的新词", "今天用时", "今天记住", "现在到期", "连续学习", "最长连续"};
    for (size_t i = 0; i < todayTiles_.size(); ++i)
        todayTiles_[i] = MakeTile(overview, QStringLiteral("TodayTile%1").arg(i));
    for (size_t i = 0; i < todayTiles_.size(); ++i)
        todayTiles_[i]->setProperty("caption", QString::fromUtf8(todayCaptions[i]));
    heatmap_ = new StudyHeatmap(overview);
    heatmap_->setObjectName(QStringLiteral("Heatmap"));
    recentChart_ = MakeChart(overview, "RecentChart", QStringLiteral("最近30天每天复习次数"),
                             QStringLiteral("最近30天没有复习过单词。"));
    retentionLabel_ = PlaceLabel(overview, "RetentionLabel", QString(), {});
    retentionLabel_->setTextFormat(Qt::RichText);
    retentionLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    memoryLabel_ = PlaceLabel(overview, "MemoryLabel", QString(), {});
    memoryLabel_->setTextFormat(Qt::RichText);
    memoryLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    memoryLabel_->setWordWrap(true);

    reviewsChart_ = MakeChart(pages_[Reviews], "ReviewsChart", QStringLiteral("每天复习次数"),
                              QStringLiteral("这段时间没有复习过单词。"));
    timeChart_ = MakeChart(pages_[Reviews], "TimeChart", QStringLiteral("每天学习用时（分钟）"),
                           QStringLiteral("这段时间没有记下学习用时。"));
    // Minutes can be fractional, so figures are written by MinutesText and the grid may step by
    // half a minute.
    timeChart_->SetValueText(MinutesText);
    timeChart_->SetMinimumStep(0.5);

    QWidget* memory = pages_[Memory];
    forecastChart_ = MakeChart(memory, "ForecastChart", QStringLiteral("未来30天每天到期的单词"),
                               QStringLiteral("复习集里还没有复习过的单词。"));
    statesChart_ = MakeChart(memory, "StatesChart", QStringLiteral("复习集的单词"),
                             QStringLiteral("复习集是空的：把单词加入生词本，或在复习中评分。"));
    stabilityChart_ =
        MakeChart(memory, "StabilityChart", QStringLiteral("记忆稳定性（记住率降到90%所需天数）"),
                  QStringLiteral("还没有复习过的单词。"));
    retrievabilityChart_ =
        MakeChart(memory, "RetrievabilityChart", QStringLiteral("现在能想起的概率"),
                  QStringLiteral("还没有复习过的单词。"));

    listsChart_ = MakeChart(pages_[Lists], "ListsChart", QStringLiteral("每个词表的进度"),
                            QStringLiteral("没有找到词表。"));
    groupsChart_ = MakeChart(pages_[Lists], "GroupsChart", QStringLiteral("当前词表各组的进度"),
                             QStringLiteral("当前词表没有分组: 在\"通用设置\"中打开分组."));

    for (size_t i = 0; i < typingTiles_.size(); ++i)
        typingTiles_[i] = MakeTile(pages_[Typing], QStringLiteral("TypingTile%1").arg(i));
    givenUpChart_ = MakeChart(pages_[Typing], "GivenUpChart", QStringLiteral("放弃最多的单词"),
                              QStringLiteral("测试中还没有放弃过单词。"));
    // These charts have one column per consecutive day, so only as many labels as fit in one row
    // are written.
    for (StatsChart* days : {recentChart_, reviewsChart_, timeChart_, forecastChart_})
        days->SetDayLabels(true);

    // Shown in place of the pages and page bar while the stats hold nothing and no log is being
    // read.
    emptyLabel_ = PlaceLabel(
        client_, "EmptyLabel",
        QStringLiteral("还没有学习记录。\n\n"
                       "在“单词记忆”中看单词，做必背单词的打字测试，或在“复习”中给单词评分，\n"
                       "每一步都会记下来。学过之后再打开这里，就能看到每天的进度、连续学习的天数\n"
                       "和每个单词的记忆情况。"),
        {});
    emptyLabel_->setAlignment(Qt::AlignCenter);
    emptyLabel_->setWordWrap(true);
    // The empty text and the progress text share one larger font.
    QFont larger = emptyLabel_->font();
    larger.setPixelSize(16);
    emptyLabel_->setFont(larger);
    progressLabel_ = PlaceLabel(client_, "ProgressLabel", QString(), {});
    progressLabel_->setAlignment(Qt::AlignCenter);
    progressLabel_->setFont(larger);
    progressLabel_->hide();

    // Marks the overview page and the first period, 30 days, as the selected options.
    pageOptions_[Overview]->SetValue(true);
    periodOptions_[0]->SetValue(true);
}

// Every position follows from clientSize_: a row of bars along the top, and below it a body shared
// by the empty label, the progress label and all pages.
void StatsForm::LayOut() {
    const int w = clientSize_.width();
    const int h = clientSize_.height();
    pageBar_->move(Margin, Margin);
    saveButton_->move(w - Margin - saveButton_->width(), Margin);
    periodBar_->move(saveButton_->x() - Margin * 2 - periodBar_->width(), Margin);
    // For example, a 900×600 client gives a body at (8, 40) that is 884×544.
    const QRect body(Margin, Margin * 2 + BarHeight, w - 2 * Margin, h - 3 * Margin - BarHeight);
    emptyLabel_->setGeometry(body);
    progressLabel_->setGeometry(body);
    for (QWidget* page : pages_)
        page->setGeometry(body);
    const int pw = body.width();
    const int ph = body.height();

    // Tiles share the width with Margin gaps between them. With seven tiles and pw 884, (884 − 48)
    // / 7 gives 119 pixels each.
    const int tileWidth = (pw - Margin * int(todayTiles_.size() - 1)) / int(todayTiles_.size());
    for (size_t i = 0; i < todayTiles_.size(); ++i)
        todayTiles_[i]->setGeometry(int(i) * (tileWidth + Margin), 0, tileWidth, TileHeight);
    const int heatTop = TileHeight + Margin;
    // The heatmap asks for the height at which its day cells are as large as the width allows. The
    // recent chart fills the space between the heatmap and the retention band.
    const int heatHeight = heatmap_->heightForWidth(pw);
    heatmap_->setGeometry(0, heatTop, pw, heatHeight);
    const int recentTop = heatTop + heatHeight + Margin;
    const int bottom = ph - RetentionHeight;
    recentChart_->setGeometry(0, recentTop, pw, bottom - Margin - recentTop);
    retentionLabel_->setGeometry(0, bottom, pw / 2 - Margin, RetentionHeight);
    memoryLabel_->setGeometry(pw / 2, bottom, pw - pw / 2, RetentionHeight);

    // Two charts stacked with a Margin gap. The lower chart takes the remainder, so an odd height
    // loses no pixel: ph 544 gives 268 and 268, the second starting at 276.
    const int half = (ph - Margin) / 2;
    reviewsChart_->setGeometry(0, 0, pw, half);
    timeChart_->setGeometry(0, half + Margin, pw, ph - half - Margin);

    // The memory page is a 2×2 grid; the right-hand charts take the remaining width in the same
    // way.
    const int col = (pw - Margin) / 2;
    forecastChart_->setGeometry(0, 0, col, half);
    statesChart_->setGeometry(col + Margin, 0, pw - col - Margin, half);
    stabilityChart_->setGeometry(0, half + Margin, col, ph - half - Margin);
    retrievabilityChart_->setGeometry(col + Margin, half + Margin, pw - col - Margin,
                                      ph - half - Margin);

    listsChart_->setGeometry(0, 0, pw, half);
    groupsChart_->setGeometry(0, half + Margin, pw, ph - half - Margin);

    // Four typing tiles with three gaps between them.
    const int typingTile = (pw - Margin * 3) / 4;
    for (size_t i = 0; i < typingTiles_.size(); ++i)
        typingTiles_[i]->setGeometry(int(i) * (typingTile + Margin), 0, typingTile, TileHeight);
    givenUpChart_->setGeometry(0, TileHeight + Margin, pw, ph - TileHeight - Margin);
}

// findChildren reaches the heatmap and every StatsChart. Fill is rerun because series colours are
// copied from colors_ when data is set.
void StatsForm::ApplyColors(const QString& skinFolder) {
    colors_ = ChartColorsOfSkin(skinFolder);
    for (ChartWidget* chart : findChildren<ChartWidget*>())
        chart->SetColors(colors_);
    const QString tileStyle =
        QStringLiteral("QLabel { background: %1; border: 1px solid %2; color: %3; }")
            .arg(colors_.panel.name(), colors_.axis.name(), colors_.text.name());
    for (QLabel* tile : todayTiles_)
        tile->setStyleSheet(tileStyle);
    for (QLabel* tile : typingTiles_)
        tile->setStyleSheet(tileStyle);
    Fill();
}

// True only when a study memory exists and its kept sums hold for the settings and time read now.
bool StatsForm::KeptSumsHold() const {
    const StudyMemory* memory = StudyMemoryOf(app_);
    return memory && memory->HoldsFor(ReadMemorySettings(app_), app_.Now());
}

// The memory's own log while someone is logged in to it, otherwise the user's log path.
QString StatsForm::LogPath() const {
    return StudyMemoryOf(app_) ? StudyMemoryOf(app_)->LogPath() : UserStudyLogPath(app_);
}

void StatsForm::Reload() {
    // Asked again while the log is being read (the command given twice): the reading goes on.
    if (loading_)
        return;
    const QString logPath = LogPath();
    const StatsInput input = StatsInputOf(app_);
    // Kept for the title of the groups chart, which Fill writes.
    currentList_ = input.currentList;
    // The sums kept since the log-in are drawn at once; the log is read only when they cannot
    // stand for it (no one logged in, other settings, a clock that has moved past events it
    // took for future ones).
    if (const StudyMemory* memory = StudyMemoryOf(app_);
        memory && memory->HoldsFor(input.settings, input.now)) {
        stats_ = memory->Stats(input);
        Told(logPath);
        return;
    }
    std::function<void(qint64, qint64)> progress;
    // A large log is read with progress. The stats are cleared first, so Fill hides the pages and
    // shows the progress label.
    if (StudyLogBytes(logPath) > LargeLogBytes) {
        loading_ = true;
        stats_ = StudyStats();
        Fill();
        // Updates the label and processes events, excluding user input, so the window repaints but
        // no click acts in the middle of the read.
        progress = [this](qint64 read, qint64 size) {
            progressLabel_->setText(StudyLogReadingText(read, size));
            if (isVisible())
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
    }
    // For a small log, progress stays empty and the read reports nothing.
    stats_ = ComputeStudyStats(logPath, input, progress);
    loading_ = false;
    Told(logPath);
}

// Fill runs on both paths of Reload, the kept sums and the read log.
void StatsForm::Told(const QString& logPath) {
    Fill();
    // A clock that once ran ahead is told once in a run of the program, not at every opening.
    if (stats_.futureEvents > 0 && app_.saveLog->FirstNotice(logPath, u"future"))
        ShowProgramMessage(app_, FutureEventsMessage(stats_), StatsTitle.toString(),
                           MessageIcon::Information);
}

// Hides every page while the stats are empty. The period bar shows only on the reviews page, the
// one whose charts it changes.
void StatsForm::ShowPage(Page page) {
    page_ = page;
    pageOptions_[size_t(page)]->SetValue(true);
    const bool empty = stats_.Empty();
    for (int i = 0; i < PageCount; ++i)
        pages_[size_t(i)]->setVisible(!empty && i == page);
    periodBar_->setVisible(!empty && page == Reviews);
}

// Also marks the matching option when the period is set from elsewhere. Only the day charts depend
// on the period, so only they are refilled.
void StatsForm::SetPeriod(int days) {
    period_ = days;
    for (size_t i = 0; i < Periods.size(); ++i) {
        if (Periods[i] == days)
            periodOptions_[i]->SetValue(true);
    }
    FillDayCharts();
}

void StatsForm::Fill() {
    const bool empty = stats_.Empty();
    // While the log is being read, the stats are empty, but the progress label shows instead of
    // the empty text.
    emptyLabel_->setVisible(empty && !loading_);
    progressLabel_->setVisible(loading_);
    pageBar_->setVisible(!empty);
    ShowPage(page_);

    const TodayFigures& t = stats_.todayFigures;
    // In the order of the captions set in Build: reviewed, new, time, recalled share, due, current
    // streak, longest streak.
    const std::array<QString, 7> figures = {QString::number(t.wordsReviewed),
                                            QString::number(t.newWords),
                                            DurationText(t.milliseconds),
                                            Percent(t.recalled, t.reviews),
                                            QString::number(t.dueNow),
                                            QStringLiteral("%1天").arg(stats_.currentStreak),
                                            QStringLiteral("%1天").arg(stats_.longestStreak)};
    for (size_t i = 0; i < todayTiles_.size(); ++i)
        todayTiles_[i]->setText(Tile(figures[i], todayTiles_[i]->property("caption").toString()));
    // Tile 3 (the share recalled) and tile 5 (the current streak) also show their raw counts under
    // the mouse.
    todayTiles_[3]->setToolTip(
        QStringLiteral("今天复习 %1 次，记住 %2 次").arg(t.reviews).arg(t.recalled));
    todayTiles_[5]->setToolTip(QStringLiteral("一共学习了 %1 天").arg(stats_.studyDays));
    // The heatmap is given the form's own member again on every Fill, so it follows each reload.
    heatmap_->SetStats(&stats_);

    // True retention: the first review of a known word each day, by young and mature.
    QString table = QStringLiteral(
        "<b>真实记住率</b>（每个单词每天只算第一次复习）<table cellspacing=\"0\" cellpadding=\"3\">"
        "<tr><th></th><th align=\"right\">年轻</th><th align=\"right\">成熟</th>"
        "<th align=\"right\">合计</th></tr>");
    const std::array<const char*, RetentionPeriodCount> periods = {"今天", "昨天", "最近一周",
                                                                   "最近一月"};
    // One row for each period, with young, mature and total cells. Each cell shows the percentage
    // and its counts, e.g. 45 of 50 gives "90.0% (45/50)".
    for (size_t i = 0; i < periods.size(); ++i) {
        const RetentionFigures& r = stats_.retention[i];
        const auto cell = [](int part, int whole) {
            return QStringLiteral("<td align=\"right\">%1 (%2/%3)</td>")
                .arg(Percent(part, whole))
                .arg(part)
                .arg(whole);
        };
        table += QStringLiteral("<tr><td>%1</td>%2%3%4</tr>")
                     .arg(QString::fromUtf8(periods[i]), cell(r.youngRecalled, r.young),
                          cell(r.matureRecalled, r.mature),
                          cell(r.youngRecalled + r.matureRecalled, r.young + r.mature));
    }
    retentionLabel_->setText(table + QStringLiteral("</table>"));
    // The four counts are new, learning, young and mature, in the order the summary writes them. A
    // count of damaged log lines is added only when it is above zero.
    const auto& s = stats_.memoryStates;
    memoryLabel_->setText(
        QStringLiteral("<b>记忆</b><br>复习集：新词 %1 个，学习中 %2 个，年轻 %3 个，成熟 %4 个"
                       "<br>估计现在记得 <b>%5</b> 个单词（每个单词能想起的概率之和）"
                       "<br>一共复习 %6 次，学习了 %7 天%8")
            .arg(s[0])
            .arg(s[1])
            .arg(s[2])
            .arg(s[3])
            .arg(std::llround(stats_.knownWords))
            .arg(stats_.totalReviews)
            .arg(stats_.studyDays)
            .arg(stats_.skippedLines > 0
                     ? QStringLiteral("<br>学习记录中有 %1 行已损坏，没有计入。")
                           .arg(stats_.skippedLines)
                     : QString()));

    // The review and time charts are filled by the same code that SetPeriod uses.
    FillDayCharts();

    // The first column is labelled today, and each later column with the date of today + i.
    QStringList forecastLabels;
    std::vector<double> forecast;
    for (int i = 0; i < ForecastDays; ++i) {
        forecastLabels << (i == 0 ? QStringLiteral("今天") : DayLabel(stats_.today + i));
        forecast.push_back(stats_.forecast[size_t(i)]);
    }
    forecastChart_->SetData(forecastLabels, {{QStringLiteral("到期"), colors_.accent, forecast}},
                            StatsChart::Mode::Stacked);

    statesChart_->SetData({QStringLiteral("新词"), QStringLiteral("学习中"), QStringLiteral("年轻"),
                           QStringLiteral("成熟")},
                          {{QStringLiteral("单词"),
                            colors_.accent,
                            {double(s[0]), double(s[1]), double(s[2]), double(s[3])}}},
                          StatsChart::Mode::Stacked);

    // Each bound closes a bucket: the first is "<b", the middle ones "a-b", and one more label
    // "≥last" covers the rest. Bounds 1, 7 and 30 would give four labels.
    QStringList stabilityLabels;
    double previous = 0;
    for (const double bound : StabilityBucketBounds) {
        stabilityLabels << (previous == 0 ? QStringLiteral("<%1天").arg(bound)
                                          : QStringLiteral("%1-%2天").arg(previous).arg(bound));
        previous = bound;
    }
    stabilityLabels << QStringLiteral("≥%1天").arg(previous);
    stabilityChart_->SetData(
        stabilityLabels,
        {{QStringLiteral("单词"), colors_.accent,
          std::vector<double>(stats_.stability.begin(), stats_.stability.end())}},
        StatsChart::Mode::Stacked);

    // Ten-percent buckets: "0-10%", "10-20%" and so on.
    QStringList retrievabilityLabels;
    for (int i = 0; i < RetrievabilityBucketCount; ++i)
        retrievabilityLabels << QStringLiteral("%1-%2%").arg(i * 10).arg(i * 10 + 10);
    retrievabilityChart_->SetData(
        retrievabilityLabels,
        {{QStringLiteral("单词"), colors_.accent,
          std::vector<double>(stats_.retrievability.begin(), stats_.retrievability.end())}},
        StatsChart::Mode::Stacked);

    // Each figure of a list holds the next, so the bars are drawn over one another.
    const auto progressSeries = [this](const auto& rows) {
        // Works for list rows and group rows alike, giving four series from largest to smallest.
        // In Overlaid mode they are drawn in that order, so each smaller bar lies over the one
        // that holds it.
        std::array<std::vector<double>, 4> v;
        for (const auto& row : rows) {
            v[0].push_back(row.words);
            v[1].push_back(row.met);
            v[2].push_back(row.inReviewSet);
            v[3].push_back(row.mature);
        }
        return std::vector<ChartSeries>{{QStringLiteral("单词"), colors_.words, v[0]},
                                        {QStringLiteral("见过"), colors_.met, v[1]},
                                        {QStringLiteral("在复习集"), colors_.accent, v[2]},
                                        {QStringLiteral("成熟"), colors_.mature, v[3]}};
    };
    QStringList listLabels;
    for (const ListProgress& list : stats_.lists)
        listLabels << list.list;
    listsChart_->SetData(listLabels, progressSeries(stats_.lists), StatsChart::Mode::Overlaid);
    QStringList groupLabels;
    // Counts the groups flagged as planned; a nonzero count is added to the chart's title.
    int planned = 0;
    for (const GroupProgress& group : stats_.groups) {
        groupLabels << QStringLiteral("第%1组%2")
                           .arg(group.group)
                           .arg(group.planned ? QStringLiteral("（计划已学）") : QString());
        planned += group.planned;
    }
    groupsChart_->SetTitle(
        QStringLiteral("当前词表 %1 各组的进度%2")
            .arg(currentList_, planned > 0
                                   ? QStringLiteral("（学习计划已学到第 %1 组）").arg(planned)
                                   : QString()));
    groupsChart_->SetData(groupLabels, progressSeries(stats_.groups), StatsChart::Mode::Overlaid);

    const TypingFigures& typing = stats_.typing;
    // The share of first-try right answers is computed from the same two counts as the tiles
    // before it, with "-" when there are no tests.
    typingTiles_[0]->setText(Tile(QString::number(typing.tests), QStringLiteral("测试次数")));
    typingTiles_[1]->setText(
        Tile(QString::number(typing.firstTryRight), QStringLiteral("一次打对")));
    typingTiles_[2]->setText(Tile(QString::number(typing.gaveUp), QStringLiteral("放弃")));
    typingTiles_[3]->setText(
        Tile(Percent(typing.firstTryRight, typing.tests), QStringLiteral("一次打对的比例")));
    QStringList givenUpWords;
    std::vector<double> givenUp;
    // One column per word, in the order of mostGivenUp, drawn in the colour of Again.
    for (const auto& [word, count] : typing.mostGivenUp) {
        givenUpWords << word;
        givenUp.push_back(count);
    }
    givenUpChart_->SetData(givenUpWords,
                           {{QStringLiteral("放弃次数"), colors_.ratings[0], givenUp}},
                           StatsChart::Mode::Stacked);
}

// The reviews of the `days` up to today, stacked by rating.
std::vector<ChartSeries> StatsForm::ReviewSeries(int days, QStringList& labels) const {
    // The `days` ending today: with days 30 and today 500, that is days 471 to 500. The labels are
    // appended in the same order, and there is one series for each rating.
    std::array<std::vector<double>, 4> byRating;
    for (int day = stats_.today - days + 1; day <= stats_.today; ++day) {
        labels << DayLabel(day);
        const DayFigures figures = stats_.Day(day);
        for (size_t r = 0; r < 4; ++r)
            byRating[r].push_back(figures.reviews[r]);
    }
    std::vector<ChartSeries> series;
    for (size_t r = 0; r < 4; ++r)
        series.push_back({QString::fromUtf8(RatingNames[r]), colors_.ratings[r], byRating[r]});
    return series;
}

// Each label list is passed by reference and filled by ReviewSeries within the same call, since
// all arguments are evaluated before SetData runs.
void StatsForm::FillDayCharts() {
    QStringList recentLabels;
    recentChart_->SetData(recentLabels, ReviewSeries(30, recentLabels), StatsChart::Mode::Stacked);
    QStringList labels;
    // These labels are reused for the time chart, which covers the same days.
    reviewsChart_->SetData(labels, ReviewSeries(period_, labels), StatsChart::Mode::Stacked);
    std::vector<double> minutes;
    // Milliseconds to minutes: 90,000 ms gives 1.5.
    for (int day = stats_.today - period_ + 1; day <= stats_.today; ++day)
        minutes.push_back(double(stats_.Day(day).milliseconds) / 60'000.0);
    timeChart_->SetData(labels, {{QStringLiteral("分钟"), colors_.accent, minutes}},
                        StatsChart::Mode::Stacked);
}

// Reduces the result to success or failure.
bool StatsForm::SaveImage(const QString& path) {
    return SaveImageFault(path) == SaveFault::None;
}

// The whole form is grabbed and encoded as PNG in memory, so a failed encoding returns before the
// file is touched; ReplaceFile then writes the bytes.
SaveFault StatsForm::SaveImageFault(const QString& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!grab().save(&buffer, "PNG"))
        return SaveFault::Failed;
    return ReplaceFile(path, bytes);
}

void StatsForm::AskAndSaveImage() {
    const QString suggested = QDir::home().filePath(
        QStringLiteral("学习统计-%1.png").arg(app_.Now().toString("yyyyMMdd")));
    // The flag is saved and restored around the modal dialog, so a dialog already showing keeps it
    // set afterwards.
    const bool wasShowing = app_.dialogShowing;
    app_.dialogShowing = true;
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("保存图片"), suggested,
                                                QStringLiteral("PNG 图片 (*.png)"));
    app_.dialogShowing = wasShowing;
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    // The extension is added unless the name already ends in ".png" in any case.
    if (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        path += QStringLiteral(".png");
    // The learner is told where the picture went, or why it did not, at once.
    const SaveFault fault = SaveImageFault(path);
    const QString shown = QDir::toNativeSeparators(path);
    if (fault == SaveFault::None)
        ShowProgramMessage(app_, QStringLiteral("图片已保存到：\n%1").arg(shown),
                           StatsTitle.toString(), MessageIcon::Information);
    else
        ShowProgramMessage(
            app_, QStringLiteral("无法保存图片：\n%1\n\n%2").arg(shown, SaveFaultText(fault)),
            StatsTitle.toString(), MessageIcon::Error);
}

// Does nothing without a current user. A single form is kept through the QPointer: a live one is
// reloaded and brought to the front, otherwise a new one is built.
void ShowStatsForm(AppState& app, WindowHooks* hooks, QWidget* owner, QPointer<StatsForm>& form) {
    if (app.currentUser.isEmpty())
        return;
    if (!form)
        form = new StatsForm(app, hooks, owner);
    else
        form->Reload();
    form->show();
    form->raise();
    form->activateWindow();
}

} // namespace lexarion

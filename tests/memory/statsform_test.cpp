// The statistics window as a real window over a seeded study log: today's figures and the
// streaks, the calendar and the charts with their tooltips, the period, the pages, saving the
// window as a picture, the empty log, and both skins at the smallest and the largest size.

#include "core/appstate.h"
#include "core/settings.h"
#include "memory/studymemory.h"
#include "memory/ui/statsform.h"
#include "skin/ui/buttonxp.h"
#include "skin/ui/radioboxxp.h"
#include "support/recordingpresenter.h"
#include "support/savegrab.h"
#include "support/studyentries.h"
#include "support/userfixture.h"

#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace lexarion;
using namespace lexarion::testing;

namespace {

QByteArray Line(StudyEventKind kind, const char* word, const QDateTime& time, int rating = 0,
                qint64 answer = 1000) {
    return FormatStudyLogLine(Event(kind, word, time, rating, answer));
}

// How far apart two colours are, as the eye roughly takes them (0 to 441).
double Distance(const QColor& a, const QColor& b) {
    return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
}

// A grade of `word` of `list` at `time`, Good, as the review reports it.
StudyEvent GradedAt(const QString& word, const QString& list, const QDateTime& time) {
    StudyEvent graded;
    graded.kind = StudyEventKind::Graded;
    graded.word = word;
    graded.list = list;
    graded.time = time;
    graded.rating = 3;
    return graded;
}

// The help text's point: a tile shows its figure as written.
bool Shows(const QLabel* tile, const QString& figure) {
    return tile->text().contains(u'>' + figure + u'<');
}

} // namespace

class StatsFormTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void todayAndStreaksAsSeeded();
    void calendarShadesAndTellsEachDay();
    void reviewChartsFollowThePeriod();
    void pagesMemoryListsAndTyping();
    void savesTheWholeWindowAsPng();
    void savingTellsWhereThePictureWentOrWhyNot();
    void anEmptyLogSaysHowToFillIt();
    void aLargeLogIsReadWhileTheWindowShowsHowFar();
    void theSumsKeptSinceTheLogInAreDrawnAtOnce();
    void anOpenWindowFollowsTheStudyOfEveryComputer();
    void aClockThatRanAheadIsToldOnce();
    void bothSkinsBothSizes_data();
    void bothSkinsBothSizes();

private:
    StatsForm* Open(QSize size = StatsForm::PreferredClientSize);
    void Seed();
    void SeedLarge();

    std::unique_ptr<UserFixture> f_;
    QDateTime now_;
    QPointer<StatsForm> form_;
};

void StatsFormTest::init() {
    f_ = std::make_unique<UserFixture>();
    f_->folder.Write("Dicts/cet-4.wsl",
                     Gb(";四级\r\nabandon#放弃\r\nability#能力\r\nable#能够的\r\n"
                        "about#关于\r\nabove#在上面\r\n"));
    f_->folder.Write("users/Alice/MyDict.wsl", Gb(";生词本\r\nabsorb#吸收\r\n"));
    SettingsBatch(f_->app)
        .Set(setting::ShowAsGroup, true)
        .Set(setting::GroupSize, 2)
        .Set(setting::RunPlan, true)
        .Set(setting::LastPlanGroup, 2)
        .Write();
    now_ = At(2026, 6, 10, 21, 0);
    f_->app.SetClock([this] { return now_; });
}

void StatsFormTest::cleanup() {
    delete form_;
    f_.reset();
}

// Three days in a row up to today, one day before a gap: streak 3, longest 3.
void StatsFormTest::Seed() {
    using K = StudyEventKind;
    QByteArray log = QByteArray(StudyLogHeader) + '\n';
    log += Line(K::Graded, "abandon", At(2026, 6, 1, 9, 0), 3);
    log += Line(K::Graded, "abandon", At(2026, 6, 8, 9, 0), 3);
    log += Line(K::Graded, "ability", At(2026, 6, 9, 9, 0), 1);
    log += Line(K::Graded, "ability", At(2026, 6, 10, 3, 59), 3); // still 9 June
    log += Line(K::Graded, "abandon", At(2026, 6, 10, 20, 0), 4, 4000);
    log += Line(K::Graded, "able", At(2026, 6, 10, 20, 1), 3, 2000);
    log += Line(K::Shown, "about", At(2026, 6, 10, 20, 2), 0, -1);
    log += Line(K::GaveUp, "above", At(2026, 6, 10, 20, 3), 0, -1);
    log += "torn line\n";
    f_->folder.Write("users/Alice/studylog.txt", log);
}

// The seeded log after 40 MB of words shown.
void StatsFormTest::SeedLarge() {
    Seed();
    const QByteArray seeded = f_->folder.Read("users/Alice/studylog.txt");
    QByteArray log = QByteArray(StudyLogHeader) + '\n';
    const QByteArray shown = Line(StudyEventKind::Shown, "about", At(2026, 6, 1, 9, 0), 0, -1);
    log += shown.repeated(40 * 1024 * 1024 / shown.size());
    log += seeded.sliced(seeded.indexOf('\n') + 1);
    f_->folder.Write("users/Alice/studylog.txt", log);
}

StatsForm* StatsFormTest::Open(QSize size) {
    form_ = new StatsForm(f_->app, nullptr, nullptr, size);
    form_->show();
    [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(form_.data());
    return form_;
}

void StatsFormTest::todayAndStreaksAsSeeded() {
    Seed();
    StatsForm* form = Open();
    QCOMPARE(form->windowTitle(), u"学习统计"_qs);
    QVERIFY(!form->EmptyLabel()->isVisible());
    QVERIFY(form->PageWidget(StatsForm::Overview)->isVisible());
    // abandon, able and "above" (given up in the typing test: Again); able and above are new.
    QVERIFY2(Shows(form->TodayTile(0), u"3"_qs), qPrintable(form->TodayTile(0)->text()));
    QVERIFY(Shows(form->TodayTile(1), u"2"_qs));
    QVERIFY(Shows(form->TodayTile(2), u"6秒"_qs));
    QVERIFY(Shows(form->TodayTile(3), u"66.7%"_qs));
    QVERIFY(Shows(form->TodayTile(5), u"3天"_qs));
    QVERIFY(Shows(form->TodayTile(6), u"3天"_qs));
    QCOMPARE(form->TodayTile(5)->toolTip(), u"一共学习了 4 天"_qs);
    QVERIFY(form->RetentionLabel()->text().contains(u"100.0% (1/1)"_qs));
    QVERIFY(form->MemoryLabel()->text().contains(u"1 行已损坏"_qs));
}

void StatsFormTest::calendarShadesAndTellsEachDay() {
    Seed();
    StatsForm* form = Open();
    StudyHeatmap* map = form->Heatmap();
    const int today = form->Stats().today;
    QCOMPARE(StudyDate(today), QDate(2026, 6, 10));
    QCOMPARE(map->Level(today), 4);
    QCOMPARE(map->Level(today - 1), 3); // two reviews against today's three
    QCOMPARE(map->Level(today - 3), 0);
    QCOMPARE(map->DayAt(map->DayCentre(today)), today);
    QCOMPARE(map->DayAt(map->DayCentre(today - 200)), today - 200);
    QCOMPARE(map->ToolTipAt(map->DayCentre(today - 1)),
             u"2026年6月9日 星期二\n复习 2 次，学习记录 2 条\n用时 2秒"_qs);
    QCOMPARE(map->ToolTipAt(map->DayCentre(today - 5)), u"2026年6月5日 星期五\n没有学习"_qs);
    // Beyond today, nothing.
    QCOMPARE(map->DayAt(map->DayCentre(today + 1)), 0);
}

void StatsFormTest::reviewChartsFollowThePeriod() {
    Seed();
    StatsForm* form = Open();
    QTest::mouseClick(form->PageOption(StatsForm::Reviews), Qt::LeftButton);
    QCOMPARE(form->CurrentPage(), StatsForm::Reviews);
    QVERIFY(form->PageWidget(StatsForm::Reviews)->isVisible());
    StatsChart* chart = form->ReviewsChart();
    QCOMPARE(chart->ColumnAt(chart->ColumnCentre(29)), 29);
    QCOMPARE(chart->ToolTipAt(chart->ColumnCentre(29)),
             u"6月10日\n忘记：1\n困难：0\n良好：1\n简单：1\n合计：3"_qs);
    QCOMPARE(chart->ToolTipAt(chart->ColumnCentre(0)).section(u'\n', 0, 0), u"5月12日"_qs);
    QTest::mouseClick(form->PeriodOption(1), Qt::LeftButton);
    QCOMPARE(form->Period(), 90);
    QCOMPARE(chart->ToolTipAt(chart->ColumnCentre(0)).section(u'\n', 0, 0), u"3月13日"_qs);
    QCOMPARE(chart->ToolTipAt(chart->ColumnCentre(89)).section(u'\n', 5), u"合计：3"_qs);
    StatsChart* time = form->TimeChart();
    QCOMPARE(time->ToolTipAt(time->ColumnCentre(89)), u"6月10日\n分钟：0.1"_qs);
}

void StatsFormTest::pagesMemoryListsAndTyping() {
    Seed();
    StatsForm* form = Open();
    form->ShowPage(StatsForm::Memory);
    QVERIFY(form->PageWidget(StatsForm::Memory)->isVisible());
    QVERIFY(!form->PageWidget(StatsForm::Overview)->isVisible());
    StatsChart* states = form->StatesChart();
    // absorb waits in the book; above failed at first sight, ability's Good on the day of its
    // lapse and able's first Good leave them on their learning steps; abandon (Good a week
    // apart, then Easy) is mature.
    QCOMPARE(states->ToolTipAt(states->ColumnCentre(0)), u"新词\n单词：1"_qs);
    QCOMPARE(states->ToolTipAt(states->ColumnCentre(1)), u"学习中\n单词：3"_qs);
    QCOMPARE(states->ToolTipAt(states->ColumnCentre(2)), u"年轻\n单词：0"_qs);
    QCOMPARE(states->ToolTipAt(states->ColumnCentre(3)), u"成熟\n单词：1"_qs);
    QVERIFY(!form->ForecastChart()->IsEmpty());

    form->ShowPage(StatsForm::Lists);
    StatsChart* lists = form->ListsChart();
    QCOMPARE(lists->ToolTipAt(lists->ColumnCentre(0)),
             u"cet-4.wsl\n单词：5\n见过：5\n在复习集：4\n成熟：1"_qs);
    QCOMPARE(lists->ToolTipAt(lists->ColumnCentre(1)).section(u'\n', 0, 2),
             u"MyDict.wsl\n单词：1\n见过：0"_qs);
    StatsChart* groups = form->GroupsChart();
    QCOMPARE(groups->ToolTipAt(groups->ColumnCentre(1)),
             u"第2组（计划已学）\n单词：2\n见过：2\n在复习集：1\n成熟：0"_qs);
    QCOMPARE(groups->ToolTipAt(groups->ColumnCentre(2)).section(u'\n', 0, 0), u"第3组"_qs);

    form->ShowPage(StatsForm::Typing);
    QVERIFY(Shows(form->TypingTile(0), u"1"_qs));
    QVERIFY(Shows(form->TypingTile(2), u"1"_qs));
    StatsChart* givenUp = form->GivenUpChart();
    QCOMPARE(givenUp->ToolTipAt(givenUp->ColumnCentre(0)), u"above\n放弃次数：1"_qs);
}

void StatsFormTest::savesTheWholeWindowAsPng() {
    Seed();
    StatsForm* form = Open();
    QTemporaryDir dir;
    const QString path = dir.filePath(u"统计.png"_qs);
    QVERIFY(form->SaveImage(path));
    QImage image(path, "PNG");
    QCOMPARE(image.size(), form->size() * form->devicePixelRatio());
    QVERIFY(!form->SaveImage(dir.filePath(u"missing/x.png"_qs)));
}

// "保存图片" through its file dialog: the learner is told where the picture went, and when it
// could not be written, where and why not.
void StatsFormTest::savingTellsWhereThePictureWentOrWhyNot() {
    Seed();
    StatsForm* form = Open();
    RecordingPresenter messages(f_->app);
    QTemporaryDir dir;
    const auto saveAs = [&](const QString& path) {
        QTimer::singleShot(0, [path] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->setOption(QFileDialog::DontConfirmOverwrite);
            dialog->selectFile(path);
            static_cast<QDialog*>(dialog)->accept();
        });
        QTest::mouseClick(form->SaveButton(), Qt::LeftButton);
    };
    const QString picture = dir.filePath(u"本周"_qs);
    saveAs(picture);
    QVERIFY(QImage(picture + u".png"_qs, "PNG").size() == form->size() * form->devicePixelRatio());
    QCOMPARE(messages.shown.size(), size_t(1));
    QCOMPARE(messages.shown[0].text, u"图片已保存到：\n"_qs + picture + u".png"_qs);
    QCOMPARE(messages.shown[0].title, u"学习统计"_qs);
    QCOMPARE(messages.shown[0].icon, MessageIcon::Information);

    // The learner chose to replace a picture kept read-only.
    const QString kept = dir.filePath(u"保留.png"_qs);
    QFile file(kept);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::ReadGroup));
    saveAs(kept);
    QCOMPARE(messages.shown.size(), size_t(2));
    QCOMPARE(messages.shown[1].text, u"无法保存图片：\n"_qs + kept + u"\n\n这个文件是只读的。"_qs);
    QCOMPARE(messages.shown[1].icon, MessageIcon::Error);
}

void StatsFormTest::anEmptyLogSaysHowToFillIt() {
    StatsForm* form = Open();
    QVERIFY(form->Stats().Empty());
    QVERIFY(form->EmptyLabel()->isVisible());
    QVERIFY(form->EmptyLabel()->text().contains(u"单词记忆"_qs));
    for (int page = 0; page < StatsForm::PageCount; ++page)
        QVERIFY(!form->PageWidget(StatsForm::Page(page))->isVisible());
    QVERIFY(form->SaveButton()->isVisible());
}

// A log of tens of megabytes: the window opens at once and says how far the reading is, then
// shows the same figures as over the small log.
void StatsFormTest::aLargeLogIsReadWhileTheWindowShowsHowFar() {
    SeedLarge();

    // Made, not yet shown: the reading waits for the window to be up.
    form_ = new StatsForm(f_->app, nullptr, nullptr, StatsForm::PreferredClientSize);
    StatsForm* form = form_;
    QVERIFY(form->Loading());
    QVERIFY(!form->ProgressLabel()->isHidden());
    QCOMPARE(form->ProgressLabel()->text(), u"正在读取学习记录……0%"_qs);
    QVERIFY(form->EmptyLabel()->isHidden());
    form->show();
    QTRY_VERIFY_WITH_TIMEOUT(!form->Loading(), 120000);
    QVERIFY(!form->ProgressLabel()->isVisible());
    QVERIFY(Shows(form->TodayTile(0), u"3"_qs));
    QCOMPARE(form->Stats().currentStreak, 3);
    QCOMPARE(form->Stats().skippedLines, 1);
}

// Logged in, the window draws the sums the program keeps from the log-in on, at once: a large
// log is not read again, and what is studied since counts as soon as it is done.
void StatsFormTest::theSumsKeptSinceTheLogInAreDrawnAtOnce() {
    SeedLarge();
    StudyMemory memory(UserFilePath(f_->app, u"studylog.txt"_qs),
                       UserFilePath(f_->app, u"MyDict.wsl"_qs), ReadMemorySettings(f_->app), now_);
    f_->app.studyEvents = &memory;
    f_->app.studyMemory = &memory;
    memory.Report(GradedAt(u"about"_qs, u"cet-4.wsl"_qs, now_));

    form_ = new StatsForm(f_->app, nullptr, nullptr, StatsForm::PreferredClientSize);
    StatsForm* form = form_;
    QVERIFY(!form->Loading());
    QVERIFY(form->ProgressLabel()->isHidden());
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QVERIFY2(Shows(form->TodayTile(0), u"4"_qs), qPrintable(form->TodayTile(0)->text()));
    QCOMPARE(form->Stats().currentStreak, 3);
    QCOMPARE(form->Stats().skippedLines, 1);
    // The figures are the program's own, not a reading of the file: a log cut short behind its
    // back changes nothing until the next log-in.
    f_->folder.Write("users/Alice/studylog.txt", QByteArray(StudyLogHeader) + '\n');
    form->Reload();
    QVERIFY(Shows(form->TodayTile(0), u"4"_qs));
    f_->app.studyEvents = nullptr;
    f_->app.studyMemory = nullptr;
}

// While the window is open, what is studied here and what another computer sharing the user's
// folder studied (its log read again when it arrives) shows in it at once.
void StatsFormTest::anOpenWindowFollowsTheStudyOfEveryComputer() {
    Seed();
    auto memory = std::make_unique<StudyMemory>(
        ComputerStudyLogPath(UserFilePath(f_->app, QString())),
        UserFilePath(f_->app, u"MyDict.wsl"_qs), ReadMemorySettings(f_->app), now_);
    f_->app.studyMemory = memory.get();
    StatsForm* form = Open();
    QVERIFY2(Shows(form->TodayTile(0), u"3"_qs), qPrintable(form->TodayTile(0)->text()));
    f_->folder.Write("users/Alice/studylog-laptop.txt",
                     QByteArray(StudyLogHeader) + '\n' +
                         Line(StudyEventKind::Graded, "about", now_.addSecs(-60), 3));
    memory->Reread();
    QVERIFY2(Shows(form->TodayTile(0), u"4"_qs), qPrintable(form->TodayTile(0)->text()));
    memory->Report(GradedAt(u"absorb"_qs, u"MyDict.wsl"_qs, now_));
    QVERIFY2(Shows(form->TodayTile(0), u"5"_qs), qPrintable(form->TodayTile(0)->text()));
    // The user logs out with the window open: the window outlives the memory.
    f_->app.studyMemory = nullptr;
    memory.reset();
    delete form_;
}

// Events dated in the future leave today's figures as they are and are told once in a run of
// the program, not at every opening.
void StatsFormTest::aClockThatRanAheadIsToldOnce() {
    Seed();
    const QByteArray ahead = Line(StudyEventKind::Graded, "zebra", At(2027, 3, 1, 9, 0), 3) +
                             Line(StudyEventKind::Graded, "about", At(2026, 6, 10, 20, 30), 3);
    f_->folder.Write("users/Alice/studylog.txt",
                     f_->folder.Read("users/Alice/studylog.txt") + ahead);
    RecordingPresenter messages(f_->app);
    StatsForm* form = Open();
    QVERIFY(Shows(form->TodayTile(0), u"4"_qs));
    QCOMPARE(form->Stats().currentStreak, 3);
    QCOMPARE(messages.shown.size(), size_t(1));
    QCOMPARE(messages.shown[0].text, FutureEventsMessage(form->Stats()));
    QVERIFY(messages.shown[0].text.contains(u"2027年3月1日"_qs));
    form->Reload();
    QCOMPARE(messages.shown.size(), size_t(1));
}

void StatsFormTest::bothSkinsBothSizes_data() {
    QTest::addColumn<QString>("skin");
    QTest::addColumn<QSize>("size");
    QTest::newRow("WindowsXP smallest") << u"WindowsXP"_qs << StatsForm::MinimumClientSize;
    QTest::newRow("WindowsXP largest") << u"WindowsXP"_qs << StatsForm::PreferredClientSize;
    QTest::newRow("Jade smallest") << u"Jade"_qs << StatsForm::MinimumClientSize;
    QTest::newRow("Jade largest") << u"Jade"_qs << StatsForm::PreferredClientSize;
}

void StatsFormTest::bothSkinsBothSizes() {
    QFETCH(QString, skin);
    QFETCH(QSize, size);
    Seed();
    f_->folder.CopySkins(QStringLiteral(LEXARION_SKIN_SOURCE_DIR));
    WriteSetting(f_->app, u"General"_qs, u"SkinFolder"_qs, skin);
    StatsForm* form = Open(size);
    const ChartColors colors = ChartColorsOfSkin(f_->folder.File(u"Skins/"_qs + skin));
    for (int page = 0; page < StatsForm::PageCount; ++page) {
        form->ShowPage(StatsForm::Page(page));
        for (QWidget* child : form->findChildren<QWidget*>()) {
            if (!child->isVisible() || child->isWindow())
                continue;
            const QRect inWindow(child->mapTo(form, QPoint(0, 0)), child->size());
            QVERIFY2(form->rect().contains(inWindow), qPrintable(child->objectName()));
            // Siblings of the pages never overlap.
            for (QWidget* sibling :
                 child->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (sibling != child && sibling->isVisible() && qobject_cast<StatsChart*>(child) &&
                    qobject_cast<StatsChart*>(sibling))
                    QVERIFY(!sibling->geometry().intersects(child->geometry()));
            }
        }
        SaveGrab(form, u"stats-%1-%2x%3-page%4.png"_qs.arg(skin)
                           .arg(size.width())
                           .arg(size.height())
                           .arg(page));
    }
    // 成熟 is never drawn in the red of 忘记; the words of a list and those met differ plainly.
    const std::vector<ChartSeries>& progress = form->ListsChart()->Series();
    QCOMPARE(progress[0].name, u"单词"_qs);
    QCOMPARE(progress[1].name, u"见过"_qs);
    QCOMPARE(progress[3].name, u"成熟"_qs);
    const QString shown =
        QStringList({colors.ratings[0].name(), colors.ratings[1].name(), progress[0].color.name(),
                     progress[1].color.name(), progress[2].color.name(), progress[3].color.name()})
            .join(u' ');
    for (const QColor& warm : {colors.ratings[0], colors.ratings[1]}) {
        const int hues = std::abs(progress[3].color.hsvHue() - warm.hsvHue());
        QVERIFY2(std::min(hues, 360 - hues) > 60, qPrintable(shown));
        QVERIFY2(Distance(progress[3].color, warm) > 100, qPrintable(shown));
    }
    // All words a neutral grey, the words met in the accent's hue.
    QVERIFY2(progress[0].color.hsvSaturation() < 40, qPrintable(shown));
    QVERIFY2(progress[1].color.hsvSaturation() > 80, qPrintable(shown));
    QVERIFY2(Distance(progress[0].color, progress[1].color) > 80, qPrintable(shown));
    for (size_t i = 0; i + 1 < progress.size(); ++i)
        QVERIFY(Distance(progress[i].color, progress[i + 1].color) > 50);

    // Every category of the stability and recall charts keeps its label, whole; the labels of
    // a chart of days stay whole inside it, the last (today) too.
    form->ShowPage(StatsForm::Memory);
    for (StatsChart* chart : {form->StabilityChart(), form->RetrievabilityChart()}) {
        const auto labels = chart->PlacedLabels();
        QCOMPARE(labels.size(), chart->Series()[0].values.size());
        for (size_t i = 0; i < labels.size(); ++i) {
            QVERIFY2(!labels[i].text.contains(u'…'), qPrintable(labels[i].text));
            QVERIFY(chart->rect().contains(labels[i].rect));
            for (size_t j = 0; j < i; ++j)
                QVERIFY2(!labels[i].rect.intersects(labels[j].rect),
                         qPrintable(labels[i].text + u' ' + labels[j].text));
        }
    }
    form->ShowPage(StatsForm::Reviews);
    for (const int days : {30, 90, 365}) {
        form->SetPeriod(days);
        const auto labels = form->ReviewsChart()->PlacedLabels();
        QVERIFY(labels.size() > 4);
        for (const auto& label : labels) {
            QVERIFY2(!label.text.contains(u'…'), qPrintable(label.text));
            QVERIFY2(form->ReviewsChart()->rect().contains(label.rect), qPrintable(label.text));
        }
    }

    // The charts draw in the skin's colours.
    form->ShowPage(StatsForm::Reviews);
    const QImage chart = form->ReviewsChart()->grab().toImage();
    QCOMPARE(QColor(chart.pixel(3, 3)), colors.panel);
    QCOMPARE(QColor(chart.pixel(0, 0)), colors.axis);
}

QTEST_MAIN(StatsFormTest)
#include "statsform_test.moc"

// The learner's own memory weights on the general settings' 复习 page, over a program folder
// with a real study log: the fit in the background, what it tells, the weights kept on OK and
// the replay (and its snapshot) following them, and the way back to the defaults.

#include "core/appstate.h"
#include "core/settings.h"
#include "core/settingsstore.h"
#include "memory/memorysnapshot.h"
#include "memory/studymemory.h"
#include "skin/ui/buttonxp.h"
#include "skin/ui/sliderxp.h"
#include "skin/ui/tablepagexp.h"
#include "support/savegrab.h"
#include "support/simulatedlearner.h"
#include "support/userfixture.h"
#include "tools/memoryweights.h"
#include "tools/ui/settingform.h"

#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

using namespace lexarion;

namespace {

void Click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Alice, whose memory fades faster than the average learner's, with her log of `reviews`.
struct Fixture : lexarion::testing::UserFixture {
    QDateTime now = QDateTime(QDate(2026, 9, 1), QTime(10, 0));
    std::optional<StudyMemory> memory;

    explicit Fixture(int reviews) {
        folder.CopySkins(QStringLiteral(LEXARION_SKIN_SOURCE_DIR));
        folder.Write("users/Alice/config.ini", "[General]\r\nSkinFolder=WindowsXP\r\n");
        lexarion::testing::LearnerPlan plan;
        plan.reviews = reviews;
        plan.weights[20] = 0.5;
        plan.weights[0] = 0.05;
        folder.Write("users/Alice/studylog.txt", lexarion::testing::SimulatedStudyLog(plan));
        app.SetClock([this] { return now; });
        LogIn();
    }
    void LogIn() {
        memory.reset();
        memory.emplace(UserFilePath(app, QStringView(StudyLogFileName).toString()), QString(),
                       ReadMemorySettings(app), now);
        app.studyEvents = &*memory;
        app.studyMemory = &*memory;
        // As the study session keeps it: the settings as they change.
        OnSettingsChanged(app, &session, [this] { memory->SetSettings(ReadMemorySettings(app)); });
    }
    QObject session;
};

// "…准确度：从 66.2% 到 67.9%。" -> {66.2, 67.9}
std::pair<double, double> Percentages(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("从 ([0-9.]+)% 到 ([0-9.]+)%"));
    const QRegularExpressionMatch m = pattern.match(text);
    return {m.captured(1).toDouble(), m.captured(2).toDouble()};
}

// "今后 30 天每天约复习 35 次；…" -> 35
int ReviewsADay(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("每天约复习 ([0-9]+) 次"));
    return pattern.match(text).captured(1).toInt();
}

} // namespace

class MemoryWeightsTest : public QObject {
    Q_OBJECT
private slots:
    void fitsInTheBackgroundAndOkUsesTheNewWeights();
    void tooFewReviewsLeaveTheFitOff();
    void textsInPlainWords();
};

void MemoryWeightsTest::fitsInTheBackgroundAndOkUsesTheNewWeights() {
    Fixture f(4000);
    const fsrs::MemoryState before = f.memory->Model().Find(u"word0")->state;
    auto* form = new SettingForm(f.app, nullptr);
    form->SetQuestion([](const QString&, const QString&, bool) { return false; });
    QSignalSpy closed(form, &SettingForm::Closed);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    form->Page(5)->SetValue(true);
    QVERIFY(!form->DefaultWeightsButton()->isEnabled());
    QTRY_VERIFY(form->FitOffered());
    QVERIFY(form->FitStateLabel()->text().endsWith(QStringLiteral(" 次隔天的复习")));
    QCOMPARE(form->FitResultLabel()->text(), QStringLiteral("现在使用默认的记忆权重。"));

    // Beside the retention: what it costs a day, and the cheapest retention once it is found.
    QTRY_VERIFY_WITH_TIMEOUT(form->RetentionCostLabel()->text().contains(u"最省时的保持率约为"),
                             20000);
    const int usual = ReviewsADay(form->RetentionCostLabel()->text());
    QVERIFY(usual > 0);
    form->RetentionSlider()->SetValue(97);
    QTRY_VERIFY(ReviewsADay(form->RetentionCostLabel()->text()) > usual);
    form->RetentionSlider()->SetValue(90);
    QTRY_COMPARE(ReviewsADay(form->RetentionCostLabel()->text()), usual);

    // The fit runs on its own thread: the dialog goes on handling events, and hears the
    // progress as it goes.
    QSignalSpy progress(form->WeightsFit(), &MemoryWeightsFit::Progress);
    QTest::mouseClick(form->FitLink(), Qt::LeftButton, {}, QPoint(20, 10));
    QVERIFY(!form->FitOffered());
    QVERIFY(form->FitStateLabel()->text().startsWith(QStringLiteral("正在优化")));
    QTRY_VERIFY_WITH_TIMEOUT(
        form->FitResultLabel()->text().startsWith(QStringLiteral("预测你是否记得的准确度：从 ")),
        60000);
    QVERIFY(progress.count() > 1);
    QCOMPARE(progress.last().at(0).toInt(), 100);
    const auto [was, now] = Percentages(form->FitResultLabel()->text());
    QVERIFY2(now > was + 0.5, qPrintable(form->FitResultLabel()->text()));
    QCOMPARE(form->FitStateLabel()->text(), QStringLiteral("按“确定”后使用"));
    QVERIFY(form->DefaultWeightsButton()->isEnabled());
    lexarion::testing::SaveGrab(form, "settingform-weights.png");
    // Nothing is kept before OK.
    QVERIFY(!Read(f.app, setting::MemoryWeights));

    Click(form->OKButton());
    QTRY_COMPARE(closed.count(), 1);
    const std::optional<std::array<double, 21>> stored =
        ParseWeights(Read(f.app, setting::MemoryWeights).value_or(QString()));
    QVERIFY(stored);
    QVERIFY(*stored != fsrs::Parameters::Default().w);
    // The learner's steep forgetting was found.
    QVERIFY((*stored)[20] > 0.25);
    // The model was replayed with them at once.
    QVERIFY(f.memory->Model().Settings().parameters.w == *stored);
    const fsrs::MemoryState after = f.memory->Model().Find(u"word0")->state;
    QVERIFY(after.stability != before.stability);

    // The next log-in trusts the snapshot of that replay, made with the new weights, and
    // comes to the same states.
    QVERIFY(QFile::exists(
        MemorySnapshotPath(UserFilePath(f.app, QStringView(StudyLogFileName).toString()))));
    f.LogIn();
    QCOMPARE(f.memory->ReplayedEntries(), 0);
    QCOMPARE(f.memory->Model().Find(u"word0")->state.stability, after.stability);

    // 恢复默认, then OK: back to the published weights, and the model with them.
    form = new SettingForm(f.app, nullptr);
    form->SetQuestion([](const QString&, const QString&, bool) { return false; });
    QSignalSpy closedAgain(form, &SettingForm::Closed);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QCOMPARE(form->FitResultLabel()->text(), QStringLiteral("现在使用按你的记录优化的记忆权重。"));
    QVERIFY(form->DefaultWeightsButton()->isEnabled());
    Click(form->DefaultWeightsButton());
    QCOMPARE(form->FitResultLabel()->text(), QStringLiteral("恢复默认的记忆权重。"));
    Click(form->OKButton());
    QTRY_COMPARE(closedAgain.count(), 1);
    QVERIFY(!Read(f.app, setting::MemoryWeights));
    QVERIFY(f.memory->Model().Settings().parameters.w == fsrs::Parameters::Default().w);
    QCOMPARE(f.memory->Model().Find(u"word0")->state.stability, before.stability);
}

// A closed dialog stops its fit; a log with too few reviews leaves the button off and says how
// many more are needed.
void MemoryWeightsTest::tooFewReviewsLeaveTheFitOff() {
    Fixture f(80);
    auto* form = new SettingForm(f.app, nullptr);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QTRY_VERIFY(form->WeightsFit()->PredictableReviews() >= 0);
    const int reviews = form->WeightsFit()->PredictableReviews();
    QVERIFY(reviews < MinimumFitReviews);
    QVERIFY(!form->FitOffered());
    QCOMPARE(form->FitResultLabel()->text(),
             QStringLiteral("再有 %1 次隔天的复习，就可以按你的记录优化。")
                 .arg(MinimumFitReviews - reviews));
    form->close();
}

void MemoryWeightsTest::textsInPlainWords() {
    FitMetrics before;
    before.logLoss = 0.4;
    FitMetrics after;
    after.logLoss = 0.35;
    QCOMPARE(FitSummaryText(before, after),
             QStringLiteral("预测你是否记得的准确度：从 67.0% 到 70.5%"));
    QCOMPARE(ReviewsNeededText(63), QStringLiteral("再有 1 次隔天的复习，就可以按你的记录优化。"));
}

QTEST_MAIN(MemoryWeightsTest)
#include "memoryweights_test.moc"

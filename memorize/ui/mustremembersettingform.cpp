/*
 * A settings dialog for the must-remember test. The constructor builds the "常规" and "规则" pages and
 * fills their checks and number boxes from the stored settings. The number boxes are corrected by
 * `Normalise` as they are edited. `确定` writes the changed values in one batch and accepts, while
 * `取消` rejects without writing. `done` unloads the skin once and, if the feature is enabled
 * afterwards, emits `MustRememberWanted`.
 */
#include "memorize/ui/mustremembersettingform.h"

#include "core/appstate.h"
#include "core/settingkeys.h"
#include "core/settings.h"
#include "memorize/mustremember.h"
#include "memorize/ui/wordstyle.h"
#include "platform/numbertext.h"
#include "skin/ui/buttonxp.h"
#include "skin/ui/checkboxxp.h"
#include "skin/ui/placecontrol.h"
#include "skin/ui/skinnedwindow.h"
#include "skin/ui/tablepagexp.h"
#include "skin/ui/textboxxp.h"

#include <QLabel>

namespace lexarion {

namespace {

CheckBoxXP* AddCheck(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
    // Creates the check and gives it its object name, caption and geometry through
    // `PlaceCaptioned`.
    return PlaceCaptioned(new CheckBoxXP(parent), QLatin1String(name), caption, geometry);
}

// The box has no limit or validation of its own: only `Normalise` and `WriteSettings` keep its
// value at 1 or more.
TextBoxXP* AddNumberBox(QWidget* parent, const char* name, QRect geometry) {
    auto* box = new TextBoxXP(parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(geometry);
    return box;
}

} // namespace

MustRememberSettingForm::MustRememberSettingForm(AppState& app, WindowHooks* hooks, QWidget* owner)
    : QDialog(owner), app_(app) {
    // Held for the whole build. The `Change` connections are only made after the boxes are filled,
    // and `Normalise` also uses this flag to ignore its own nested edits.
    loading_ = true;
    setObjectName(QStringLiteral("MustRememberSettingForm"));
    setWindowTitle(QStringLiteral("Lexarion - [不得不记单词设置]"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* client = new QWidget(this);
    client->resize(400, 262);
    skin_ = new SkinnedWindow(this, client, {}, hooks);

    // Both pages share one area; the panel indices 0 and 1 order them as tabs.
    const QRect pageArea(10, 10, 380, 206);
    generalPage_ = new TablePageXP(client);
    generalPage_->setObjectName(QStringLiteral("TablePageXP1"));
    generalPage_->SetCaption(QStringLiteral("常规"));
    generalPage_->SetPanelIndex(0);
    generalPage_->setGeometry(pageArea);
    rulePage_ = new TablePageXP(client);
    rulePage_->setObjectName(QStringLiteral("TablePageXP2"));
    rulePage_->SetCaption(QStringLiteral("规则"));
    rulePage_->SetPanelIndex(1);
    rulePage_->setGeometry(pageArea);

    enableCheck_ = AddCheck(generalPage_, "EnableMustRememberCheck",
                            QStringLiteral("启动不得不记单词功能"), QRect(20, 44, 240, 24));
    PlaceLabel(generalPage_, "", QStringLiteral("显示间隔(分钟)"), QRect(20, 80, 110, 22));
    intervalText_ = AddNumberBox(generalPage_, "ShowIntervalText", QRect(134, 79, 60, 22));
    memoryCurveCheck_ = AddCheck(generalPage_, "ByMemoryCurveCheck",
                                 QStringLiteral("按记忆曲线选词"), QRect(20, 108, 240, 22));
    auto* explanation =
        PlaceLabel(generalPage_, "",
                   QStringLiteral("启动不得不记单词这项功能后,每隔几分钟程序就会弹出一个窗口,"
                                  "只有你正确输入指定的单词后才可以关闭窗口,故称为不得不记单词."),
                   QRect(20, 138, 340, 56));
    explanation->setWordWrap(true);
    explanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    PlaceLabel(rulePage_, "", QStringLiteral("1.输入前显示以下内容."), QRect(20, 36, 300, 22));
    showWordCheck_ =
        AddCheck(rulePage_, "ShowWordCheck", QStringLiteral("显示单词"), QRect(36, 60, 200, 22));
    showExplanationCheck_ = AddCheck(rulePage_, "ShowExplanationCheck",
                                     QStringLiteral("显示中文解释"), QRect(36, 84, 200, 22));
    showPronounceCheck_ = AddCheck(rulePage_, "ShowPronounceCheck", QStringLiteral("显示音标"),
                                   QRect(36, 108, 200, 22));
    PlaceLabel(rulePage_, "", QStringLiteral("2.不懂单词时,罚写该单词."), QRect(20, 140, 300, 22));
    PlaceLabel(rulePage_, "", QStringLiteral("罚写次数"), QRect(36, 168, 70, 22));
    repeatText_ = AddNumberBox(rulePage_, "RepeatTimesText", QRect(110, 167, 60, 22));
    // Opens on the general page.
    generalPage_->SetValue(true);

    okButton_ = new ButtonXP(client);
    okButton_->setObjectName(QStringLiteral("OKButton"));
    okButton_->SetCaption(QStringLiteral("确定"));
    okButton_->move(234, 228);
    cancelButton_ = new ButtonXP(client);
    cancelButton_->setObjectName(QStringLiteral("CancelButton"));
    cancelButton_->SetCaption(QStringLiteral("取消"));
    cancelButton_->move(316, 228);

    // The enable check reads `IsMustRememberEnabled` rather than the raw setting, while
    // `WriteSettings` stores it under `setting::EnableMustRemember`.
    enableCheck_->SetValue(IsMustRememberEnabled(app_));
    intervalText_->SetText(QString::number(Read(app_, setting::ShowInterval)));
    // Each show check is paired with a pointer to its setting key, so the three are read the same
    // way.
    for (auto [check, key] : {std::pair{showWordCheck_, &setting::TestShowWord},
                              std::pair{showExplanationCheck_, &setting::TestShowExplanation},
                              std::pair{showPronounceCheck_, &setting::TestShowPronounce}})
        check->SetValue(Read(app_, *key));
    repeatText_->SetText(QString::number(Read(app_, setting::RepeatTimes)));
    memoryCurveCheck_->SetValue(Read(app_, setting::ByMemoryCurve));

    connect(intervalText_, &TextBoxXP::Change, this, [this] { Normalise(intervalText_); });
    connect(repeatText_, &TextBoxXP::Change, this, [this] { Normalise(repeatText_); });
    connect(okButton_, &ButtonXP::Click, this, [this] {
        WriteSettings();
        accept();
    });
    connect(cancelButton_, &ButtonXP::Click, this, &QDialog::reject);

    skin_->Load(app_);
    loading_ = false;
}

MustRememberSettingForm::~MustRememberSettingForm() {
    skin_->Unload();
}

void MustRememberSettingForm::Normalise(TextBoxXP* box) {
    // Edits made during the build, or made by this method itself, are skipped.
    if (loading_)
        return;
    // `SetText` below raises `Change` again; the flag makes that nested call return at once.
    loading_ = true;
    // The minimum is 1, the same floor `WriteSettings` uses when it stores the box.
    const QString clamped = ClampToMinimum(box->Text(), 1);
    if (clamped != box->Text()) {
        // The box is only rewritten when the corrected text differs, so valid typing keeps its
        // caret where it is.
        box->SetText(clamped);
        // Selected, so that the next digit typed replaces what the box put there itself.
        box->SetSelStart(0);
        box->SetSelLength(int(clamped.size()));
    }
    loading_ = false;
}

void MustRememberSettingForm::WriteSettings() {
    // Only what the user changed is written, in one rewrite. A box still holding what the file
    // held before (the boxes are normalised only as they are edited) is written as a count.
    SettingsBatch(app_)
        .Changed(setting::EnableMustRemember, enableCheck_->Value())
        .Changed(setting::TestShowWord, showWordCheck_->Value())
        .Changed(setting::TestShowExplanation, showExplanationCheck_->Value())
        .Changed(setting::TestShowPronounce, showPronounceCheck_->Value())
        .Changed(setting::ByMemoryCurve, memoryCurveCheck_->Value())
        .Changed(setting::ShowInterval, ClampedWholeNumber(intervalText_->Text(), 1))
        .Changed(setting::RepeatTimes, ClampedWholeNumber(repeatText_->Text(), 1))
        .Write();
}

// `QDialog::done` runs first. The `closed_` flag makes the skin unload and the signal fire only on
// the first call, even if `done` is called again.
void MustRememberSettingForm::done(int result) {
    QDialog::done(result);
    if (closed_)
        return;
    closed_ = true;
    skin_->Unload();
    // Checked after any write from `确定`, so a feature just switched on asks for the test at once,
    // and one switched off does not.
    if (IsMustRememberEnabled(app_))
        emit MustRememberWanted();
}

} // namespace lexarion

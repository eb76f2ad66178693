/*
 * Builds the about dialog as a 456 × 270 client area inside a skinned frame: the about picture at
 * the left, word-wrapped text labels beside and below it, a sunken rule, this computer's id, and
 * an OK button. Every control is created before the skin is loaded, and the destructor unloads the
 * skin again.
 */
#include "app/ui/aboutform.h"

#include "app/publisher.h"
#include "core/appstate.h"
#include "core/settings.h"
#include "memory/studylog.h"
#include "platform/computerid.h"
#include "skin/ui/buttonxp.h"
#include "skin/ui/skinnedwindow.h"

#include <QFrame>
#include <QLabel>

namespace lexarion {

AboutForm::AboutForm(AppState& app, WindowHooks* hooks, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("关于本软件"));
    // The dialog frees itself once closed, so a caller must not keep its pointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* client = new QWidget(this);
    client->resize(456, 270);
    skin_ = new SkinnedWindow(this, client, {}, hooks);

    auto* image = new QLabel(client);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(QPixmap(ProgramFilePath(app, QStringLiteral("Pictures/About.bmp"))));
    image->setGeometry(18, 18, 96, 96);

    // Each label starts at x 132 with width 306, to the right of the 96-pixel picture; labels that
    // must run under the picture get a new geometry afterwards.
    const auto label = [client](const char* name, const QString& text, int y, int h) {
        auto* l = new QLabel(text, client);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(132, y, 306, h);
        l->setWordWrap(true);
        return l;
    };
    QLabel* title =
        label("TitleLabel", QStringLiteral("软件名称: ") + ProductName.toString(), 20, 22);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    label("VersionLabel", QStringLiteral("版本: ") + ProductVersion.toString(), 44, 22);
    label("RightsLabel", RightsNotice.toString(), 68, 40);
    label("WebSiteLabel", QStringLiteral("详情请访问: ") + HomePageAddress.toString(), 110, 22);
    auto* line = new QFrame(client);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(18, 140, 420, 4);
    auto* warning = label("WarningLabel", TermsOfUseNotice.toString(), 150, 66);
    // The terms span 18 to 438, the same width as the rule above them, instead of the helper's
    // narrower column.
    warning->setGeometry(18, 150, 420, 66);

    // The name this computer's study log is written under in a user's folder synced with
    // other computers.
    QLabel* computer = label("ComputerLabel", QStringLiteral("本机编号：") + ComputerId(), 230, 22);
    // Narrowed to 330 pixels so that it ends before the OK button placed at x 362 on the same row.
    computer->setGeometry(18, 230, 330, 22);
    computer->setToolTip(QStringLiteral("本机的学习记录写在用户文件夹的 %1 中")
                             .arg(ComputerStudyLogName(ComputerId())));

    auto* ok = new ButtonXP(client);
    ok->setObjectName(QStringLiteral("ButtonXP1"));
    ok->SetCaption(QStringLiteral("确定"));
    ok->move(362, 226);
    // With WA_DeleteOnClose set, accepting the dialog also deletes it.
    connect(ok, &ButtonXP::Click, this, &QDialog::accept);
    skin_->Load(app);
}

AboutForm::~AboutForm() {
    skin_->Unload();
}

} // namespace lexarion

// The help window: the help pages of the program folder shown in the program's own window,
// moving between pages with back and forward, links out of the pages handed to the system.

#include "app/ui/helpform.h"
#include "core/appstate.h"
#include "platform/urlopener.h"
#include "skin/ui/buttonxp.h"
#include "skin/ui/windowhooks.h"
#include "support/tempprogramfolder.h"

#include <QFile>
#include <QPointer>
#include <QTextBrowser>
#include <QtTest>

using namespace lexarion;
using lexarion::testing::TempProgramFolder;

namespace {

// Stands in for the system's link handler: each address passed to Open is appended to opened and
// reported as opened, so the test can see which links left the window.
class RecordingOpener : public UrlOpener {
public:
    QStringList opened;
    bool Open(const QString& address) override {
        opened << address;
        return true;
    }
};

} // namespace

class HelpFormTest : public QObject {
    Q_OBJECT
private slots:
    void showsThePagesAndFollowsTheirLinks();
    void saysSoWhenTheHelpIsMissing();
    void theShippedHelpExplainsTheStudyWindowsAndTheGrades();
    void escapeAndAltF4Close_data();
    void escapeAndAltF4Close();
};

void HelpFormTest::showsThePagesAndFollowsTheirLinks() {
    TempProgramFolder folder;
    folder.Write("help/index.html", "<html><body><h1>Index</h1><a href=\"more.html\">more</a>"
                                    "<a href=\"https://example.org/\">site</a></body></html>");
    folder.Write("help/more.html", "<html><body><h1>More</h1></body></html>");
    AppState app(folder.Path());
    WindowHooks hooks;
    RecordingOpener opener;
    // A QPointer turns null when the form is destroyed, which lets the end of the test see the
    // close button delete the window.
    QPointer<HelpForm> form = new HelpForm(app, &hooks, &opener);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QCOMPARE(form->windowTitle(), u"Lexarion - [帮助]"_qs);
    QVERIFY(hooks.IsHooked(form));
    QTextBrowser* browser = form->Browser();
    QVERIFY(browser->toPlainText().contains("Index"));
    // On the first page there is no history yet, so Back starts disabled.
    QVERIFY(!form->BackButton()->Enabled());

    // Emitting anchorClicked stands for a click; the relative link is resolved inside the help
    // folder, so the second page's heading appears and Back becomes enabled.
    emit browser->anchorClicked(QUrl("more.html"));
    QVERIFY(browser->toPlainText().contains("More"));
    QVERIFY(form->BackButton()->Enabled());
    emit form->BackButton()->Click();
    QVERIFY(browser->toPlainText().contains("Index"));
    QVERIFY(form->ForwardButton()->Enabled());

    // An absolute web link is handed once to the opener, and the browser stays on the page it
    // already showed.
    emit browser->anchorClicked(QUrl("https://example.org/"));
    QCOMPARE(opener.opened, QStringList{"https://example.org/"});
    QVERIFY(browser->toPlainText().contains("Index"));

    emit form->CloseButton()->Click();
    // QTRY_VERIFY keeps the event loop running, so a deletion deferred after the close has time to
    // happen; the hooks must also have let go of the window.
    QTRY_VERIFY(!form);
    QVERIFY(hooks.HookedWindows().isEmpty());
}

void HelpFormTest::saysSoWhenTheHelpIsMissing() {
    TempProgramFolder folder;
    AppState app(folder.Path());
    // Null hooks and opener are accepted here; delete-on-close is switched off because the form
    // lives on the stack and must not be deleted by Qt.
    HelpForm form(app, nullptr, nullptr);
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    // Without help/index.html in the folder, the browser shows exactly MissingHelpText.
    QCOMPARE(form.Browser()->toPlainText(), MissingHelpText.toString());
}

// The shipped pages, as the learner reaches them from the contents at the top: what the review,
// the grades, 认识/不认识, the statistics, the import and the list manager are for.
void HelpFormTest::theShippedHelpExplainsTheStudyWindowsAndTheGrades() {
    TempProgramFolder folder;
    // The real index.html and help.css are copied from the folder named by
    // LEXARION_HELP_SOURCE_DIR into the temporary help folder, so the pages that ship are the ones
    // checked.
    for (const char* name : {"index.html", "help.css"}) {
        QFile source(QStringLiteral(LEXARION_HELP_SOURCE_DIR "/") + QLatin1String(name));
        QVERIFY(source.open(QIODevice::ReadOnly));
        folder.Write(QStringLiteral("help/") + QLatin1String(name), source.readAll());
    }
    AppState app(folder.Path());
    HelpForm form(app, nullptr, nullptr);
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    QTextBrowser* browser = form.Browser();
    const QString contents = browser->toPlainText();
    // Each topic pairs an anchor in index.html, the link text expected in the contents, and
    // phrases expected once the browser has jumped to that anchor.
    const struct {
        const char* anchor;
        const char* link;
        QStringList says;
    } topics[] = {
        {"daily",
         "今日学习",
         {"新词 8/20 · 复习 35/80 · 约 12 分钟", "不知道", "我认识", "Esc", "学习步长", "输入法"}},
        {"review",
         "复习和评分",
         {"今日待复习", "空格", "1 忘记", "2 困难", "3 良好", "4 简单", "Ctrl"}},
        {"knowword", "认识/不认识", {"“认识”记为“良好”", "“不认识”记为“忘记”"}},
        {"stats", "学习统计", {"概况", "记忆", "保存图片", "告诉你保存在哪里"}},
        {"import", "导入词库", {"CSV", "Anki", "KVTML", "导入"}},
        {"lists", "词库管理", {"查找", "撤销", "导出", "正在学习的词库不能删除"}},
    };
    for (const auto& topic : topics) {
        QVERIFY2(contents.contains(QString::fromUtf8(topic.link)), topic.link);
        // A fragment-only URL such as "#daily" moves within the same document, so the text read
        // afterwards is still the whole page.
        emit browser->anchorClicked(QUrl(u'#' + QLatin1String(topic.anchor)));
        const QString page = browser->toPlainText();
        for (const QString& phrase : topic.says)
            QVERIFY2(page.contains(phrase),
                     qPrintable(QString::fromUtf8(topic.link) + u' ' + phrase));
    }
}

// Two rows: Esc with no modifier, and F4 with Alt.
void HelpFormTest::escapeAndAltF4Close_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addRow("Esc") << int(Qt::Key_Escape) << Qt::KeyboardModifiers();
    QTest::addRow("Alt+F4") << int(Qt::Key_F4) << Qt::KeyboardModifiers(Qt::AltModifier);
}

// The keys reach the window while its page, which holds the keyboard, is being read.
void HelpFormTest::escapeAndAltF4Close() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    TempProgramFolder folder;
    folder.Write("help/index.html", "<html><body><h1>Index</h1></body></html>");
    AppState app(folder.Path());
    QPointer<HelpForm> form = new HelpForm(app, nullptr, nullptr);
    form->show();
    // The window must be active before keys are sent; focus then goes to the browser so the key
    // arrives there first and the form still has to close.
    QVERIFY(QTest::qWaitForWindowActive(form));
    form->Browser()->setFocus();
    QTest::keyClick(form->Browser(), Qt::Key(key), modifiers);
    QTRY_VERIFY(!form);
}

QTEST_MAIN(HelpFormTest)
#include "helpform_test.moc"

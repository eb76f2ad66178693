// Lexarion: starts with the login window; everything else follows from there.

#include "app/ui/fontsetup.h"
#include "app/ui/shell.h"
#include "core/appstate.h"
#include "core/settings.h"
#include "platform/applicationfontregistrar.h"
#include "platform/desktopsession.h"
#include "platform/desktopurlopener.h"
#include "platform/fullscreencheck.h"
#include "platform/portalhotkeys.h"
#include "platform/programfolder.h"
#include "platform/qttranslation.h"
#include "platform/speechmodule.h"
#include "platform/systemtrayicon.h"
#include "platform/terminationsignals.h"
#include "platform/userinstance.h"
#include "platform/xcbhotkeys.h"
#include "skin/ui/accessibleskin.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <cstdlib>

namespace {

// The running program's state and shell while an abrupt end can still reach them.
lexarion::AppState* runningState = nullptr;
const lexarion::Shell* runningShell = nullptr;

// When the display goes away, Qt reports "The X11 connection broke" and ends the process with
// exit(), bypassing the event loop; this runs then. Every change is written as it is made, so
// it only writes again what a failed save left in memory. No window and no message box can be
// shown any more: failures go to the error output only.
void SaveOnAbruptEnd() {
    if (!runningState || !runningShell || runningShell->Finishing())
        return;
    runningState->SetMessagePresenter(nullptr);
    if (!runningState->currentUser.isEmpty() && runningShell->Console())
        lexarion::SaveUserFiles(*runningState);
}

// The X server's key grabs where the program runs on X11; natively on Wayland, the desktop
// portal's shortcuts where the desktop offers them; else none (the hot-key page says so).
std::unique_ptr<lexarion::HotKeys> CreateDesktopHotKeys(lexarion::HotKeys::Delivery delivery) {
    std::unique_ptr<lexarion::HotKeys> keys = lexarion::CreateSystemHotKeys(delivery);
    if (keys->Reach() != lexarion::HotKeyReach::Nowhere)
        return keys;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    // Before any other portal call on the connection: the desktop keeps the shortcuts under the
    // menu entry's name, and newer portals open no shortcut session for a program without one.
    lexarion::RegisterWithDesktopPortal(bus, QString::fromLatin1(lexarion::LexarionDesktopEntry));
    if (lexarion::PortalHotKeys::Offered(bus))
        return std::make_unique<lexarion::PortalHotKeys>(bus, std::move(delivery));
    return keys;
}

// Clears the pointers before the objects they name go at the end of main().
struct AbruptEndGuard {
    ~AbruptEndGuard() {
        runningState = nullptr;
        runningShell = nullptr;
    }
};

} // namespace

int main(int argc, char** argv) {
    using namespace lexarion;
    ChooseDisplayPlatform(argc, argv);
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QString::fromLatin1(LexarionDesktopEntry));
    QApplication::setQuitOnLastWindowClosed(false);
    InstallQtChineseTranslation();
    InstallSkinAccessibility();
    AppState app(
        ProgramFolderFor(QString::fromLocal8Bit(argv[0]), QCoreApplication::applicationDirPath()));
    SetUpFontSubstitutes();
    {
        // Read as what it is: telling the format by content would load every image plugin.
        QImageReader icon(ProgramFilePath(app, QStringLiteral("Pictures/Lexarion.png")), "png");
        icon.setAutoDetectImageFormat(false);
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon.read())));
    }

    DesktopUrlOpener opener;
    ApplicationFontRegistrar registrar;
    UserInstance instance;
    Shell shell(app, {[] { return std::make_unique<SystemTrayIcon>(); },
                      [] { return std::make_unique<ModuleSpeech>(); }, &opener, &registrar,
                      UserFontFolder(), &CreateDesktopHotKeys, &AnotherProgramIsFullScreen,
                      [&instance](const QString& userFolder) {
                          return instance.ClaimFolder(userFolder) !=
                                 UserInstance::Claim::RunningElsewhere;
                      }});
    // A second start for the same user brings this copy forward.
    QObject::connect(&instance, &UserInstance::BringForwardRequested, &shell, &Shell::BringToFront);
    const AbruptEndGuard guard;
    runningState = &app;
    runningShell = &shell;
    std::atexit(&SaveOnAbruptEnd);
    QObject::connect(&shell, &Shell::Finished, &application, &QCoreApplication::exit,
                     Qt::QueuedConnection);
    // The end of the session and kills run the same shutdown as closing the console.
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::Received, &shell, &Shell::Terminate);
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &shell, &Shell::Terminate,
                     Qt::DirectConnection);
    shell.Start();
    const int code = application.exec();
    // A second copy for a running user's folder ends here; the running one comes forward.
    instance.AskHolderForward();
    return code;
}

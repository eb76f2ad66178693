/*
 * Decides, before the application object exists, whether a Wayland session should run on X11. The
 * environment is read through a lookup function, so the choice can be worked out for any
 * environment, and ChooseDisplayPlatform applies it to the process.
 */
#include "platform/desktopsession.h"

#include <QtGlobal>

namespace lexarion {

namespace {

QString ProcessEnvironment(const char* name) {
    return qEnvironmentVariable(name);
}

// Both the separate and the "=" forms count; only the option's presence matters, not the platform
// it names.
bool NamesPlatform(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        if (argument == u"-platform" || argument == u"--platform" ||
            argument.startsWith(u"-platform=") || argument.startsWith(u"--platform="))
            return true;
    }
    return false;
}

} // namespace

bool InWaylandSession(const EnvironmentLookup& environment) {
    // Either sign is enough; the session type is compared without regard to case.
    return !environment("WAYLAND_DISPLAY").isEmpty() ||
           environment("XDG_SESSION_TYPE").compare(u"wayland", Qt::CaseInsensitive) == 0;
}

bool InWaylandSession() {
    return InWaylandSession(&ProcessEnvironment);
}

QString ChosenDisplayPlatform(const QStringList& arguments, const EnvironmentLookup& environment) {
    // Each early return leaves Qt's own choice: not Wayland, a platform the user named, native
    // asked for, or no X11 display.
    if (!InWaylandSession(environment))
        return {};
    if (!environment("QT_QPA_PLATFORM").isEmpty() || NamesPlatform(arguments))
        return {};
    if (environment("LEXARION_WAYLAND").compare(u"native", Qt::CaseInsensitive) == 0)
        return {};
    // Without an X11 server beside the compositor there is nothing else to run on.
    if (environment("DISPLAY").isEmpty())
        return {};
    return QStringLiteral("xcb");
}

void ChooseDisplayPlatform(int argc, char** argv) {
    QStringList arguments;
    // Starts at 1 so the program's own name is not read as an option.
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString platform = ChosenDisplayPlatform(arguments, &ProcessEnvironment);
    // An empty choice leaves QT_QPA_PLATFORM as it was.
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform.toLocal8Bit());
}

} // namespace lexarion

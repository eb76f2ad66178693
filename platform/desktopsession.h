#pragma once

// The desktop session the programs start in: which of Qt's display platforms to use, and the
// name of the menu entry the desktop ties the windows to.

#include <QString>
#include <QStringList>
#include <functional>

namespace lexarion {

// The environment as the choice reads it: a variable's value, empty when it is not set.
using EnvironmentLookup = std::function<QString(const char* name)>;

// In a Wayland session the programs run through XWayland (the X11 server the compositor
// provides): only there can the word window place itself, stay on top and grab the hot keys.
// The user asks for native Wayland by naming a platform ("-platform wayland" on the command line,
// or QT_QPA_PLATFORM), or with LEXARION_WAYLAND=native. Returns the platform Qt is to use
// ("xcb"), or an empty string to leave Qt's own choice.
QString ChosenDisplayPlatform(const QStringList& arguments, const EnvironmentLookup& environment);

// Sets QT_QPA_PLATFORM as ChosenDisplayPlatform says; called before the application object exists.
void ChooseDisplayPlatform(int argc, char** argv);

// True when the desktop is a Wayland session, whichever platform this program runs on.
bool InWaylandSession(const EnvironmentLookup& environment);
bool InWaylandSession();

// The menu entry of each program (without ".desktop"): docks and task bars find the window's
// icon and name through it, and on Wayland it is the window's application id.
inline constexpr const char* LexarionDesktopEntry = "org.example.lexarion.Lexarion";
inline constexpr const char* HueforgeDesktopEntry = "org.example.lexarion.Hueforge";

} // namespace lexarion

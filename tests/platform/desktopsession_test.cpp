// The display platform the programs pick: XWayland in a Wayland session unless the user names
// another, Qt's own choice everywhere else.

#include "platform/desktopsession.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace lexarion {
namespace {

// One scenario: the environment it sees, the command line it gets and the platform
// ChosenDisplayPlatform must return; `name` also names the test.
struct PlatformCase {
    const char* name;
    // A variable missing from this map reads as a null QString through the lookup below, as if it
    // were unset.
    std::map<std::string, QString> environment;
    // "-platform wayland" and "--platform=wayland" count as the user naming a platform; a bare
    // "platform" does not.
    QStringList arguments;
    // An empty QString means nothing is forced and Qt chooses; X means XWayland.
    QString expected;
};

class DisplayPlatform : public testing::TestWithParam<PlatformCase> {};

TEST_P(DisplayPlatform, FollowsSessionAndUserChoice) {
    const PlatformCase& c = GetParam();
    // Stands in for the process environment, so each case sees only its own map and not the
    // machine running the test.
    const auto lookup = [&](const char* name) {
        const auto it = c.environment.find(name);
        return it == c.environment.end() ? QString() : it->second;
    };
    EXPECT_EQ(ChosenDisplayPlatform(c.arguments, lookup), c.expected);
}

// Expected when XWayland is picked: DISPLAY ":1" with XDG_SESSION_TYPE "Wayland" (capitalised)
// gives it, but WAYLAND_DISPLAY without DISPLAY gives empty.
const QString X = QStringLiteral("xcb");

INSTANTIATE_TEST_SUITE_P(
    Sessions, DisplayPlatform,
    testing::Values(
        PlatformCase{"X11Session", {{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "x11"}}, {}, {}},
        PlatformCase{
            "WaylandWithXWayland", {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}}, {}, X},
        PlatformCase{"WaylandBySessionTypeOnly",
                     {{"DISPLAY", ":1"}, {"XDG_SESSION_TYPE", "Wayland"}},
                     {},
                     X},
        PlatformCase{"WaylandWithoutXWayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, {}, {}},
        PlatformCase{
            "UserNamesPlatformInEnvironment",
            {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "wayland"}},
            {},
            {}},
        PlatformCase{"UserNamesPlatformOnCommandLine",
                     {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}},
                     {QStringLiteral("-platform"), QStringLiteral("wayland")},
                     {}},
        PlatformCase{"UserNamesPlatformWithEquals",
                     {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}},
                     {QStringLiteral("--platform=wayland")},
                     {}},
        PlatformCase{
            "UserAsksForNativeWayland",
            {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"LEXARION_WAYLAND", "native"}},
            {},
            {}},
        PlatformCase{"OtherArgumentsDoNotCount",
                     {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}},
                     {QStringLiteral("platform"), QStringLiteral("wayland")},
                     X}),
    [](const testing::TestParamInfo<PlatformCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace lexarion

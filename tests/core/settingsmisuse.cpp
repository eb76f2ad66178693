// Readings of settings that must not compile: each is built on its own with MISUSE set to its
// number, and the build must fail; with MISUSE 0 (the sound reading) it must succeed.

#include "core/appstate.h"
#include "core/settings.h"
#include "platform/numbertext.h"

using namespace lexarion;

int Misuse(const AppState& app) {
#if MISUSE == 0
    // The sound reading: the key's own type.
    const qint32 size = Read(app, setting::GroupSize);
    return Read(app, setting::ShowAsGroup) ? size : 0;
#elif MISUSE == 1
    // A catalogue key read as raw text and converted by hand.
    return int(NumberValue(ReadSetting(app, setting::GroupSize)));
#elif MISUSE == 2
    // A number taken for text.
    return int(NumberValue(Read(app, setting::GroupSize)));
#elif MISUSE == 3
    // A switch compared with its stored text.
    return Read(app, setting::ShowAsGroup) == u"1" ? 1 : 0;
#elif MISUSE == 4
    // A family of keys read without a number.
    return Read(app, setting::HotKey) ? 1 : 0;
#elif MISUSE == 5
    // Text written into a switch.
    return SettingsBatch(app).Set(setting::ShowWord, QStringLiteral("1")).Write() ? 1 : 0;
#endif
}

// The floating word window's place while it is dragged: stored at once, then at most once per
// interval, the place where it came to rest always, and a waiting place when it closes; each
// store one rewrite of the settings file.

#include "core/settings.h"
#include "memorize/windowplace.h"
#include "support/rewritecounter.h"
#include "support/userfixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

using namespace lexarion;
using lexarion::testing::RewriteCounter;
using lexarion::testing::StoredText;
using lexarion::testing::UserFixture;

namespace {

QCoreApplication& Application() {
    static int argc = 1;
    static char name[] = "windowplace_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv); // lives as long as the test program
    return *QCoreApplication::instance();
}

QString Stored(const AppState& app) {
    return QStringList{StoredText(app, setting::WinLeft), StoredText(app, setting::WinTop),
                       StoredText(app, setting::WinWidth), StoredText(app, setting::WinHeight)}
        .join(u',');
}

TEST(WindowPlace, ADragIsStoredAtMostEveryIntervalAndWhereItComesToRest) {
    Application();
    UserFixture f;
    Write(f.app, setting::WordFontName, u"x"_qs);         // the file exists before the drag
    RewriteCounter rewrites(ComputerSettingsFile(f.app)); // where the window places are kept
    WindowPlaceSaver saver(f.app);

    saver.Changed({10, 20, 500, 400});
    EXPECT_EQ(Stored(f.app), u"150,300,7500,6000"); // the first move at once
    QElapsedTimer clock;
    clock.start();
    int moves = 0;
    while (clock.elapsed() < 600) { // 0.6 s of moves, one every 5 ms
        ++moves;
        saver.Changed({10 + moves, 20, 500, 400});
        QTest::qWait(5);
    }
    QTRY_VERIFY(!saver.IsWaiting());
    EXPECT_EQ(Stored(f.app), QStringLiteral("%1,300,7500,6000").arg((10 + moves) * 15));
    // At most one store per 250 ms over 0.6 s, and the one at rest; never one per move.
    EXPECT_LE(saver.Stores(), 5);
    EXPECT_GE(saver.Stores(), 3);
    EXPECT_EQ(rewrites.Take(), saver.Stores());

    // The same place again stores nothing; a place still waiting is stored when asked.
    saver.Changed({10 + moves, 20, 500, 400});
    EXPECT_EQ(rewrites.Take(), 0);
    saver.Changed({1, 2, 300, 200});
    saver.Changed({3, 4, 300, 200});
    EXPECT_TRUE(saver.IsWaiting());
    saver.Flush();
    EXPECT_FALSE(saver.IsWaiting());
    EXPECT_EQ(Stored(f.app), u"45,60,4500,3000");
}

} // namespace

// When the must-remember test comes up: only with words to test, once per open test, never as
// the program ends, and held back while another program plays full screen.

#include "app/typingtestprompt.h"
#include "core/appstate.h"
#include "support/coreapplication.h"
#include "support/userfixture.h"

#include <QTimer>
#include <gtest/gtest.h>

using namespace lexarion;
using lexarion::testing::UserFixture;
using lexarion::testing::WithCoreApplication;

namespace {

struct PromptFixture : WithCoreApplication, UserFixture {
    bool testOpen = false;
    bool fullScreen = false;
    bool ending = false;
    int opened = 0;
    TypingTestPrompt prompt{app,
                            {
                                .testOpen = [this] { return testOpen; },
                                .open = [this] { ++opened; },
                                .otherFullScreen = [this] { return fullScreen; },
                                .ending = [this] { return ending; },
                            }};

    void GiveWords() { app.wordList.Append(QStringLiteral("abandon#放弃")); }
    QTimer* Retry() const { return prompt.findChild<QTimer*>(QStringLiteral("TestRetryTimer")); }
};

} // namespace

TEST(TypingTestPromptTest, ATestNeedsAWordUnlessOneIsOpen) {
    PromptFixture f;
    f.prompt.Ask();
    EXPECT_EQ(f.opened, 0);
    // An open test is only brought forward, whatever the list holds now.
    f.testOpen = true;
    f.prompt.Ask();
    EXPECT_EQ(f.opened, 1);
    f.testOpen = false;
    f.GiveWords();
    f.prompt.Ask();
    EXPECT_EQ(f.opened, 2);
    // None as the program ends.
    f.ending = true;
    f.prompt.Ask();
    EXPECT_EQ(f.opened, 2);
}

TEST(TypingTestPromptTest, AFullScreenProgramHoldsTheTestBackAndItAsksAgain) {
    PromptFixture f;
    f.GiveWords();
    f.fullScreen = true;
    f.prompt.Ask();
    EXPECT_EQ(f.opened, 0);
    QTimer* retry = f.Retry();
    ASSERT_NE(retry, nullptr);
    EXPECT_TRUE(retry->isActive());
    EXPECT_TRUE(retry->isSingleShot());
    EXPECT_EQ(retry->interval(), TypingTestPrompt::RetryMs);
    // Still full screen: it waits again.
    QMetaObject::invokeMethod(retry, "timeout");
    EXPECT_EQ(f.opened, 0);
    EXPECT_TRUE(retry->isActive());
    f.fullScreen = false;
    QMetaObject::invokeMethod(retry, "timeout");
    EXPECT_EQ(f.opened, 1);
}

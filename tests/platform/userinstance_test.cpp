#include "platform/userinstance.h"
#include "support/tempprogramfolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lexarion;
using lexarion::testing::TempProgramFolder;

namespace {

// Runs the event loop until `done` or two seconds have passed.
template <typename Done> bool WaitFor(Done&& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

} // namespace

// One copy per user folder: a second claim of the same folder finds it taken and asks the
// holder to come forward; another user's folder is free; a lock left by a killed process does
// not block the next claim.
TEST(UserInstance, OneCopyPerUserFolderAndNoLockOutlivesItsProcess) {
    int argc = 1;
    char name[] = "userinstance_test";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    TempProgramFolder folder;
    folder.MakeFolder("users/Ann");
    folder.MakeFolder("users/Bob");

    UserInstance first;
    int requests = 0;
    QObject::connect(&first, &UserInstance::BringForwardRequested, [&] { ++requests; });
    ASSERT_EQ(first.ClaimFolder(folder.File("users/Ann")), UserInstance::Claim::Claimed);

    UserInstance second;
    EXPECT_EQ(second.ClaimFolder(folder.File("users/Ann")), UserInstance::Claim::RunningElsewhere);
    EXPECT_EQ(requests, 0); // asked only as the second copy ends
    second.AskHolderForward();
    EXPECT_TRUE(WaitFor([&] { return requests == 1; })) << requests;
    EXPECT_EQ(second.ClaimFolder(folder.File("users/Bob")), UserInstance::Claim::Claimed);

    // A process that took Carl's lock and was killed without a chance to give it up.
    folder.MakeFolder("users/Carl");
    const QByteArray lock = QFile::encodeName(folder.File("users/Carl/.lexarion.lock"));
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(lock.constData(), O_RDWR | O_CREAT, 0600);
        ::flock(fd, LOCK_EX);
        ::dprintf(fd, "%d\n", int(::getpid()));
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    UserInstance third;
    EXPECT_EQ(third.ClaimFolder(folder.File("users/Carl")), UserInstance::Claim::Claimed);

    // A folder where no lock can be made: the program runs as before.
    EXPECT_EQ(third.ClaimFolder(folder.File("users/Nobody")), UserInstance::Claim::Failed);
}

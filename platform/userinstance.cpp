#include "platform/userinstance.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

namespace lexarion {

namespace {

int requestPipe[2] = {-1, -1};
// The one object of the process that hears the requests.
UserInstance* listener = nullptr;

// Only async-signal-safe work here; the event loop does the rest.
void OnRequest(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(requestPipe[1], &byte, 1);
}

// The program file of a running process, to make sure a signal goes to a copy of this program.
QString ProgramOf(const QByteArray& pid) {
    return QFileInfo(QStringLiteral("/proc/%1/exe").arg(QString::fromLatin1(pid)))
        .canonicalFilePath();
}

// The process id the holder of the lock wrote into it; it writes it right after taking the lock,
// so a start in that moment waits for it a little.
QByteArray HolderPid(int fd) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        char buffer[32] = {};
        const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
        const QByteArray pid = QByteArray(buffer, n > 0 ? n : 0).trimmed();
        bool number = false;
        if (pid.toLong(&number) > 0 && number)
            return pid;
        QThread::msleep(20);
    }
    return {};
}

} // namespace

UserInstance::UserInstance(QObject* parent) : QObject(parent) {
    // The request arrives as SIGUSR1; it is set up before any lock is taken, so a copy that
    // holds the lock never dies of the signal.
    if (listener || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, requestPipe) != 0)
        return;
    listener = this;
    notifier_ = new QSocketNotifier(requestPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        if (::read(requestPipe[0], &byte, 1) == 1)
            emit BringForwardRequested();
    });
    struct sigaction action = {};
    action.sa_handler = OnRequest;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &action, nullptr);
}

UserInstance::~UserInstance() {
    Release();
    if (listener != this)
        return;
    std::signal(SIGUSR1, SIG_IGN);
    delete notifier_;
    for (int& fd : requestPipe) {
        ::close(fd);
        fd = -1;
    }
    listener = nullptr;
}

void UserInstance::Release() {
    if (lockFd_ >= 0)
        ::close(lockFd_); // closing the file gives the lock up
    lockFd_ = -1;
}

void UserInstance::AskHolderForward() {
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (!holderPid_.isEmpty() && ProgramOf(holderPid_) == self)
        ::kill(pid_t(holderPid_.toLong()), SIGUSR1);
    holderPid_.clear();
}

UserInstance::Claim UserInstance::ClaimFolder(const QString& folder) {
    Release();
    holderPid_.clear();
    if (!listener)
        return Claim::Failed;
    const QByteArray path = QFile::encodeName(folder + u'/' + QString::fromUtf16(UserLockFileName));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return Claim::Failed;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
        if (::ftruncate(fd, 0) == 0) [[maybe_unused]]
            const ssize_t written = ::pwrite(fd, pid.constData(), pid.size(), 0);
        lockFd_ = fd;
        return Claim::Claimed;
    }
    if (errno != EWOULDBLOCK) {
        ::close(fd);
        return Claim::Failed;
    }
    holderPid_ = HolderPid(fd);
    ::close(fd);
    return Claim::RunningElsewhere;
}

} // namespace lexarion

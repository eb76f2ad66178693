#pragma once

// One running copy of the program per user: the first copy that logs a user in holds a lock on a
// file in that user's folder for as long as it runs; a second copy that logs the same user in
// finds the lock held, asks the running copy to come to the front and ends. The lock is the
// system's (flock), so it goes with the process that held it, a killed one included, and never
// blocks a later start.

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace lexarion {

inline constexpr auto UserLockFileName = u".lexarion.lock";

class UserInstance : public QObject {
    Q_OBJECT
public:
    explicit UserInstance(QObject* parent = nullptr);
    ~UserInstance() override;

    enum class Claim {
        Claimed,          // this copy now runs for the user
        RunningElsewhere, // another copy runs for the user
        Failed,           // no lock could be made (the folder cannot be written): run unguarded
    };
    // Takes the lock of the user folder `folder`, giving up one held before.
    Claim ClaimFolder(const QString& folder);
    // Asks the copy that held the lock at the last RunningElsewhere to come to the front. Called
    // as this copy ends, once its own windows are gone, so that closing them cannot take the
    // keyboard back from the copy brought forward.
    void AskHolderForward();

signals:
    // A second start for this copy's user asked it to come to the front.
    void BringForwardRequested();

private:
    void Release();

    int lockFd_ = -1;
    QByteArray holderPid_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace lexarion

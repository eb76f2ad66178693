#pragma once

// System-wide hot keys through the desktop portal's GlobalShortcuts interface over D-Bus: how a
// native Wayland desktop (KDE Plasma, GNOME 48 and later) lets a program have them. The program
// asks for its combinations; the desktop binds them (to those, or to others its user chooses in
// the desktop's own settings) and reports each press. Everything the portal says arrives later on
// the event loop, so a registration is accepted at once and its combination known once the
// desktop has answered (AssignedCombination, BindingsChanged).
//
// The portal's rules, which the client keeps:
// - A session binds its shortcuts once (GNOME refuses a second binding). A key the session has
//   not bound needs a new session: the old one is closed and the new one binds them all.
// - The desktop remembers the user's combinations by the program's id and each shortcut's name,
//   and forgets those a binding leaves out (KDE). So every binding carries every shortcut the
//   program registered during the run, and a released key stays bound: its presses are dropped.
//   Only when no key is registered is the session closed, and the desktop's grabs go with it.
// - A binding's answer may leave out the combinations (the desktop asked its user first, or a
//   newer portal); they are then asked for with ListShortcuts. ShortcutsChanged brings the
//   combinations the user later chooses in the desktop's settings.

#include "platform/hotkeys.h"

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class QDBusMessage;
class QDBusObjectPath;

namespace lexarion {

// A stored combination in the desktop's notation for shortcuts ("CTRL+SHIFT+F1", "ALT+a"),
// offered to the portal as the preferred trigger; empty for a key without a name there.
QString PortalTrigger(int modifierMask, int virtualKey);

// Tells the desktop portal which program this bus connection belongs to: its menu entry's name
// ("org.example.lexarion.Lexarion"), under which the desktop keeps the program's shortcuts from
// run to run. A program outside a sandbox has no other way to say it (newer portals open no
// shortcut session without it), and the portal takes it only before the connection's first
// portal call. False where the portal has no registry (older portals) or refused.
bool RegisterWithDesktopPortal(const QDBusConnection& bus, const QString& applicationId);

class PortalHotKeys : public QObject, public HotKeys {
    Q_OBJECT
public:
    // True when `bus` has a desktop portal that offers GlobalShortcuts.
    static bool Offered(const QDBusConnection& bus);

    // Presses of bound shortcuts go to `delivery`. The session with the portal opens once a key
    // is registered.
    PortalHotKeys(const QDBusConnection& bus, Delivery delivery, QObject* parent = nullptr);
    // Closes the session: the desktop releases the bindings (and keeps the user's choices).
    ~PortalHotKeys() override;

    // Accepts the key and returns true, unless the portal refused a session.
    bool RegisterHotKey(QObject* window, int id, int modifierMask, int virtualKey) override;
    bool UnregisterHotKey(QObject* window, int id) override;
    void Describe(QObject* window, int id, const QString& name,
                  const QString& description) override;
    // Everywhere until the portal refuses a session; nowhere after.
    HotKeyReach Reach() const override;
    // The desktop's description of what triggers hot key `id` of `window` ("Ctrl+F1"); empty
    // before its answer, or when it bound nothing to it. A released key keeps the last answer.
    QString AssignedCombination(QObject* window, int id) const override;
    void WatchAssignments(QObject* context, std::function<void()> changed) override;

signals:
    // The desktop told combinations, or refused a session: AssignedCombination and Reach tell
    // the news.
    void BindingsChanged();

private slots:
    void Response(const QDBusMessage& message);
    void ShortcutsChanged(const QDBusMessage& message);
    void Activated(const QDBusObjectPath& session, const QString& shortcut, qulonglong timestamp,
                   const QVariantMap& options);

private:
    struct Shortcut {
        QString description;
        QString preferredTrigger;
        bool operator==(const Shortcut&) const = default;
    };
    struct Registration {
        QObject* window;
        int id;
        QString name; // the shortcut's name with the portal
    };
    enum class State { Closed, Opening, Open, Binding, Bound, Refused };
    using Answer = std::function<void(uint response, const QVariantMap& results)>;

    // Calls `method` of the portal with `arguments` followed by options with a fresh handle
    // token (and `options`), and has the Response of its request given to `answer`.
    void Request(const QString& method, QList<QVariant> arguments, QVariantMap options,
                 Answer answer);
    // Brings the session in line with the registrations, one portal step at a time.
    void ScheduleSync();
    void Sync();
    void OpenSession();
    void CloseSession();
    void Bind();
    // Takes the combinations of a binding's answer, of ListShortcuts or of ShortcutsChanged.
    void TakeAssignments(const QVariant& shortcuts);
    void Refuse();

    QDBusConnection bus_;
    Delivery delivery_;
    State state_ = State::Closed;
    QString session_;
    // Every shortcut registered during the run, by name: what each binding carries.
    std::map<QString, Shortcut> known_;
    // What the open session bound.
    std::map<QString, Shortcut> bound_;
    std::vector<Registration> registrations_;
    // What Describe said, and the name each (window, id) was last registered under.
    std::map<std::pair<QObject*, int>, std::pair<QString, QString>> descriptions_;
    std::map<std::pair<QObject*, int>, QString> names_;
    // The desktop's combination for each shortcut name.
    std::map<QString, QString> assigned_;
    // Requests waiting for their Response, by request path; Responses that came before the
    // call's reply told the path.
    std::map<QString, Answer> pending_;
    std::map<QString, std::pair<uint, QVariantMap>> early_;
    bool syncScheduled_ = false;
    int requests_ = 0;
    int sessions_ = 0;
};

} // namespace lexarion

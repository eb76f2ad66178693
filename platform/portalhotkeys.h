#pragma once

// System-wide hot keys through the desktop portal's GlobalShortcuts interface over D-Bus: how a
// native Wayland desktop (KDE Plasma, GNOME 48 and later) lets a program have them. The program
// asks for its combinations; the desktop binds them (to those, or to others its user chooses in
// the desktop's own dialog) and reports each press. Everything the portal says arrives later on
// the event loop, so a registration is accepted at once and its combination known once the
// desktop has answered (AssignedCombination, BindingsChanged).

#include "platform/hotkeys.h"

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>
#include <map>
#include <utility>
#include <vector>

class QDBusObjectPath;

namespace lexarion {

// A stored combination in the desktop's notation for shortcuts ("CTRL+SHIFT+F1", "ALT+a"),
// offered to the portal as the preferred trigger; empty for a key without a name there.
QString PortalTrigger(int modifierMask, int virtualKey);

class PortalHotKeys : public QObject, public HotKeys {
    Q_OBJECT
public:
    // True when `bus` has a desktop portal that offers GlobalShortcuts.
    static bool Offered(const QDBusConnection& bus);

    // Opens a session with the portal on `bus`; each press of a bound shortcut goes to
    // `delivery`.
    PortalHotKeys(const QDBusConnection& bus, Delivery delivery, QObject* parent = nullptr);
    // Closes the session: the desktop forgets the bindings.
    ~PortalHotKeys() override;

    // Asks the desktop for the combination and returns true, unless the portal refused the
    // session. Each change of the registered set is sent as one binding of the whole set.
    bool RegisterHotKey(QObject* window, int id, int modifierMask, int virtualKey) override;
    bool UnregisterHotKey(QObject* window, int id) override;
    // Everywhere while the session stands; nowhere once the portal refused it.
    HotKeyReach Reach() const override;

    // The desktop's description of what triggers hot key `id` of `window` ("Ctrl+F1"); empty
    // before its answer, or when it bound nothing to it. A released key keeps the last answer.
    QString AssignedCombination(QObject* window, int id) const override;

signals:
    // The desktop answered a binding or refused the session: AssignedCombination and Reach tell
    // the news.
    void BindingsChanged();

private slots:
    void SessionCreated(uint response, const QVariantMap& results);
    void ShortcutsBound(uint response, const QVariantMap& results);
    void Activated(const QDBusObjectPath& session, const QString& shortcut, qulonglong timestamp,
                   const QVariantMap& options);

private:
    struct Registration {
        QObject* window;
        int id;
        QString shortcut; // the id the portal knows it by
        QString preferredTrigger;
    };
    enum class State { Opening, Open, Refused };

    // Calls `method` of the portal with `arguments` followed by the options with a fresh
    // handle token, and has its answer (the Response of its request) delivered to `slot`.
    void Request(const QString& method, QList<QVariant> arguments, const char* slot);
    void ScheduleBinding();
    void Bind();

    QDBusConnection bus_;
    Delivery delivery_;
    State state_ = State::Opening;
    QString session_;
    std::vector<Registration> registrations_;
    std::map<std::pair<QObject*, int>, QString> assigned_;
    bool bindingScheduled_ = false;
    int requests_ = 0;
};

} // namespace lexarion

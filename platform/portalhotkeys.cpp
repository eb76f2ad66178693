/*
 * Drives the GlobalShortcuts portal over D-Bus as a state machine. Registering and releasing keys
 * only change local maps and schedule a Sync, and Sync moves state_ through Closed, Opening, Open,
 * Binding and Bound with one portal request at a time. Request sends each call asynchronously and
 * pairs the later Response signal with its answer by request path, parking Responses that come
 * before the call's reply in early_. Answers check the session and state they were made for, so
 * those that come after a close or reopen change nothing. Activated maps a pressed shortcut name
 * back to a current registration and hands it to the delivery.
 */
#include "platform/portalhotkeys.h"

#include "platform/virtualkey.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>
#include <algorithm>
#include <tuple>

namespace {

// One shortcut as the portal takes and gives them: its id and a dictionary of properties.
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

} // namespace

Q_DECLARE_METATYPE(PortalShortcut)

namespace {

// Marshals each shortcut as a structure of id and dictionary; RegisterTypes must run before a
// QList<PortalShortcut> can cross the bus.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

} // namespace

namespace lexarion {

namespace {

const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString ShortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString RequestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString SessionInterface = QStringLiteral("org.freedesktop.portal.Session");
const QString RegistryInterface = QStringLiteral("org.freedesktop.host.portal.Registry");
const QString ShortcutsKey = QStringLiteral("shortcuts");

void RegisterTypes() {
    // The function-local static runs the registration once per process, however many PortalHotKeys
    // are built.
    static const bool registered = [] {
        qDBusRegisterMetaType<PortalShortcut>();
        qDBusRegisterMetaType<QList<PortalShortcut>>();
        return true;
    }();
    Q_UNUSED(registered);
}

// The X key sym's name in the desktop's notation (xkb's names), empty for one not named here.
QString KeySymName(quint32 keySym) {
    // Digits and lowercase letters are their own names: the keysym 'a' gives "a".
    if ((keySym >= '0' && keySym <= '9') || (keySym >= 'a' && keySym <= 'z'))
        return QString(QChar(char16_t(keySym)));
    constexpr quint32 XkF1 = 0xFFBE;
    constexpr quint32 XkKp0 = 0xFFB0;
    // The F keys take 35 consecutive keysyms from XkF1: XkF1 + 2 gives 2 + 1, so "F3".
    if (keySym >= XkF1 && keySym < XkF1 + 35)
        return QStringLiteral("F%1").arg(keySym - XkF1 + 1);
    // The keypad digits follow the same pattern: XkKp0 + 7 gives "KP_7".
    if (keySym >= XkKp0 && keySym <= XkKp0 + 9)
        return QStringLiteral("KP_%1").arg(keySym - XkKp0);
    static const std::pair<quint32, const char*> names[] = {
        {0x0020, "space"},       {0x0027, "apostrophe"},   {0x002C, "comma"},
        {0x002D, "minus"},       {0x002E, "period"},       {0x002F, "slash"},
        {0x003B, "semicolon"},   {0x003D, "equal"},        {0x005B, "bracketleft"},
        {0x005C, "backslash"},   {0x005D, "bracketright"}, {0x0060, "grave"},
        {0xFF08, "BackSpace"},   {0xFF09, "Tab"},          {0xFF0D, "Return"},
        {0xFF13, "Pause"},       {0xFF1B, "Escape"},       {0xFF50, "Home"},
        {0xFF51, "Left"},        {0xFF52, "Up"},           {0xFF53, "Right"},
        {0xFF54, "Down"},        {0xFF55, "Prior"},        {0xFF56, "Next"},
        {0xFF57, "End"},         {0xFF61, "Print"},        {0xFF63, "Insert"},
        {0xFF67, "Menu"},        {0xFFAA, "KP_Multiply"},  {0xFFAB, "KP_Add"},
        {0xFFAD, "KP_Subtract"}, {0xFFAE, "KP_Decimal"},   {0xFFAF, "KP_Divide"},
        {0xFFFF, "Delete"},
    };
    // A linear scan; a keysym not in the table yields an empty name, which makes PortalTrigger
    // offer no trigger.
    for (const auto& [sym, name] : names)
        if (sym == keySym)
            return QString::fromLatin1(name);
    return {};
}

// The session handle from a response's results: a string, or an object path from some portals.
QString SessionHandle(const QVariant& value) {
    // Only a value that holds an object path is taken as one. Anything else goes through toString,
    // which gives an empty string for a type it cannot convert, and OpenSession then refuses.
    if (value.canConvert<QDBusObjectPath>() && value.userType() == qMetaTypeId<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value.toString();
}

} // namespace

QString PortalTrigger(int modifierMask, int virtualKey) {
    // With the mask bits of hotkeys.h, 3 (Shift and Ctrl) on a key whose keysym is XkF1 + 2 gives
    // "CTRL+SHIFT+F3": the modifiers always come in the order CTRL, ALT, SHIFT before the key.
    const QString key = KeySymName(KeySymFromVirtualKey(virtualKey));
    // Without a named key no trigger is offered. RegisterHotKey still accepts the key, and Bind
    // leaves out preferred_trigger.
    if (key.isEmpty())
        return {};
    QStringList parts;
    if (modifierMask & ShiftMaskCtrl)
        parts << QStringLiteral("CTRL");
    if (modifierMask & ShiftMaskAlt)
        parts << QStringLiteral("ALT");
    if (modifierMask & ShiftMaskShift)
        parts << QStringLiteral("SHIFT");
    parts << key;
    return parts.join(u'+');
}

bool RegisterWithDesktopPortal(const QDBusConnection& bus, const QString& applicationId) {
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(PortalService, PortalPath, RegistryInterface,
                                                       QStringLiteral("Register"));
    // The registry takes the application id and an empty options map.
    call.setArguments({applicationId, QVariantMap()});
    // Waited for: a portal call sent before the registry's answer could be taken first.
    return bus.call(call, QDBus::Block, 3000).type() == QDBusMessage::ReplyMessage;
}

bool PortalHotKeys::Offered(const QDBusConnection& bus) {
    if (!bus.isConnected())
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(
        PortalService, PortalPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    // Reading the interface's version property succeeds only where the portal has GlobalShortcuts;
    // an error or a timeout counts as not offered.
    get.setArguments({ShortcutsInterface, QStringLiteral("version")});
    // A portal that is not running is started by the bus; one that takes longer than this to
    // answer is no help with keys the user presses now.
    return bus.call(get, QDBus::Block, 3000).type() == QDBusMessage::ReplyMessage;
}

PortalHotKeys::PortalHotKeys(const QDBusConnection& bus, Delivery delivery, QObject* parent)
    : QObject(parent), bus_(bus), delivery_(std::move(delivery)) {
    // Registered before any connection below can deliver a shortcut list.
    RegisterTypes();
    bus_.connect(PortalService, PortalPath, ShortcutsInterface, QStringLiteral("Activated"), this,
                 SLOT(Activated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    bus_.connect(PortalService, PortalPath, ShortcutsInterface, QStringLiteral("ShortcutsChanged"),
                 this, SLOT(ShortcutsChanged(QDBusMessage)));
    // Every request's Response, whatever its path: older portals place a request where they
    // like and say where only in the call's reply, which may come after the Response.
    bus_.connect(PortalService, QString(), RequestInterface, QStringLiteral("Response"), this,
                 SLOT(Response(QDBusMessage)));
}

PortalHotKeys::~PortalHotKeys() {
    CloseSession();
}

void PortalHotKeys::Request(const QString& method, QList<QVariant> arguments, QVariantMap options,
                            Answer answer) {
    // A counter-based token for each request keeps request paths apart within this run:
    // lexarion_r1, lexarion_r2, and so on.
    const QString token = QStringLiteral("lexarion_r%1").arg(++requests_);
    options.insert(QStringLiteral("handle_token"), token);
    // The options map goes after the method's own arguments, with the handle token added to
    // whatever options the caller gave.
    arguments.append(options);
    QDBusMessage call =
        QDBusMessage::createMethodCall(PortalService, PortalPath, ShortcutsInterface, method);
    call.setArguments(arguments);
    // The watcher is parented to this object, so it goes with it and its handler never runs
    // afterwards; once answered, deleteLater frees it.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, answer = std::move(answer)](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusPendingReply<QDBusObjectPath> reply = *finished;
                // A failed call is answered with response 2, which each caller handles like any
                // other non-zero code.
                if (reply.isError()) {
                    // Refused outright (no app id, a wrong argument, a session it does not
                    // know): no Response follows.
                    answer(2, {});
                    return;
                }
                const QString path = reply.value().path();
                // Response may already have parked this path's answer in early_; it is then
                // delivered now and the path never enters pending_.
                if (const auto early = early_.find(path); early != early_.end()) {
                    const auto [response, results] = early->second;
                    early_.erase(early);
                    answer(response, results);
                    return;
                }
                // Otherwise the answer waits for Response to find it by this path.
                pending_[path] = answer;
            });
}

void PortalHotKeys::Response(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2)
        return;
    // The signal's arguments are the response code, where the callers take 0 as success, and the
    // results dictionary.
    const uint response = arguments.at(0).toUInt();
    const QVariantMap results = qdbus_cast<QVariantMap>(arguments.at(1));
    const auto found = pending_.find(message.path());
    if (found == pending_.end()) {
        // Kept by path until Request's reply handler claims it.
        early_[message.path()] = {response, results};
        return;
    }
    // Moved out and erased before it runs, since an answer can start new Requests that change
    // pending_.
    const Answer answer = std::move(found->second);
    pending_.erase(found);
    answer(response, results);
}

void PortalHotKeys::OpenSession() {
    // Set before the request, so Sync waits until the answer.
    state_ = State::Opening;
    // A token of its own for each session: an older portal cannot place a second session
    // where one of the same name still stands.
    const QString token = QStringLiteral("lexarion_s%1").arg(++sessions_);
    Request(QStringLiteral("CreateSession"), {}, {{QStringLiteral("session_handle_token"), token}},
            [this](uint response, const QVariantMap& results) {
                // An answer that comes after CloseSession or Refuse changes nothing.
                if (state_ != State::Opening)
                    return;
                session_ = SessionHandle(results.value(QStringLiteral("session_handle")));
                // A refused request and a missing handle both end in Refused. Sync never leaves
                // that state, and RegisterHotKey returns false from then on.
                if (response != 0 || session_.isEmpty()) {
                    session_.clear();
                    Refuse();
                    return;
                }
                state_ = State::Open;
                // Sync then binds, or closes again if every key was released while the session
                // opened.
                Sync();
            });
}

void PortalHotKeys::CloseSession() {
    if (!session_.isEmpty())
        bus_.call(QDBusMessage::createMethodCall(PortalService, session_, SessionInterface,
                                                 QStringLiteral("Close")),
                  QDBus::NoBlock);
    session_.clear();
    // With bound_ empty, the next session binds everything in known_.
    bound_.clear();
    // Refused outlasts a close, so a later Sync cannot open a session with a portal that refused
    // one.
    if (state_ != State::Refused)
        state_ = State::Closed;
}

void PortalHotKeys::Refuse() {
    state_ = State::Refused;
    // Watchers then re-read Reach, which now gives Nowhere.
    emit BindingsChanged();
}

void PortalHotKeys::Bind() {
    state_ = State::Binding;
    // Recorded before the answer, so a key registered while Binding shows up in Sync as a
    // difference and makes it open a new session.
    bound_ = known_;
    QList<PortalShortcut> shortcuts;
    for (const auto& [name, shortcut] : known_) {
        QVariantMap properties{{QStringLiteral("description"), shortcut.description}};
        if (!shortcut.preferredTrigger.isEmpty())
            properties.insert(QStringLiteral("preferred_trigger"), shortcut.preferredTrigger);
        shortcuts.append({name, properties});
    }
    // Captured so that answers for a session since closed or replaced are ignored.
    const QString session = session_;
    Request(
        QStringLiteral("BindShortcuts"),
        {QVariant::fromValue(QDBusObjectPath(session)), QVariant::fromValue(shortcuts), QString()},
        {}, [this, session](uint response, const QVariantMap& results) {
            if (session != session_ || state_ != State::Binding)
                return;
            // Any answer, even a refusal, ends Binding: the session has used its one binding.
            state_ = State::Bound;
            if (response != 0) {
                // The user declined, or the desktop refused: nothing is bound.
                TakeAssignments({});
            } else if (results.contains(ShortcutsKey)) {
                TakeAssignments(results.value(ShortcutsKey));
            } else {
                // Bound without saying to what: asked for.
                Request(QStringLiteral("ListShortcuts"),
                        {QVariant::fromValue(QDBusObjectPath(session))}, {},
                        [this, session](uint listed, const QVariantMap& list) {
                            // Only a successful list for the still-current session replaces the
                            // combinations.
                            if (session == session_ && listed == 0)
                                TakeAssignments(list.value(ShortcutsKey));
                        });
            }
            // Runs even while ListShortcuts is outstanding; in Bound it acts only if the
            // registrations emptied or known_ changed meanwhile.
            Sync();
        });
}

void PortalHotKeys::TakeAssignments(const QVariant& shortcuts) {
    // An empty variant yields an empty list, which clears every stored combination.
    const auto list = qdbus_cast<QList<PortalShortcut>>(shortcuts);
    // What the desktop lists is what it binds now; the others have no combination.
    std::map<QString, QString> assigned;
    // A listed shortcut without trigger_description is stored with an empty string.
    for (const PortalShortcut& shortcut : list)
        assigned[shortcut.id] =
            shortcut.properties.value(QStringLiteral("trigger_description")).toString();
    // Told once: a desktop may say the same in ShortcutsChanged and in the binding's answer.
    if (assigned == assigned_)
        return;
    assigned_ = std::move(assigned);
    emit BindingsChanged();
}

void PortalHotKeys::ShortcutsChanged(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    // The arguments are the session path and the shortcut list; changes for any other session are
    // ignored.
    if (arguments.size() < 2 || session_.isEmpty() ||
        qdbus_cast<QDBusObjectPath>(arguments.at(0)).path() != session_)
        return;
    TakeAssignments(arguments.at(1));
}

void PortalHotKeys::Describe(QObject* window, int id, const QString& name,
                             const QString& description) {
    // Read by RegisterHotKey, so a description given after a registration takes effect only when
    // that pair is registered again.
    descriptions_[{window, id}] = {name, description};
}

bool PortalHotKeys::RegisterHotKey(QObject* window, int id, int modifierMask, int virtualKey) {
    if (state_ == State::Refused)
        return false;
    // A pair that is already registered is refused, not replaced.
    const auto same = [&](const Registration& r) { return r.window == window && r.id == id; };
    if (std::any_of(registrations_.begin(), registrations_.end(), same))
        return false;
    const auto described = descriptions_.find({window, id});
    QString base = QStringLiteral("hotkey%1").arg(id);
    // Without a Describe, name and description come from the id alone, so two windows using id 3
    // both start from hotkey3.
    QString description = QStringLiteral("热键 %1").arg(id);
    if (described != descriptions_.end())
        std::tie(base, description) = described->second;
    // Two windows registering under one name: the second gets a name of its own.
    QString name = base;
    // Tries base, then base_2, base_3 and so on until no current registration uses the name. Names
    // of released keys, which stay in known_, are not checked, so a new registration can take over
    // such an entry.
    for (int n = 2; std::any_of(registrations_.begin(), registrations_.end(),
                                [&](const Registration& r) { return r.name == name; });
         ++n)
        name = QStringLiteral("%1_%2").arg(base).arg(n);
    registrations_.push_back({window, id, name});
    names_[{window, id}] = name;
    // A new or changed entry makes known_ differ from bound_, and in Bound Sync answers that with
    // a new session.
    known_[name] = {description, PortalTrigger(modifierMask, virtualKey)};
    // Accepted whatever the state; the portal hears of it later, from the event loop.
    ScheduleSync();
    return true;
}

bool PortalHotKeys::UnregisterHotKey(QObject* window, int id) {
    const auto it =
        std::find_if(registrations_.begin(), registrations_.end(),
                     [&](const Registration& r) { return r.window == window && r.id == id; });
    if (it == registrations_.end())
        return false;
    // names_ and known_ keep the entry, so AssignedCombination still answers for the pair and
    // later bindings still carry it; only Activated no longer finds it.
    registrations_.erase(it);
    ScheduleSync();
    return true;
}

HotKeyReach PortalHotKeys::Reach() const {
    // Everywhere is reported from the start, before any answer, as long as the state is not
    // Refused.
    return state_ == State::Refused ? HotKeyReach::Nowhere : HotKeyReach::Everywhere;
}

QString PortalHotKeys::AssignedCombination(QObject* window, int id) const {
    // Looked up through the name last registered for the pair.
    const auto name = names_.find({window, id});
    if (name == names_.end())
        return {};
    const auto found = assigned_.find(name->second);
    return found == assigned_.end() ? QString() : found->second;
}

void PortalHotKeys::WatchAssignments(QObject* context, std::function<void()> changed) {
    // The connection goes when `context` is destroyed, because it is the receiver.
    connect(this, &PortalHotKeys::BindingsChanged, context, std::move(changed));
}

void PortalHotKeys::ScheduleSync() {
    // The word window registers its keys one after another: one step for them all.
    if (syncScheduled_)
        return;
    syncScheduled_ = true;
    // A zero-delay single shot runs once control is back in the event loop, so keys registered in
    // one go end in a single Sync.
    QTimer::singleShot(0, this, [this] {
        syncScheduled_ = false;
        Sync();
    });
}

void PortalHotKeys::Sync() {
    switch (state_) {
    case State::Opening:
    case State::Binding:
    case State::Refused:
        // Sync runs again when the portal has answered.
        return;
    case State::Closed:
        // With nothing registered it stays closed.
        if (!registrations_.empty())
            OpenSession();
        return;
    case State::Open:
        // Releasing every key closes the session.
        if (registrations_.empty())
            CloseSession();
        else
            Bind();
        return;
    case State::Bound:
        if (registrations_.empty()) {
            CloseSession();
        } else if (bound_ != known_) {
            // A shortcut the session has not bound: the portal binds once per session.
            CloseSession();
            OpenSession();
        }
        return;
    }
}

void PortalHotKeys::Activated(const QDBusObjectPath& session, const QString& shortcut, qulonglong,
                              const QVariantMap&) {
    if (session_.isEmpty() || session.path() != session_ || !delivery_)
        return;
    // Released keys are no longer in registrations_, so their presses find no match. Names are
    // unique among current registrations, so at most one matches.
    for (const Registration& r : registrations_) {
        if (r.name == shortcut) {
            delivery_(r.window, r.id);
            return;
        }
    }
}

} // namespace lexarion

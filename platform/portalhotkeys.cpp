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

namespace {

// One shortcut as the portal takes and gives them: its id and a dictionary of properties.
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

} // namespace

Q_DECLARE_METATYPE(PortalShortcut)

namespace {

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
// Where the portal puts the request object of a call: below this, the caller's bus name and
// the call's handle token.
const QString RequestFolder = QStringLiteral("/org/freedesktop/portal/desktop/request/");

void RegisterTypes() {
    static const bool registered = [] {
        qDBusRegisterMetaType<PortalShortcut>();
        qDBusRegisterMetaType<QList<PortalShortcut>>();
        return true;
    }();
    Q_UNUSED(registered);
}

// The X key sym's name in the desktop's notation (xkb's names), empty for one not named here.
QString KeySymName(quint32 keySym) {
    if ((keySym >= '0' && keySym <= '9') || (keySym >= 'a' && keySym <= 'z'))
        return QString(QChar(char16_t(keySym)));
    constexpr quint32 XkF1 = 0xFFBE;
    constexpr quint32 XkKp0 = 0xFFB0;
    if (keySym >= XkF1 && keySym < XkF1 + 35)
        return QStringLiteral("F%1").arg(keySym - XkF1 + 1);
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
    for (const auto& [sym, name] : names)
        if (sym == keySym)
            return QString::fromLatin1(name);
    return {};
}

// The session handle from a response's results: a string, or an object path from some portals.
QString SessionHandle(const QVariant& value) {
    if (value.canConvert<QDBusObjectPath>() && value.userType() == qMetaTypeId<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value.toString();
}

} // namespace

QString PortalTrigger(int modifierMask, int virtualKey) {
    const QString key = KeySymName(KeySymFromVirtualKey(virtualKey));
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

bool PortalHotKeys::Offered(const QDBusConnection& bus) {
    if (!bus.isConnected())
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(
        PortalService, PortalPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get.setArguments({ShortcutsInterface, QStringLiteral("version")});
    // A portal that is not running is started by the bus; one that takes longer than this to
    // answer is no help with keys the user presses now.
    return bus.call(get, QDBus::Block, 3000).type() == QDBusMessage::ReplyMessage;
}

PortalHotKeys::PortalHotKeys(const QDBusConnection& bus, Delivery delivery, QObject* parent)
    : QObject(parent), bus_(bus), delivery_(std::move(delivery)) {
    RegisterTypes();
    bus_.connect(PortalService, PortalPath, ShortcutsInterface, QStringLiteral("Activated"), this,
                 SLOT(Activated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    Request(QStringLiteral("CreateSession"), {}, SLOT(SessionCreated(uint, QVariantMap)));
}

PortalHotKeys::~PortalHotKeys() {
    if (session_.isEmpty())
        return;
    bus_.call(QDBusMessage::createMethodCall(PortalService, session_, SessionInterface,
                                             QStringLiteral("Close")),
              QDBus::NoBlock);
}

void PortalHotKeys::Request(const QString& method, QList<QVariant> arguments, const char* slot) {
    const QString token = QStringLiteral("lexarion%1").arg(++requests_);
    QString sender = bus_.baseService().mid(1);
    sender.replace(u'.', u'_');
    const QString path = RequestFolder + sender + u'/' + token;
    // Listening before the call: the answer may come before the call returns.
    bus_.connect(PortalService, path, RequestInterface, QStringLiteral("Response"), this, slot);
    QVariantMap options{{QStringLiteral("handle_token"), token}};
    if (method == u"CreateSession")
        options.insert(QStringLiteral("session_handle_token"), QStringLiteral("lexarion"));
    arguments.append(options);
    QDBusMessage call =
        QDBusMessage::createMethodCall(PortalService, PortalPath, ShortcutsInterface, method);
    call.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, path, slot](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusPendingReply<QDBusObjectPath> reply = *finished;
                if (reply.isError()) {
                    if (state_ == State::Opening) {
                        state_ = State::Refused;
                        emit BindingsChanged();
                    }
                    return;
                }
                // Older portals place the request elsewhere and say where.
                if (reply.value().path() != path)
                    bus_.connect(PortalService, reply.value().path(), RequestInterface,
                                 QStringLiteral("Response"), this, slot);
            });
}

void PortalHotKeys::SessionCreated(uint response, const QVariantMap& results) {
    if (state_ != State::Opening)
        return;
    session_ = SessionHandle(results.value(QStringLiteral("session_handle")));
    if (response != 0 || session_.isEmpty()) {
        state_ = State::Refused;
        emit BindingsChanged();
        return;
    }
    state_ = State::Open;
    if (!registrations_.empty())
        ScheduleBinding();
}

bool PortalHotKeys::RegisterHotKey(QObject* window, int id, int modifierMask, int virtualKey) {
    if (state_ == State::Refused)
        return false;
    const auto same = [&](const Registration& r) { return r.window == window && r.id == id; };
    if (std::any_of(registrations_.begin(), registrations_.end(), same))
        return false;
    // Named by the hot key's number, which the desktop remembers the user's choice by; a second
    // window's key of the same number gets a name of its own.
    QString shortcut = QStringLiteral("hotkey%1").arg(id);
    for (int n = 2; std::any_of(registrations_.begin(), registrations_.end(),
                                [&](const Registration& r) { return r.shortcut == shortcut; });
         ++n)
        shortcut = QStringLiteral("hotkey%1-%2").arg(id).arg(n);
    registrations_.push_back({window, id, shortcut, PortalTrigger(modifierMask, virtualKey)});
    ScheduleBinding();
    return true;
}

bool PortalHotKeys::UnregisterHotKey(QObject* window, int id) {
    const auto it =
        std::find_if(registrations_.begin(), registrations_.end(),
                     [&](const Registration& r) { return r.window == window && r.id == id; });
    if (it == registrations_.end())
        return false;
    registrations_.erase(it);
    ScheduleBinding();
    return true;
}

HotKeyReach PortalHotKeys::Reach() const {
    return state_ == State::Refused ? HotKeyReach::Nowhere : HotKeyReach::Everywhere;
}

QString PortalHotKeys::AssignedCombination(QObject* window, int id) const {
    const auto found = assigned_.find({window, id});
    return found == assigned_.end() ? QString() : found->second;
}

void PortalHotKeys::ScheduleBinding() {
    // The word window registers its eight keys one after another: one binding for them all.
    if (bindingScheduled_)
        return;
    bindingScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        bindingScheduled_ = false;
        Bind();
    });
}

void PortalHotKeys::Bind() {
    if (state_ != State::Open)
        return;
    QList<PortalShortcut> shortcuts;
    for (const Registration& r : registrations_) {
        QVariantMap properties{
            {QStringLiteral("description"), QStringLiteral("Lexarion 热键 %1").arg(r.id + 1)}};
        if (!r.preferredTrigger.isEmpty())
            properties.insert(QStringLiteral("preferred_trigger"), r.preferredTrigger);
        shortcuts.append({r.shortcut, properties});
    }
    Request(
        QStringLiteral("BindShortcuts"),
        {QVariant::fromValue(QDBusObjectPath(session_)), QVariant::fromValue(shortcuts), QString()},
        SLOT(ShortcutsBound(uint, QVariantMap)));
}

void PortalHotKeys::ShortcutsBound(uint response, const QVariantMap& results) {
    QList<PortalShortcut> bound;
    if (response == 0)
        bound = qdbus_cast<QList<PortalShortcut>>(results.value(QStringLiteral("shortcuts")));
    // The answer covers the keys registered now; released ones keep theirs.
    for (const Registration& r : registrations_) {
        QString& assigned = assigned_[{r.window, r.id}];
        assigned.clear();
        for (const PortalShortcut& shortcut : bound)
            if (shortcut.id == r.shortcut)
                assigned =
                    shortcut.properties.value(QStringLiteral("trigger_description")).toString();
    }
    emit BindingsChanged();
}

void PortalHotKeys::Activated(const QDBusObjectPath& session, const QString& shortcut, qulonglong,
                              const QVariantMap&) {
    if (session.path() != session_ || !delivery_)
        return;
    for (const Registration& r : registrations_) {
        if (r.shortcut == shortcut) {
            delivery_(r.window, r.id);
            return;
        }
    }
}

} // namespace lexarion

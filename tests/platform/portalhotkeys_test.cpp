// The hot keys through the desktop portal, against a stand-in portal (fake_portal.py) on a
// session bus of the test's own: the session, one binding of the registered keys with the
// combinations the desktop assigned, a press delivered as the hot key, a refused session and the
// session closed at the end.

#include "platform/portalhotkeys.h"
#include "platform/virtualkey.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace lexarion;

namespace {

const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString Control = QStringLiteral("org.example.FakePortal");

constexpr int VkF1 = 0x70;
constexpr int VkA = 0x41;

// What answers as the portal on a private bus: nothing, or the stand-in with these options
// (fake_portal.py: --refuse, --old, --silent-bind).
struct Portal {
    bool running = true;
    QStringList options;
};
const Portal NoPortal{false, {}};

const QString AppId = QStringLiteral("org.example.lexarion.Lexarion");

// A session bus of its own, without the services of the machine (so no real portal starts),
// with the stand-in portal on it as `portal` says. The connection names its program to the
// portal first, as the program does, unless told not to.
class PrivateBus {
public:
    explicit PrivateBus(const Portal& portal = {}, bool registerFirst = true) {
        const QString config = folder_.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        file.open(QIODevice::WriteOnly);
        file.write(
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
            "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">"
            "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen>"
            "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
            "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>");
        file.close();
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                       QStringLiteral("--print-address=1")});
        if (!daemon_.waitForReadyRead(5000))
            return;
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        name_ = QStringLiteral("bus%1").arg(++count_);
        bus_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address_, name_));
        if (!portal.running)
            return;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
        portal_.setProcessEnvironment(environment);
        portal_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        portal_.start(QStringLiteral("/usr/bin/python3"),
                      QStringList{QStringLiteral(LEXARION_FAKE_PORTAL)} + portal.options);
        for (int i = 0; i < 200 && !bus_->interface()->isServiceRegistered(PortalService); ++i)
            QTest::qWait(25);
        if (registerFirst)
            registered_ = RegisterWithDesktopPortal(*bus_, AppId);
    }
    ~PrivateBus() {
        bus_.reset();
        QDBusConnection::disconnectFromBus(name_);
        for (QProcess* process : {&portal_, &daemon_}) {
            process->terminate();
            process->waitForFinished(3000);
        }
    }

    QDBusConnection& Bus() { return *bus_; }
    bool PortalUp() { return bus_ && bus_->interface()->isServiceRegistered(PortalService); }
    bool Registered() const { return registered_; }

    QDBusMessage Ask(const QString& method, const QVariantList& arguments = {}) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(PortalService, PortalPath, Control, method);
        call.setArguments(arguments);
        return bus_->call(call, QDBus::Block, 5000);
    }

    // The shortcuts of the portal's last binding, "name=preferred trigger=description" each.
    QStringList Bound() {
        const QDBusMessage reply = Ask(QStringLiteral("Bound"));
        QStringList bound;
        if (reply.arguments().isEmpty())
            return bound;
        const QDBusArgument argument = reply.arguments().first().value<QDBusArgument>();
        argument.beginArray();
        while (!argument.atEnd()) {
            QString name;
            QString trigger;
            QString description;
            argument.beginStructure();
            argument >> name >> trigger >> description;
            argument.endStructure();
            bound << name + u'=' + trigger + u'=' + description;
        }
        argument.endArray();
        return bound;
    }
    // What the clients did with the portal, and what it refused, in order.
    QStringList Log() { return Ask(QStringLiteral("Log")).arguments().value(0).toStringList(); }
    QStringList LogOf(const QString& start) {
        return Log().filter(QRegularExpression(u'^' + start));
    }
    uint Sessions() { return Ask(QStringLiteral("Sessions")).arguments().value(0).toUInt(); }

private:
    static inline int count_ = 0;
    QTemporaryDir folder_;
    QProcess daemon_;
    QProcess portal_;
    QString address_;
    QString name_;
    std::unique_ptr<QDBusConnection> bus_;
    bool registered_ = false;
};

// A shortcut as the portal takes them, for calling it directly.
struct RawShortcut {
    QString name;
    QVariantMap properties;
};

QDBusArgument& operator<<(QDBusArgument& argument, const RawShortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.name << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, RawShortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.name >> shortcut.properties;
    argument.endStructure();
    return argument;
}

struct Press {
    QObject* window;
    int id;
    bool operator==(const Press&) const = default;
};

} // namespace

Q_DECLARE_METATYPE(RawShortcut)

class PortalHotKeysTest : public QObject {
    Q_OBJECT
private slots:
    void triggers_data();
    void triggers();
    void offeredOnlyWhereAPortalAnswers();
    void bindsTheKeysAndReadsTheDesktopsCombinations();
    void aPressReachesItsHotKey();
    void aRefusedSessionRefusesTheKeys();
    void theSessionClosesWithTheKeys();
    void aNewKeyIsBoundInANewSession();
    void theUsersNewCombinationsAreTaken();
    void aSilentBindingIsAskedForTheList();
    void theProgramIsNamedToThePortal_data();
    void theProgramIsNamedToThePortal();
};

void PortalHotKeysTest::triggers_data() {
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("trigger");
    QTest::addRow("Ctrl+F1") << int(ShiftMaskCtrl) << VkF1 << "CTRL+F1";
    QTest::addRow("Shift+Alt+A") << int(ShiftMaskShift | ShiftMaskAlt) << VkA << "ALT+SHIFT+a";
    QTest::addRow("Ctrl+Alt+Shift+Page Up")
        << int(ShiftMaskCtrl | ShiftMaskAlt | ShiftMaskShift) << 0x21 << "CTRL+ALT+SHIFT+Prior";
    QTest::addRow("Ctrl+7") << int(ShiftMaskCtrl) << int('7') << "CTRL+7";
    QTest::addRow("keypad 3") << 0 << 0x63 << "KP_3";
    QTest::addRow("Ctrl+;") << int(ShiftMaskCtrl) << 0xBA << "CTRL+semicolon";
    QTest::addRow("a code without a key") << int(ShiftMaskCtrl) << 0xFF << "";
}

void PortalHotKeysTest::triggers() {
    QFETCH(int, mask);
    QFETCH(int, key);
    QFETCH(QString, trigger);
    QCOMPARE(PortalTrigger(mask, key), trigger);
}

void PortalHotKeysTest::offeredOnlyWhereAPortalAnswers() {
    PrivateBus withPortal;
    QVERIFY(withPortal.PortalUp());
    QVERIFY(PortalHotKeys::Offered(withPortal.Bus()));
    PrivateBus without(NoPortal);
    QVERIFY(!PortalHotKeys::Offered(without.Bus()));
}

void PortalHotKeysTest::bindsTheKeysAndReadsTheDesktopsCombinations() {
    PrivateBus bus;
    QVERIFY(bus.Registered());
    QObject window;
    PortalHotKeys keys(bus.Bus(), {});
    QSignalSpy answered(&keys, &PortalHotKeys::BindingsChanged);
    keys.Describe(&window, 1, QStringLiteral("HotKey0"), QStringLiteral("播放/暂停"));
    QVERIFY(keys.RegisterHotKey(&window, 1, ShiftMaskCtrl, VkF1));
    QVERIFY(keys.RegisterHotKey(&window, 4, ShiftMaskShift | ShiftMaskAlt, VkA)); // undescribed
    QVERIFY(!keys.RegisterHotKey(&window, 4, ShiftMaskCtrl, VkA)); // registered already
    QCOMPARE(keys.AssignedCombination(&window, 1), QString());     // before the desktop's answer
    QVERIFY(answered.wait(5000));
    // Both in one binding, under their names, with the stored combinations as the preferred ones
    // and what each does for the desktop's settings to show.
    QCOMPARE(bus.Bound(), (QStringList{"HotKey0=CTRL+F1=播放/暂停", "hotkey4=ALT+SHIFT+a=热键 4"}));
    // What the desktop assigned, whatever was asked for.
    QCOMPARE(keys.AssignedCombination(&window, 1), QStringLiteral("Meta+1"));
    QCOMPARE(keys.AssignedCombination(&window, 4), QStringLiteral("Meta+2"));
    QCOMPARE(keys.Reach(), HotKeyReach::Everywhere);
    QTest::qWait(200);
    QCOMPARE(answered.count(), 1);
    QCOMPARE(bus.LogOf(QStringLiteral("CreateSession|BindShortcuts")).size(), 2);
}

void PortalHotKeysTest::aPressReachesItsHotKey() {
    PrivateBus bus;
    QObject wordWindow;
    QObject lookup;
    QList<Press> presses;
    PortalHotKeys keys(bus.Bus(), [&](QObject* window, int id) { presses.append({window, id}); });
    QSignalSpy answered(&keys, &PortalHotKeys::BindingsChanged);
    keys.RegisterHotKey(&wordWindow, 2, ShiftMaskCtrl, VkF1 + 2);
    keys.RegisterHotKey(&lookup, 2, ShiftMaskCtrl, VkF1 + 8); // another window's key 2
    QVERIFY(answered.wait(5000));
    QCOMPARE(bus.Bound(), (QStringList{"hotkey2=CTRL+F3=热键 2", "hotkey2_2=CTRL+F9=热键 2"}));

    bus.Ask(QStringLiteral("Press"), {QStringLiteral("hotkey2_2")});
    QTRY_COMPARE(presses, (QList<Press>{{&lookup, 2}}));
    bus.Ask(QStringLiteral("Press"), {QStringLiteral("nothing-of-ours")});
    bus.Ask(QStringLiteral("Press"), {QStringLiteral("hotkey2")});
    QTRY_COMPARE(presses, (QList<Press>{{&lookup, 2}, {&wordWindow, 2}}));

    // Released: the desktop keeps it bound (a binding without it would make the desktop forget
    // the user's combination for it), but a press of it goes nowhere.
    QVERIFY(keys.UnregisterHotKey(&lookup, 2));
    QVERIFY(!keys.UnregisterHotKey(&lookup, 2));
    QTest::qWait(100);
    QCOMPARE(bus.LogOf(QStringLiteral("CreateSession|BindShortcuts|Close")).size(), 2);
    QCOMPARE(keys.AssignedCombination(&lookup, 2), QStringLiteral("Meta+2")); // its last answer
    bus.Ask(QStringLiteral("Press"), {QStringLiteral("hotkey2_2")});
    bus.Ask(QStringLiteral("Press"), {QStringLiteral("hotkey2")});
    QTRY_COMPARE(presses.size(), 3);
    QCOMPARE(presses.last(), (Press{&wordWindow, 2}));
}

void PortalHotKeysTest::aRefusedSessionRefusesTheKeys() {
    PrivateBus bus(Portal{true, {QStringLiteral("--refuse")}});
    QObject window;
    PortalHotKeys keys(bus.Bus(), {});
    QSignalSpy answered(&keys, &PortalHotKeys::BindingsChanged);
    // Taken at once; the session opens for it and is refused.
    QVERIFY(keys.RegisterHotKey(&window, 1, ShiftMaskCtrl, VkF1));
    QVERIFY(answered.wait(5000));
    QCOMPARE(keys.Reach(), HotKeyReach::Nowhere);
    QVERIFY(!keys.RegisterHotKey(&window, 2, ShiftMaskCtrl, VkA));
}

void PortalHotKeysTest::theSessionClosesWithTheKeys() {
    PrivateBus bus;
    {
        QObject window;
        PortalHotKeys keys(bus.Bus(), {});
        QSignalSpy answered(&keys, &PortalHotKeys::BindingsChanged);
        keys.RegisterHotKey(&window, 1, ShiftMaskCtrl, VkF1);
        QVERIFY(answered.wait(5000));
        QCOMPARE(bus.Sessions(), 1u);
        // No key left: the session goes, and the desktop's grabs with it.
        keys.UnregisterHotKey(&window, 1);
        QTRY_COMPARE(bus.Sessions(), 0u);
        // A key again: a new session binds every key of the run.
        keys.RegisterHotKey(&window, 2, ShiftMaskCtrl, VkA);
        QVERIFY(answered.wait(5000));
        QCOMPARE(bus.Sessions(), 1u);
        QCOMPARE(bus.Bound(), (QStringList{"hotkey1=CTRL+F1=热键 1", "hotkey2=CTRL+a=热键 2"}));
    }
    QTRY_COMPARE(bus.Sessions(), 0u);
}

// The portal binds once per session (GNOME refuses a second binding): a key the session has not
// bound is bound in a new one, the old one closed, and the desktop keeps the combinations it
// gave the first keys.
void PortalHotKeysTest::aNewKeyIsBoundInANewSession() {
    PrivateBus bus;
    QObject lookup;
    QObject wordWindow;
    QList<Press> presses;
    PortalHotKeys keys(bus.Bus(), [&](QObject* window, int id) { presses.append({window, id}); });
    QSignalSpy answered(&keys, &PortalHotKeys::BindingsChanged);
    keys.Describe(&lookup, 9, QStringLiteral("HotKey8"), QStringLiteral("查选中的词"));
    keys.RegisterHotKey(&lookup, 9, ShiftMaskCtrl, VkF1 + 8);
    QVERIFY(answered.wait(5000));
    QCOMPARE(keys.AssignedCombination(&lookup, 9), QStringLiteral("Meta+1"));
    const QString first = bus.LogOf(QStringLiteral("CreateSession")).value(0).section(u' ', 1);

    // The word window opens: its keys and the lookup's, bound anew.
    keys.Describe(&wordWindow, 1, QStringLiteral("HotKey0"), QStringLiteral("播放/暂停"));
    keys.RegisterHotKey(&wordWindow, 1, ShiftMaskCtrl, VkF1);
    QTRY_COMPARE(keys.AssignedCombination(&wordWindow, 1), QStringLiteral("Meta+2"));
    QCOMPARE(bus.Bound(), (QStringList{"HotKey0=CTRL+F1=播放/暂停", "HotKey8=CTRL+F9=查选中的词"}));
    QCOMPARE(keys.AssignedCombination(&lookup, 9), QStringLiteral("Meta+1"));
    const QStringList steps = bus.LogOf(QStringLiteral("CreateSession|BindShortcuts|Close"));
    QCOMPARE(steps.size(), 5);
    QCOMPARE(steps.at(2), QStringLiteral("Close ") + first);
    QVERIFY(steps.at(3).startsWith(u"CreateSession "));
    QVERIFY(steps.at(3) != QStringLiteral("CreateSession ") + first);
    QVERIFY(bus.LogOf(QStringLiteral(".* refused")).isEmpty());
    QCOMPARE(bus.Sessions(), 1u);
    // Presses come through the new session.
    bus.Ask(QStringLiteral("Press"), {QStringLiteral("HotKey8")});
    bus.Ask(QStringLiteral("Press"), {QStringLiteral("HotKey0")});
    QTRY_COMPARE(presses, (QList<Press>{{&lookup, 9}, {&wordWindow, 1}}));

    // What the stand-in refuses: a second binding of one session.
    const QString second = steps.at(3).section(u' ', 1);
    QDBusMessage bind = QDBusMessage::createMethodCall(
        PortalService, PortalPath, QStringLiteral("org.freedesktop.portal.GlobalShortcuts"),
        QStringLiteral("BindShortcuts"));
    qDBusRegisterMetaType<RawShortcut>();
    qDBusRegisterMetaType<QList<RawShortcut>>();
    bind.setArguments({QVariant::fromValue(QDBusObjectPath(second)),
                       QVariant::fromValue(QList<RawShortcut>{{QStringLiteral("HotKey0"), {}}}),
                       QString(), QVariantMap()});
    QCOMPARE(bus.Bus().call(bind, QDBus::Block, 5000).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(bus.LogOf(QStringLiteral("BindShortcuts refused")).size(), 1);
}

// The user chooses other combinations in the desktop's settings: the desktop says so with
// ShortcutsChanged, and whoever watches hears of it.
void PortalHotKeysTest::theUsersNewCombinationsAreTaken() {
    PrivateBus bus;
    QObject window;
    PortalHotKeys keys(bus.Bus(), {});
    QSignalSpy answered(&keys, &PortalHotKeys::BindingsChanged);
    keys.Describe(&window, 1, QStringLiteral("HotKey0"), QStringLiteral("播放/暂停"));
    keys.RegisterHotKey(&window, 1, ShiftMaskCtrl, VkF1);
    keys.RegisterHotKey(&window, 2, ShiftMaskCtrl, VkF1 + 1);
    QVERIFY(answered.wait(5000));
    int told = 0;
    {
        QObject page;
        keys.WatchAssignments(&page, [&] { ++told; });
        bus.Ask(QStringLiteral("Rebind"),
                {QStringLiteral("HotKey0"), QStringLiteral("Ctrl+Alt+P")});
        QTRY_COMPARE(keys.AssignedCombination(&window, 1), QStringLiteral("Ctrl+Alt+P"));
        QCOMPARE(told, 1);
        // A released key (the session stands for the other) still shows what the desktop
        // gives it.
        keys.UnregisterHotKey(&window, 1);
        bus.Ask(QStringLiteral("Rebind"), {QStringLiteral("HotKey0"), QStringLiteral("Meta+P")});
        QTRY_COMPARE(keys.AssignedCombination(&window, 1), QStringLiteral("Meta+P"));
    }
    // The page is gone: nobody is called.
    keys.RegisterHotKey(&window, 1, ShiftMaskCtrl, VkF1);
    bus.Ask(QStringLiteral("Rebind"), {QStringLiteral("HotKey0"), QStringLiteral("Meta+Q")});
    QTRY_COMPARE(keys.AssignedCombination(&window, 1), QStringLiteral("Meta+Q"));
    QCOMPARE(told, 2);
}

// A binding answered without its combinations (KDE after asking its user, newer portals): they
// are asked for.
void PortalHotKeysTest::aSilentBindingIsAskedForTheList() {
    PrivateBus bus(Portal{true, {QStringLiteral("--silent-bind")}});
    QObject window;
    PortalHotKeys keys(bus.Bus(), {});
    keys.RegisterHotKey(&window, 1, ShiftMaskCtrl, VkF1);
    QTRY_COMPARE(keys.AssignedCombination(&window, 1), QStringLiteral("Meta+1"));
    QCOMPARE(bus.LogOf(QStringLiteral("ListShortcuts")).size(), 1);
}

// The portal keeps shortcuts by the program's app id; a program outside a sandbox names itself
// through the registry, only before its first portal call, and only by an installed menu entry.
void PortalHotKeysTest::theProgramIsNamedToThePortal_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("appId");
    QTest::addColumn<bool>("callFirst");
    QTest::addColumn<bool>("registered");
    QTest::addColumn<bool>("opened");
    QTest::addRow("named first") << QStringList() << AppId << false << true << true;
    QTest::addRow("unknown entry")
        << QStringList() << "org.example.Nothing" << false << false << false;
    QTest::addRow("named too late") << QStringList() << AppId << true << false << false;
    // Before the registry, a portal takes sessions without an app id.
    QTest::addRow("older portal") << QStringList{"--old"} << AppId << false << false << true;
}

void PortalHotKeysTest::theProgramIsNamedToThePortal() {
    QFETCH(QStringList, options);
    QFETCH(QString, appId);
    QFETCH(bool, callFirst);
    QFETCH(bool, registered);
    QFETCH(bool, opened);
    PrivateBus bus(Portal{true, options}, false);
    QVERIFY(bus.PortalUp());
    QObject window;
    PortalHotKeys keys(bus.Bus(), {});
    QSignalSpy answered(&keys, &PortalHotKeys::BindingsChanged);
    if (callFirst) {
        keys.RegisterHotKey(&window, 1, ShiftMaskCtrl, VkF1);
        QVERIFY(answered.wait(5000));
        keys.UnregisterHotKey(&window, 1);
    }
    QCOMPARE(RegisterWithDesktopPortal(bus.Bus(), appId), registered);
    QCOMPARE(bus.LogOf(QStringLiteral("Register ") + appId).size(), registered ? 1 : 0);
    if (!callFirst) {
        keys.RegisterHotKey(&window, 1, ShiftMaskCtrl, VkF1);
        QVERIFY(answered.wait(5000));
    }
    QCOMPARE(keys.Reach(), opened ? HotKeyReach::Everywhere : HotKeyReach::Nowhere);
    QCOMPARE(keys.AssignedCombination(&window, 1), opened ? QStringLiteral("Meta+1") : QString());
    QCOMPARE(bus.LogOf(QStringLiteral("CreateSession refused: no app id")).size(), opened ? 0 : 1);
}

QTEST_GUILESS_MAIN(PortalHotKeysTest)
#include "portalhotkeys_test.moc"

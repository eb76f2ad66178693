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

// What answers as the portal on a private bus.
enum class Portal { None, Answering, Refusing };

// A session bus of its own, without the services of the machine (so no real portal starts),
// with the stand-in portal on it as `portal` says.
class PrivateBus {
public:
    explicit PrivateBus(Portal portal = Portal::Answering) {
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
        if (portal == Portal::None)
            return;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
        portal_.setProcessEnvironment(environment);
        QStringList arguments{QStringLiteral(LEXARION_FAKE_PORTAL)};
        if (portal == Portal::Refusing)
            arguments << QStringLiteral("refuse");
        portal_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        portal_.start(QStringLiteral("/usr/bin/python3"), arguments);
        for (int i = 0; i < 200 && !bus_->interface()->isServiceRegistered(PortalService); ++i)
            QTest::qWait(25);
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

    QDBusMessage Ask(const QString& method, const QVariantList& arguments = {}) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(PortalService, PortalPath, Control, method);
        call.setArguments(arguments);
        return bus_->call(call, QDBus::Block, 5000);
    }

    // The shortcuts of the portal's last binding, "id=preferred trigger" each.
    QStringList Bound() {
        const QDBusMessage reply = Ask(QStringLiteral("Bound"));
        QStringList bound;
        if (reply.arguments().isEmpty())
            return bound;
        const QDBusArgument argument = reply.arguments().first().value<QDBusArgument>();
        argument.beginArray();
        while (!argument.atEnd()) {
            QString id;
            QString trigger;
            argument.beginStructure();
            argument >> id >> trigger;
            argument.endStructure();
            bound << id + u'=' + trigger;
        }
        argument.endArray();
        return bound;
    }

private:
    static inline int count_ = 0;
    QTemporaryDir folder_;
    QProcess daemon_;
    QProcess portal_;
    QString address_;
    QString name_;
    std::unique_ptr<QDBusConnection> bus_;
};

struct Press {
    QObject* window;
    int id;
    bool operator==(const Press&) const = default;
};

} // namespace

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
    PrivateBus without(Portal::None);
    QVERIFY(!PortalHotKeys::Offered(without.Bus()));
}

void PortalHotKeysTest::bindsTheKeysAndReadsTheDesktopsCombinations() {
    PrivateBus bus;
    QVERIFY(bus.PortalUp());
    QObject window;
    PortalHotKeys keys(bus.Bus(), {});
    QSignalSpy answered(&keys, &PortalHotKeys::BindingsChanged);
    QVERIFY(keys.RegisterHotKey(&window, 0, ShiftMaskCtrl, VkF1));
    QVERIFY(keys.RegisterHotKey(&window, 3, ShiftMaskShift | ShiftMaskAlt, VkA));
    QVERIFY(!keys.RegisterHotKey(&window, 3, ShiftMaskCtrl, VkA)); // registered already
    QCOMPARE(keys.AssignedCombination(&window, 0), QString());     // before the desktop's answer
    QVERIFY(answered.wait(5000));
    // Both in one binding, with the stored combinations as the preferred ones.
    QCOMPARE(bus.Bound(), (QStringList{"hotkey0=CTRL+F1", "hotkey3=ALT+SHIFT+a"}));
    // What the desktop assigned, whatever was asked for.
    QCOMPARE(keys.AssignedCombination(&window, 0), QStringLiteral("Meta+1"));
    QCOMPARE(keys.AssignedCombination(&window, 3), QStringLiteral("Meta+2"));
    QCOMPARE(keys.Reach(), HotKeyReach::Everywhere);
    QTest::qWait(200);
    QCOMPARE(answered.count(), 1);
}

void PortalHotKeysTest::aPressReachesItsHotKey() {
    PrivateBus bus;
    QVERIFY(bus.PortalUp());
    QObject wordWindow;
    QObject lookup;
    QList<Press> presses;
    PortalHotKeys keys(bus.Bus(), [&](QObject* window, int id) { presses.append({window, id}); });
    QSignalSpy answered(&keys, &PortalHotKeys::BindingsChanged);
    keys.RegisterHotKey(&wordWindow, 2, ShiftMaskCtrl, VkF1 + 2);
    keys.RegisterHotKey(&lookup, 2, ShiftMaskCtrl, VkF1 + 8); // another window's key 2
    QVERIFY(answered.wait(5000));
    QCOMPARE(bus.Bound(), (QStringList{"hotkey2=CTRL+F3", "hotkey2-2=CTRL+F9"}));

    bus.Ask(QStringLiteral("Press"), {QStringLiteral("hotkey2-2")});
    QTRY_COMPARE(presses, (QList<Press>{{&lookup, 2}}));
    bus.Ask(QStringLiteral("Press"), {QStringLiteral("nothing-of-ours")});
    bus.Ask(QStringLiteral("Press"), {QStringLiteral("hotkey2")});
    QTRY_COMPARE(presses, (QList<Press>{{&lookup, 2}, {&wordWindow, 2}}));

    // Released: bound no more, and a late press of it goes nowhere.
    QVERIFY(keys.UnregisterHotKey(&lookup, 2));
    QVERIFY(!keys.UnregisterHotKey(&lookup, 2));
    QVERIFY(answered.wait(5000));
    QCOMPARE(bus.Bound(), (QStringList{"hotkey2=CTRL+F3"}));
    QCOMPARE(keys.AssignedCombination(&lookup, 2), QStringLiteral("Meta+2")); // its last answer
    bus.Ask(QStringLiteral("Press"), {QStringLiteral("hotkey2-2")});
    bus.Ask(QStringLiteral("Press"), {QStringLiteral("hotkey2")});
    QTRY_COMPARE(presses.size(), 3);
    QCOMPARE(presses.last(), (Press{&wordWindow, 2}));
}

void PortalHotKeysTest::aRefusedSessionRefusesTheKeys() {
    PrivateBus bus(Portal::Refusing);
    QVERIFY(bus.PortalUp());
    QObject window;
    PortalHotKeys keys(bus.Bus(), {});
    QSignalSpy answered(&keys, &PortalHotKeys::BindingsChanged);
    QVERIFY(answered.wait(5000));
    QCOMPARE(keys.Reach(), HotKeyReach::Nowhere);
    QVERIFY(!keys.RegisterHotKey(&window, 0, ShiftMaskCtrl, VkF1));
}

void PortalHotKeysTest::theSessionClosesWithTheKeys() {
    PrivateBus bus;
    QVERIFY(bus.PortalUp());
    const auto sessions = [&] {
        return bus.Ask(QStringLiteral("Sessions")).arguments().value(0).toUInt();
    };
    {
        QObject window;
        PortalHotKeys keys(bus.Bus(), {});
        QSignalSpy answered(&keys, &PortalHotKeys::BindingsChanged);
        keys.RegisterHotKey(&window, 0, ShiftMaskCtrl, VkF1);
        QVERIFY(answered.wait(5000));
        QCOMPARE(sessions(), 1u);
    }
    QTRY_COMPARE(sessions(), 0u);
}

QTEST_GUILESS_MAIN(PortalHotKeysTest)
#include "portalhotkeys_test.moc"

#!/usr/bin/python3
"""A StatusNotifierItem host, as KDE Plasma or GNOME's AppIndicator extension is one, for the
tray's end-to-end test.

    fake_sni_host.py serve READY_FILE   own org.kde.StatusNotifierWatcher on the session bus of
                                        DBUS_SESSION_BUS_ADDRESS with a host registered; write
                                        READY_FILE once both are there; run until killed
    fake_sni_host.py item [SECS]        wait for an item to register; print its bus name and
                                        the object path of its menu
    fake_sni_host.py menu               ask the item's menu to show (AboutToShow) and print its
                                        layout (GetLayout): one line per entry, "label<TAB>on"
                                        or "label<TAB>off", a separator as "-"
    fake_sni_host.py click LABEL        show the menu and click (Event "clicked") the entry
                                        whose label begins with LABEL
    fake_sni_host.py activate X Y       a click on the icon at X, Y (Activate)
    fake_sni_host.py context X Y        a context request at X, Y (ContextMenu), as a host
                                        without a menu of the item's would send it

The client commands act as the host's drawing side does: they find the item through the
watcher's RegisteredStatusNotifierItems and talk to it directly.
"""

import os
import sys
import time

from gi.repository import Gio, GLib

WATCHER = "org.kde.StatusNotifierWatcher"
WATCHER_PATH = "/StatusNotifierWatcher"
ITEM = "org.kde.StatusNotifierItem"
ITEM_PATH = "/StatusNotifierItem"
MENU = "com.canonical.dbusmenu"
PROPERTIES = "org.freedesktop.DBus.Properties"

WATCHER_XML = f"""
<node>
  <interface name="{WATCHER}">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
</node>"""


def session_bus():
    return Gio.bus_get_sync(Gio.BusType.SESSION, None)


def call(bus, name, path, interface, method, args=None, reply=None):
    result = bus.call_sync(name, path, interface, method, args,
                           GLib.VariantType(reply) if reply else None,
                           Gio.DBusCallFlags.NONE, 5000, None)
    return result.unpack() if result is not None else None


def own(bus, name):
    # 4: do not queue; 1 is the answer of the primary owner.
    (answer,) = call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                     "RequestName", GLib.Variant("(su)", (name, 4)), "(u)")
    if answer != 1:
        sys.exit(f"could not own {name}")


class Watcher:
    def __init__(self, bus):
        self.bus = bus
        self.items = []
        self.hosts = []
        self.watches = {}
        info = Gio.DBusNodeInfo.new_for_xml(WATCHER_XML).interfaces[0]
        bus.register_object(WATCHER_PATH, info, self.method, self.property, None)

    def emit(self, signal, args=None):
        self.bus.emit_signal(None, WATCHER_PATH, WATCHER, signal, args)

    def method(self, bus, sender, path, interface, name, parameters, invocation):
        (service,) = parameters.unpack()
        # An item may give its object path instead of a bus name: its own connection's.
        if service.startswith("/"):
            service = sender + service
        if name == "RegisterStatusNotifierItem":
            if service not in self.items:
                self.items.append(service)
                self.watch(service.split("/")[0], service)
            self.emit("StatusNotifierItemRegistered", GLib.Variant("(s)", (service,)))
        else:
            self.hosts.append(service)
            self.emit("StatusNotifierHostRegistered")
        invocation.return_value(None)

    def watch(self, name, service):
        def vanished(*_):
            if service in self.items:
                self.items.remove(service)
                self.emit("StatusNotifierItemUnregistered", GLib.Variant("(s)", (service,)))
        self.watches[service] = Gio.bus_watch_name_on_connection(
            self.bus, name, Gio.BusNameWatcherFlags.NONE, None, vanished)

    def property(self, bus, sender, path, interface, name):
        if name == "RegisteredStatusNotifierItems":
            return GLib.Variant("as", self.items)
        if name == "IsStatusNotifierHostRegistered":
            return GLib.Variant("b", bool(self.hosts))
        return GLib.Variant("i", 0)


def serve(ready_file):
    bus = session_bus()
    watcher = Watcher(bus)
    own(bus, WATCHER)
    # The host: a name of its own, registered with the watcher as hosts do.
    host = f"org.kde.StatusNotifierHost-{os.getpid()}"
    own(bus, host)
    watcher.hosts.append(host)
    with open(ready_file, "w") as f:
        f.write("ready\n")
    GLib.MainLoop().run()


def registered_item(bus, seconds=10.0):
    deadline = time.monotonic() + seconds
    while True:
        (items,) = call(bus, WATCHER, WATCHER_PATH, PROPERTIES, "Get",
                        GLib.Variant("(ss)", (WATCHER, "RegisteredStatusNotifierItems")), "(v)")
        if items:
            service = items[-1]
            name, _, path = service.partition("/")
            return name, "/" + path if path else ITEM_PATH
        if time.monotonic() > deadline:
            sys.exit(f"no item registered after {seconds}s")
        time.sleep(0.05)


def menu_path(bus, name, path):
    (menu,) = call(bus, name, path, PROPERTIES, "Get", GLib.Variant("(ss)", (ITEM, "Menu")), "(v)")
    return menu


def shown_layout(bus):
    """The entries of the item's menu after asking it to show: (id, label, enabled, separator)."""
    name, path = registered_item(bus)
    menu = menu_path(bus, name, path)
    if menu in ("", "/", "/NO_DBUSMENU"):
        sys.exit(f"the item exports no menu (Menu is '{menu}')")
    call(bus, name, menu, MENU, "AboutToShow", GLib.Variant("(i)", (0,)), "(b)")
    _, (root_id, _, children) = call(bus, name, menu, MENU, "GetLayout",
                                     GLib.Variant("(iias)", (0, -1, [])), "(u(ia{sv}av))")
    entries = []
    for child_id, properties, _ in children:
        if not properties.get("visible", True):
            continue
        entries.append((child_id, properties.get("label", ""), properties.get("enabled", True),
                        properties.get("type", "standard") == "separator"))
    return name, menu, entries


def main(argv):
    command = argv[1] if len(argv) > 1 else ""
    if command == "serve":
        serve(argv[2])
        return
    bus = session_bus()
    if command == "item":
        name, path = registered_item(bus, float(argv[2]) if len(argv) > 2 else 10.0)
        print(name, menu_path(bus, name, path))
    elif command == "menu":
        for _, label, enabled, separator in shown_layout(bus)[2]:
            print("-" if separator else f"{label}\t{'on' if enabled else 'off'}")
    elif command == "click":
        name, menu, entries = shown_layout(bus)
        chosen = [e for e in entries if not e[3] and e[1].startswith(argv[2])]
        if len(chosen) != 1:
            sys.exit(f"{len(chosen)} entries begin with '{argv[2]}'")
        call(bus, name, menu, MENU, "Event",
             GLib.Variant("(isvu)", (chosen[0][0], "clicked", GLib.Variant("i", 0),
                                     int(time.time()) & 0xFFFFFFFF)))
    elif command in ("activate", "context"):
        name, path = registered_item(bus)
        call(bus, name, path, ITEM, "Activate" if command == "activate" else "ContextMenu",
             GLib.Variant("(ii)", (int(argv[2]), int(argv[3]))))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)

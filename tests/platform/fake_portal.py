#!/usr/bin/python3
"""A desktop portal that offers only GlobalShortcuts, for the hot-key client's test.

    fake_portal.py [refuse]

Owns org.freedesktop.portal.Desktop on the session bus of DBUS_SESSION_BUS_ADDRESS and answers
as the portal does: each call returns its request object at once and the request's Response
signal follows from the event loop. BindShortcuts binds every shortcut to a combination of the
portal's own choosing ("Meta+1", "Meta+2", ...), as a desktop whose user picked others would.
With "refuse" it refuses every session (response 2).

The test drives it through the interface org.example.FakePortal of the portal's object:
    Press(s shortcut_id)   emits Activated for the shortcut on the open session
    Bound() -> a(ss)       the shortcuts of the last BindShortcuts: id and preferred trigger
    Sessions() -> u        how many sessions are open (Close of a session closes it)
"""

import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

PORTAL = "org.freedesktop.portal.Desktop"
SHORTCUTS = "org.freedesktop.portal.GlobalShortcuts"
REQUEST = "org.freedesktop.portal.Request"
SESSION = "org.freedesktop.portal.Session"
CONTROL = "org.example.FakePortal"


def request_path(sender, token):
    return f"/org/freedesktop/portal/desktop/request/{sender[1:].replace('.', '_')}/{token}"


class Request(dbus.service.Object):
    def __init__(self, bus, path):
        super().__init__(bus, path)

    @dbus.service.signal(REQUEST, signature="ua{sv}")
    def Response(self, response, results):
        pass


class Session(dbus.service.Object):
    def __init__(self, portal, path):
        super().__init__(portal.bus, path)
        self.portal = portal
        self.path = path

    @dbus.service.method(SESSION, in_signature="", out_signature="")
    def Close(self):
        self.portal.sessions.discard(self.path)
        self.remove_from_connection()


class Portal(dbus.service.Object):
    def __init__(self, bus, refuse):
        super().__init__(bus, "/org/freedesktop/portal/desktop")
        self.bus = bus
        self.refuse = refuse
        self.sessions = set()
        self.session_objects = []
        self.bound = []

    def answer(self, sender, token, response, results):
        request = Request(self.bus, request_path(sender, token))

        def respond():
            request.Response(dbus.UInt32(response), dbus.Dictionary(results, signature="sv"))
            request.remove_from_connection()
            return False

        GLib.idle_add(respond)
        return dbus.ObjectPath(request_path(sender, token))

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if interface == SHORTCUTS and name == "version":
            return dbus.UInt32(1)
        raise dbus.exceptions.DBusException("no such property",
                                            name="org.freedesktop.DBus.Error.InvalidArgs")

    @dbus.service.method(SHORTCUTS, in_signature="a{sv}", out_signature="o", sender_keyword="sender")
    def CreateSession(self, options, sender):
        token = str(options["handle_token"])
        if self.refuse:
            return self.answer(sender, token, 2, {})
        path = (f"/org/freedesktop/portal/desktop/session/{sender[1:].replace('.', '_')}/"
                f"{options['session_handle_token']}")
        self.session_objects.append(Session(self, path))
        self.sessions.add(path)
        return self.answer(sender, token, 0, {"session_handle": dbus.String(path)})

    @dbus.service.method(SHORTCUTS, in_signature="oa(sa{sv})sa{sv}", out_signature="o",
                         sender_keyword="sender")
    def BindShortcuts(self, session, shortcuts, parent_window, options, sender):
        self.bound = [(str(i), str(p.get("preferred_trigger", ""))) for i, p in shortcuts]
        results = dbus.Array(
            [dbus.Struct((i, dbus.Dictionary(
                {"description": p["description"], "trigger_description": f"Meta+{n + 1}"},
                signature="sv"))) for n, (i, p) in enumerate(shortcuts)],
            signature="(sa{sv})")
        return self.answer(sender, str(options["handle_token"]), 0, {"shortcuts": results})

    @dbus.service.signal(SHORTCUTS, signature="osta{sv}")
    def Activated(self, session, shortcut, timestamp, options):
        pass

    @dbus.service.method(CONTROL, in_signature="s", out_signature="")
    def Press(self, shortcut):
        for session in self.sessions:
            self.Activated(dbus.ObjectPath(session), shortcut, dbus.UInt64(1), {})

    @dbus.service.method(CONTROL, in_signature="", out_signature="a(ss)")
    def Bound(self):
        return dbus.Array(self.bound, signature="(ss)")

    @dbus.service.method(CONTROL, in_signature="", out_signature="u")
    def Sessions(self):
        return dbus.UInt32(len(self.sessions))


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    portal = Portal(bus, len(sys.argv) > 1 and sys.argv[1] == "refuse")
    # The name last: once it is on the bus, the portal answers.
    name = dbus.service.BusName(PORTAL, bus)
    GLib.MainLoop().run()
    del portal, name


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""A desktop portal that offers only GlobalShortcuts (and the host registry), for the hot-key
client's test. It keeps the rules of the portal's frontend and of the desktops behind it:

- org.freedesktop.host.portal.Registry.Register(app_id) names the caller's program, once, and
  only before the caller's first portal call, and only for a program with a menu entry;
  otherwise org.freedesktop.portal.Error.Failed.
- CreateSession without an app id is refused with org.freedesktop.portal.Error.NotAllowed
  (newer portals), as is any call whose options have the wrong types (InvalidArgument), or a
  handle token that is no object path element.
- Requests live at /org/freedesktop/portal/desktop/request/SENDER/TOKEN (TOKEN "t" when the
  call names none; a number appended when the path is taken), sessions likewise below
  .../session/. Each call returns its request's path at once; the Response signal follows.
- A session binds once: a second BindShortcuts is answered with response 2 (GNOME). A call on
  a session that is closed or someone else's fails with org.freedesktop.DBus.Error.AccessDenied.
- The desktop keeps the combination of each shortcut by the program's app id and the shortcut's
  name: a shortcut bound before keeps its combination; a new one gets one of the desktop's own
  choosing ("Meta+1", "Meta+2", ...), as a desktop whose user picked others would.
- A binding is told with ShortcutsChanged and in its Response, or with neither
  (--silent-bind: KDE after asking its user, newer frontends), when the client must ask with
  ListShortcuts.

    fake_portal.py [--refuse] [--old] [--silent-bind] [--desktop-entries=ID,ID...]

--refuse: every session refused (response 2). --old: a portal before the registry (1.16 to
1.18): no Registry, and sessions without an app id are opened.

The test drives it through the interface org.example.FakePortal of the portal's object:
    Press(s name)                 emits Activated on every open session that bound the shortcut
    Rebind(s name, s combination) the desktop's user chose another combination: ShortcutsChanged
    Bound() -> a(sss)             the last binding: name, preferred trigger, description
    Sessions() -> u               how many sessions are open
    Log() -> as                   what the clients did and what was refused, in order
"""

import random
import re
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

PORTAL = "org.freedesktop.portal.Desktop"
PORTAL_PATH = "/org/freedesktop/portal/desktop"
SHORTCUTS = "org.freedesktop.portal.GlobalShortcuts"
REGISTRY = "org.freedesktop.host.portal.Registry"
REQUEST = "org.freedesktop.portal.Request"
SESSION = "org.freedesktop.portal.Session"
CONTROL = "org.example.FakePortal"
ERROR = "org.freedesktop.portal.Error."


def error(name, text):
    return dbus.exceptions.DBusException(text, name=name)


def escaped(sender):
    return sender[1:].replace(".", "_")


def check_options(options, types):
    """The frontend's option filter: known keys must have their type; others are dropped."""
    for key, kind in types.items():
        if key in options and not isinstance(options[key], kind):
            raise error(ERROR + "InvalidArgument", f"Invalid type for option '{key}'")


def token_of(options, key):
    token = str(options.get(key, "t"))
    if not re.fullmatch(r"[A-Za-z0-9_]+", token):
        raise error(ERROR + "InvalidArgument", f"Invalid token: {token}")
    return token


class Request(dbus.service.Object):
    @dbus.service.signal(REQUEST, signature="ua{sv}")
    def Response(self, response, results):
        pass


class Session(dbus.service.Object):
    def __init__(self, portal, path, sender, app_id, token):
        super().__init__(portal.bus, path)
        self.portal = portal
        self.path = path
        self.sender = sender
        self.app_id = app_id
        self.token = token
        self.bound = None  # the names bound, once bound

    @dbus.service.method(SESSION, in_signature="", out_signature="", sender_keyword="sender")
    def Close(self, sender):
        if sender != self.sender:
            raise error("org.freedesktop.DBus.Error.AccessDenied",
                        "Portal operation not allowed, Unmatched caller")
        self.portal.log.append(f"Close {self.path}")
        self.portal.sessions.pop(self.path, None)
        self.portal.paths.discard(self.path)
        self.remove_from_connection()

    def store(self):
        # Where the desktop keeps the program's combinations: by its app id (KDE, without one,
        # by the session's token).
        key = self.app_id or "token_" + self.token
        return self.portal.stores.setdefault(key, {})


class Portal(dbus.service.Object):
    def __init__(self, bus, refuse, old, silent_bind, entries):
        super().__init__(bus, PORTAL_PATH)
        self.bus = bus
        self.refuse = refuse
        self.old = old
        self.silent_bind = silent_bind
        self.entries = entries
        self.app_ids = {}  # sender -> app id, fixed at the first call
        self.sessions = {}
        self.paths = set()
        self.stores = {}
        self.assigned = 0
        self.bound = []
        self.log = []

    # The app id the frontend settles for a caller at its first portal call.
    def app_id(self, sender):
        return self.app_ids.setdefault(sender, "")

    def claim(self, folder, sender, token):
        path = f"{PORTAL_PATH}/{folder}/{escaped(sender)}/{token}"
        while path in self.paths:
            path = f"{PORTAL_PATH}/{folder}/{escaped(sender)}/{token}/{random.randrange(1 << 31)}"
        self.paths.add(path)
        return path

    def answer(self, sender, options, respond):
        """Returns the request's path now; `respond()` gives (response, results) later."""
        path = self.claim("request", sender, token_of(options, "handle_token"))
        request = Request(self.bus, path)

        def later():
            response, results = respond()
            request.Response(dbus.UInt32(response), dbus.Dictionary(results, signature="sv"))
            request.remove_from_connection()
            self.paths.discard(path)
            return False

        GLib.idle_add(later)
        return dbus.ObjectPath(path)

    def session(self, handle, sender):
        session = self.sessions.get(str(handle))
        if session is None or session.sender != sender:
            raise error("org.freedesktop.DBus.Error.AccessDenied", "Invalid session")
        return session

    def described(self, session):
        store = session.store()
        return dbus.Array(
            [dbus.Struct((name, dbus.Dictionary(
                {"description": store[name][1], "trigger_description": store[name][0]},
                signature="sv"))) for name in session.bound],
            signature="(sa{sv})")

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if interface == SHORTCUTS and name == "version":
            return dbus.UInt32(1 if self.old else 2)
        if interface == REGISTRY and name == "version" and not self.old:
            return dbus.UInt32(1)
        raise error("org.freedesktop.DBus.Error.InvalidArgs", "No such property")

    @dbus.service.method(REGISTRY, in_signature="sa{sv}", out_signature="",
                         sender_keyword="sender")
    def Register(self, app_id, options, sender):
        if self.old:
            raise error("org.freedesktop.DBus.Error.UnknownMethod", "No such interface")
        if sender in self.app_ids:
            self.log.append(f"Register refused {app_id}")
            raise error(ERROR + "Failed", "Could not register app ID: Connection already "
                        "associated with an application ID")
        if app_id not in self.entries:
            self.log.append(f"Register refused {app_id}")
            raise error(ERROR + "Failed",
                        f"Could not register app ID: App info not found for '{app_id}'")
        self.app_ids[sender] = str(app_id)
        self.log.append(f"Register {app_id}")

    @dbus.service.method(SHORTCUTS, in_signature="a{sv}", out_signature="o",
                         sender_keyword="sender")
    def CreateSession(self, options, sender):
        app_id = self.app_id(sender)
        check_options(options, {"handle_token": dbus.String, "session_handle_token": dbus.String})
        if not app_id and not self.old:
            self.log.append("CreateSession refused: no app id")
            raise error(ERROR + "NotAllowed", "An app id is required")
        token = token_of(options, "session_handle_token")
        if self.refuse:
            self.log.append("CreateSession refused")
            return self.answer(sender, options, lambda: (2, {}))
        path = self.claim("session", sender, token)
        self.sessions[path] = Session(self, path, sender, app_id, token)
        self.log.append(f"CreateSession {path}")
        return self.answer(sender, options, lambda: (0, {"session_handle": dbus.String(path)}))

    @dbus.service.method(SHORTCUTS, in_signature="oa(sa{sv})sa{sv}", out_signature="o",
                         sender_keyword="sender")
    def BindShortcuts(self, handle, shortcuts, parent_window, options, sender):
        self.app_id(sender)
        check_options(options, {"handle_token": dbus.String})
        for name, properties in shortcuts:
            if not name:
                raise error(ERROR + "InvalidArgument", "Unexpected empty shortcut id")
            check_options(properties, {"description": dbus.String,
                                       "preferred_trigger": dbus.String})
        session = self.session(handle, sender)
        if session.bound is not None:
            self.log.append(f"BindShortcuts refused: {session.path} is bound already")
            return self.answer(sender, options, lambda: (2, {}))
        store = session.store()
        for name, properties in shortcuts:
            description = str(properties.get("description", "Undocumented shortcut"))
            if name not in store:
                self.assigned += 1
                store[name] = (f"Meta+{self.assigned}", description)
            store[name] = (store[name][0], description)
        session.bound = [str(name) for name, _ in shortcuts]
        self.bound = [(str(name), str(p.get("preferred_trigger", "")),
                       str(p.get("description", ""))) for name, p in shortcuts]
        self.log.append(f"BindShortcuts {session.path}")

        def respond():
            if self.silent_bind:
                return 0, {}
            described = self.described(session)
            self.ShortcutsChanged(dbus.ObjectPath(session.path), described)
            return 0, {"shortcuts": described}

        return self.answer(sender, options, respond)

    @dbus.service.method(SHORTCUTS, in_signature="oa{sv}", out_signature="o",
                         sender_keyword="sender")
    def ListShortcuts(self, handle, options, sender):
        self.app_id(sender)
        check_options(options, {"handle_token": dbus.String})
        session = self.session(handle, sender)
        self.log.append(f"ListShortcuts {session.path}")
        return self.answer(sender, options, lambda: (0, {"shortcuts": self.described(session)
                                                         if session.bound else dbus.Array(
                                                             [], signature="(sa{sv})")}))

    @dbus.service.signal(SHORTCUTS, signature="osta{sv}")
    def Activated(self, session, shortcut, timestamp, options):
        pass

    @dbus.service.signal(SHORTCUTS, signature="oa(sa{sv})")
    def ShortcutsChanged(self, session, shortcuts):
        pass

    def bound_sessions(self, name):
        return [s for s in self.sessions.values() if s.bound and name in s.bound]

    @dbus.service.method(CONTROL, in_signature="s", out_signature="")
    def Press(self, name):
        for session in self.bound_sessions(name):
            self.Activated(dbus.ObjectPath(session.path), name, dbus.UInt64(1), {})

    @dbus.service.method(CONTROL, in_signature="ss", out_signature="")
    def Rebind(self, name, combination):
        for store in self.stores.values():
            if name in store:
                store[name] = (str(combination), store[name][1])
        for session in self.bound_sessions(name):
            self.ShortcutsChanged(dbus.ObjectPath(session.path), self.described(session))

    @dbus.service.method(CONTROL, in_signature="", out_signature="a(sss)")
    def Bound(self):
        return dbus.Array(self.bound, signature="(sss)")

    @dbus.service.method(CONTROL, in_signature="", out_signature="u")
    def Sessions(self):
        return dbus.UInt32(len(self.sessions))

    @dbus.service.method(CONTROL, in_signature="", out_signature="as")
    def Log(self):
        return dbus.Array(self.log, signature="s")


def main():
    arguments = sys.argv[1:]
    entries = ["org.example.lexarion.Lexarion"]
    for argument in arguments:
        if argument.startswith("--desktop-entries="):
            entries = argument.split("=", 1)[1].split(",")
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    portal = Portal(bus, "--refuse" in arguments, "--old" in arguments,
                    "--silent-bind" in arguments, entries)
    # The name last: once it is on the bus, the portal answers.
    name = dbus.service.BusName(PORTAL, bus)
    GLib.MainLoop().run()
    del portal, name


if __name__ == "__main__":
    main()

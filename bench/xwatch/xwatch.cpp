// Times windows on an X display from the outside, as the user sees them: from the start of a
// program, or from a key pressed, to the first drawing into a newly shown window with a given
// title (the DAMAGE extension reports each drawing into a window). Used by run.sh.
//
//   lexarion_xwatch start TITLE COMMAND [ARGS...]
//       starts COMMAND and prints the milliseconds from its start to window TITLE painted, then
//       ends the command (SIGTERM, waited for) and prints the milliseconds of processor time it
//       took in all, on the same line;
//   lexarion_xwatch key TITLE KEY
//       presses KEY (an X key name, "space"; modifiers joined with "+", "ctrl+F9") to the
//       focused window and prints the milliseconds to window TITLE painted;
//   lexarion_xwatch close TITLE KEY
//       presses KEY and waits until window TITLE is no longer shown (prints nothing).
// Exit code 1 after 20 s without the window.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

Display* display = nullptr;
int damageEvent = 0;
// The damage watch of each top-level window, made as the window is created.
std::map<Window, Damage> watched;

void Watch(Window window) {
    if (watched.count(window))
        return;
    watched[window] = XDamageCreate(display, window, XDamageReportNonEmpty);
}

std::string Title(Window window) {
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, name, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    if (title.empty()) {
        char* plain = nullptr;
        if (XFetchName(display, window, &plain) && plain) {
            title = plain;
            XFree(plain);
        }
    }
    return title;
}

bool Shown(const std::string& title) {
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    bool shown = false;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !shown; ++i) {
            XWindowAttributes attributes;
            shown = XGetWindowAttributes(display, children[i], &attributes) &&
                    attributes.map_state == IsViewable && Title(children[i]) == title;
        }
        XFree(children);
    }
    return shown;
}

// Waits for window `title` to be mapped and drawn into; false after 20 s.
bool WaitPainted(const std::string& title) {
    std::map<Window, bool> mapped; // windows shown since the watch began, titled `title`
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(20);
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    while (Clock::now() < deadline) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == CreateNotify) {
                Watch(event.xcreatewindow.window);
            } else if (event.type == MapNotify) {
                const Window window = event.xmap.window;
                Watch(window);
                // Drawing before the map does not count.
                XDamageSubtract(display, watched[window], None, None);
                if (Title(window) == title)
                    mapped[window] = true;
            } else if (event.type == damageEvent + XDamageNotify) {
                const auto& notify = reinterpret_cast<XDamageNotifyEvent&>(event);
                XDamageSubtract(display, notify.damage, None, None);
                if (mapped.count(notify.drawable))
                    return true;
            }
        }
        poll(&fd, 1, 10);
    }
    return false;
}

void PressKey(const std::string& combination) {
    std::string rest = combination;
    std::string keys[4];
    int count = 0;
    for (size_t plus; (plus = rest.find('+')) != std::string::npos && count < 3;) {
        const std::string part = rest.substr(0, plus);
        keys[count++] = part == "ctrl"    ? "Control_L"
                        : part == "alt"   ? "Alt_L"
                        : part == "shift" ? "Shift_L"
                                          : part;
        rest = rest.substr(plus + 1);
    }
    keys[count++] = rest;
    KeyCode codes[4];
    for (int i = 0; i < count; ++i) {
        codes[i] = XKeysymToKeycode(display, XStringToKeysym(keys[i].c_str()));
        if (!codes[i]) {
            std::fprintf(stderr, "unknown key %s\n", keys[i].c_str());
            std::exit(2);
        }
    }
    for (int i = 0; i < count; ++i)
        XTestFakeKeyEvent(display, codes[i], True, CurrentTime);
    for (int i = count - 1; i >= 0; --i)
        XTestFakeKeyEvent(display, codes[i], False, CurrentTime);
    XFlush(display);
}

double Milliseconds(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s start TITLE COMMAND... | key TITLE KEY | close TITLE KEY\n",
                     argv[0]);
        return 2;
    }
    display = XOpenDisplay(nullptr);
    // Windows come and go while they are asked about: the errors of those gone are expected.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    int damageError = 0;
    if (!display || !XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "no X display with the DAMAGE extension\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    {
        Window parent, *children = nullptr;
        Window rootReturn;
        unsigned int count = 0;
        if (XQueryTree(display, root, &rootReturn, &parent, &children, &count)) {
            for (unsigned int i = 0; i < count; ++i)
                Watch(children[i]);
            XFree(children);
        }
    }
    XSync(display, False);
    const std::string mode = argv[1];
    const std::string title = argv[2];
    if (mode == "start") {
        const Clock::time_point from = Clock::now();
        const pid_t child = fork();
        if (child == 0) {
            execvp(argv[3], argv + 3);
            _exit(127);
        }
        const bool painted = WaitPainted(title);
        const double took = Milliseconds(from);
        kill(child, SIGTERM);
        rusage usage{};
        wait4(child, nullptr, 0, &usage);
        if (!painted)
            return 1;
        // The processor time the program took, to its end: on a busy machine the wall time
        // waits for the processor too.
        const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
        std::printf("%.1f %.1f\n", took, ms(usage.ru_utime) + ms(usage.ru_stime));
        return 0;
    }
    if (mode == "key") {
        const Clock::time_point from = Clock::now();
        PressKey(argv[3]);
        if (!WaitPainted(title))
            return 1;
        std::printf("%.1f\n", Milliseconds(from));
        return 0;
    }
    if (mode == "close") {
        PressKey(argv[3]);
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(20);
        while (Shown(title)) {
            if (Clock::now() > deadline)
                return 1;
            usleep(10000);
        }
        return 0;
    }
    return 2;
}

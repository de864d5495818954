// The X server a GUI test takes from the test command's pool: what the tests
// before left on it is gone before the test sees it, a test that wants
// another screen or already holds the pool's server starts its own, and a
// pool server that is gone fails the test with what went wrong.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>

#include "private_x_server.h"
#include "support/gui/user_input.h"

namespace {

std::string Display() {
    const char* display = std::getenv("DISPLAY");
    return display ? display : "";
}

// What a test could see of the server before it shows a window.
struct SeenState {
    std::set<std::string> rootProperties;
    bool focusOnWindowManager = false;
    int clients = 0;  // windows the window manager lists
    int pointerX = 0, pointerY = 0;
    unsigned int buttons = 0;
    int keysDown = 0;
    unsigned int lockedModifiers = 0;

    bool operator==(const SeenState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SeenState& s) {
    out << "{properties:";
    for (const std::string& name : s.rootProperties) out << ' ' << name;
    return out << "; focus on the window manager " << s.focusOnWindowManager << "; clients " << s.clients
               << "; pointer " << s.pointerX << ',' << s.pointerY << "; buttons " << s.buttons
               << "; keys down " << s.keysDown << "; locked modifiers " << s.lockedModifiers << '}';
}

unsigned long FirstItem(::Display* x, const char* property, int* count = nullptr) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    unsigned long first = 0;
    if (XGetWindowProperty(x, DefaultRootWindow(x), XInternAtom(x, property, False), 0, 1024, False,
                           AnyPropertyType, &type, &format, &items, &after, &data) == Success &&
        data && items > 0) {
        first = *reinterpret_cast<unsigned long*>(data);
    }
    if (data) XFree(data);
    if (count) *count = static_cast<int>(items);
    return first;
}

SeenState Look() {
    SeenState seen;
    ::Display* x = XOpenDisplay(nullptr);
    if (!x) {
        ADD_FAILURE() << "no X server at " << Display();
        return seen;
    }
    const Window root = DefaultRootWindow(x);
    int count = 0;
    Atom* atoms = XListProperties(x, root, &count);
    for (int i = 0; i < count; ++i) {
        char* name = XGetAtomName(x, atoms[i]);
        seen.rootProperties.insert(name);
        XFree(name);
    }
    if (atoms) XFree(atoms);
    Window focus = None;
    int revert = 0;
    XGetInputFocus(x, &focus, &revert);
    seen.focusOnWindowManager = focus != None && focus == FirstItem(x, "_NET_SUPPORTING_WM_CHECK");
    FirstItem(x, "_NET_CLIENT_LIST", &seen.clients);
    Window r = None, child = None;
    int wx = 0, wy = 0;
    XQueryPointer(x, root, &r, &child, &seen.pointerX, &seen.pointerY, &wx, &wy, &seen.buttons);
    seen.buttons &= Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;
    char keys[32] = {};
    XQueryKeymap(x, keys);
    for (const char byte : keys) seen.keysDown += __builtin_popcount(static_cast<unsigned char>(byte));
    XkbStateRec state{};
    XkbGetState(x, XkbUseCoreKbd, &state);
    seen.lockedModifiers = state.locked_mods;
    XCloseDisplay(x);
    return seen;
}

// A program of an earlier test that outlived it and left the server as no
// fresh one is: its window shown and focused, a property on the root, a key
// and a button held, Caps Lock on, the pointer in a corner. It runs until
// its connection ends.
pid_t LeaveTheServerUsed() {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t child = fork();
    if (child != 0) {
        close(ready[1]);
        // The program tells each step as it takes it, 'r' the last.
        std::string steps;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (char step = 0; step != 'r';) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            pollfd in{ready[0], POLLIN, 0};
            if (left.count() <= 0 || poll(&in, 1, static_cast<int>(left.count())) != 1 ||
                read(ready[0], &step, 1) != 1) {
                ADD_FAILURE() << "the program never got ready (its steps: \"" << steps
                              << "\", o connected, m its window mapped, l listed, a active): "
                              << user_input::WindowManagerState();
                break;
            }
            steps += step;
        }
        close(ready[0]);
        return child;
    }
    // A forked copy of the test process: its connection's end ends it at
    // once, without the test program's exit handlers.
    XSetIOErrorHandler([](::Display*) -> int { _exit(0); });
    const auto tell = [&ready](char step) {
        if (write(ready[1], &step, 1) != 1) _exit(3);
    };
    ::Display* x = XOpenDisplay(nullptr);
    if (!x) _exit(2);
    tell('o');
    const Window root = DefaultRootWindow(x);
    const Window window = XCreateSimpleWindow(x, root, 0, 0, 300, 200, 0, 0, 0xffffff);
    XStoreName(x, window, "left behind");
    XMapWindow(x, window);
    XSync(x, False);
    tell('m');
    // Shown once the window manager lists it, focused soon after.
    for (int tries = 0; tries < 2000 && FirstItem(x, "_NET_CLIENT_LIST") == 0; ++tries) usleep(10'000);
    tell('l');
    for (int tries = 0; tries < 200 && FirstItem(x, "_NET_ACTIVE_WINDOW") == 0; ++tries) usleep(10'000);
    tell('a');
    const unsigned char value[] = "left";
    XChangeProperty(x, root, XInternAtom(x, "LEFT_BEHIND", False), XA_STRING, 8, PropModeReplace, value, 4);
    XTestFakeKeyEvent(x, XKeysymToKeycode(x, XK_Shift_L), True, CurrentTime);
    XTestFakeButtonEvent(x, 1, True, CurrentTime);
    XkbLockModifiers(x, XkbUseCoreKbd, LockMask, LockMask);
    XWarpPointer(x, None, root, 0, 0, 0, 0, 3, 3);
    XSync(x, False);
    tell('r');
    for (XEvent event;;) XNextEvent(x, &event);  // ends when the connection does
}

// Whether the program ended within ten seconds.
bool Ended(pid_t program) {
    for (int tries = 0; tries < 1000; ++tries) {
        if (waitpid(program, nullptr, WNOHANG) == program) return true;
        usleep(10'000);
    }
    kill(program, SIGKILL);
    waitpid(program, nullptr, 0);
    return false;
}

// The test runner's slot 0 with the display as the pool's server.
void HoldSlotOf(const std::string& display) {
    setenv("CTEST_RESOURCE_GROUP_COUNT", "1", 1);
    setenv("CTEST_RESOURCE_GROUP_0", "windows", 1);
    setenv("CTEST_RESOURCE_GROUP_0_WINDOWS", "id:0,slots:1", 1);
    setenv("FERROWEN_X_POOL", ("0=" + display).c_str(), 1);
    unsetenv("FERROWEN_OWN_X_SERVER");
    unsetenv("FERROWEN_TEST_SCREEN");
}

class XServerPool : public testing::Test {
protected:
    // The pool's server, started as the test command starts it: the test's
    // own, even where the test itself runs on a pool's slot.
    struct Own {
        Own() { setenv("FERROWEN_OWN_X_SERVER", "1", 1); }
    } m_own;
    PrivateXServer m_pool;
    const std::string m_display = Display();
};

// What the server shows once its window manager has started in full: it
// names itself first, and lists the clients it manages last.
SeenState LookOnceStarted() {
    SeenState seen = Look();
    for (int tries = 0;
         tries < 2000 && !(seen.focusOnWindowManager && seen.rootProperties.count("_NET_CLIENT_LIST"));
         ++tries) {
        usleep(10'000);
        seen = Look();
    }
    return seen;
}

TEST_F(XServerPool, ATestOnThePoolsServerSeesWhatAFreshServerShows) {
    const SeenState fresh = LookOnceStarted();
    const pid_t program = LeaveTheServerUsed();
    const SeenState used = Look();
    ASSERT_NE(used, fresh) << "the program left the server as it found it";

    HoldSlotOf(m_display);
    {
        PrivateXServer test;
        EXPECT_EQ(Display(), m_display) << "the test did not take its slot's server";
        EXPECT_EQ(Look(), fresh);
        EXPECT_TRUE(Ended(program)) << "the program of the earlier test still runs";
        // A second session of the same test at the same time would lose the
        // first one's windows to a reset: it takes a server of its own.
        PrivateXServer second;
        EXPECT_NE(Display(), m_display);
    }
}

TEST_F(XServerPool, ATestThatWantsAnotherScreenStartsItsOwn) {
    HoldSlotOf(m_display);
    setenv("FERROWEN_TEST_SCREEN", "1024x768x24", 1);
    PrivateXServer test;
    EXPECT_NE(Display(), m_display);
    ::Display* x = XOpenDisplay(nullptr);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(DisplayWidth(x, DefaultScreen(x)), 1024);
    XCloseDisplay(x);
}

TEST(XServerPoolGone, FailsTheTestWithWhatWentWrong) {
    // A display number no server has.
    int number = 900;
    while (access(("/tmp/.X" + std::to_string(number) + "-lock").c_str(), F_OK) == 0) ++number;
    HoldSlotOf(":" + std::to_string(number));
    EXPECT_NONFATAL_FAILURE(
        PrivateXServer test,
        "of the test's slot 0 (FERROWEN_X_POOL, scripts/test.sh) cannot be used: it does not "
        "accept a connection");
}

}  // namespace

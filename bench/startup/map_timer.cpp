// Starts a program on the current X display and measures what a user feels first: the time
// from starting the process until its first top-level window is mapped, and its resident
// memory once the window is up. It waits for the map event from the X server, not by
// polling, and prints "<milliseconds> <resident kB>".
//
//   map_timer <settle ms> <program> [arguments...]

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTimeoutMs = 30000;

// Resident memory of `pid` in kB, from /proc.
long ResidentKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kilobytes = 0;
            status >> kilobytes;
            return kilobytes;
        }
        status.ignore(1 << 16, '\n');
    }
    return -1;
}

// Blocks until a top-level window is mapped, or the timeout passes.
bool WaitForTopLevelMap(xcb_connection_t* connection) {
    pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
    const auto deadline = Clock::now() + std::chrono::milliseconds(kTimeoutMs);
    while (true) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const bool mapped =
                (event->response_type & 0x7F) == XCB_MAP_NOTIFY &&
                !reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect;
            std::free(event);
            if (mapped) {
                return true;
            }
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || poll(&descriptor, 1, static_cast<int>(left.count())) <= 0) {
            return false;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: map_timer <settle ms> <program> [arguments...]\n");
        return 2;
    }
    const int settle_ms = std::atoi(argv[1]);
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "map_timer: cannot connect to the X display\n");
        return 1;
    }
    // Top-level windows are children of the root: their map events reach whoever listens to
    // the root's substructure. The round trip makes sure we listen before the program starts.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));

    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[2], nullptr, nullptr, argv + 2, environ) != 0) {
        std::fprintf(stderr, "map_timer: cannot start %s\n", argv[2]);
        return 1;
    }
    const bool mapped = WaitForTopLevelMap(connection);
    const auto elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::this_thread::sleep_for(std::chrono::milliseconds(settle_ms));
    const long resident = ResidentKilobytes(pid);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    xcb_disconnect(connection);
    if (!mapped) {
        std::fprintf(stderr, "map_timer: %s mapped no window\n", argv[2]);
        return 1;
    }
    std::printf("%.2f %ld\n", elapsed, resident);
    return 0;
}

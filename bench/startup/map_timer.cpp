// Starts a program on a display server and measures, from outside the program, what a user
// feels first:
//   - mapped: when its first top-level window is announced to the display server. On X11 the
//     MapNotify of the window; on Wayland the first commit of the surface it made an
//     xdg_toplevel, which asks the compositor to configure and map it (the counterpart of
//     MapWindow: no content yet);
//   - painted: when the whole of that window has been drawn once. On X11 the moment the
//     DAMAGE extension has reported every pixel of the window drawn; on Wayland the first
//     commit of a buffer whose damage covers the whole buffer, which is when the compositor
//     shows it;
//   - its resident memory `settle ms` after it painted.
// It prints "<mapped ms> <painted ms> <resident kB>", times counted from starting the process.
// Every wait is bounded; the program is ended before it returns.
//
//   map_timer x11 <settle ms> <program> [arguments...]
//   map_timer wayland <compositor log> <settle ms> <program> [arguments...]
//
// On X11 it watches the display named by DISPLAY. On Wayland it reads the protocol log of the
// compositor (started with WAYLAND_DEBUG=server, its standard error in <compositor log>), whose
// lines carry the compositor's CLOCK_REALTIME in microseconds modulo 2^32; one client at a
// time must be started on it.

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kTimeout = std::chrono::seconds(30);
constexpr auto kExitWait = std::chrono::seconds(5);

struct Timings {
    double mapped_ms = -1;
    double painted_ms = -1;
};

// Which pixels of a window have been drawn since it was mapped.
class Coverage {
public:
    void Reset(int width, int height) {
        width_ = width;
        height_ = height;
        drawn_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), false);
        count_ = 0;
    }
    void Add(int x, int y, int width, int height) {
        for (int row = std::max(y, 0); row < std::min(y + height, height_); ++row) {
            for (int column = std::max(x, 0); column < std::min(x + width, width_); ++column) {
                auto pixel = drawn_[static_cast<std::size_t>(row * width_ + column)];
                if (!pixel) {
                    pixel = true;
                    ++count_;
                }
            }
        }
    }
    bool Complete() const { return width_ > 0 && count_ == drawn_.size(); }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<bool> drawn_;
    std::size_t count_ = 0;
};

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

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

pid_t Start(char** command) {
    pid_t pid = 0;
    if (posix_spawn(&pid, command[0], nullptr, nullptr, command, environ) != 0) {
        std::fprintf(stderr, "map_timer: cannot start %s\n", command[0]);
        std::exit(1);
    }
    return pid;
}

// Asks the program to end, and kills it if it has not within a few seconds.
void Stop(pid_t pid) {
    kill(pid, SIGTERM);
    const auto deadline = Clock::now() + kExitWait;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Waits until `descriptor` is readable or the deadline passes; false when it passed.
bool WaitReadable(int descriptor, Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd wait{descriptor, POLLIN, 0};
    return left.count() > 0 && poll(&wait, 1, static_cast<int>(left.count())) > 0;
}

// X11: the top-level window's MapNotify, then DAMAGE reports until every pixel is drawn.
class X11Watch {
public:
    X11Watch() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_) != 0) {
            Fail("cannot connect to the X display");
        }
        const xcb_query_extension_reply_t* damage =
            xcb_get_extension_data(connection_, &xcb_damage_id);
        if (damage == nullptr || !damage->present) {
            Fail("the X server has no DAMAGE extension");
        }
        damage_event_ = damage->first_event + XCB_DAMAGE_NOTIFY;
        std::free(xcb_damage_query_version_reply(
            connection_, xcb_damage_query_version(connection_, 1, 1), nullptr));
        // Top-level windows are children of the root: their creation and mapping reach whoever
        // listens to the root's substructure. The round trip makes sure we listen before the
        // program starts.
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root, XCB_CW_EVENT_MASK, &mask);
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }
    ~X11Watch() { xcb_disconnect(connection_); }
    X11Watch(const X11Watch&) = delete;
    X11Watch& operator=(const X11Watch&) = delete;

    Timings Measure(Clock::time_point start) {
        const auto deadline = start + kTimeout;
        while (timings_.painted_ms < 0) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                Handle(event, start);
                std::free(event);
            }
            xcb_flush(connection_);
            if (timings_.painted_ms >= 0 ||
                !WaitReadable(xcb_get_file_descriptor(connection_), deadline)) {
                break;
            }
        }
        return timings_;
    }

private:
    [[noreturn]] static void Fail(const char* why) {
        std::fprintf(stderr, "map_timer: %s\n", why);
        std::exit(1);
    }

    void Handle(const xcb_generic_event_t* event, Clock::time_point start) {
        const int type = event->response_type & 0x7F;
        if (type == XCB_CREATE_NOTIFY) {
            OnCreate(reinterpret_cast<const xcb_create_notify_event_t*>(event));
        } else if (type == XCB_CONFIGURE_NOTIFY) {
            OnConfigure(reinterpret_cast<const xcb_configure_notify_event_t*>(event));
        } else if (type == XCB_MAP_NOTIFY) {
            OnMap(reinterpret_cast<const xcb_map_notify_event_t*>(event), start);
        } else if (type == damage_event_) {
            OnDamage(reinterpret_cast<const xcb_damage_notify_event_t*>(event), start);
        }
    }

    // Every new top-level window is watched from its creation, so that no drawing between
    // its mapping and our hearing of it is missed.
    void OnCreate(const xcb_create_notify_event_t* created) {
        if (created->override_redirect) {
            return;
        }
        xcb_damage_create(connection_, xcb_generate_id(connection_), created->window,
                          XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        sizes_[created->window] = {created->width, created->height};
    }

    void OnConfigure(const xcb_configure_notify_event_t* configured) {
        sizes_[configured->window] = {configured->width, configured->height};
        if (configured->window == window_) {
            coverage_.Reset(configured->width, configured->height);
        }
    }

    void OnMap(const xcb_map_notify_event_t* mapped, Clock::time_point start) {
        if (mapped->override_redirect || window_ != XCB_NONE || !sizes_.contains(mapped->window)) {
            return;
        }
        window_ = mapped->window;
        timings_.mapped_ms = MillisecondsSince(start);
        const auto [width, height] = sizes_[window_];
        coverage_.Reset(width, height);
    }

    void OnDamage(const xcb_damage_notify_event_t* damage, Clock::time_point start) {
        if (damage->drawable != window_) {
            return;
        }
        coverage_.Add(damage->area.x, damage->area.y, damage->area.width, damage->area.height);
        if (coverage_.Complete()) {
            timings_.painted_ms = MillisecondsSince(start);
        }
    }

    xcb_connection_t* connection_;
    int damage_event_ = -1;
    std::map<xcb_window_t, std::pair<int, int>> sizes_;
    xcb_window_t window_ = XCB_NONE;
    Coverage coverage_;
    Timings timings_;
};

// Wayland: the requests of the one client, read from the compositor's protocol log.
class WaylandLogWatch {
public:
    explicit WaylandLogWatch(const char* log_path)
        : log_(log_path), inotify_(inotify_init1(IN_CLOEXEC)) {
        if (!log_ || inotify_ < 0 || inotify_add_watch(inotify_, log_path, IN_MODIFY) < 0) {
            std::fprintf(stderr, "map_timer: cannot follow %s\n", log_path);
            std::exit(1);
        }
        log_.seekg(0, std::ios::end);  // only what the program to come asks for
    }
    ~WaylandLogWatch() { close(inotify_); }
    WaylandLogWatch(const WaylandLogWatch&) = delete;
    WaylandLogWatch& operator=(const WaylandLogWatch&) = delete;

    // The compositor's clock as its log shows it: CLOCK_REALTIME in microseconds, modulo 2^32.
    static std::uint32_t LogClockNow() {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000000u +
                                          static_cast<std::uint64_t>(now.tv_nsec) / 1000u);
    }

    Timings Measure(std::uint32_t start_us) {
        start_us_ = start_us;
        const auto deadline = Clock::now() + kTimeout;
        while (timings_.painted_ms < 0) {
            ReadNewLines();
            if (timings_.painted_ms >= 0 || !WaitReadable(inotify_, deadline)) {
                break;
            }
            char events[4096];
            static_cast<void>(read(inotify_, events, sizeof events));
        }
        return timings_;
    }

private:
    void ReadNewLines() {
        std::string line;
        while (timings_.painted_ms < 0) {
            const std::streampos before = log_.tellg();
            if (!std::getline(log_, line) || log_.eof()) {
                // End of what is written so far; a partial line is read again when complete.
                log_.clear();
                log_.seekg(before);
                return;
            }
            Handle(line);
        }
    }

    void Handle(const std::string& line) {
        static const std::regex kRequest(R"(^\[ *(\d+)\.(\d{3})\] (\w+)@(\d+)\.(\w+)\((.*)\)$)");
        std::smatch match;
        if (!std::regex_match(line, match, kRequest)) {
            return;  // an event sent to a client (" -> "), or the compositor's own log
        }
        const auto time_us =
            static_cast<std::uint32_t>(std::stoull(match[1]) * 1000u + std::stoul(match[2]));
        const double ms = static_cast<std::uint32_t>(time_us - start_us_) / 1000.0;
        Request(match[3], std::stoul(match[4]), match[5], Numbers(match[6]), ms);
    }

    // The numbers among a request's arguments, in order (object ids without their names).
    static std::vector<long> Numbers(const std::string& arguments) {
        static const std::regex kNumber(R"((-?\d+))");
        std::vector<long> numbers;
        for (auto it = std::sregex_iterator(arguments.begin(), arguments.end(), kNumber);
             it != std::sregex_iterator(); ++it) {
            numbers.push_back(std::stol((*it)[1]));
        }
        if (arguments.starts_with("nil")) {
            numbers.insert(numbers.begin(), 0);  // attach(nil, 0, 0): no buffer
        }
        return numbers;
    }

    void Request(const std::string& interface, unsigned long id, const std::string& request,
                 const std::vector<long>& numbers, double ms) {
        if (interface == "xdg_wm_base" && request == "get_xdg_surface" && numbers.size() == 2) {
            xdg_surfaces_[numbers[0]] = numbers[1];
        } else if (interface == "xdg_surface" && request == "get_toplevel" && surface_ < 0 &&
                   xdg_surfaces_.contains(static_cast<long>(id))) {
            surface_ = xdg_surfaces_[static_cast<long>(id)];
        } else if (interface == "wl_shm_pool" && request == "create_buffer" &&
                   numbers.size() >= 4) {
            buffer_sizes_[numbers[0]] = {static_cast<int>(numbers[2]),
                                         static_cast<int>(numbers[3])};
        } else if (interface == "wl_surface" && static_cast<long>(id) == surface_) {
            SurfaceRequest(request, numbers, ms);
        }
    }

    // Attach and damage gather in the surface's pending state, in any order, until the commit.
    void SurfaceRequest(const std::string& request, const std::vector<long>& numbers, double ms) {
        if (request == "attach" && !numbers.empty()) {
            buffer_ = numbers[0];
        } else if ((request == "damage_buffer" || request == "damage") && numbers.size() == 4) {
            damage_.push_back({static_cast<int>(numbers[0]), static_cast<int>(numbers[1]),
                               static_cast<int>(numbers[2]), static_cast<int>(numbers[3])});
        } else if (request == "commit") {
            if (timings_.mapped_ms < 0) {
                timings_.mapped_ms = ms;
            }
            if (buffer_ > 0 && CommitCoversBuffer()) {
                timings_.painted_ms = ms;
            }
            buffer_ = 0;
            damage_.clear();
        }
    }

    bool CommitCoversBuffer() const {
        const auto size = buffer_sizes_.find(buffer_);
        if (size == buffer_sizes_.end()) {
            return false;
        }
        Coverage coverage;
        coverage.Reset(size->second.first, size->second.second);
        for (const auto& [x, y, width, height] : damage_) {
            coverage.Add(x, y, width, height);
        }
        return coverage.Complete();
    }

    std::ifstream log_;
    int inotify_;
    std::uint32_t start_us_ = 0;
    std::map<long, long> xdg_surfaces_;  // xdg_surface id -> wl_surface id
    std::map<long, std::pair<int, int>> buffer_sizes_;
    long surface_ = -1;
    long buffer_ = 0;                         // attached since the last commit; 0 for none
    std::vector<std::array<int, 4>> damage_;  // since the last commit
    Timings timings_;
};

int Report(const char* program, const Timings& timings, long resident) {
    if (timings.mapped_ms < 0 || timings.painted_ms < 0) {
        std::fprintf(stderr, "map_timer: %s %s within %lld s\n", program,
                     timings.mapped_ms < 0 ? "mapped no window" : "did not paint its window",
                     static_cast<long long>(kTimeout.count()));
        return 1;
    }
    std::printf("%.2f %.2f %ld\n", timings.mapped_ms, timings.painted_ms, resident);
    return 0;
}

template <typename Measure>
int Run(int settle_ms, char** command, Measure measure) {
    Timings timings;
    const pid_t pid = measure(timings);
    std::this_thread::sleep_for(std::chrono::milliseconds(settle_ms));
    const long resident = ResidentKilobytes(pid);
    Stop(pid);
    return Report(command[0], timings, resident);
}

int MeasureX11(int settle_ms, char** command) {
    X11Watch watch;
    return Run(settle_ms, command, [&](Timings& timings) {
        const auto start = Clock::now();
        const pid_t pid = Start(command);
        timings = watch.Measure(start);
        return pid;
    });
}

int MeasureWayland(const char* log, int settle_ms, char** command) {
    WaylandLogWatch watch(log);
    return Run(settle_ms, command, [&](Timings& timings) {
        const std::uint32_t start = WaylandLogWatch::LogClockNow();
        const pid_t pid = Start(command);
        timings = watch.Measure(start);
        return pid;
    });
}

int Usage() {
    std::fprintf(stderr,
                 "usage: map_timer x11 <settle ms> <program> [arguments...]\n"
                 "       map_timer wayland <compositor log> <settle ms> <program> "
                 "[arguments...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string platform = argc > 1 ? argv[1] : "";
    if (platform == "x11" && argc >= 4) {
        return MeasureX11(std::atoi(argv[2]), argv + 3);
    }
    if (platform == "wayland" && argc >= 5) {
        return MeasureWayland(argv[2], std::atoi(argv[3]), argv + 4);
    }
    return Usage();
}

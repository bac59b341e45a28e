// What a player sees when the shipped app starts in a window: for each run the app is started
// as its own process with --frame-log, and the times are counted from the moment it was spawned:
//   main      the app's main() began (loading the program and its libraries)
//   first     the first frame was presented, and whether it was black
//   drawn     the first frame that was not black, and the main thread's CPU time until then
//             (less swayed by a busy machine: the driver's worker threads are not in it)
//   menu      the first drawn frame of the main menu (scene 1)
// Cases per device preset: a plain start with a fresh data directory, and a second start that
// keeps the data directory of a first one (the pre-ad picture is cached then). The main menu of
// a plain start comes after the pre-ad, which the bot closes after looking at it for a second;
// the premium edition shows no pre-ad, the age-check edition's first start shows the age gate
// and a developer start (--scene 1) opens in the main menu, so they are measured beside it on the
// desktop preset.
//   startup_window_bench [runs] [device preset ...]   (default: 3 runs, desktop phone-low tablet)
// CC_APP=path measures another build of the app (an A/B pair). Without a display it starts
// itself again under xvfb-run at 1280x720, the size the figures are quoted for.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench/BenchStats.h"

extern char** environ;

namespace {

constexpr double kGiveUpSeconds = 30.0;

// One start of the app, in milliseconds since it was spawned (negative: never happened).
struct Start {
    double main = -1, first = -1, drawn = -1, menu = -1;
    double drawnCpu = -1;  // main-thread CPU milliseconds until the first drawn frame
    bool firstBlack = false;
    int blackFrames = 0;  // frames presented before the first drawn one
};

int64_t steadyMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// The number after `key=` in a frame-log line, or nullopt.
std::optional<long long> field(const std::string& line, const char* key) {
    const std::string k = std::string(key) + "=";
    const size_t at = line.find(k);
    if (at == std::string::npos) return std::nullopt;
    return std::strtoll(line.c_str() + at + k.size(), nullptr, 10);
}

std::string wordAfter(const std::string& line, const char* key) {
    const std::string k = std::string(key) + "=";
    const size_t at = line.find(k);
    if (at == std::string::npos) return "";
    const size_t end = line.find(' ', at);
    return line.substr(at + k.size(), end == std::string::npos ? std::string::npos : end - at - k.size());
}

// Starts the app and follows its frame log until the main menu has been drawn (or time runs out).
std::optional<Start> startOnce(const std::vector<std::string>& args, const std::string& dataDir) {
    const char* app = std::getenv("CC_APP");
    std::vector<std::string> all{app && *app ? app : CC_APP_PATH};
    all.insert(all.end(), args.begin(), args.end());
    all.insert(all.end(), {"--frame-log", "--data-dir", dataDir});
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_adddup2(&io, out[1], 1);
    posix_spawn_file_actions_addclose(&io, out[0]);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int64_t spawnedAt = steadyMicros();
    const int spawned = posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&io);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return std::nullopt;
    }
    Start s;
    auto ms = [&](long long clock) { return static_cast<double>(clock - spawnedAt) / 1000.0; };
    std::string pending;
    bool done = false;
    while (!done && static_cast<double>(steadyMicros() - spawnedAt) < kGiveUpSeconds * 1e6) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 200) <= 0) continue;
        char buf[4096];
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        pending.append(buf, static_cast<size_t>(n));
        size_t nl;
        while (!done && (nl = pending.find('\n')) != std::string::npos) {
            const std::string line = pending.substr(0, nl);
            pending.erase(0, nl + 1);
            const auto clock = field(line, "clock_us");
            if (!clock) continue;
            if (line.rfind("frame-log main", 0) == 0) {
                s.main = ms(*clock);
                continue;
            }
            if (line.rfind("frame ", 0) != 0) continue;
            const std::string black = wordAfter(line, "black");
            const auto scene = field(line, "scene");
            if (s.first < 0) {
                s.first = ms(*clock);
                s.firstBlack = black == "1";
            }
            if (black == "1" && s.drawn < 0) ++s.blackFrames;
            if (black == "0" && s.drawn < 0) {
                s.drawn = ms(*clock);
                if (const auto cpu = field(line, "cpu_us")) s.drawnCpu = static_cast<double>(*cpu) / 1000.0;
            }
            if (black == "0" && scene && *scene == 1) {
                s.menu = ms(*clock);
                done = true;
            }
        }
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(out[0]);
    return s;
}

std::string tempDir() {
    char t[] = "/tmp/startup_window_bench.XXXXXX";
    const char* d = mkdtemp(t);
    return d ? d : "";
}

void removeDir(const std::string& dir) {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// "median (min-max)" of the runs that reached the point.
std::string figure(const std::vector<Start>& runs, double Start::*what) {
    std::vector<double> v;
    for (const Start& s : runs)
        if (s.*what >= 0) v.push_back(s.*what);
    if (v.empty()) return "-";
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    char text[64];
    std::snprintf(text, sizeof text, "%.0f (%.0f-%.0f)", cc::bench::median(v), *lo, *hi);
    std::string out = text;
    if (v.size() < runs.size()) out += " " + std::to_string(runs.size() - v.size()) + " missed";
    return out;
}

void report(const std::string& label, const std::vector<Start>& runs) {
    int black = 0, blackFrames = 0;
    for (const Start& s : runs) {
        black += s.firstBlack ? 1 : 0;
        blackFrames = std::max(blackFrames, s.blackFrames);
    }
    std::printf("  %-37s %-14s %-17s %-17s %-14s %-19s %d/%zu black, up to %d black frames\n", label.c_str(),
                figure(runs, &Start::main).c_str(), figure(runs, &Start::first).c_str(),
                figure(runs, &Start::drawn).c_str(), figure(runs, &Start::drawnCpu).c_str(),
                figure(runs, &Start::menu).c_str(), black, runs.size(), blackFrames);
    std::fflush(stdout);
}

enum class DataDir { Fresh, KeptFromAFirstStart };

std::vector<Start> measure(const std::vector<std::string>& args, DataDir dir, int runs) {
    std::vector<Start> out;
    for (int i = 0; i < runs; ++i) {
        const std::string d = tempDir();
        if (d.empty()) continue;
        if (dir == DataDir::KeptFromAFirstStart) startOnce(args, d);
        if (auto s = startOnce(args, d)) out.push_back(*s);
        removeDir(d);
    }
    return out;
}

// Runs this benchmark again under a virtual display when there is none.
int underXvfb(int argc, char** argv) {
    std::vector<std::string> all{"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", "/proc/self/exe"};
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) all[4] = std::string(self, static_cast<size_t>(n));
    for (int i = 1; i < argc; ++i) all.emplace_back(argv[i]);
    std::vector<char*> args;
    for (std::string& a : all) args.push_back(a.data());
    args.push_back(nullptr);
    execvp("xvfb-run", args.data());
    std::fprintf(stderr, "startup_window_bench: no display and no xvfb-run (%s)\n", std::strerror(errno));
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return underXvfb(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    std::vector<std::string> devices;
    for (int i = 2; i < argc; ++i) devices.emplace_back(argv[i]);
    if (devices.empty()) devices = {"desktop", "phone-low", "tablet"};
    std::printf("start-up in a window: ms since the process was spawned, median (min-max) of %d runs\n", runs);
    std::printf("  %-37s %-14s %-17s %-17s %-14s %-19s\n", "case", "main()", "first frame", "first drawn",
                "its CPU", "main menu drawn");
    for (const std::string& device : devices) {
        // The bot closes the pre-ad (after a second's look) so that the main menu comes.
        const std::vector<std::string> plain{"--device", device, "--autopilot", "--seed", "1"};
        report(device + ", fresh data dir", measure(plain, DataDir::Fresh, runs));
        report(device + ", second start", measure(plain, DataDir::KeptFromAFirstStart, runs));
        if (device != "desktop") continue;
        report(device + ", premium (no pre-ad)", measure({"--device", device, "--edition", "premium", "--seed", "1"}, DataDir::Fresh, runs));
        report(device + ", age check, first start", measure({"--device", device, "--edition", "agecheck", "--frames", "90", "--seed", "1"}, DataDir::Fresh, runs));
        report(device + ", developer start in the menu", measure({"--device", device, "--scene", "1", "--seed", "1"}, DataDir::Fresh, runs));
    }
    return 0;
}

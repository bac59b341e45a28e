// Peak resident memory of the app as a player runs it: the start-up into the main menu, the
// garage, the level selection and a race driven by the bot, each started as its own process
// (a process's peak is its own) with a fresh data directory, in a window and headless. The
// difference is what the window costs: the GL driver, its shader code and the GPU copies.
//   app_memory_bench [frames] [device preset ...]     (default: 300 frames, desktop phone-low tablet)
// CC_APP=path measures another build of the app (an A/B pair).
// Run it under a display at the size the figures are quoted for:
//   xvfb-run -a -s '-screen 0 1280x720x24' build/release/bench/memory/app_memory_bench
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Scene {
    const char* name;
    std::vector<std::string> args;
};

// Peak RSS in MB of one run of the app, or a negative value when it did not run to the end.
double peakMb(const std::vector<std::string>& args) {
    char dirTemplate[] = "/tmp/app_memory_bench.XXXXXX";
    const char* dir = mkdtemp(dirTemplate);
    if (!dir) return -1;
    const char* app = std::getenv("CC_APP");
    std::vector<std::string> all{app && *app ? app : CC_APP_PATH};
    all.insert(all.end(), args.begin(), args.end());
    all.insert(all.end(), {"--data-dir", dir});
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&io);
    double mb = -1;
    if (spawned == 0) {
        int status = 0;
        rusage ru{};
        if (wait4(pid, &status, 0, &ru) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0)
            mb = static_cast<double>(ru.ru_maxrss) / 1024.0;
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return mb;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string frames = argc > 1 ? argv[1] : "300";
    std::vector<std::string> devices;
    for (int i = 2; i < argc; ++i) devices.emplace_back(argv[i]);
    if (devices.empty()) devices = {"desktop", "phone-low", "tablet"};
    const bool window = std::getenv("DISPLAY") && *std::getenv("DISPLAY");
    const Scene scenes[] = {
        {"start-up and menu", {}},
        {"garage", {"--scene", "1"}},
        {"level selection", {"--scene", "2"}},
        {"race (level 7, bot)", {"--scene", "9", "--autopilot", "--dev-run"}},
    };
    std::printf("peak RSS per scene, %s frames each%s\n", frames.c_str(), window ? "" : " (no display: headless only)");
    std::printf("  %-22s %-10s %9s %9s %9s\n", "scene", "device", "window", "headless", "window +");
    for (const std::string& device : devices)
        for (const Scene& s : scenes) {
            std::vector<std::string> args = s.args;
            args.insert(args.end(), {"--frames", frames, "--device", device, "--seed", "1"});
            const double win = window ? peakMb(args) : -1;
            args.push_back("--headless");
            const double headless = peakMb(args);
            auto mb = [](double v) { return v < 0 ? std::string("-") : std::to_string(static_cast<int>(v + 0.5)) + " MB"; };
            std::printf("  %-22s %-10s %9s %9s %9s\n", s.name, device.c_str(), mb(win).c_str(), mb(headless).c_str(),
                        win < 0 || headless < 0 ? "-" : mb(win - headless).c_str());
            std::fflush(stdout);
        }
    return 0;
}

#pragma once
// Runs the game binary as a check script would and keeps what it printed (standard output and
// error together) and its exit code. Include only where COCONUT_CUP_PATH is defined.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace cc::test {

struct GameRun {
    int code = -1;  // -1 when the game could not be started or did not exit normally
    std::string out;
};

inline GameRun runGame(const std::string& args) {
    GameRun r;
    FILE* p = ::popen((std::string(COCONUT_CUP_PATH) + " " + args + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int status = ::pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace cc::test

// Running curvix and other programs from a test: status and output, a
// folder of its own for each test's files.
#ifndef CURVIX_TESTS_CLI_RUN_H
#define CURVIX_TESTS_CLI_RUN_H

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "xvfb.h"  // Spawn, WaitExit, ReadFile, OnPath

namespace app_test {

// A program's status and what it printed on both streams.
struct Shell {
    int status;
    std::string output;
};

// Runs argv (argv[0] a path, or a name found on PATH) to its end, its
// arguments as given: no shell reads them.
inline Shell RunTool(const std::vector<std::string> &argv, const std::vector<std::string> &env = {}) {
    const std::string out = ::testing::TempDir() + "picture_cmd." + std::to_string(getpid());
    const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int status = WaitExit(Spawn(argv, env, fd, fd), std::chrono::seconds(120));
    close(fd);
    Shell r{status, ReadFile(out)};
    std::remove(out.c_str());
    return r;
}

// curvix itself with the arguments.
inline Shell Curvix(std::vector<std::string> args, const std::vector<std::string> &env = {}) {
    args.insert(args.begin(), CURVIX_EXE);
    return RunTool(args, env);
}

#define NEED_TOOL(tool) \
    if (!OnPath(tool)) GTEST_SKIP() << tool " is not installed (scripts/deps.sh installs it): the rest untried"

// A folder of its own for each test's files.
inline std::string Folder(const std::string &name) {
    const std::string dir = ::testing::TempDir() + "curvix_pictures." + std::to_string(getpid()) + "/" + name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace app_test

#endif

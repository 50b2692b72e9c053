// Private X displays for the real-window tests (see xvfb.h).
#include "xvfb.h"

#include <fcntl.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

using Clock = std::chrono::steady_clock;

// Returns the child's pid to the caller; only the child goes on to change its environment,
// descriptors and program, so the caller's state is never touched. A fork failure returns -1
// straight away.
pid_t Spawn(const std::vector<std::string> &argv, const std::vector<std::string> &env, int out_fd, int err_fd,
            int keep_fd) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    for (const std::string &e : env) {
        // An entry "-NAME" drops NAME. Any other entry goes to putenv as "NAME=value"; the strings
        // in env stay alive because the child only goes on to exec.
        if (e[0] == '-')
            unsetenv(e.c_str() + 1);
        else
            putenv(const_cast<char *>(e.c_str()));
    }
    if (out_fd != -1) dup2(out_fd, STDOUT_FILENO);
    if (err_fd != -1) dup2(err_fd, STDERR_FILENO);
    // Standard input from /dev/null, so a client that reads input ends at once instead of waiting
    // on the test's terminal.
    int null = open("/dev/null", O_RDONLY);
    if (null != -1) dup2(null, STDIN_FILENO);
    // Closes every inherited descriptor from 3 to 255 except keep_fd. Without this, a pipe end
    // held by the child keeps its reader from seeing end of file (see the Xvfb start).
    for (int fd = 3; fd < 256; ++fd)
        if (fd != keep_fd) close(fd);
    std::vector<char *> args;
    for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when execvp fails; 127 is the shell's status for a command that cannot be run.
    _exit(127);
}

int WaitExit(pid_t pid, std::chrono::milliseconds limit) {
    auto end = Clock::now() + limit;
    int status = 0;
    // Polls every 10 ms instead of blocking, so a hung process cannot hold the test past the
    // limit.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > end) {
            // On timeout the process is killed and then reaped, so no zombie is left behind; the
            // caller sees -1.
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Follows the shell's convention: a process ended by SIGTERM (15) gives 143.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole stream as bytes; a path that cannot be opened gives an empty string, not an
    // error.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool OnPath(const std::string &tool) {
    const char *path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    // Empty PATH entries are skipped; the tool must be executable by this process in one of the
    // listed folders.
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((dir + "/" + tool).c_str(), X_OK) == 0) return true;
    return false;
}

::testing::AssertionResult AwaitPicture(const std::function<bool()> &shows_now,
                                        const std::function<bool(const std::string &path)> &keep,
                                        const std::string &what, std::chrono::milliseconds limit,
                                        std::chrono::milliseconds pause, const char *display) {
    const auto end = Clock::now() + limit;
    int taken = 0;
    // Always takes at least one picture, even with a zero limit, and checks the clock only after a
    // picture, so the last try can end just past `limit`.
    for (;;) {
        ++taken;
        if (shows_now()) return ::testing::AssertionSuccess();
        if (Clock::now() > end) break;
        std::this_thread::sleep_for(pause);
    }
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Parameterised test names contain '/', which would make the file name a path into folders
    // that do not exist, hence the swap to '_'.
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : display;
    for (char &c : name)
        if (c == '/') c = '_';
    // Counts kept pictures across the whole process, so two failures in one test (or with one
    // name) never overwrite each other: Suite.Name.1.png, Suite.Name.2.png.
    static int saved = 0;
    const std::string path = ::testing::TempDir() + name + "." + std::to_string(++saved) + ".png";
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "no picture showed " << what << " within " << limit.count() << " ms (" << taken << " taken); ";
    if (keep(path))
        failure << "the last one: " << path;
    else
        failure << "the last one could not be kept";
    return failure;
}

void XvfbDisplayTest::SetUp() {
    char tmpl[] = "/tmp/curvix_xvfb.XXXXXX";
    // A folder of its own under /tmp for this test's output files, removed in TearDown.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // -displayfd: Xvfb picks a free display and writes its number once it
    // accepts connections, so parallel runs never collide; -noreset keeps
    // the resources a test sets (xrdb) after their client has gone.
    std::vector<std::string> argv{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen_,
                                  "-nolisten", "tcp"};
    if (!reset_when_empty_) argv.push_back("-noreset");
    // Only the pipe's write end is passed on (keep_fd), so Xvfb can write its display number to
    // it.
    xvfb_ = Spawn(argv, {}, -1, -1, fds[1]);
    // The parent's copy of the write end must go: if Xvfb dies, read then returns 0 instead of
    // blocking, and the loop ends.
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // Reads until a newline ends the number. Each wait is at most 10 s, and the loop also stops on
    // end of file or a read error.
    while (number.find('\n') == std::string::npos && poll(&p, 1, 10000) == 1) {
        char buf[16];
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        number.append(buf, std::size_t(n));
    }
    close(fds[0]);
    ASSERT_NE(number.find('\n'), std::string::npos) << "Xvfb did not start";
    // For example, "3\n" gives ":3".
    display_ = ":" + number.substr(0, number.find('\n'));
}

void XvfbDisplayTest::TearDown() {
    // The program under test goes first and is killed outright. Then the window manager and then
    // Xvfb get SIGTERM, each with a 5 s bound, so no client outlives its display.
    if (program_ > 0) {
        kill(program_, SIGKILL);
        waitpid(program_, nullptr, 0);
    }
    if (wm_ > 0) {
        kill(wm_, SIGTERM);
        WaitExit(wm_, std::chrono::seconds(5));
    }
    if (xvfb_ > 0) {
        kill(xvfb_, SIGTERM);
        WaitExit(xvfb_, std::chrono::seconds(5));
    }
    if (!dir_.empty()) std::system(("rm -rf " + dir_).c_str());
}

int XvfbDisplayTest::XRun(std::vector<std::string> argv, std::string *out) {
    const std::string path = dir_ + "/x.out";
    // One file for each run, truncated, takes both output and errors, so *out holds only this
    // run's text.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = Spawn(argv, {"DISPLAY=" + display_}, fd, fd);
    close(fd);
    // A client still running after 10 s is killed; the status is then -1.
    int status = WaitExit(pid, std::chrono::seconds(10));
    if (out) *out = ReadFile(path);
    return status;
}

XwdImage XvfbDisplayTest::Shot() {
    const std::string path = dir_ + "/screen.xwd";
    // xwd reads the windows of other visuals one by one: a window that goes
    // away meanwhile (a message closed, a window made and dropped) fails it
    // with BadDrawable, and the next picture is fine
    std::string said;
    int status = -1;
    // Up to three tries, stopping at the first that exits 0. The picture file is replaced on each
    // try.
    for (int attempt = 0; attempt < 3 && status != 0; attempt++)
        status = XRun({"xwd", "-root", "-silent", "-out", path}, &said);
    EXPECT_EQ(status, 0) << said;
    // When every try failed, the file may be missing or from an earlier shot, and read_xwd then
    // reports the failure.
    const std::string bytes = ReadFile(path);
    XwdImage img;
    std::string error;
    EXPECT_TRUE(read_xwd(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), &img, &error)) << error;
    return img;
}

bool XvfbDisplayTest::StartWindowManager() {
    // its own configuration folder: no user's settings change the test
    int log = open((dir_ + "/wm.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // HOME and XDG_CONFIG_HOME point at the test folder, so openbox reads only the system-wide
    // settings in /etc/xdg.
    wm_ = Spawn({"openbox", "--sm-disable"},
                {"DISPLAY=" + display_, "HOME=" + dir_, "XDG_CONFIG_HOME=" + dir_, "XDG_CONFIG_DIRS=/etc/xdg"}, log,
                log);
    close(log);
    // a window manager names itself on the root window once it runs
    auto end = Clock::now() + std::chrono::seconds(10);
    // Asks every 100 ms for up to 10 s; xprop fails or prints no "window id" until the property is
    // set.
    while (Clock::now() < end) {
        std::string out;
        if (XRun({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, &out) == 0 &&
            out.find("window id") != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

namespace {

// The picture as a PNG at path; false when it cannot be written.
bool WritePng(const XwdImage &img, const std::string &path) {
    std::vector<png_byte> bytes;
    // Three bytes per pixel: 0xRRGGBB is split into red, green and blue, the layout PNG_FORMAT_RGB
    // expects.
    bytes.reserve(img.rgb.size() * 3);
    for (std::uint32_t c : img.rgb) bytes.insert(bytes.end(), {png_byte(c >> 16), png_byte(c >> 8), png_byte(c)});
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(img.width);
    image.height = png_uint_32(img.height);
    image.format = PNG_FORMAT_RGB;
    // Row stride 0 lets libpng work rows out from the width and format (width × 3 bytes); a
    // nonzero return means the file was written.
    return png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
}

}  // namespace

::testing::AssertionResult XvfbDisplayTest::WaitForPicture(const std::function<bool(const XwdImage &)> &shows,
                                                           const std::string &what, XwdImage *last,
                                                           std::chrono::milliseconds limit) {
    XwdImage img;
    auto shows_now = [&] {
        img = Shot();
        // A failed xwd read can leave an empty or partial image. Only a whole one (width × height
        // pixels) is passed to `shows`, so the check never reads past the pixels.
        const bool whole = img.width > 0 && img.rgb.size() == std::size_t(img.width) * std::size_t(img.height);
        return whole && shows(img);
    };
    // No PNG is written for an empty picture; the failure message then says it could not be kept.
    auto keep = [&](const std::string &path) { return img.width > 0 && WritePng(img, path); };
    ::testing::AssertionResult result =
        AwaitPicture(shows_now, keep, what, limit, std::chrono::milliseconds(50), "xvfb");
    // The picture from the last try goes to *last, whether the wait succeeded or failed.
    if (last) *last = std::move(img);
    return result;
}

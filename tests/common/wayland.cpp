// Private sway displays for the real-window tests (see wayland.h).
#include "wayland.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
// The account the display runs as when the tests run as root.
constexpr const char *kUser = "curvixtest";

// The user the display runs as when the tests run as root, made when missing
// (a system account without home or login); false when that is impossible.
bool TestUser(uid_t *uid, gid_t *gid, std::string *why) {
    // tests starting at once may all try: useradd fails for all but one
    // (the account files are locked), and the others find the account a
    // moment later
    const passwd *pw = getpwnam(kUser);
    // Makes up to 20 attempts. A failed useradd is followed by a 250 ms pause, and the account is
    // looked up again after every attempt.
    for (int attempt = 0; !pw && attempt < 20; ++attempt) {
        pid_t pid = Spawn({"useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin", kUser}, {});
        if (WaitExit(pid, std::chrono::seconds(30)) != 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        pw = getpwnam(kUser);
    }
    if (!pw) {
        *why = std::string("sway does not run as root, and the user ") + kUser + " could not be made (useradd)";
        return false;
    }
    *uid = pw->pw_uid;
    *gid = pw->pw_gid;
    return true;
}

// The socket in the folder whose name starts with prefix ("" when none).
std::string FindSocket(const std::string &dir, const std::string &prefix) {
    // Returns only the entry's name, not its path: the first one, in readdir order, that matches
    // the prefix and is a socket.
    std::string found;
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d)) {
            struct stat st;
            // rfind with position 0 is a starts-with test on the name.
            if (std::string(e->d_name).rfind(prefix, 0) == 0 && stat((dir + "/" + e->d_name).c_str(), &st) == 0 &&
                S_ISSOCK(st.st_mode)) {
                found = e->d_name;
                break;
            }
        }
        closedir(d);
    }
    return found;
}

// The number after "key": in JSON without blanks after keys, from `from` on.
int JsonInt(const std::string &json, std::size_t from, const char *key) {
    std::size_t p = json.find(std::string("\"") + key + "\":", from);
    // Skips the key and its two quotes and colon (strlen + 3), so "x":12 yields 12. It yields 0
    // when the key is absent or no number follows.
    return p == std::string::npos ? 0 : std::atoi(json.c_str() + p + std::strlen(key) + 3);
}

}  // namespace

// As root, the display and its clients run as the separate test user through SpawnClient.
// Otherwise they run as the current user and group.
void SwayDisplayTest::SetUp() {
    as_other_user_ = geteuid() == 0;
    uid_ = geteuid();
    gid_ = getegid();
    std::string why;
    // GTEST_SKIP returns from SetUp, and the test body is skipped.
    if (as_other_user_ && !TestUser(&uid_, &gid_, &why)) GTEST_SKIP() << why;

    char tmpl[] = "/tmp/curvix_sway.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    // the runtime folder belongs to the display's user alone
    ASSERT_EQ(chown(dir_.c_str(), uid_, gid_), 0);
    ASSERT_EQ(chmod(dir_.c_str(), 0700), 0);
    const std::string config = dir_ + "/config";
    // mode_ and scale_ set the headless output. Unless tiled_ is set, every window is made
    // floating.
    std::ofstream(config) << "output HEADLESS-1 resolution " << mode_ << " scale " << scale_ << "\n"
                          << (tiled_ ? "" : "for_window [app_id=\".*\"] floating enable\n")
                          << "default_border none\n"
                          << "xwayland disable\n";
    const std::string log = dir_ + "/sway.log";
    // The log takes sway's standard output and standard error. The parent's descriptor is closed
    // once the child is spawned.
    int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // wayland_display_ and sway_socket_ are still empty here, so SpawnClient adds neither variable
    // to sway's environment.
    sway_ = SpawnClient({"sway", "-c", config},
                        {"WLR_BACKENDS=headless", "WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1",
                         "-WAYLAND_DISPLAY", "-SWAYSOCK"},
                        out);
    close(out);
    // ready once it answers on its socket
    const auto end = Clock::now() + std::chrono::seconds(20);
    bool ready = false;
    // Polls every 50 ms for up to 20 s. waitpid with WNOHANG returns 0 while sway still runs, so
    // an early exit fails at once with the log. Sway counts as ready only once both sockets exist
    // in dir_, its runtime folder, and swaymsg gets an answer.
    while (!ready && Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_EQ(waitpid(sway_, nullptr, WNOHANG), 0) << "sway ended:\n" << ReadFile(log);
        wayland_display_ = FindSocket(dir_, "wayland-");
        std::string socket = FindSocket(dir_, "sway-ipc.");
        if (wayland_display_.empty() || socket.empty()) continue;
        sway_socket_ = dir_ + "/" + socket;
        ready = Run({"swaymsg", "-t", "get_version"}) == 0;
    }
    ASSERT_TRUE(ready) << "sway did not start:\n" << ReadFile(log);
}

// The program under test is killed outright and reaped first. Next the VNC connection is closed,
// then wayvnc and sway each get SIGTERM and up to 5 s, and the folder goes last.
void SwayDisplayTest::TearDown() {
    if (program_ > 0) {
        kill(program_, SIGKILL);
        waitpid(program_, nullptr, 0);
    }
    vnc_.Close();
    if (vnc_server_ > 0) {
        kill(vnc_server_, SIGTERM);
        WaitExit(vnc_server_, std::chrono::seconds(5));
    }
    if (sway_ > 0) {
        kill(sway_, SIGTERM);
        WaitExit(sway_, std::chrono::seconds(5));
    }
    if (!dir_.empty()) std::system(("rm -rf " + dir_).c_str());
}

pid_t SwayDisplayTest::SpawnClient(std::vector<std::string> argv, std::vector<std::string> env, int out_fd) {
    // setpriv switches the child to the test user's uid and gid and drops supplementary groups
    // before running argv.
    if (as_other_user_)
        argv.insert(argv.begin(), {"setpriv", "--reuid=" + std::to_string(uid_), "--regid=" + std::to_string(gid_),
                                   "--clear-groups", "--"});
    // XDG_RUNTIME_DIR and HOME point at dir_, so clients find the private sockets and write into
    // the test folder. The display variables are added once SetUp has found them.
    env.insert(env.begin(), {"XDG_RUNTIME_DIR=" + dir_, "HOME=" + dir_, "-DISPLAY", "-XDG_CACHE_HOME",
                             "-XDG_CONFIG_HOME", "-DBUS_SESSION_BUS_ADDRESS"});
    if (!wayland_display_.empty()) env.push_back("WAYLAND_DISPLAY=" + wayland_display_);
    if (!sway_socket_.empty()) env.push_back("SWAYSOCK=" + sway_socket_);
    // The same descriptor serves as the child's standard output and standard error.
    return Spawn(argv, env, out_fd, out_fd);
}

int SwayDisplayTest::Run(std::vector<std::string> argv, std::string *out) {
    // Output goes through one file in dir_, overwritten on each call. The status is whatever
    // WaitExit returns within 10 s.
    const std::string path = dir_ + "/run.out";
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int status = WaitExit(SpawnClient(argv, {}, fd), std::chrono::seconds(10));
    close(fd);
    if (out) *out = ReadFile(path);
    return status;
}

bool SwayDisplayTest::StartVnc(std::string *why) {
    const std::string socket = dir_ + "/vnc.sock", log = dir_ + "/wayvnc.log";
    int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // a socket in the display's own folder, not a port others could reach
    vnc_server_ = SpawnClient({"wayvnc", "--unix-socket", socket}, {}, out);
    close(out);
    const auto end = Clock::now() + std::chrono::seconds(20);
    // While wayvnc runs, each round tries the handshake once the socket exists. A failed Connect
    // keeps its reason in *why, and the loop retries until 20 s pass.
    while (Clock::now() < end) {
        if (waitpid(vnc_server_, nullptr, WNOHANG) != 0) {
            vnc_server_ = -1;
            *why = "wayvnc ended: " + ReadFile(log);
            return false;
        }
        struct stat st;
        if (stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) {
            if (vnc_.Connect(socket, why)) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (why->empty()) *why = "wayvnc made no socket";
    *why += "; its log: " + ReadFile(log);
    return false;
}

void SwayDisplayTest::Type(std::vector<std::string> args) {
    // SDL 2.26 may crash on keys that follow a new virtual keyboard's keymap
    // at once (see platform/README.md): the keymap goes first, the keys a
    // moment later
    args.insert(args.begin(), {"wtype", "-s", "300"});
    std::string out;
    // A nonzero exit fails the test with wtype's output.
    ASSERT_EQ(Run(args, &out), 0) << out;
}

Picture SwayDisplayTest::Shot() {
    const std::string path = dir_ + "/shot.png";
    std::string out;
    std::vector<std::string> grim{"grim"};
    // grim captures every output unless shot_output_ names one.
    if (!shot_output_.empty()) grim.insert(grim.end(), {"-o", shot_output_});
    grim.push_back(path);
    // A failed capture is a non-fatal failure; ReadPicture then returns an empty picture.
    EXPECT_EQ(Run(grim, &out), 0) << out;
    return ReadPicture(path);
}

::testing::AssertionResult SwayDisplayTest::WaitForPicture(const std::function<bool(const Picture &)> &shows,
                                                           const std::string &what, Picture *last,
                                                           std::chrono::milliseconds limit) {
    // Each check takes a fresh screenshot, with 100 ms and limit passed on to AwaitPicture. last
    // receives the final screenshot whether or not it matched.
    Picture img;
    auto shows_now = [&] {
        img = Shot();
        return !img.empty() && shows(img);
    };
    // grim's file is the picture: copied as it is
    auto keep = [&](const std::string &path) {
        std::error_code error;
        return !img.empty() && std::filesystem::copy_file(dir_ + "/shot.png", path,
                                                          std::filesystem::copy_options::overwrite_existing, error);
    };
    ::testing::AssertionResult result =
        AwaitPicture(shows_now, keep, what, limit, std::chrono::milliseconds(100), "sway");
    if (last) *last = std::move(img);
    return result;
}

bool SwayDisplayTest::WindowPlace(const std::string &title, Place *place) {
    bool floating = false;
    // The floating result is discarded.
    return WindowNode(title, place, &floating);
}

bool SwayDisplayTest::WindowNode(const std::string &title, Place *place, bool *floating,
                                 std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        std::string tree;
        if (Run({"swaymsg", "-r", "-t", "get_tree"}, &tree) == 0) {
            // one line, no blank after a key: "rect":{ "x":0, ...
            std::string compact;
            // Strips newlines and the blank after each colon of swaymsg's output, so "x": 0
            // becomes "x":0 for JsonInt and the literal searches.
            for (std::size_t i = 0; i < tree.size(); ++i) {
                if (tree[i] == '\n' || (tree[i] == ' ' && i > 0 && tree[i - 1] == ':')) continue;
                compact += tree[i];
            }
            tree.swap(compact);
            std::size_t name = tree.find("\"name\":\"" + title);
            // The title is matched as a prefix of the first matching name. The rect taken is the
            // nearest one before that name.
            std::size_t rect = name == std::string::npos ? name : tree.rfind("\"rect\":{", name);
            if (rect != std::string::npos) {
                place->x = JsonInt(tree, rect, "x");
                place->y = JsonInt(tree, rect, "y");
                place->width = JsonInt(tree, rect, "width");
                place->height = JsonInt(tree, rect, "height");
                // the node's own type comes before its rect
                const std::string kind = "\"type\":\"floating_con\"";
                const std::size_t type = tree.rfind("\"type\":\"", rect);
                *floating = type != std::string::npos && tree.compare(type, kind.size(), kind) == 0;
                // A zero-sized rect does not count as found, and polling goes on every 100 ms
                // until limit.
                if (place->width > 0 && place->height > 0) return true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

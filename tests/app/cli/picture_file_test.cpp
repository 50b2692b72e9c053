// Picture files written whole or not at all: the writer on its own with real
// folders, then the curvix executable's --screenshot against full disks, the
// file-size limit, pipes whose reader left, links and folders it may not
// write to. Every failure: status 1, a message with the reason, the old file
// as it was and no temporary file left.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "picture_file.h"
#include "pictures.h"

namespace {

std::string Slurp(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void Put(const std::string &path, const std::string &text) { std::ofstream(path, std::ios::binary) << text; }

std::set<std::string> Names(const std::string &dir) {
    std::set<std::string> names;
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d))
            if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) names.insert(e->d_name);
        closedir(d);
    }
    return names;
}

// A folder of its own for each test, removed at the end.
class Folder {
public:
    Folder() {
        char tmpl[] = "/tmp/curvix_pictures.XXXXXX";
        EXPECT_NE(mkdtemp(tmpl), nullptr);
        path = tmpl;
    }
    ~Folder() {
        for (const std::string &m : mounts) umount2(m.c_str(), MNT_DETACH);
        std::filesystem::remove_all(path);
    }
    // A tmpfs of `options` at dir (made here); false when mounting is not allowed here.
    bool Mount(const std::string &dir, const char *options) {
        std::filesystem::create_directories(dir);
        if (mount("tmpfs", dir.c_str(), "tmpfs", 0, options) != 0) return false;
        mounts.push_back(dir);
        return true;
    }
    bool Remount(const std::string &dir, unsigned long flags) {
        return mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | flags, nullptr) == 0;
    }
    std::string path;
    std::vector<std::string> mounts;
};

// What the writer is given to write: a picture of `bytes` bytes through
// stdio, errno kept from the failing call, as the PNG writer does.
struct Job {
    std::size_t bytes = 100;
    int fail_with = 0;  // fail after writing half, with this errno; -1: at once, errno 0
    std::string path = "";  // where it was asked to write
};

int WriteJob(const char *path, void *ctx) {
    Job *job = static_cast<Job *>(ctx);
    job->path = path;
    if (job->fail_with < 0 || job->path == "/dev/stdout") {  // standard output is the test's own
        errno = job->fail_with < 0 ? 0 : job->fail_with;
        return 0;
    }
    std::FILE *f = std::fopen(path, "wb");
    if (!f) return 0;
    const std::string data(job->bytes, 'N');
    bool ok = std::fwrite(data.data(), 1, job->fail_with ? data.size() / 2 : data.size(), f) ==
              (job->fail_with ? data.size() / 2 : data.size());
    int err = ok ? 0 : errno;
    if (std::fclose(f) != 0 && !err) err = errno;
    if (job->fail_with) err = job->fail_with;
    errno = err;
    return err == 0;
}

// A reader of a named pipe from now on, whose buffer holds a whole picture
// (so that the writer never waits for the reading).
int ReaderOf(const std::string &fifo) {
    const int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    EXPECT_GE(fd, 0);
    fcntl(fd, F_SETPIPE_SZ, 1 << 20);
    return fd;
}

// What the pipe holds, the reader closed.
std::string ReadAll(int fd) {
    std::string got;
    char buf[65536];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) got.append(buf, std::size_t(n));
    close(fd);
    return got;
}

TEST(PictureFile, ReplacedWholeOrNotAtAll) {
    Folder dir;
    const std::string d = dir.path;
    struct Case {
        const char *name;
        std::function<void()> make;
        std::string target;
        Job job;
        const char *error;         // in the message; null: written
        std::string written_file;  // the file that holds the picture afterwards
    };
    std::vector<Case> cases = {
        {"a new file", [] {}, d + "/new.png", {}, nullptr, d + "/new.png"},
        {"an old file: replaced, its permissions kept", [&] { Put(d + "/old.png", "old"), chmod((d + "/old.png").c_str(), 0640); },
         d + "/old.png", {}, nullptr, d + "/old.png"},
        {"a link to a file: the link stays, its file is replaced",
         [&] { Put(d + "/real.png", "old"), symlink("real.png", (d + "/link.png").c_str()); }, d + "/link.png", {},
         nullptr, d + "/real.png"},
        {"a link to nothing", [&] { symlink("nowhere.png", (d + "/dangling.png").c_str()); }, d + "/dangling.png",
         {}, "link to a file that does not exist", ""},
        {"a folder", [&] { std::filesystem::create_directory(d + "/sub"); }, d + "/sub", {}, "Is a directory", ""},
        {"a missing folder", [] {}, d + "/missing/x.png", {}, "No such file or directory", ""},
        {"a full disk half-way: the old file stays", [&] { Put(d + "/full.png", "old"); }, d + "/full.png",
         {100, ENOSPC}, "No space left on device", ""},
        {"a writer that fails without a reason", [&] { Put(d + "/quiet.png", "old"); }, d + "/quiet.png", {100, -1},
         "the picture could not be made", ""},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        const std::set<std::string> before = Names(d);
        std::map<std::string, std::string> contents;
        for (const std::string &n : before)
            if (std::filesystem::is_regular_file(d + "/" + n)) contents[n] = Slurp(d + "/" + n);
        struct stat old_st{};
        const bool had = stat(c.target.c_str(), &old_st) == 0;
        char message[256];
        const int ok = WritePictureFile(c.target.c_str(), WriteJob, &c.job, message, sizeof message);
        std::set<std::string> expected = before;
        if (!c.error) expected.insert(c.written_file.substr(d.size() + 1));
        EXPECT_EQ(Names(d), expected) << "a temporary file was left behind";
        if (!c.error) {
            EXPECT_EQ(ok, 1) << message;
            EXPECT_EQ(Slurp(c.written_file), std::string(c.job.bytes, 'N'));
            EXPECT_NE(c.job.path, c.target) << "written in place, not beside it";
            struct stat st;
            ASSERT_EQ(stat(c.written_file.c_str(), &st), 0);
            if (had) {
                EXPECT_EQ(st.st_mode & 0777, old_st.st_mode & 0777);
            }
        } else {
            EXPECT_EQ(ok, 0);
            EXPECT_NE(std::string(message).find(c.target), std::string::npos) << message;
            EXPECT_NE(std::string(message).find(c.error), std::string::npos) << message;
            for (const auto &[n, text] : contents) EXPECT_EQ(Slurp(d + "/" + n), text) << n << " changed";
        }
    }
    // the link is still a link
    struct stat st;
    ASSERT_EQ(lstat((d + "/link.png").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));

    // a pipe and standard output are written directly
    ASSERT_EQ(mkfifo((d + "/fifo").c_str(), 0600), 0);
    const int reader = ReaderOf(d + "/fifo");
    Job job;
    char message[256];
    EXPECT_EQ(WritePictureFile((d + "/fifo").c_str(), WriteJob, &job, message, sizeof message), 1) << message;
    EXPECT_EQ(ReadAll(reader), std::string(job.bytes, 'N'));
    job.fail_with = EPIPE;
    EXPECT_EQ(WritePictureFile("-", WriteJob, &job, message, sizeof message), 0);
    EXPECT_STREQ(message, "cannot write to standard output: Broken pipe");
}

// As root, an old picture of any mode is replaced through the temporary file
// and keeps its owner, group and mode, behind a link too.
TEST(PictureFile, ReplacedFilesKeepOwnerGroupAndMode) {
    if (geteuid() != 0) GTEST_SKIP() << "only root writes files of any mode and gives files to other users";
    Folder dir;
    const std::string d = dir.path;
    struct Case {
        const char *name;
        mode_t mode;
        uid_t uid;
        gid_t gid;
        bool link;
    };
    const Case cases[] = {
        {"mode 0000", 0000, 0, 0, false},
        {"read-only for all", 0444, 0, 0, false},
        {"another user's", 0640, 65534, 65534, false},
        {"another user's, mode 0000", 0000, 65534, 65534, false},
        {"another user's, through a link", 0604, 65534, 65534, true},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = d + "/old" + std::to_string(n) + ".png";
        const std::string target = c.link ? d + "/link" + std::to_string(n) + ".png" : file;
        n++;
        Put(file, "old");
        ASSERT_EQ(chown(file.c_str(), c.uid, c.gid), 0);
        ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
        if (c.link) {
            ASSERT_EQ(symlink(file.c_str(), target.c_str()), 0);
        }
        struct stat old_st;
        ASSERT_EQ(stat(file.c_str(), &old_st), 0);
        const std::set<std::string> before = Names(d);
        Job job;
        char message[256];
        EXPECT_EQ(WritePictureFile(target.c_str(), WriteJob, &job, message, sizeof message), 1) << message;
        EXPECT_NE(job.path, file) << "written in place";
        struct stat st;
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        EXPECT_NE(st.st_ino, old_st.st_ino) << "written in place, not through a temporary file";
        EXPECT_EQ(st.st_uid, c.uid);
        EXPECT_EQ(st.st_gid, c.gid);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(Slurp(file), std::string(job.bytes, 'N'));
        EXPECT_EQ(Names(d), before) << "a temporary file was left behind";
        ASSERT_EQ(lstat(target.c_str(), &st), 0);
        EXPECT_EQ(S_ISLNK(st.st_mode), c.link);
    }
}

// The writer of the next test: what lies beside the target while it draws,
// and a signal it raises half-way through the drawing.
struct Watched {
    Job job;
    std::string dir;
    std::set<std::string> seen;
    int raise_signal = 0;
};

int WriteWatched(const char *path, void *ctx) {
    Watched *w = static_cast<Watched *>(ctx);
    w->seen = Names(w->dir);
    if (w->raise_signal) raise(w->raise_signal);
    return WriteJob(path, &w->job);
}

// Nothing stands beside the target while the picture is drawn; a signal that
// ends the program then, or while the temporary file is written, leaves the
// folder as it was (the old file, or the new one complete).
TEST(PictureFile, TemporaryFileOnlyOnceThePictureIsReadyAndGoneOnSignals) {
    Folder dir;
    const std::string d = dir.path, old = d + "/old.png";
    Put(old, "old");
    const std::set<std::string> before = Names(d);
    Watched w;
    w.dir = d;
    char message[256];
    ASSERT_EQ(WritePictureFile(old.c_str(), WriteWatched, &w, message, sizeof message), 1) << message;
    EXPECT_EQ(w.seen, before) << "a temporary file before the picture was ready";
    Put(old, "old");

    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        for (bool drawing : {true, false}) {
            SCOPED_TRACE(std::string(strsignal(sig)) + (drawing ? " while drawing" : " while writing the file"));
            const int watch = inotify_init1(IN_CLOEXEC);
            ASSERT_GE(watch, 0);
            ASSERT_GE(inotify_add_watch(watch, d.c_str(), IN_CREATE), 0);
            // large enough that writing it out takes a while
            const std::size_t bytes = drawing ? 100 : std::size_t(64) << 20;
            const pid_t pid = fork();
            if (pid == 0) {
                std::signal(sig, SIG_DFL);
                Watched child;
                child.dir = d;
                child.job.bytes = bytes;
                child.raise_signal = drawing ? sig : 0;
                char m[256];
                WritePictureFile(old.c_str(), WriteWatched, &child, m, sizeof m);
                pause();  // a signal that comes after the picture ends it too
                _exit(0);
            }
            if (!drawing) {
                // the signal as soon as something appears beside the target
                alignas(inotify_event) char events[4096];
                pollfd p{watch, POLLIN, 0};
                if (poll(&p, 1, 60000) == 1 && read(watch, events, sizeof events) > 0) kill(pid, sig);
                else kill(pid, SIGKILL);
            }
            int status = 0;
            waitpid(pid, &status, 0);
            close(watch);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "status " << status;
            EXPECT_EQ(Names(d), before) << "a temporary file was left behind";
            const std::string now = Slurp(old);
            EXPECT_TRUE(now == "old" || now == std::string(bytes, 'N')) << now.size() << " bytes";
            Put(old, "old");
        }
}

// ---------------------------------------------------------------- the executable

struct Ran {
    int status = -1;
    std::string err;
};

// Runs curvix with the arguments; standard output to out_fd (-1: /dev/null),
// with a file-size limit in bytes when fsize > 0.
Ran Curvix(const std::vector<std::string> &args, int out_fd = -1, long fsize = 0,
           const std::vector<std::string> &env = {}) {
    const std::string err_path = ::testing::TempDir() + "curvix_pictures." + std::to_string(getpid()) + ".err";
    pid_t pid = fork();
    if (pid == 0) {
        int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(err, 2);
        if (out_fd < 0) out_fd = open("/dev/null", O_WRONLY);
        dup2(out_fd, 1);
        if (fsize > 0) {
            rlimit r{rlim_t(fsize), rlim_t(fsize)};
            setrlimit(RLIMIT_FSIZE, &r);
        }
        for (const std::string &e : env) putenv(const_cast<char *>(e.c_str()));
        std::vector<char *> argv{const_cast<char *>(CURVIX_EXE)};
        for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(CURVIX_EXE, argv.data());
        _exit(127);
    }
    int s = 0;
    waitpid(pid, &s, 0);
    Ran r;
    r.status = WIFEXITED(s) ? WEXITSTATUS(s) : 128 + WTERMSIG(s);
    r.err = Slurp(err_path);
    std::remove(err_path.c_str());
    return r;
}

const std::vector<std::string> kPlot = {"-f", "sin(x)", "-g", "cos(x)", "--size", "1200x800"};

std::vector<std::string> Shot(const std::string &target) {
    std::vector<std::string> a = kPlot;
    a.insert(a.end(), {"--screenshot", target});
    return a;
}

// A run that cannot write its picture to `folder`/old.png (made there
// before when the folder exists, with fsize a limit on the file's size when
// not 0).
struct Refusal {
    const char *name;
    std::string folder;
    long fsize;
    const char *error;
};

// Status 1, the message with the reason, the old file as it was and no
// temporary file left.
void ExpectRefused(const std::vector<Refusal> &cases) {
    for (const Refusal &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string old = c.folder + "/old.png";
        if (std::filesystem::exists(c.folder) && !std::filesystem::exists(old)) Put(old, "old");
        const auto before = Names(c.folder);
        const Ran r = Curvix(Shot(old), -1, c.fsize);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("curvix: cannot write " + old + ": " + c.error), std::string::npos) << r.err;
        if (std::filesystem::exists(c.folder)) {
            EXPECT_EQ(Slurp(old), "old") << "the old file was touched";
            EXPECT_EQ(Names(c.folder), before) << "a temporary file was left behind";
        }
    }
}

// A full disk and a read-only file system, on a tmpfs of their own.
TEST(PictureFileExe, FullAndReadOnlyDisksKeepTheOldFile) {
    Folder dir;
    const std::string d = dir.path;
    ASSERT_EQ(Curvix(Shot(d + "/good.png")).status, 0);
    const std::size_t size = Slurp(d + "/good.png").size();
    // a disk with room for the old file and not for the picture
    if (!dir.Mount(d + "/small", ("size=" + std::to_string(size / 2)).c_str()))
        GTEST_SKIP() << "no tmpfs can be mounted here (needs root): a full disk and a read-only file system untried";
    std::filesystem::create_directory(d + "/ro");
    ASSERT_TRUE(dir.Mount(d + "/ro", "size=64k"));
    Put(d + "/ro/old.png", "old");
    ASSERT_TRUE(dir.Remount(d + "/ro", MS_RDONLY));
    ExpectRefused({{"a full disk", d + "/small", 0, "No space left on device"},
                   {"a read-only file system", d + "/ro", 0, "Read-only file system"}});
}

TEST(PictureFileExe, FailuresKeepTheOldFileAndSayWhy) {
    Folder dir;
    const std::string d = dir.path;
    // the picture these runs would write
    ASSERT_EQ(Curvix(Shot(d + "/good.png")).status, 0);
    const Picture good = ReadPicture(d + "/good.png");
    ASSERT_FALSE(good.empty());
    const std::size_t size = Slurp(d + "/good.png").size();

    std::filesystem::create_directory(d + "/limited");
    std::vector<Refusal> cases = {{"the file-size limit", d + "/limited", long(size / 2), "File too large"},
                                  {"a missing folder", d + "/missing", 0, "No such file or directory"}};
    // a folder closed to a user (root may write anywhere: the read-only disk above)
    if (getuid() != 0) {
        std::filesystem::create_directory(d + "/closed");
        Put(d + "/closed/old.png", "old");
        chmod((d + "/closed").c_str(), 0555);
        cases.push_back({"a folder closed to the user", d + "/closed", 0, "Permission denied"});
    }
    ExpectRefused(cases);
    chmod((d + "/closed").c_str(), 0755);  // for the folder's removal

    // a link to a picture: the link stays, the picture behind it is new
    Put(d + "/real.png", "old");
    ASSERT_EQ(symlink("real.png", (d + "/link.png").c_str()), 0);
    EXPECT_EQ(Curvix(Shot(d + "/link.png")).status, 0);
    struct stat st;
    ASSERT_EQ(lstat((d + "/link.png").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(PictureDifference(ReadPicture(d + "/real.png"), good), "");

    // standard output: the picture itself, or a message when its reader left
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::string piped;
    std::thread reader([&] {
        char buf[65536];
        for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) piped.append(buf, std::size_t(n));
    });
    EXPECT_EQ(Curvix(Shot("-"), fds[1]).status, 0);
    close(fds[1]);
    reader.join();
    close(fds[0]);
    Put(d + "/piped.png", piped);
    EXPECT_EQ(PictureDifference(ReadPicture(d + "/piped.png"), good), "");
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);  // the reader is gone before the first byte
    const Ran gone = Curvix(Shot("-"), fds[1]);
    close(fds[1]);
    EXPECT_EQ(gone.status, 1) << "ended by a signal, status " << gone.status;
    EXPECT_NE(gone.err.find("curvix: cannot write to standard output: Broken pipe"), std::string::npos) << gone.err;
}

TEST(PictureFileExe, PictureWrittenEvenWhenTheFirstFrameEnds) {
    Folder dir;
    const Ran r = Curvix(Shot(dir.path + "/first.png"), -1, 0, {"YALO_EXIT_AT_FIRST_FRAME=1"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(ReadPicture(dir.path + "/first.png").empty());
}

// A window whose pixels would not fit in memory is refused with its size,
// off screen and on a display alike.
TEST(PictureFileExe, SurfaceTooLargeIsRefusedWithItsSize) {
    Folder dir;
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"--size", "8000x8000", "--scale", "8", "--screenshot", dir.path + "/huge.png"},
          std::vector<std::string>{"--size", "8000x8000", "--scale", "8"}}) {
        const Ran r = Curvix(args, -1, 0, {"YALO_BACKEND=headless"});
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("x8137 pixels at scale 8 would need"), std::string::npos) << r.err;
    }
    EXPECT_TRUE(Names(dir.path).empty());
}

// Standard output is written as it stands: appended to, at its position,
// never opened again or cut; one that cannot be written is refused.
TEST(PictureFileExe, StandardOutputAsItStands) {
    Folder dir;
    const std::string d = dir.path;
    ASSERT_EQ(Curvix(Shot(d + "/good.png")).status, 0);
    const Picture good = ReadPicture(d + "/good.png");
    ASSERT_FALSE(good.empty());
    // the picture inside `text` from `from` on, less `tail` bytes
    auto picture_in = [&](const std::string &text, std::size_t from, std::size_t tail) {
        Put(d + "/part.png", text.substr(from, text.size() - from - tail));
        return PictureDifference(ReadPicture(d + "/part.png"), good);
    };

    // appended to a log
    Put(d + "/log", "HEADER\n");
    int fd = open((d + "/log").c_str(), O_WRONLY | O_APPEND);
    Ran r = Curvix(Shot("-"), fd);
    close(fd);
    EXPECT_EQ(r.status, 0) << r.err;
    std::string text = Slurp(d + "/log");
    EXPECT_EQ(text.substr(0, 7), "HEADER\n");
    EXPECT_EQ(picture_in(text, 7, 0), "");

    // between two lines written through the same descriptor
    fd = open((d + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_EQ(write(fd, "BEFORE\n", 7), 7);
    r = Curvix(Shot("-"), fd);
    ASSERT_EQ(write(fd, "AFTER\n", 6), 6);
    close(fd);
    EXPECT_EQ(r.status, 0) << r.err;
    text = Slurp(d + "/out");
    EXPECT_EQ(text.substr(0, 7), "BEFORE\n");
    ASSERT_GT(text.size(), 13u);
    EXPECT_EQ(text.substr(text.size() - 6), "AFTER\n");
    EXPECT_EQ(picture_in(text, 7, 6), "");

    // open for reading only: refused, the file behind it as it was
    Put(d + "/old.png", "old");
    fd = open((d + "/old.png").c_str(), O_RDONLY);
    r = Curvix(Shot("-"), fd);
    close(fd);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("curvix: cannot write to standard output: it is open for reading only"), std::string::npos)
        << r.err;
    EXPECT_EQ(Slurp(d + "/old.png"), "old");
}

// A named pipe is opened without waiting: with no reader the picture is
// refused at once, with one the reader gets it.
TEST(PictureFileExe, APipeNothingReadsIsRefused) {
    Folder dir;
    const std::string d = dir.path, fifo = d + "/f.png";
    ASSERT_EQ(Curvix(Shot(d + "/good.png")).status, 0);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // should the program wait for a reader after all, one comes late so
    // that this test ends (and fails) instead of hanging
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::thread late([&] {
        std::unique_lock<std::mutex> lock(m);
        if (!cv.wait_for(lock, std::chrono::seconds(60), [&] { return done; })) Slurp(fifo);
    });
    const Ran r = Curvix(Shot(fifo));
    {
        std::lock_guard<std::mutex> lock(m);
        done = true;
    }
    cv.notify_all();
    late.join();
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("curvix: cannot write " + fifo + ": nothing reads from it"), std::string::npos) << r.err;

    const int reader = ReaderOf(fifo);
    const Ran ok = Curvix(Shot(fifo));
    EXPECT_EQ(ok.status, 0) << ok.err;
    Put(d + "/got.png", ReadAll(reader));
    EXPECT_EQ(PictureDifference(ReadPicture(d + "/got.png"), ReadPicture(d + "/good.png")), "");
}

}  // namespace

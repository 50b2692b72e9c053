// Picture files written whole or not at all (see picture_file.h).
#include "picture_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

int Fail(char *message, int size, const char *target, const char *why) {
    if (std::strcmp(target, "-") == 0) std::snprintf(message, size, "cannot write to standard output: %s", why);
    else std::snprintf(message, size, "cannot write %s: %s", target, why);
    return 0;
}

// A writer that failed without saying why (errno 0) still gets a reason.
const char *Reason(int err) { return err ? std::strerror(err) : "the picture could not be made"; }

// Where the picture goes, worked out before it is drawn.
enum Kind { TO_STDOUT, DIRECT, REPLACE };
struct Place {
    Kind kind = REPLACE;
    std::string path;      // DIRECT: the target; REPLACE: the file replaced (a link's own file)
    bool existed = false;  // REPLACE: an old file, whose owner, group and mode the new one keeps
    uid_t uid = 0;
    gid_t gid = 0;
    mode_t mode = 0;
};

// ---------------------------------------------------------------- the temporary file and signals

// The temporary file beside the target while it exists, for the handlers
// of the signals that end the program to remove.
const int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];
char temp_path[PATH_MAX + 64];
volatile sig_atomic_t temp_made;
struct sigaction old_actions[kSignalCount];
bool taken[kSignalCount];

void RemoveTempAndResend(int sig) {
    const int saved = errno;
    if (temp_made) unlink(temp_path);
    temp_made = 0;
    // what the program did with the signal before, done now
    for (int i = 0; i < kSignalCount; i++)
        if (kSignals[i] == sig) sigaction(sig, &old_actions[i], nullptr);
    raise(sig);
    errno = saved;
}

// The handlers, taken for as long as a temporary file may exist; a signal
// the program ignores stays ignored.
struct SignalGuard {
    SignalGuard() {
        struct sigaction sa {};
        sa.sa_handler = RemoveTempAndResend;
        sigemptyset(&sa.sa_mask);
        for (int s : kSignals) sigaddset(&sa.sa_mask, s);
        for (int i = 0; i < kSignalCount; i++) {
            taken[i] = false;
            if (sigaction(kSignals[i], nullptr, &old_actions[i]) != 0 || old_actions[i].sa_handler == SIG_IGN)
                continue;
            taken[i] = sigaction(kSignals[i], &sa, nullptr) == 0;
        }
    }
    ~SignalGuard() {
        for (int i = 0; i < kSignalCount; i++)
            if (taken[i]) sigaction(kSignals[i], &old_actions[i], nullptr);
    }
};

// The signals held back while the temporary file comes and goes, so that
// it is never there unrecorded.
struct HoldSignals {
    sigset_t old;
    HoldSignals() {
        sigset_t set;
        sigemptyset(&set);
        for (int s : kSignals) sigaddset(&set, s);
        sigprocmask(SIG_BLOCK, &set, &old);
    }
    ~HoldSignals() { sigprocmask(SIG_SETMASK, &old, nullptr); }
};

void RemoveTemp() {
    HoldSignals hold;
    if (temp_made) unlink(temp_path);
    temp_made = 0;
}

// ---------------------------------------------------------------- copying

// The picture as drawn: a file in memory the writer writes through its
// name, so that nothing outside exists until the picture is complete.
int Scratch() {
    int fd = memfd_create("curvix-picture", MFD_CLOEXEC);
    if (fd >= 0) return fd;
    const char *dir = std::getenv("TMPDIR");
    fd = open(dir && *dir ? dir : "/tmp", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    return fd;
}

// All of `from` written to `to` at its own position (an appending output
// appends); 0 with errno on failure.
int CopyAll(int from, int to) {
    // not cleared: only what pread fills is written
    const std::size_t size = 1 << 16;
    const std::unique_ptr<char[]> buf(new char[size]);
    for (off_t at = 0;;) {
        const ssize_t n = pread(from, buf.get(), size, at);
        if (n < 0) {
            if (errno == EINTR) continue;
            return 0;
        }
        if (n == 0) return 1;
        at += n;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = write(to, buf.get() + done, std::size_t(n - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                if (errno == EAGAIN || errno == EWOULDBLOCK) {
                    // an output left non-blocking by whoever opened it
                    pollfd p{to, POLLOUT, 0};
                    poll(&p, 1, -1);
                    continue;
                }
                return 0;
            }
            done += w;
        }
    }
}

// ---------------------------------------------------------------- where to

// The target looked at before anything is drawn; 0 with a message when it
// cannot take a picture.
int FindPlace(const char *target, Place *place, char *message, int size) {
    if (std::strcmp(target, "-") == 0) {
        place->kind = TO_STDOUT;
        const int flags = fcntl(1, F_GETFL);
        if (flags < 0) return Fail(message, size, target, std::strerror(errno));
        if ((flags & O_ACCMODE) == O_RDONLY) return Fail(message, size, target, "it is open for reading only");
        return 1;
    }
    place->path = target;
    struct stat st;
    if (lstat(target, &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            if (stat(target, &st) != 0)
                return Fail(message, size, target,
                            errno == ENOENT ? "it is a link to a file that does not exist" : std::strerror(errno));
            char resolved[PATH_MAX];
            if (S_ISREG(st.st_mode)) {
                if (!realpath(target, resolved)) return Fail(message, size, target, std::strerror(errno));
                place->path = resolved;
            }
        }
        if (S_ISDIR(st.st_mode)) return Fail(message, size, target, std::strerror(EISDIR));
        if (!S_ISREG(st.st_mode)) {
            place->kind = DIRECT;  // a pipe, a device: written as it is
            return 1;
        }
        // a file its owner protected stays protected
        if (access(place->path.c_str(), W_OK) != 0) return Fail(message, size, target, std::strerror(errno));
        place->existed = true;
        place->uid = st.st_uid;
        place->gid = st.st_gid;
        place->mode = st.st_mode & 0777;
    } else if (errno != ENOENT) {
        return Fail(message, size, target, std::strerror(errno));
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        place->mode = 0666 & ~mask;
    }
    place->kind = REPLACE;
    // a folder the temporary file cannot go to is known before the drawing
    const std::size_t slash = place->path.rfind('/');
    const std::string folder =
        slash == std::string::npos ? "." : place->path.substr(0, slash == 0 ? 1 : slash);
    if (access(folder.c_str(), W_OK | X_OK) != 0) return Fail(message, size, target, std::strerror(errno));
    return 1;
}

// The picture to a pipe or a device, opened without waiting for a reader.
int WriteDirect(const char *target, int picture, char *message, int size) {
    const int fd = open(target, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENXIO) return Fail(message, size, target, "nothing reads from it");
        return Fail(message, size, target, std::strerror(errno));
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    int ok = CopyAll(picture, fd);
    int err = errno;
    if (close(fd) != 0 && ok) {
        ok = 0;
        err = errno;
    }
    return ok ? 1 : Fail(message, size, target, std::strerror(err));
}

// The picture to a temporary file beside the file it replaces, with that
// file's owner, group and mode, renamed over it when complete.
int Replace(const char *target, const Place &place, int picture, char *message, int size) {
    const std::size_t slash = place.path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : place.path.substr(0, slash == 0 ? 1 : slash);
    const std::string base = slash == std::string::npos ? place.path : place.path.substr(slash + 1);
    const std::string temp = folder + "/." + base.substr(0, 200) + ".XXXXXX";
    if (temp.size() >= sizeof temp_path) return Fail(message, size, target, std::strerror(ENAMETOOLONG));
    SignalGuard guard;
    int fd;
    {
        HoldSignals hold;
        std::memcpy(temp_path, temp.c_str(), temp.size() + 1);
        fd = mkostemp(temp_path, O_CLOEXEC);
        if (fd < 0) return Fail(message, size, target, std::strerror(errno));
        temp_made = 1;
    }
    auto fail = [&](int err) {
        close(fd);
        RemoveTemp();
        return Fail(message, size, target, std::strerror(err));
    };
    if (place.existed && (place.uid != geteuid() || place.gid != getegid()) &&
        fchown(fd, place.uid, place.gid) != 0) {
        // root keeps a file with its owner or leaves it alone; a user keeps
        // at least the group where allowed
        if (geteuid() == 0) return fail(errno);
        const int kept = fchown(fd, uid_t(-1), place.gid);
        (void)kept;  // otherwise the file becomes the user's, as any rewrite by them would make it
    }
    if (fchmod(fd, place.mode) != 0) return fail(errno);
    if (!CopyAll(picture, fd)) return fail(errno);
    if (close(fd) != 0) {
        const int err = errno;
        RemoveTemp();
        return Fail(message, size, target, std::strerror(err));
    }
    HoldSignals hold;
    if (rename(temp_path, place.path.c_str()) != 0) {
        const int err = errno;
        unlink(temp_path);
        temp_made = 0;
        return Fail(message, size, target, std::strerror(err));
    }
    temp_made = 0;
    return 1;
}

}  // namespace

int WritePictureFile(const char *target, int (*write)(const char *path, void *ctx), void *ctx, char *message,
                     int size) {
    message[0] = '\0';
    // a reader that went away or the file-size limit: an error to report,
    // not a silent death
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    if (!target || !*target) {
        std::snprintf(message, size, "cannot write a picture without a file name");
        return 0;
    }
    Place place;
    if (!FindPlace(target, &place, message, size)) return 0;

    const int picture = Scratch();
    if (picture < 0) return Fail(message, size, target, std::strerror(errno));
    const std::string picture_path = "/proc/self/fd/" + std::to_string(picture);
    errno = 0;
    if (!write(picture_path.c_str(), ctx)) {
        const int err = errno;
        close(picture);
        return Fail(message, size, target, Reason(err));
    }
    int ok;
    if (place.kind == TO_STDOUT) {
        ok = CopyAll(picture, 1) ? 1 : Fail(message, size, target, std::strerror(errno));
    } else if (place.kind == DIRECT) {
        ok = WriteDirect(target, picture, message, size);
    } else {
        ok = Replace(target, place, picture, message, size);
    }
    close(picture);
    return ok;
}

int WritePictureThrough(int fd, int (*write)(const char *path, void *ctx), void *ctx, mode_t mode) {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    const int picture = Scratch();
    if (picture < 0) return 0;
    const std::string picture_path = "/proc/self/fd/" + std::to_string(picture);
    errno = 0;
    int ok = write(picture_path.c_str(), ctx);
    if (!ok && errno == 0) errno = EIO;
    ok = ok && lseek(fd, 0, SEEK_SET) == 0 && CopyAll(picture, fd) && fchmod(fd, mode) == 0;
    const int err = errno;
    close(picture);
    if (!ok) {
        // nothing partial stays in the file
        [[maybe_unused]] const int cut = ftruncate(fd, 0);
        errno = err;
    }
    return ok;
}

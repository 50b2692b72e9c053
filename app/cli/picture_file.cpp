// Picture files written whole or not at all (see picture_file.h).
#include "picture_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int Fail(char *message, int size, const char *target, const char *why) {
    if (std::strcmp(target, "-") == 0) std::snprintf(message, size, "cannot write to standard output: %s", why);
    else std::snprintf(message, size, "cannot write %s: %s", target, why);
    return 0;
}

// A writer that failed without saying why (errno 0) still gets a reason.
const char *Reason(int err) { return err ? std::strerror(err) : "the picture could not be made"; }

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
    const bool to_stdout = std::strcmp(target, "-") == 0;
    std::string real = target;
    struct stat st;
    mode_t mode;
    if (!to_stdout && lstat(target, &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            if (stat(target, &st) != 0)
                return Fail(message, size, target,
                            errno == ENOENT ? "it is a link to a file that does not exist" : std::strerror(errno));
            char resolved[PATH_MAX];
            if (S_ISREG(st.st_mode)) {
                if (!realpath(target, resolved)) return Fail(message, size, target, std::strerror(errno));
                real = resolved;
            }
        }
        if (S_ISDIR(st.st_mode)) return Fail(message, size, target, std::strerror(EISDIR));
        if (S_ISREG(st.st_mode)) {
            // a file its owner protected stays protected
            if (access(real.c_str(), W_OK) != 0) return Fail(message, size, target, std::strerror(errno));
            mode = st.st_mode & 0777;
        } else {
            mode = 0;  // not a regular file: written directly
        }
    } else if (!to_stdout && errno != ENOENT) {
        return Fail(message, size, target, std::strerror(errno));
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }

    if (to_stdout || mode == 0) {
        errno = 0;
        if (write(to_stdout ? "/dev/stdout" : target, ctx)) return 1;
        return Fail(message, size, target, Reason(errno));
    }

    // beside the target, so that the rename stays on one file system
    const std::size_t slash = real.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : real.substr(0, slash == 0 ? 1 : slash);
    const std::string base = slash == std::string::npos ? real : real.substr(slash + 1);
    std::string temp = folder + "/." + base.substr(0, 200) + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) return Fail(message, size, target, std::strerror(errno));
    fchmod(fd, mode);
    close(fd);
    errno = 0;
    if (!write(temp.c_str(), ctx)) {
        const int err = errno;
        unlink(temp.c_str());
        return Fail(message, size, target, Reason(err));
    }
    if (rename(temp.c_str(), real.c_str()) != 0) {
        const int err = errno;
        unlink(temp.c_str());
        return Fail(message, size, target, std::strerror(err));
    }
    return 1;
}

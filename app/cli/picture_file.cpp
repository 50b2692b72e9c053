// Pictures written beside their target and renamed into place.
#include "picture_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int WritePictureFile(const char *target, int (*write)(const char *path, void *ctx), void *ctx, char *message,
                     int size) {
    // a unique name in the target's own folder, so that the rename stays
    // within one file system
    std::string temp = std::string(target) + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) {
        std::snprintf(message, size, "cannot write %s: %s", target, std::strerror(errno));
        return 0;
    }
    close(fd);
    errno = 0;
    if (!write(temp.c_str(), ctx)) {
        int err = errno;
        unlink(temp.c_str());
        std::snprintf(message, size, "cannot write %s: %s", target, err ? std::strerror(err) : "writing failed");
        return 0;
    }
    // the picture's permissions as for any new file of the user's
    mode_t mask = umask(0);
    umask(mask);
    chmod(temp.c_str(), 0666 & ~mask);
    if (rename(temp.c_str(), target) != 0) {
        int err = errno;
        unlink(temp.c_str());
        std::snprintf(message, size, "cannot write %s: %s", target, std::strerror(err));
        return 0;
    }
    return 1;
}

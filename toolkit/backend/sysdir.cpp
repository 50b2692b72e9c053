// The system directory: "YALODIR" from the environment, else the data
// folder installed with the program, else the one in the source tree.
#include "backend/sysdir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "yalo.h"

// Where the build puts the data folder relative to the installed executable,
// and the folder of the source tree (for programs run from the build tree).
#ifndef YALO_DATA_FROM_BIN
#define YALO_DATA_FROM_BIN "../share/curvix/yalo"
#endif
#ifndef YALO_SOURCE_DATA_DIR
#define YALO_SOURCE_DATA_DIR ""
#endif

static bool IsDirectory(const char *path) {
    struct stat st;
    return *path && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// The installed data folder next to this executable's bin directory, in buf;
// false when the executable's path is unknown or too long.
static bool InstalledDataDir(char *buf, std::size_t size) {
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return false;
    exe[n] = '\0';
    char *slash = std::strrchr(exe, '/');
    if (!slash) return false;
    *slash = '\0';
    int len = std::snprintf(buf, size, "%s/%s", exe, YALO_DATA_FROM_BIN);
    return len > 0 && std::size_t(len) < size;
}

const char *YGetSysDir() {
    const char *env = std::getenv("YALODIR");
    if (env) return env;
    static char dir[PATH_MAX];
    if (InstalledDataDir(dir, sizeof dir) && IsDirectory(dir)) return dir;
    if (IsDirectory(YALO_SOURCE_DATA_DIR)) return YALO_SOURCE_DATA_DIR;
    return "";
}

// Xlib reads the locale's compose table (thousands of lines) each time a
// program opens an input method, which SDL does when it starts. Xlib keeps
// the parsed table in a cache when it has a folder for it: XCOMPOSECACHE or
// ~/.compose-cache, which few desktops make. Naming a folder of ours under
// the user's cache folder lets every start after the first skip the parsing.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "internal.h"

namespace {

bool absolute(const char* path) { return path && path[0] == '/'; }

bool is_dir(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir -p, new folders private to the user; true when the last one is a
// folder of the user's that nobody else may write to (a cache read back at
// every start must be nobody else's).
bool make_private_dirs(const std::string& path) {
    for (std::size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/') continue;
        const std::string part = path.substr(0, i);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
           (st.st_mode & 022) == 0;
}

}  // namespace

std::string compose_cache_dir(const ComposeCacheSources& src) {
    if (!src.x_display) return "";
    // the user's own choice stands; Xlib keeps no cache for root
    if ((src.xcomposecache && *src.xcomposecache) || src.root || src.home_cache_exists) return "";
    std::string base;
    if (absolute(src.xdg_cache_home)) base = src.xdg_cache_home;
    else if (absolute(src.home)) base = std::string(src.home) + "/.cache";
    else return "";
    return base + "/yalo/compose";
}

bool compose_cache_apply(const ComposeCacheSources& src) {
    const std::string dir = compose_cache_dir(src);
    if (dir.empty() || !make_private_dirs(dir)) return false;
    return setenv("XCOMPOSECACHE", dir.c_str(), 0) == 0;
}

void compose_cache_prepare() {
    ComposeCacheSources src;
    src.xcomposecache = std::getenv("XCOMPOSECACHE");
    src.xdg_cache_home = std::getenv("XDG_CACHE_HOME");
    src.home = std::getenv("HOME");
    src.root = getuid() == 0 || getuid() != geteuid();
    src.home_cache_exists = absolute(src.home) && is_dir(std::string(src.home) + "/.compose-cache");
    const char* display = std::getenv("DISPLAY");
    src.x_display = display && *display;
    compose_cache_apply(src);
}

// Xlib reads the locale's compose table (thousands of lines) each time a
// program opens an input method, which SDL does when it starts. Xlib keeps
// the parsed table in a cache when it has a folder for it: XCOMPOSECACHE or
// ~/.compose-cache, which few desktops make. Naming a folder of ours under
// the user's cache folder lets every start after the first skip the parsing.
//
// Xlib reads that cache back at every start and writes files into it, so
// the folder must be nobody else's: every folder on the way down must be
// one that only the user (or, above the user's own folders, root) can
// change. Anything doubtful means no cache, never a folder made elsewhere.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "internal.h"

namespace {

bool absolute(const char* path) { return path && path[0] == '/'; }

bool is_dir(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The names of a path's folders, or false for "." and "..", which would
// make the walk below mean something else than the path reads.
bool split(const std::string& path, std::vector<std::string>* parts) {
    parts->clear();
    std::size_t i = 0;
    while (i < path.size()) {
        while (i < path.size() && path[i] == '/') ++i;
        std::size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        if (j > i) {
            std::string name = path.substr(i, j - i);
            if (name == "." || name == "..") return false;
            parts->push_back(name);
        }
        i = j;
    }
    return true;
}

// A folder only its owner may change: no group or other write bit, except
// on a root-owned sticky folder such as /tmp (others may add, not replace).
bool safe_mode(const struct stat& st, bool root_sticky_ok) {
    if ((st.st_mode & 022) == 0) return true;
    return root_sticky_ok && st.st_uid == 0 && (st.st_mode & S_ISVTX);
}

// Opens name inside the folder dirfd without following a symbolic link and
// checks what was opened: a folder, owned by `uid` (or by root when
// root_ok), that nobody else may write to. -1 when it is anything else.
int open_checked(int dirfd, const char* name, unsigned uid, bool root_ok) {
    int fd = openat(dirfd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) ||
        !(st.st_uid == uid || (root_ok && st.st_uid == 0)) || !safe_mode(st, root_ok)) {
        close(fd);
        errno = EACCES;
        return -1;
    }
    return fd;
}

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    void reset(int fd = -1) {
        if (fd_ >= 0) close(fd_);
        fd_ = fd;
    }
    int get() const { return fd_; }

private:
    int fd_;
};

// Room Xlib needs behind the folder's name for its cache files.
const std::size_t kFileNameRoom = 64;

}  // namespace

std::string compose_cache_dir(const ComposeCacheSources& src) {
    if (!src.x_display) return "";
    // the user's own choice stands; Xlib keeps no cache for root
    if ((src.xcomposecache && *src.xcomposecache) || src.root || src.home_cache_exists) return "";
    std::string base;
    if (absolute(src.xdg_cache_home)) base = src.xdg_cache_home;
    else if (absolute(src.home)) base = std::string(src.home) + "/.cache";
    else return "";
    std::string dir = base + "/yalo/compose";
    if (dir.size() + kFileNameRoom > PATH_MAX) return "";
    return dir;
}

std::string compose_cache_make(const ComposeCacheSources& src) {
    const std::string dir = compose_cache_dir(src);
    if (dir.empty()) return "";
    const unsigned uid = src.uid == ComposeCacheSources::kThisUser ? unsigned(getuid()) : src.uid;
    std::vector<std::string> parts, home;
    if (!split(dir, &parts) || parts.size() < 3) return "";
    const std::size_t base_at = parts.size() - 3;  // index of the cache base
    // From the top of the user's own folders down, everything must be the
    // user's: HOME when the base lies in it, else the base itself. HOME is
    // never made; the base (a missing ~/.cache), `yalo` and `compose` may be.
    std::size_t top = base_at, first_made = base_at;
    if (absolute(src.home) && split(src.home, &home) && !home.empty() && home.size() <= base_at + 1 &&
        std::equal(home.begin(), home.end(), parts.begin())) {
        top = home.size() - 1;
        first_made = std::max(base_at, home.size());
    }

    // Above the top: the folders as they really are (a symbolic link there
    // is the system's, e.g. /home on some systems), each the user's or root's.
    std::string parent;
    for (std::size_t i = 0; i < top; ++i) parent += "/" + parts[i];
    char real[PATH_MAX];
    if (!realpath(parent.empty() ? "/" : parent.c_str(), real)) return "";
    std::vector<std::string> real_above;
    if (!split(real, &real_above)) return "";
    std::string path;
    for (const std::string& name : real_above) path += "/" + name;
    for (std::size_t i = top; i < parts.size(); ++i) path += "/" + parts[i];
    if (path.size() + kFileNameRoom > PATH_MAX) return "";

    Fd at(open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat st;
    if (at.get() < 0 || fstat(at.get(), &st) != 0 || !(st.st_uid == 0 || st.st_uid == uid) ||
        !safe_mode(st, true))
        return "";
    for (const std::string& name : real_above) {
        int fd = open_checked(at.get(), name.c_str(), uid, true);
        if (fd < 0) return "";
        at.reset(fd);
    }
    bool display_checked = false;
    for (std::size_t i = top; i < parts.size(); ++i) {
        const char* name = parts[i].c_str();
        int fd = open_checked(at.get(), name, uid, false);
        if (fd < 0) {
            // only a missing folder that is ours to make is made, and only
            // once the program has a display that uses it
            if (errno != ENOENT || i < first_made) return "";
            if (!display_checked) {
                if (src.display_opens && !src.display_opens()) return "";
                display_checked = true;
            }
            if (mkdirat(at.get(), name, 0700) != 0 && errno != EEXIST) return "";
            // whatever is there now is checked like any other folder
            fd = open_checked(at.get(), name, uid, false);
            if (fd < 0) return "";
        }
        at.reset(fd);
    }
    return path;
}

bool compose_cache_apply(const ComposeCacheSources& src) {
    const std::string dir = compose_cache_make(src);
    if (dir.empty()) return false;
    return setenv("XCOMPOSECACHE", dir.c_str(), 0) == 0;
}

void compose_cache_prepare(bool (*display_opens)()) {
    ComposeCacheSources src;
    src.xcomposecache = std::getenv("XCOMPOSECACHE");
    src.xdg_cache_home = std::getenv("XDG_CACHE_HOME");
    src.home = std::getenv("HOME");
    src.root = getuid() == 0 || getuid() != geteuid();
    src.home_cache_exists = absolute(src.home) && is_dir(std::string(src.home) + "/.compose-cache");
    const char* display = std::getenv("DISPLAY");
    src.x_display = display && *display;
    src.display_opens = display_opens;
    compose_cache_apply(src);
}

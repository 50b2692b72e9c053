// Ctrl+S: the plot as shown, as a figure in the user's pictures folder.
#include "save_picture.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

#include "options.h"
#include "picture.h"
#include "plot.h"
#include "plot_state.h"

static std::string Home() {
    const char *home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    const passwd *pw = getpwuid(getuid());
    return pw && pw->pw_dir && pw->pw_dir[0] == '/' ? pw->pw_dir : "";
}

// XDG_PICTURES_DIR="$HOME/Pictures" or ="/abs/path" in the user-dirs file;
// "" when the file does not name it in a form it may have.
static std::string UserDirsPictures(const std::string &home) {
    const char *config = std::getenv("XDG_CONFIG_HOME");
    const std::string file =
        (config && config[0] == '/' ? std::string(config) : home + "/.config") + "/user-dirs.dirs";
    std::ifstream in(file);
    std::string line, found;
    while (std::getline(in, line)) {
        std::size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line.compare(at, 18, "XDG_PICTURES_DIR=\"") != 0) continue;
        // the value up to its closing quote; a backslash keeps the next character
        std::string value;
        bool closed = false;
        for (std::size_t i = at + 18; i < line.size(); i++) {
            if (line[i] == '\\' && i + 1 < line.size()) {
                value += line[++i];
            } else if (line[i] == '"') {
                closed = true;
                break;
            } else {
                value += line[i];
            }
        }
        if (!closed) continue;
        if (value == "$HOME")
            found = home;
        else if (value.compare(0, 6, "$HOME/") == 0)
            found = home + value.substr(5);
        else if (!value.empty() && value[0] == '/')
            found = value;
    }
    return found;
}

int PicturesFolder(char *dir, int size) {
    const std::string home = Home();
    // the environment's own setting first (an absolute path), then the file's
    const char *set = std::getenv("XDG_PICTURES_DIR");
    if (set && set[0] == '/') {
        if (int(std::strlen(set)) >= size) return 0;
        std::memcpy(dir, set, std::strlen(set) + 1);
        return 1;
    }
    if (home.empty()) return 0;
    std::string folder = UserDirsPictures(home);
    if (folder.empty()) folder = home + "/Pictures";
    if (int(folder.size()) >= size) return 0;
    std::memcpy(dir, folder.c_str(), folder.size() + 1);
    return 1;
}

// Whether path names the file open as fd, not a link or another file put there.
static bool SameFile(int fd, const std::string &path) {
    struct stat by_fd, by_name;
    return fstat(fd, &by_fd) == 0 && lstat(path.c_str(), &by_name) == 0 && by_fd.st_dev == by_name.st_dev &&
           by_fd.st_ino == by_name.st_ino;
}

// Removes path when it still names our file fd; a link or another's file
// that took its place stays as it is.
static void RemoveOwnFile(int fd, const std::string &path) {
    if (SameFile(fd, path)) unlink(path.c_str());
}

// The folder and every folder above it that is missing.
static int MakeFolders(const std::string &dir) {
    for (std::size_t at = 1;; at++) {
        at = dir.find('/', at);
        const std::string part = dir.substr(0, at);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return 0;
        if (at == std::string::npos) break;
    }
    struct stat st;
    if (stat(dir.c_str(), &st) != 0) return 0;
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return 0;
    }
    return 1;
}

int ReserveFigureName(const char *dir, const char *stamp, char *name, int size, int fds[2]) {
    // made private and never through a link: the files are written through
    // these descriptors and take their mode when complete
    const int flags = O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    for (int n = 1; n <= 1000; n++) {
        const std::string base = n == 1 ? std::string(stamp) : std::string(stamp) + "-" + std::to_string(n);
        if (int(base.size()) >= size) {
            errno = ENAMETOOLONG;
            return 0;
        }
        const std::string pdf = std::string(dir) + "/" + base + ".pdf", png = std::string(dir) + "/" + base + ".png";
        const int a = open(pdf.c_str(), flags, 0600);
        if (a < 0) {
            if (errno == EEXIST) continue;
            return 0;
        }
        const int b = open(png.c_str(), flags, 0600);
        if (b < 0) {
            const int err = errno;
            RemoveOwnFile(a, pdf);
            close(a);
            if (err == EEXIST) continue;
            errno = err;
            return 0;
        }
        std::memcpy(name, base.c_str(), base.size() + 1);
        fds[0] = a;
        fds[1] = b;
        return 1;
    }
    errno = EEXIST;
    return 0;
}

// The message dialog shows at most 255 bytes; a folder's name goes into it
// as the toolkit's fonts show text (the legend's rule), shortened from the
// front by whole characters so that the reason after it always stays.
static void SaveMessage(char *message, int size, const char *head, const std::string &dir, const char *tail) {
    char shown[4096];
    Latin1Of(dir.c_str(), shown, sizeof shown);
    std::string folder = shown;
    const int limit = size < 256 ? size : 256;
    const int room = limit - 1 - int(std::strlen(head) + std::strlen(tail));
    if (int(folder.size()) > room) folder = room > 3 ? "..." + folder.substr(folder.size() - (room - 3)) : "";
    std::snprintf(message, size, "%s%s%s", head, folder.c_str(), tail);
}

// The figure as kind through fd; 1 when the file under path is still the
// one written (no one put another file or a link in its place meanwhile).
static int WriteOne(PLOT_STATE *st, int fd, const std::string &path, int kind, const PLOT_FIGURE *figure,
                    mode_t mode) {
    if (!WriteFigureThrough(st, fd, kind, figure, mode)) return 0;
    if (!SameFile(fd, path)) {
        errno = EEXIST;
        return 0;
    }
    return 1;
}

int SaveAskedFigures(const CURVIX_OPTIONS *opt, PLOT_STATE *st, char *message, int size) {
    PLOT_FIGURE figure;
    char asked[64];
    FigureAsked(opt, PICTURE_PDF, &figure, asked, sizeof asked);
    if (figure.width <= 0 || st->wsize < 1 || st->hsize < 1) return SaveViewFigures(st, &figure, message, size);
    // laid out on a copy: the window's plot keeps its size
    PLOT_STATE alone = *st;
    char why[512];
    if (!FitFigurePlot(&alone, &figure, asked, why, sizeof why)) {
        // in the dialog's lines: a line for each part of the reason
        std::string lines;
        for (const char *p = why; *p; p++) {
            const bool cut = (p[0] == ';' || p[0] == ':') && p[1] == ' ';
            lines += *p;
            if (cut) {
                lines += '\n';
                p++;
            }
        }
        char latin1[512];
        Latin1Of(lines.c_str(), latin1, sizeof latin1);
        std::snprintf(message, size, "Cannot save the plot:\n%.230s", latin1);
        return 0;
    }
    return SaveViewFigures(&alone, &figure, message, size);
}

int SaveViewFigures(PLOT_STATE *st, const PLOT_FIGURE *figure, char *message, int size) {
    char dir[4096];
    if (!PicturesFolder(dir, sizeof dir)) {
        std::snprintf(message, size, "Cannot save the plot:\nno home folder to save it in");
        return 0;
    }
    // a window shrunk below its rows leaves the plot no pixels to draw
    if (st->wsize < 1 || st->hsize < 1) {
        std::snprintf(message, size, "Cannot save the plot:\nthe window is too small to show it");
        return 0;
    }
    if (!MakeFolders(dir)) {
        const std::string why = std::string(":\n") + std::strerror(errno);
        SaveMessage(message, size, "Cannot save the plot:\n", dir, why.c_str());
        return 0;
    }
    char stamp[32], name[64];
    const std::time_t now = std::time(nullptr);
    std::tm local;
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "curvix-%Y%m%d-%H%M%S", &local);
    int fds[2];
    if (!ReserveFigureName(dir, stamp, name, sizeof name, fds)) {
        const std::string why = std::string(":\n") + std::strerror(errno);
        SaveMessage(message, size, "Cannot save the plot in\n", dir, why.c_str());
        return 0;
    }
    const std::string base = std::string(dir) + "/" + name;
    const std::string pdf = base + ".pdf", png = base + ".png";
    const mode_t mask = umask(0);
    umask(mask);
    const mode_t mode = 0644 & ~mask;
    const bool saved = WriteOne(st, fds[0], pdf, PICTURE_PDF, figure, mode) &&
                       WriteOne(st, fds[1], png, FIGURE_PNG_DRAWN, figure, mode);
    const int err = errno;
    if (!saved) {
        // nothing half saved: neither file, nor the names kept for them
        RemoveOwnFile(fds[0], pdf);
        RemoveOwnFile(fds[1], png);
    }
    close(fds[0]);
    close(fds[1]);
    if (!saved) {
        const char *reason = err == EEXIST ? "another file took its name meanwhile" : std::strerror(err);
        const std::string head = std::string("Cannot save the plot as\n") + name + ".pdf and .png in\n";
        const std::string why = std::string(":\n") + reason;
        SaveMessage(message, size, head.c_str(), dir, why.c_str());
        return 0;
    }
    const std::string head = std::string("The plot is saved as\n") + name + ".pdf and\n" + name + ".png\nin ";
    SaveMessage(message, size, head.c_str(), dir, "");
    return 1;
}

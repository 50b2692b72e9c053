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
    if (home.empty()) return 0;
    std::string folder = UserDirsPictures(home);
    if (folder.empty()) folder = home + "/Pictures";
    if (int(folder.size()) >= size) return 0;
    std::memcpy(dir, folder.c_str(), folder.size() + 1);
    return 1;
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

int ReserveFigureName(const char *dir, const char *stamp, char *name, int size) {
    for (int n = 1; n <= 1000; n++) {
        const std::string base = n == 1 ? std::string(stamp) : std::string(stamp) + "-" + std::to_string(n);
        const std::string pdf = std::string(dir) + "/" + base + ".pdf", png = std::string(dir) + "/" + base + ".png";
        const int a = open(pdf.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (a < 0) {
            if (errno == EEXIST) continue;
            return 0;
        }
        close(a);
        const int b = open(png.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (b < 0) {
            const int err = errno;
            unlink(pdf.c_str());
            if (err == EEXIST) continue;
            errno = err;
            return 0;
        }
        close(b);
        if (int(base.size()) >= size) {
            unlink(pdf.c_str());
            unlink(png.c_str());
            errno = ENAMETOOLONG;
            return 0;
        }
        std::memcpy(name, base.c_str(), base.size() + 1);
        return 1;
    }
    errno = EEXIST;
    return 0;
}

// A path for a message box: its last characters when it is long.
static std::string Shortened(const std::string &path, std::size_t room) {
    return path.size() <= room ? path : "..." + path.substr(path.size() - (room - 3));
}

int SaveViewFigures(PLOT_STATE *st, const PLOT_FIGURE *figure, char *message, int size) {
    char dir[4096];
    if (!PicturesFolder(dir, sizeof dir)) {
        std::snprintf(message, size, "Cannot save the plot:\nno home folder to save it in");
        return 0;
    }
    if (!MakeFolders(dir)) {
        const int err = errno;
        std::snprintf(message, size, "Cannot save the plot:\n%s:\n%s", Shortened(dir, 120).c_str(),
                      std::strerror(err));
        return 0;
    }
    char stamp[32], name[64];
    const std::time_t now = std::time(nullptr);
    std::tm local;
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "curvix-%Y%m%d-%H%M%S", &local);
    if (!ReserveFigureName(dir, stamp, name, sizeof name)) {
        const int err = errno;
        std::snprintf(message, size, "Cannot save the plot in\n%s:\n%s", Shortened(dir, 120).c_str(),
                      std::strerror(err));
        return 0;
    }
    const std::string base = std::string(dir) + "/" + name;
    const std::string pdf = base + ".pdf", png = base + ".png";
    char why[512];
    if (!WriteFigureFile(st, pdf.c_str(), PICTURE_PDF, figure, why, sizeof why) ||
        !WriteFigureFile(st, png.c_str(), FIGURE_PNG_DRAWN, figure, why, sizeof why)) {
        // nothing half saved: neither file, nor the names kept for them
        unlink(pdf.c_str());
        unlink(png.c_str());
        std::snprintf(message, size, "Cannot save the plot:\n%s", why);
        return 0;
    }
    std::snprintf(message, size, "The plot is saved as\n%s.pdf and\n%s.png\nin %s", name, name,
                  Shortened(dir, 120).c_str());
    return 1;
}

// --batch FILE: a picture for each line of FILE, the lines on every core
// although the toolkit has one thread. Every line starts from the program's
// first state, exactly as a command line of its own would: no plot, window,
// colour or parameter of one line can reach another.
//
// A line for the plot alone is drawn by a worker process, forked once for
// many lines, from a plot state made from its options without any window
// (CurvixPlotFromOptions): nothing but that state, made anew for each line,
// reaches its picture. Any other line, and any line the worker cannot vouch
// for (a range or lock the window might refuse, a message, a failure),
// runs in a process of its own, forked before any window or plot exists
// (the toolkit and its fonts already started, once for all lines), which
// writes it or says why not as the command line alone would.
#include "batch.h"

#include <sched.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <new>

#include "curvix.h"
#include "options.h"
#include "picture.h"
#include "vector_picture.h"

int BatchLineWords(const std::string &line, std::vector<std::string> *words, std::string *message) {
    words->clear();
    std::string word;
    bool in_word = false;
    for (std::size_t i = 0; i < line.size(); i++) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            if (in_word) words->push_back(word);
            word.clear();
            in_word = false;
            continue;
        }
        in_word = true;
        if (c == '\\') {
            if (i + 1 < line.size()) word += line[++i];
            continue;
        }
        if (c != '\'' && c != '"') {
            word += c;
            continue;
        }
        // a quoted part, up to its closing quote
        const std::size_t open = i;
        for (i++; i < line.size() && line[i] != c; i++) {
            if (c == '"' && line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\'))
                i++;
            word += line[i];
        }
        if (i >= line.size()) {
            *message = std::string("the quote ") + c + " at column " + std::to_string(open + 1) + " is not closed";
            return 0;
        }
    }
    if (in_word) words->push_back(word);
    return 1;
}

namespace {

// A line to run: its number in the file and its command line.
struct BATCH_JOB {
    int line;
    std::vector<std::string> words;
};

// A line's process while it runs: its line, and the file that takes what it
// says on standard error.
struct RUNNING {
    int line;
    int err;
};

bool ReadLines(const char *path, std::vector<std::string> *lines) {
    std::ifstream file;
    std::istream *in = &std::cin;
    if (std::strcmp(path, "-") != 0) {
        file.open(path);
        if (!file) return false;
        in = &file;
    }
    std::string line;
    while (std::getline(*in, line)) lines->push_back(line);
    return !in->bad();
}

// A worker may draw the line from a state made without a window: a picture
// of the plot alone with nothing the window's side adds to it (data sets, a
// fit), on a display such as the line alone would have (its scale; for a
// PNG, a screen of the usual size and the plot in paper style); with a lock
// or a y range fitted to the curves, only on the window's own plot size.
bool WithoutWindow(const CURVIX_OPTIONS &opt) {
    if (!opt.plot_only || opt.n_data || opt.fit || opt.scale) return false;
    if (opt.width && (opt.lock || opt.fit_y)) return false;
    if (opt.picture_kind == PICTURE_PNG && (opt.width || opt.figure.width > 0 || opt.screen_style)) return false;
    return true;
}

// Whether the words make a command line for one picture; else why not.
// *without_window: whether a worker may draw it (WithoutWindow).
bool PictureLine(const std::vector<std::string> &words, std::string *message, bool *without_window) {
    for (const std::string &w : words)
        if (w == "--batch") {
            *message = "--batch inside a batch";
            return false;
        }
    std::vector<char *> argv;
    for (const std::string &w : words) argv.push_back(const_cast<char *>(w.c_str()));
    argv.push_back(nullptr);
    CURVIX_OPTIONS opt;
    char text[1024];
    if (CurvixParseOptions(int(words.size()), argv.data(), &opt, text, sizeof text) != OPT_OK) {
        *message = text;
        return false;
    }
    if (opt.help || opt.version)
        *message = "--help and --version make no picture";
    else if (!opt.screenshot)
        *message = "no --screenshot FILE: each line writes a picture";
    else if (!std::strcmp(opt.screenshot, "-"))
        *message = "--screenshot -: the lines are written at once, each needs a file of its own";
    else
        return *without_window = WithoutWindow(opt), true;
    return false;
}

int Cores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? int(n) : 1;
}

// ---------------------------------------------------------------- lines drawn by workers

// How a line handed to the workers came out: still waiting (its worker
// ended before it), written, or to be run in a process of its own.
enum { LINE_WAITING = 0, LINE_WRITTEN = 1, LINE_ALONE = 2 };

// Whether the window would take the line's ranges and lock on a plot of w x h
// (or one no larger): each end entered as its field takes it, in the order
// the options are entered, each checked with the other ends as they stand.
bool WindowTakesTheView(const CURVIX_OPTIONS &opt, int w, int h) {
    double x1 = START_XMIN, x2 = START_XMAX, y1 = START_YMIN, y2 = START_YMAX;
    const auto take = [&](double *end, double value) {
        const double was = *end;
        *end = value;
        if (ViewResolvableAt(x1, x2, y1, y2, 0, w - 1, h - 1)) return true;
        *end = was;
        return false;
    };
    // (the options have a < b: each end is on its side of the other as it stands)
    const auto range = [&](double *lo, double *hi, const char *lo_text, const char *hi_text) {
        const double a = std::atof(lo_text), b = std::atof(hi_text);
        return a < *hi ? take(lo, a) && take(hi, b) : take(hi, b) && take(lo, a);
    };
    if (opt.has_x && !range(&x1, &x2, opt.x1, opt.x2)) return false;
    if (opt.has_y && !range(&y1, &y2, opt.y1, opt.y2)) return false;
    return !opt.lock || ViewResolvableAt(x1, x2, y1, y2, 1, w - 1, h - 1);
}

// Draws the line's picture as its command line alone would: 1 when written;
// 0 when it must run in a process of its own (the window might refuse its
// view, or the picture was not written).
int DrawnWithoutWindow(const std::vector<std::string> &words, int plot_w, int plot_h) {
    std::vector<char *> argv;
    for (const std::string &w : words) argv.push_back(const_cast<char *>(w.c_str()));
    argv.push_back(nullptr);
    CURVIX_OPTIONS opt;
    char text[1024];
    if (CurvixParseOptions(int(words.size()), argv.data(), &opt, text, sizeof text) != OPT_OK) return 0;
    // with --size the window's plot may be wider than asked, for its
    // fields' sake: a range it refuses would be refused on the larger one
    const int w = opt.width > plot_w ? opt.width : plot_w, h = opt.height > plot_h ? opt.height : plot_h;
    if (!WindowTakesTheView(opt, w, h)) return 0;
    PLOT_STATE st;
    CurvixPlotFromOptions(&opt, &st, plot_w, plot_h);
    PlotStateColors(&st);
    const int status = CurvixPicture(&opt, &st, nullptr);
    PlotStateFree(&st);
    return status == 0;
}

// A worker: draws the next of the lines until none is left and notes how
// each came out in its slot (slot 0 counts the lines taken). What it says
// on standard error is kept apart: a line that said anything runs again in
// a process of its own, which says it as the line alone would.
[[noreturn]] void Worker(const std::vector<BATCH_JOB> &jobs, const std::vector<std::size_t> &lines,
                         std::atomic<int> *slots, int plot_w, int plot_h) {
    const int err = memfd_create("curvix-worker", MFD_CLOEXEC);
    if (err < 0 || dup2(err, 2) < 0) _exit(1);
    for (int i; (i = slots[0].fetch_add(1)) < int(lines.size());) {
        if (ftruncate(2, 0) != 0 || lseek(2, 0, SEEK_SET) != 0) _exit(1);
        const int written = DrawnWithoutWindow(jobs[lines[std::size_t(i)]].words, plot_w, plot_h);
        slots[i + 1].store(written && lseek(2, 0, SEEK_END) == 0 ? LINE_WRITTEN : LINE_ALONE);
    }
    std::fflush(stdout);
    _exit(0);
}

// The size of the window's plot when --size gives none, as a line alone
// lays it out: its window built in a process of its own, as this one must
// stay without one. False when it could not be found.
bool WindowPlotSize(int *w, int *h) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        PLOT_STATE st;
        PlotStateInit(&st);
        CurvixBuild(&st);
        YShellLayOut(mainshell);
        const int size[2] = {st.wsize + 1, st.hsize + 1};
        _exit(write(fds[1], size, sizeof size) == ssize_t(sizeof size) ? 0 : 1);
    }
    close(fds[1]);
    int size[2] = {0, 0};
    const bool read_all = pid > 0 && read(fds[0], size, sizeof size) == ssize_t(sizeof size);
    close(fds[0]);
    int status = 0;
    if (pid > 0)
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) continue;
    if (!read_all || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || size[0] < 2 || size[1] < 2) return false;
    *w = size[0];
    *h = size[1];
    return true;
}

// The lines a worker may draw, drawn by as many workers as there are cores;
// (*alone)[job] cleared for each line written.
void DrawByWorkers(const std::vector<BATCH_JOB> &jobs, const std::vector<std::size_t> &lines,
                   std::vector<char> *alone) {
    int plot_w, plot_h;
    if (lines.empty() || !WindowPlotSize(&plot_w, &plot_h)) return;
    const std::size_t bytes = sizeof(std::atomic<int>) * (lines.size() + 1);
    void *shared = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) return;
    auto *slots = static_cast<std::atomic<int> *>(shared);
    for (std::size_t i = 0; i <= lines.size(); i++) new (&slots[i]) std::atomic<int>(LINE_WAITING);
    const std::size_t cores = std::size_t(Cores()), workers = cores < lines.size() ? cores : lines.size();
    std::fflush(stdout);
    std::fflush(stderr);
    std::vector<pid_t> pids;
    for (std::size_t k = 0; k < workers; k++) {
        const pid_t pid = fork();
        if (pid == 0) Worker(jobs, lines, slots, plot_w, plot_h);
        if (pid > 0) pids.push_back(pid);
    }
    for (const pid_t pid : pids)
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) continue;
    for (std::size_t i = 0; i < lines.size(); i++)
        if (slots[i + 1].load() == LINE_WRITTEN) (*alone)[lines[i]] = 0;
    munmap(shared, bytes);
}

// What a line's process said on standard error, each line of it with the
// batch line's place.
void PassOnMessages(int err, const char *where, int line) {
    std::string said;
    char buffer[4096];
    lseek(err, 0, SEEK_SET);
    for (ssize_t n; (n = read(err, buffer, sizeof buffer)) > 0;) said.append(buffer, std::size_t(n));
    close(err);
    std::size_t at = 0;
    while (at < said.size()) {
        std::size_t end = said.find('\n', at);
        if (end == std::string::npos) end = said.size();
        std::string text = said.substr(at, end - at);
        if (text.rfind("curvix: ", 0) == 0) text.erase(0, 8);
        std::fprintf(stderr, "curvix: %s:%d: %s\n", where, line, text.c_str());
        at = end + 1;
    }
}

}  // namespace

int CurvixBatch(const char *path, std::vector<std::string> *words) {
    const char *where = std::strcmp(path, "-") ? path : "stdin";
    std::vector<std::string> lines;
    if (!ReadLines(path, &lines)) {
        std::fprintf(stderr, "curvix: --batch %s: %s\n", path, std::strerror(errno ? errno : EIO));
        return 2;
    }
    int status = 0;
    std::vector<BATCH_JOB> jobs;
    std::vector<std::size_t> for_workers;
    for (std::size_t i = 0; i < lines.size(); i++) {
        const std::size_t first = lines[i].find_first_not_of(" \t\r");
        if (first == std::string::npos || lines[i][first] == '#') continue;
        BATCH_JOB job{int(i + 1), {"curvix"}};
        std::vector<std::string> line_words;
        std::string message;
        bool without_window = false;
        if (!BatchLineWords(lines[i], &line_words, &message) ||
            (job.words.insert(job.words.end(), line_words.begin(), line_words.end()),
             !PictureLine(job.words, &message, &without_window))) {
            std::fprintf(stderr, "curvix: %s:%d: %s\n", where, job.line, message.c_str());
            status = 1;
            continue;
        }
        if (without_window) for_workers.push_back(jobs.size());
        jobs.push_back(std::move(job));
    }
    std::vector<char> alone(jobs.size(), 1);
    DrawByWorkers(jobs, for_workers, &alone);
    // the others, each in a process of its own
    std::vector<BATCH_JOB> left;
    for (std::size_t i = 0; i < jobs.size(); i++)
        if (alone[i]) left.push_back(std::move(jobs[i]));
    jobs = std::move(left);
    if (!jobs.empty()) {
        // what every line's process measures text with, loaded once for all
        YALOLoadFixedGlyphs();
        char printable[96];
        for (int c = ' '; c <= '~'; c++) printable[c - ' '] = char(c);
        printable[95] = '\0';
        VectorLegendWidth(printable);
    }
    const std::size_t at_once = std::size_t(Cores());
    std::map<pid_t, RUNNING> running;
    std::size_t next = 0;
    while (next < jobs.size() || !running.empty()) {
        while (next < jobs.size() && running.size() < at_once) {
            const BATCH_JOB &job = jobs[next++];
            const int err = memfd_create("curvix-line", MFD_CLOEXEC);
            // what is buffered is written once, not once more by each child
            std::fflush(stdout);
            std::fflush(stderr);
            const pid_t pid = err >= 0 ? fork() : -1;
            if (pid == 0) {
                dup2(err, 2);
                for (const auto &r : running) close(r.second.err);
                close(err);
                *words = job.words;
                return -1;
            }
            if (pid < 0) {
                std::fprintf(stderr, "curvix: %s:%d: no process for the line: %s\n", where, job.line,
                             std::strerror(errno));
                if (err >= 0) close(err);
                status = 1;
                continue;
            }
            running[pid] = RUNNING{job.line, err};
        }
        int child_status = 0;
        const pid_t pid = waitpid(-1, &child_status, 0);
        if (pid < 0 && errno == EINTR) continue;
        if (pid < 0) break;
        const auto it = running.find(pid);
        if (it == running.end()) continue;
        PassOnMessages(it->second.err, where, it->second.line);
        if (!WIFEXITED(child_status) || WEXITSTATUS(child_status) != 0) {
            if (WIFSIGNALED(child_status))
                std::fprintf(stderr, "curvix: %s:%d: ended by signal %d\n", where, it->second.line,
                             WTERMSIG(child_status));
            status = 1;
        }
        running.erase(it);
    }
    return status;
}

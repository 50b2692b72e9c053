// --batch FILE: a picture for each line of FILE. Each line runs in a process
// of its own, forked before any window or plot exists (the toolkit and its
// fonts already started, once for all lines), so that it starts from the
// program's first state exactly as a command line of its own would: no plot,
// window, colour or parameter of one line can reach another, and the lines
// run on every core although the toolkit has one thread.
#include "batch.h"

#include <sched.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>

#include "options.h"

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

// Whether the words make a command line for one picture; else why not.
bool PictureLine(const std::vector<std::string> &words, std::string *message) {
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
        return true;
    return false;
}

int Cores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? int(n) : 1;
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
    for (std::size_t i = 0; i < lines.size(); i++) {
        const std::size_t first = lines[i].find_first_not_of(" \t\r");
        if (first == std::string::npos || lines[i][first] == '#') continue;
        BATCH_JOB job{int(i + 1), {"curvix"}};
        std::vector<std::string> line_words;
        std::string message;
        if (!BatchLineWords(lines[i], &line_words, &message) ||
            (job.words.insert(job.words.end(), line_words.begin(), line_words.end()),
             !PictureLine(job.words, &message))) {
            std::fprintf(stderr, "curvix: %s:%d: %s\n", where, job.line, message.c_str());
            status = 1;
            continue;
        }
        jobs.push_back(std::move(job));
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

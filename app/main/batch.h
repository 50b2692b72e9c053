// --batch FILE: many pictures from one program, a command line on each line.
#ifndef CURVIX_BATCH_H
#define CURVIX_BATCH_H

#include <string>
#include <vector>

// The words of one line of a batch, as a shell cuts a command line: blanks
// between words, '...' taken as it stands, "..." with \" and \\ inside, a
// backslash outside quotes taking the next character as it is. 1 when cut;
// 0 with message saying why (an open quote).
int BatchLineWords(const std::string &line, std::vector<std::string> *words, std::string *message);

// Runs the lines of path ("-": standard input), as many at once as there are
// cores, each as a program of its own would: a line for the plot alone in a
// worker process that draws many lines, each from a state of its own made
// without a window; any other line, and any the worker cannot vouch for, in
// a process of its own forked from this one (which has made no window or
// plot). Blank lines and those whose first character that is not blank is
// '#' skipped. A line that
// is no command line for a picture (its options refused, no --screenshot, a
// picture to standard output) is said on standard error with its number and
// skipped; what a line's own process says there comes with its number too.
// In this process: returns the program's status when every line is done, 0
// when every picture was written, 1 otherwise, 2 when path cannot be read.
// In a line's process: returns -1, *words its command line (the program's
// name first), which the caller then runs as the program's own.
int CurvixBatch(const char *path, std::vector<std::string> *words);

#endif

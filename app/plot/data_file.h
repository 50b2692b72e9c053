// Data sets: two columns of a text file read as points. CSV (quoted fields,
// commas inside quotes), tab- or blank-separated text, '#' comment lines and
// a first row of names taken as the header. A cell that is not a number
// (NA, empty, text) leaves its row's point out; a decimal comma is refused.
#ifndef CURVIX_DATA_FILE_H
#define CURVIX_DATA_FILE_H

#include <cstddef>
#include <string>
#include <vector>

// Where the points come from: FILE[:X:Y], X and Y 1-based column numbers or
// header names; empty: the first and the second column.
struct DATA_SOURCE {
    std::string file;
    std::string x_column, y_column;
};

struct DATA_SET {
    DATA_SOURCE source;
    std::string name;            // the legend's: the file's base name and the y column's header
    std::string x_name, y_name;  // the columns' headers, "" without a header row
    std::vector<double> x, y;    // the points, in the file's order; all finite
    long skipped = 0;            // rows whose x or y cell held no number
};

// Splits FILE[:X:Y]. A text that names an existing file as a whole is that
// file (a name may hold colons); otherwise the last two colon-separated
// parts, when both are non-empty, are the columns.
DATA_SOURCE DataSourceOf(const char *arg);

// Reads the file src names into *set. 1 on success; 0, with one line in
// message (size bytes) naming the file and the line, when the file is
// missing or unreadable, binary, has no row with numbers in both columns, or
// lacks a column asked for, or holds a decimal comma. *set is then untouched.
int DataSetLoad(const DATA_SOURCE &src, DATA_SET *set, char *message, int size);

// The same for a file's bytes already in memory (text need not end in '\0').
int DataSetParse(const DATA_SOURCE &src, const char *text, size_t len, DATA_SET *set, char *message, int size);

#endif

// Data files read as points: the formats a person saves from a spreadsheet,
// a logger or a script, and the files that must be refused with one line
// naming the file and the line.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "data_file.h"

namespace {

// Each test shares one scratch folder per process, named with the pid so runs at the same time do
// not collide.
std::string Dir() {
    // The lambda runs once, on the first call, so the folder is made a single time and its path
    // cached for every later call.
    static const std::string dir = [] {
        std::string d = ::testing::TempDir() + "curvix_data_file." + std::to_string(getpid());
        mkdir(d.c_str(), 0700);
        return d;
    }();
    return dir;
}

// Writes text byte for byte ("wb", no newline translation), so CRLF, a byte order mark and
// embedded NULs reach the loader exactly as written, and returns the full path.
std::string WriteFile(const std::string &name, const std::string &text) {
    const std::string path = Dir() + "/" + name;
    FILE *f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    return path;
}

// Each case loads one file, optionally with ":X:Y" appended to pick columns, and must succeed with
// exactly these points, names and skip count.
TEST(DataFile, Formats) {
    struct {
        const char *what, *file, *text, *columns;  // columns: ":X:Y" or ""
        std::vector<double> x, y;
        const char *x_name, *y_name, *name;
        // Rows that were dropped, e.g. 4 in the NA case: "1,NA", "2,", "3,n/a" and "NA,4" each
        // lose their point, leaving only 5,6; in the C-number case 0x10, inf, nan and 1e999 are
        // the four dropped.
        long skipped;
    } cases[] = {
        {"CSV with quotes and a header", "q.csv",
         "\"time, s\",\"volt\",note\n0,1.5,\"a, b\"\n1,\"2.5\",\"say \"\"hi\"\"\"\n2,3.5,x\n", "",
         {0, 1, 2}, {1.5, 2.5, 3.5}, "time, s", "volt", "q.csv (volt)", 0},
        {"a quoted cell over two lines", "ml.csv", "x,y,n\n1,2,\"two\nlines\"\n3,4,z\n", "", {1, 3}, {2, 4},
         "x", "y", "ml.csv (y)", 0},
        {"columns by name", "n.csv", "a,b,c\n1,2,3\n4,5,6\n", ":c:a", {3, 6}, {1, 4}, "c", "a", "n.csv (a)", 0},
        {"columns by number", "k.csv", "1,2,3\n4,5,6\n", ":3:1", {3, 6}, {1, 4}, "", "", "k.csv", 0},
        {"tab-separated with an empty cell", "t.tsv", "x\ty\tz\n1\t\t7\n2\t20\t8\n3\t30\t9\n", "", {2, 3},
         {20, 30}, "x", "y", "t.tsv (y)", 1},
        {"blanks and comments", "w.dat", "# measured 2024\n  1   10\n# a pause\n\n2 20   # not a number after\n3\t30\n",
         "", {1, 2, 3}, {10, 20, 30}, "", "", "w.dat", 0},
        {"NA and text cells skip their point", "na.csv", "x,y\n1,NA\n2,\n3,n/a\nNA,4\n5,6\n", "", {5}, {6}, "x",
         "y", "na.csv (y)", 4},
        {"CRLF line ends", "crlf.csv", "x,y\r\n1,2\r\n3,4\r\n", "", {1, 3}, {2, 4}, "x", "y", "crlf.csv (y)", 0},
        {"CRLF with blanks", "crlf.txt", "1 2\r\n3 4\r\n", "", {1, 3}, {2, 4}, "", "", "crlf.txt", 0},
        {"numbers as C writes them", "c.csv", "+1.5e3,-.25\n1E-3,7.\n0x10,1\ninf,1\nnan,2\n1e999,3\n", "",
         {1500, 1e-3}, {-0.25, 7}, "", "", "c.csv", 4},
        {"semicolons", "s.csv", "x;y\n1.5;2\n", "", {1.5}, {2}, "x", "y", "s.csv (y)", 0},
        {"no line end at the end", "e.txt", "1 2\n3 4", "", {1, 3}, {2, 4}, "", "", "e.txt", 0},
        {"a byte order mark", "bom.csv", "\xEF\xBB\xBFx,y\n1,2\n", "", {1}, {2}, "x", "y", "bom.csv (y)", 0},
        {"a short row skips its point", "short.txt", "1 2 3\n4\n5 6 7\n", ":1:3", {1, 5}, {3, 7}, "", "",
         "short.txt", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = WriteFile(c.file, c.text);
        DATA_SET set;
        char message[256] = "";
        // The columns suffix is glued onto the path and split off again by DataSourceOf, so both
        // parts of the argument handling are exercised together.
        ASSERT_EQ(DataSetLoad(DataSourceOf((path + c.columns).c_str()), &set, message, sizeof message), 1)
            << message;
        EXPECT_EQ(set.x, c.x);
        EXPECT_EQ(set.y, c.y);
        EXPECT_EQ(set.x_name, c.x_name);
        EXPECT_EQ(set.y_name, c.y_name);
        EXPECT_EQ(set.name, c.name);
        EXPECT_EQ(set.skipped, c.skipped);
    }
}

// Each bad file must make the load return 0 with a single-line message that starts with the file's
// own path and goes on to the line number.
TEST(DataFile, BadFilesGiveOneLineNamingFileAndLine) {
    struct {
        const char *what, *file;
        std::string text;
        // Only the tail is listed; the loop prefixes the path, e.g. path + ":2: '1,5' has a
        // decimal comma...".
        const char *columns, *message;  // message: after the file's path
    } cases[] = {
        {"a decimal comma", "dc.csv", "x;y\n1,5;2\n", "", ":2: '1,5' has a decimal comma; numbers need a decimal point"},
        {"decimal commas between blanks", "dc.txt", "# t u\n0,5 1,25\n", "",
         ":2: '0,5' has a decimal comma; numbers need a decimal point"},
        {"a quoted decimal comma", "dq.csv", "x,y\n1,\"2,5\"\n", "",
         ":2: '2,5' has a decimal comma; numbers need a decimal point"},
        {"decimal commas cutting a row into more cells than the header names", "dr.csv", "x,y\n0,2\n1,5,-2,25\n", "",
         ":3: '1,5' has a decimal comma; numbers need a decimal point"},
        {"no numeric row", "none.csv", "x,y\na,b\nNA,NA\n", "", ":3: no row with numbers in columns 1 and 2"},
        {"an empty file", "empty.txt", "", "", ":1: no row with numbers in columns 1 and 2"},
        {"one column", "one.txt", "# one\n1\n2\n", "", ":2: no column 2: the row has 1 column"},
        {"a column number past the row", "c5.csv", "1,2,3\n", ":1:5", ":1: no column 5: the row has 3 columns"},
        {"a column name not in the header", "nm.csv", "x,y\n1,2\n", ":x:volt", ":1: no column named 'volt' in the header"},
        {"a column name without a header", "nh.csv", "1,2\n", ":x:y", ":1: no header row to find the column 'x' in"},
        {"binary", "bin.dat", std::string("1 2\n3 4\n\x89PNG\0\0", 14), "",
         ":3: binary data, not a text file of numbers"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = WriteFile(c.file, c.text);
        DATA_SET set;
        // A known name is set first so the test can show a failed load leaves the set's name as it
        // was.
        set.name = "untouched";
        char message[256] = "";
        EXPECT_EQ(DataSetLoad(DataSourceOf((path + c.columns).c_str()), &set, message, sizeof message), 0);
        EXPECT_EQ(std::string(message), path + c.message);
        EXPECT_EQ(set.name, "untouched");
        // The message has no newline anywhere, not even at its end, so it fits on one line.
        EXPECT_EQ(std::string(message).find('\n'), std::string::npos);
    }
}

TEST(DataFile, MissingUnreadableAndFolder) {
    const std::string missing = Dir() + "/missing.csv";
    const std::string folder = Dir() + "/folder";
    mkdir(folder.c_str(), 0700);
    const std::string locked = WriteFile("locked.csv", "1,2\n");
    // Mode 0 takes away every permission from the owner, so opening it fails unless the process
    // runs as root.
    chmod(locked.c_str(), 0);
    struct {
        std::string path, message;
    } cases[] = {
        {missing, missing + ": cannot open it (No such file or directory)"},
        {folder, folder + ": a folder, not a file of numbers"},
        // root reads any file: then the test sees a plain file read
        {locked, geteuid() == 0 ? "" : locked + ": cannot open it (Permission denied)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        DATA_SET set;
        char message[256] = "";
        // Success is expected exactly when no message is expected: the bool from empty() compares
        // as 1 or 0 against the return value.
        EXPECT_EQ(DataSetLoad(DataSourceOf(c.path.c_str()), &set, message, sizeof message), c.message.empty());
        EXPECT_EQ(std::string(message), c.message);
    }
}

// DataSourceOf splits off ":X:Y" only when both column parts are present and not empty.
TEST(DataFile, SourceOfFileAndColumns) {
    // A real file whose name has colons lets the test show an existing name is kept whole rather
    // than split.
    const std::string odd = WriteFile("a:b:c", "1 2\n");
    struct {
        std::string arg, file, x, y;
    } cases[] = {
        {"m.csv", "m.csv", "", ""},
        {"m.csv:2:3", "m.csv", "2", "3"},
        {"dir/m.csv:time:volt", "dir/m.csv", "time", "volt"},
        {"m.csv:2", "m.csv:2", "", ""},    // one column alone is no pair
        {"m.csv::3", "m.csv::3", "", ""},  // nor an empty one
        {odd, odd, "", ""},                 // an existing file's name with colons is the file
        {odd + ":1:2", odd, "1", "2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arg);
        const DATA_SOURCE s = DataSourceOf(c.arg.c_str());
        EXPECT_EQ(s.file, c.file);
        EXPECT_EQ(s.x_column, c.x);
        EXPECT_EQ(s.y_column, c.y);
    }
}

// A million rows are parsed from memory and must come back complete and in order, with the values
// exact.
TEST(DataFile, AMillionRowsInOrder) {
    std::string text = "t,v\n";
    const int rows = 1000000;
    // Space is reserved up front as an estimate only; append still grows the string if the lines
    // run longer.
    text.reserve(rows * 16);
    char line[48];
    // snprintf returns the length it wrote, so append copies just that line; %.17g gives enough
    // digits for each double to read back as the same value.
    for (int i = 0; i < rows; i++) text.append(line, std::snprintf(line, sizeof line, "%d,%.17g\n", i, i * 0.001));
    DATA_SET set;
    char message[256] = "";
    // DataSetParse takes text already in memory with a source naming "big.csv" and no columns, so
    // no file is written for this case.
    ASSERT_EQ(DataSetParse(DATA_SOURCE{"big.csv", "", ""}, text.data(), text.size(), &set, message, sizeof message), 1);
    ASSERT_EQ(set.x.size(), size_t(rows));
    EXPECT_EQ(set.x[rows - 1], rows - 1);
    // Exact equality holds only because the 17 digits printed read back to the same double.
    EXPECT_EQ(set.y[rows - 1], (rows - 1) * 0.001);
    EXPECT_EQ(set.y[12345], 12345 * 0.001);
}

}  // namespace

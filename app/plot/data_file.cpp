// Data files read as points: the file's kind found from its first row, its
// rows cut into cells (CSV by libcsv, text by tabs or blanks), two cells of
// each row read as numbers the way C reads them in any locale.
#include "data_file.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <sys/stat.h>

#include <csv.h>

namespace {

enum { KIND_CSV, KIND_TABS, KIND_BLANKS };

enum { CELL_NUMBER, CELL_NONE, CELL_DECIMAL_COMMA };

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (IsBlank(s.front()) || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// "1,5", "-0,25", "3,1e4": a number written with a decimal comma.
bool DecimalComma(std::string_view s) {
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
    const size_t comma = s.find(',');
    if (comma == std::string_view::npos) return false;
    std::string_view frac = s.substr(comma + 1);
    const size_t e = frac.find_first_of("eE");
    if (e != std::string_view::npos) {
        std::string_view exp = frac.substr(e + 1);
        if (!exp.empty() && (exp[0] == '+' || exp[0] == '-')) exp.remove_prefix(1);
        if (!AllDigits(exp)) return false;
        frac = frac.substr(0, e);
    }
    return AllDigits(s.substr(0, comma)) && AllDigits(frac);
}

// A cell as a number: C's syntax whatever the locale, a leading '+'
// allowed; infinities, NaN and numbers beyond a double are no number.
int Cell(std::string_view s, double *v) {
    s = Trim(s);
    if (s.empty()) return CELL_NONE;
    const char *b = s.data(), *e = s.data() + s.size();
    if (*b == '+' && e - b > 1 && b[1] != '-' && b[1] != '+') b++;
    const auto r = std::from_chars(b, e, *v);
    if (r.ec == std::errc() && r.ptr == e) return std::isfinite(*v) ? CELL_NUMBER : CELL_NONE;
    return DecimalComma(s) ? CELL_DECIMAL_COMMA : CELL_NONE;
}

// Cuts a line of text into cells: at every tab, or at runs of blanks.
void SplitLine(std::string_view line, int kind, std::vector<std::string_view> *cells) {
    cells->clear();
    if (kind == KIND_TABS) {
        size_t start = 0;
        for (;;) {
            const size_t tab = line.find('\t', start);
            cells->push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
            if (tab == std::string_view::npos) break;
            start = tab + 1;
        }
        return;
    }
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (IsBlank(line[i]) || line[i] == '\r')) i++;
        const size_t start = i;
        while (i < line.size() && !IsBlank(line[i]) && line[i] != '\r') i++;
        if (i > start) cells->push_back(line.substr(start, i - start));
    }
}

bool CommentOrBlank(std::string_view line) {
    line = Trim(line);
    return line.empty() || line[0] == '#';
}

// The kind of file, from its first row that is neither blank nor a comment:
// tabs, then commas (CSV) unless its blank-separated words are all numbers
// with decimal commas, then semicolons (CSV with ';'), else blanks.
int KindOf(std::string_view line, char *delimiter) {
    *delimiter = ',';
    if (line.find('\t') != std::string_view::npos) return KIND_TABS;
    if (line.find(',') != std::string_view::npos) {
        std::vector<std::string_view> words;
        SplitLine(line, KIND_BLANKS, &words);
        bool all_commas = words.size() >= 2;
        for (std::string_view w : words) all_commas = all_commas && DecimalComma(w);
        return all_commas ? KIND_BLANKS : KIND_CSV;
    }
    if (line.find(';') != std::string_view::npos) {
        *delimiter = ';';
        return KIND_CSV;
    }
    return KIND_BLANKS;
}

// What the rows build up: the header, the columns, the points, or the
// first error.
struct Reader {
    const DATA_SOURCE &src;
    DATA_SET out;
    std::string error;  // set once; the reading stops there
    bool columns_known = false;
    bool comma_cells = false;  // cells cut at commas, which decimal commas would cut too
    size_t header_cells = 0;   // the header's names, 0 without one
    int xi = 0, yi = 1;  // 0-based
    long last_line = 0;

    explicit Reader(const DATA_SOURCE &s) : src(s) {}

    void Fail(long line, const std::string &why) {
        if (!error.empty()) return;
        error = src.file + ":" + std::to_string(line) + ": " + why;
    }

    // A column asked for by number (1-based) or by header name; -1 when
    // the row has no such column.
    int Column(const std::string &asked, int fallback, const std::vector<std::string_view> &cells, bool header,
               long line) {
        if (asked.empty()) {
            if (fallback < int(cells.size())) return fallback;
            Fail(line, "no column " + std::to_string(fallback + 1) + ": the row has " +
                           std::to_string(cells.size()) + (cells.size() == 1 ? " column" : " columns"));
            return -1;
        }
        if (AllDigits(asked)) {
            const long k = asked.size() > 6 ? 0 : std::stol(asked);
            if (k >= 1 && k <= long(cells.size())) return int(k - 1);
            Fail(line, "no column " + asked + ": the row has " + std::to_string(cells.size()) +
                           (cells.size() == 1 ? " column" : " columns"));
            return -1;
        }
        if (header)
            for (size_t i = 0; i < cells.size(); i++)
                if (Trim(cells[i]) == asked) return int(i);
        Fail(line, header ? "no column named '" + asked + "' in the header"
                          : "no header row to find the column '" + asked + "' in");
        return -1;
    }

    // A first row without a single number, and with some text other
    // than NA, names the columns.
    static bool IsHeader(const std::vector<std::string_view> &cells) {
        bool text = false;
        for (std::string_view c : cells) {
            double v;
            if (Cell(c, &v) != CELL_NONE) return false;
            const std::string_view t = Trim(c);
            if (!t.empty() && t != "NA") text = true;
        }
        return text;
    }

    void Row(const std::vector<std::string_view> &cells, long line) {
        if (!error.empty()) return;
        last_line = line;
        bool blank = true;
        for (std::string_view c : cells) blank = blank && Trim(c).empty();
        if (blank) return;
        if (!columns_known) {
            columns_known = true;
            const bool header = IsHeader(cells);
            xi = Column(src.x_column, 0, cells, header, line);
            yi = Column(src.y_column, 1, cells, header, line);
            if (!error.empty()) return;
            if (header) {
                header_cells = cells.size();
                out.x_name = std::string(Trim(cells[xi]));
                out.y_name = std::string(Trim(cells[yi]));
                return;
            }
        }
        // a row cut into more cells than the header names, at a comma
        // between digits: numbers written with decimal commas, which would
        // otherwise be read as other numbers in the wrong columns
        if (comma_cells && header_cells && cells.size() > header_cells)
            for (size_t i = 0; i + 1 < cells.size(); i++) {
                const std::string joined = std::string(Trim(cells[i])) + "," + std::string(Trim(cells[i + 1]));
                if (!Trim(cells[i]).empty() && !Trim(cells[i + 1]).empty() && DecimalComma(joined)) {
                    Fail(line, "'" + joined + "' has a decimal comma; numbers need a decimal point");
                    return;
                }
            }
        if (xi >= int(cells.size()) || yi >= int(cells.size())) {
            out.skipped++;
            return;
        }
        double x, y;
        const int kx = Cell(cells[xi], &x), ky = Cell(cells[yi], &y);
        if (kx == CELL_DECIMAL_COMMA || ky == CELL_DECIMAL_COMMA) {
            const std::string_view c = Trim(cells[kx == CELL_DECIMAL_COMMA ? xi : yi]);
            Fail(line, "'" + std::string(c) + "' has a decimal comma; numbers need a decimal point");
            return;
        }
        if (kx != CELL_NUMBER || ky != CELL_NUMBER) {
            out.skipped++;
            return;
        }
        out.x.push_back(x);
        out.y.push_back(y);
    }
};

// libcsv hands over the cells of a record one by one, then its end.
struct CsvRecord {
    Reader *reader;
    std::string text;                            // the record's cells, end to end
    std::vector<std::pair<size_t, size_t>> at;   // each cell's start and length in text
    std::vector<std::string_view> cells;
    long line = 0;                               // the line the record began on
};

void CsvCell(void *s, size_t len, void *data) {
    CsvRecord *r = static_cast<CsvRecord *>(data);
    r->at.emplace_back(r->text.size(), len);
    if (len) r->text.append(static_cast<const char *>(s), len);
}

void CsvEnd(int, void *data) {
    CsvRecord *r = static_cast<CsvRecord *>(data);
    r->cells.clear();
    for (const auto &a : r->at) r->cells.emplace_back(r->text.data() + a.first, a.second);
    r->reader->Row(r->cells, r->line);
    r->text.clear();
    r->at.clear();
}

// The text's lines, each without its line end ("\n" or "\r\n").
template <class F>
void ForEachLine(std::string_view text, F f) {
    long line = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        size_t stop = end;
        if (stop > start && text[stop - 1] == '\r') stop--;
        if (!f(text.substr(start, stop - start), ++line)) return;
        start = end + 1;
    }
}

void ReadCsv(std::string_view text, char delimiter, Reader *reader) {
    csv_parser parser;
    csv_init(&parser, 0);
    csv_set_delim(&parser, static_cast<unsigned char>(delimiter));
    CsvRecord record{reader, {}, {}, {}, 0};
    reader->comma_cells = delimiter == ',';
    bool quoted = false;  // a quoted cell goes on past the line's end
    ForEachLine(text, [&](std::string_view line, long n) {
        if (!quoted && CommentOrBlank(line)) return true;
        if (!quoted) record.line = n;
        for (char c : line)
            if (c == '"') quoted = !quoted;
        csv_parse(&parser, line.data(), line.size(), CsvCell, CsvEnd, &record);
        csv_parse(&parser, "\n", 1, CsvCell, CsvEnd, &record);
        return reader->error.empty();
    });
    csv_fini(&parser, CsvCell, CsvEnd, &record);
    csv_free(&parser);
}

void ReadText(std::string_view text, int kind, Reader *reader) {
    std::vector<std::string_view> cells;
    ForEachLine(text, [&](std::string_view line, long n) {
        if (CommentOrBlank(line)) return true;
        SplitLine(line, kind, &cells);
        reader->Row(cells, n);
        return reader->error.empty();
    });
}

// Bytes no text file holds: NUL and the control characters other than
// tab, line ends, form feed and escape. The line of the first, or 0.
long BinaryLine(std::string_view text) {
    long line = 1;
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '\n') line++;
        else if (c < 0x20 && c != '\t' && c != '\r' && c != '\f' && c != '\v' && c != 0x1B) return line;
    }
    return 0;
}

std::string BaseName(const std::string &file) {
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

void Message(char *message, int size, const std::string &text) {
    if (size > 0) std::snprintf(message, size, "%s", text.c_str());
}

}  // namespace

DATA_SOURCE DataSourceOf(const char *arg) {
    DATA_SOURCE src;
    src.file = arg;
    struct stat st;
    if (stat(arg, &st) == 0) return src;
    const std::string a = arg;
    const size_t second = a.rfind(':');
    if (second == std::string::npos || second == 0) return src;
    const size_t first = a.rfind(':', second - 1);
    if (first == std::string::npos || first == 0 || second == first + 1 || second + 1 == a.size()) return src;
    src.file = a.substr(0, first);
    src.x_column = a.substr(first + 1, second - first - 1);
    src.y_column = a.substr(second + 1);
    return src;
}

int DataSetParse(const DATA_SOURCE &src, const char *data, size_t len, DATA_SET *set, char *message, int size) {
    std::string_view text(data, len);
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a UTF-8 byte order mark
    if (const long line = BinaryLine(text)) {
        Message(message, size, src.file + ":" + std::to_string(line) + ": binary data, not a text file of numbers");
        return 0;
    }
    Reader reader(src);
    // the first row that is neither blank nor a comment tells the kind
    int kind = KIND_BLANKS;
    char delimiter = ',';
    ForEachLine(text, [&](std::string_view line, long) {
        if (CommentOrBlank(line)) return true;
        kind = KindOf(line, &delimiter);
        return false;
    });
    if (kind == KIND_CSV)
        ReadCsv(text, delimiter, &reader);
    else
        ReadText(text, kind, &reader);
    if (reader.error.empty() && reader.out.x.empty()) {
        std::string columns = src.x_column.empty() ? "1" : src.x_column;
        columns += " and " + (src.y_column.empty() ? std::string("2") : src.y_column);
        reader.Fail(reader.last_line ? reader.last_line : 1, "no row with numbers in columns " + columns);
    }
    if (!reader.error.empty()) {
        Message(message, size, reader.error);
        return 0;
    }
    reader.out.source = src;
    reader.out.name = BaseName(src.file);
    if (!reader.out.y_name.empty()) reader.out.name += " (" + reader.out.y_name + ")";
    *set = std::move(reader.out);
    return 1;
}

int DataSetLoad(const DATA_SOURCE &src, DATA_SET *set, char *message, int size) {
    struct stat st;
    if (stat(src.file.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        Message(message, size, src.file + ": a folder, not a file of numbers");
        return 0;
    }
    FILE *f = std::fopen(src.file.c_str(), "rb");
    if (!f) {
        Message(message, size, src.file + ": cannot open it (" + std::strerror(errno) + ")");
        return 0;
    }
    std::string text;
    char buffer[1 << 16];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    const bool failed = std::ferror(f);
    const int read_errno = errno;
    std::fclose(f);
    if (failed) {
        Message(message, size, src.file + ": cannot read it (" + std::strerror(read_errno) + ")");
        return 0;
    }
    return DataSetParse(src, text.data(), text.size(), set, message, size);
}

// --batch FILE: a picture for each line, lines cut as a shell cuts them, bad
// lines named by their number while the others are written, nothing of one
// line in the picture of another, and the status that says whether all were
// written.
#include <sys/stat.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "batch.h"
#include "cli_run.h"

namespace app_test {
namespace {

TEST(BatchLine, WordsAsAShellCutsThem) {
    struct Case {
        const char *line;
        std::vector<std::string> words;  // empty with ok false: refused
        bool ok;
    };
    const Case cases[] = {
        {"-f sin(x)  --grid\t--screenshot a.png", {"-f", "sin(x)", "--grid", "--screenshot", "a.png"}, true},
        {"  ", {}, true},
        {"-f 'a * sin(x)' --title \"My \\\"plot\\\"\"", {"-f", "a * sin(x)", "--title", "My \"plot\""}, true},
        {"--title 'it''s' --xlabel a\\ b", {"--title", "its", "--xlabel", "a b"}, true},
        {"--title ''", {"--title", ""}, true},
        {"--title \"back\\\\slash\" x\r", {"--title", "back\\slash", "x"}, true},
        {"-f 'sin(x)", {}, false},
        {"--title \"open", {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> words;
        std::string message;
        EXPECT_EQ(BatchLineWords(c.line, &words, &message), c.ok ? 1 : 0);
        if (c.ok) {
            EXPECT_EQ(words, c.words);
        } else {
            EXPECT_NE(message.find("not closed"), std::string::npos) << message;
        }
    }
}

std::string Write(const std::string &path, const std::string &text) {
    std::ofstream(path) << text;
    return path;
}

std::string Bytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool Exists(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

TEST(CurvixBatch, BadLinesNamedTheOthersWrittenAsAlone) {
    const std::string dir = Folder("batch_mixed");
    // the lines before the last set all they can; the last must not see it
    const std::string lines =
        "# a comment, then a blank line\n"
        "\n"
        "-f 'a*sin(x)' --set a=2,-5:5 --grid --lock -x -1:4 --exact --derivative --screenshot " + dir + "/one.png\n"
        "-f 'x^2' -g 'cos(x)/2' --curve 'x/3' --plot-only --title T --screenshot " + dir + "/two.svg\n"
        "   # an indented comment\n"
        "-f 'sin(x' --screenshot " + dir + "/bad_expression.png\n"
        "--bogus --screenshot " + dir + "/bad_option.png\n"
        "-f 'x'\n"
        "-f x --screenshot '" + dir + "/open_quote.png\n"
        "-f x --screenshot " + dir + "/no_such_folder/x.png\n"
        "-f x --screenshot -\n"
        "-f x --batch other.txt --screenshot " + dir + "/nested.png\n"
        "-f 'a*x' --plot-only --screenshot " + dir + "/three.pdf\n"
        "-f 'sin(x)' --screenshot " + dir + "/last.png\n";
    const Shell r = Curvix({"--batch", Write(dir + "/lines.txt", lines)});
    EXPECT_EQ(r.status, 1) << r.output;
    const std::string file = dir + "/lines.txt";
    // each bad line by its number, and only the bad ones
    struct Bad {
        int line;
        const char *says;
    };
    const Bad bad[] = {{6, "Error in function f"},      {7, "unknown option '--bogus'"},
                       {8, "no --screenshot FILE"},     {9, "is not closed"},
                       {10, "cannot write"},            {11, "--screenshot -"},
                       {12, "--batch inside a batch"}};
    for (const Bad &b : bad) {
        const std::regex said("curvix: " + file + ":" + std::to_string(b.line) + ": [^\n]*" +
                              std::regex_replace(b.says, std::regex(R"([-\[\]{}()*+?.\\^$|])"), R"(\$&)"));
        EXPECT_TRUE(std::regex_search(r.output, said)) << "line " << b.line << " in:\n" << r.output;
    }
    std::istringstream out(r.output);
    int said_lines = 0;
    for (std::string l; std::getline(out, l);) said_lines += l.rfind("curvix: " + file + ":", 0) == 0;
    EXPECT_EQ(said_lines, int(sizeof bad / sizeof *bad)) << r.output;
    for (const char *name : {"one.png", "two.svg", "three.pdf", "last.png"}) EXPECT_TRUE(Exists(dir + "/" + name)) << name;
    for (const char *name : {"bad_expression.png", "bad_option.png", "open_quote.png", "nested.png"})
        EXPECT_FALSE(Exists(dir + "/" + name)) << name;
    // the same command lines on their own write the same files
    ASSERT_EQ(Curvix({"-f", "sin(x)", "--screenshot", dir + "/last_alone.png"}).status, 0);
    EXPECT_EQ(Bytes(dir + "/last.png"), Bytes(dir + "/last_alone.png"));
    ASSERT_EQ(Curvix({"-f", "a*sin(x)", "--set", "a=2,-5:5", "--grid", "--lock", "-x", "-1:4", "--exact",
                      "--derivative", "--screenshot", dir + "/one_alone.png"})
                  .status,
              0);
    EXPECT_EQ(Bytes(dir + "/one.png"), Bytes(dir + "/one_alone.png"));
}

TEST(CurvixBatch, ManyLinesFromStandardInputAllWritten) {
    const std::string dir = Folder("batch_stdin");
    std::string lines;
    for (int k = 1; k <= 12; k++)
        lines += "-f 'sin(x*" + std::to_string(k) + ")' --plot-only --screenshot " + dir + "/p" + std::to_string(k) +
                 (k % 3 == 0 ? ".svg" : k % 3 == 1 ? ".png" : ".pdf") + "\n";
    const std::string file = Write(dir + "/lines.txt", lines);
    const Shell r = RunTool({"sh", "-c", std::string(CURVIX_EXE) + " --batch - < '" + file + "'"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "");
    for (int k = 1; k <= 12; k++) {
        const std::string head = Bytes(dir + "/p" + std::to_string(k) + (k % 3 == 0 ? ".svg" : k % 3 == 1 ? ".png" : ".pdf"));
        SCOPED_TRACE(k);
        if (k % 3 == 1) {
            EXPECT_EQ(head.substr(0, 8), "\x89PNG\r\n\x1a\n");
        } else if (k % 3 == 2) {
            EXPECT_EQ(head.substr(0, 5), "%PDF-");
        } else {
            EXPECT_NE(head.find("<svg"), std::string::npos);
        }
    }
    // a picture of each function, not one picture many times
    EXPECT_NE(Bytes(dir + "/p1.png"), Bytes(dir + "/p4.png"));
}

// Every line's picture is the very file the same command line writes on its
// own, whatever the lines before it asked of the display (a larger screen,
// another scale, no pixels kept) or of the plot.
TEST(CurvixBatch, EachPictureAsItsCommandLineAloneWritesIt) {
    const std::string dir = Folder("batch_alone");
    const std::string data = Write(dir + "/points.csv", "x,y\n-2,1\n-1,0.5\n0,0.2\n1,0.6\n2,1.1\n");
    struct Line {
        const char *name;
        std::vector<std::string> words;  // without --screenshot
    };
    const Line lines[] = {
        {"window.png", {"-f", "a*sin(x)", "--set", "a=2,-5:5", "--grid", "--lock", "-x", "-1:4"}},
        {"large.png", {"-f", "x^2/3", "--size", "900x500", "--derivative"}},
        {"scaled.png", {"-f", "cos(x)", "--scale", "2", "--plot-only", "--grid"}},
        {"alone.png", {"-f", "sin(x)", "--plot-only", "--grid", "--area", "-1:2"}},
        {"alone.svg", {"-f", "x^3/5", "-g", "sin(x)", "--plot-only", "--grid", "--title", "T", "--ylabel", "y"}},
        {"window.svg", {"-f", "tan(x)", "--exact"}},
        {"figure.pdf", {"-f", "exp(-x^2)", "--plot-only", "--figure", "12cmx8cm", "--xlabel", "x"}},
        {"figure.png", {"-f", "sin(3*x)", "--plot-only", "--figure", "700x400"}},
        {"data.svg", {"-f", "b*x+c", "--data", data, "--fit", "--plot-only"}},
        {"derivative.pdf", {"-f", "sin(x)*x", "--derivative", "--plot-only", "--area", "0:2"}},
        {"window.pdf", {"-f", "log(x)", "-y", "-3:3"}},
        // the plot alone drawn from many lines in one process: a lock and a
        // fitted range on the window's own plot size, parameters and their
        // ends, more curves, the window's look, sizes and figures
        {"locked.svg", {"-f", "x^2-1", "--lock", "-y", "auto", "--plot-only", "--grid"}},
        {"screen.svg", {"-f", "sin(x)", "-g", "x/2", "--style", "screen", "--grid", "--plot-only"}},
        {"params.pdf", {"-f", "a*sin(b*x)", "--set", "a=1.5", "--set", "b=3,-5:5", "--curve", "x/4", "--plot-only",
                        "--title", "P"}},
        {"sized.svg", {"-f", "cos(x)", "--size", "300x200", "--plot-only", "--exact", "-x", "-6:6"}},
        {"figure.svg", {"-f", "x^3/5", "--plot-only", "--figure", "500x300", "--ylabel", "y", "--derivative"}},
        {"narrow.svg", {"-f", "x", "-x", "1:1.000000000008", "--plot-only"}},
        {"alone2.png", {"-f", "cos(2*x)", "--plot-only", "--derivative", "--area", "0:1", "-y", "-1:1"}},
        {"last.png", {"-f", "sin(x)"}},
    };
    // the lines in their order and the other way round: each line follows
    // other lines in one run than in the other
    std::string forward, backward;
    for (const Line &l : lines) {
        std::string words;
        for (const std::string &w : l.words) words += "'" + w + "' ";
        forward += words + "--screenshot '" + dir + "/batch_" + l.name + "'\n";
        backward = words + "--screenshot '" + dir + "/back_" + l.name + "'\n" + backward;
    }
    for (const std::string &batch : {forward, backward}) {
        const Shell r = Curvix({"--batch", Write(dir + "/lines.txt", batch)});
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output.find("curvix:"), std::string::npos) << r.output;
    }
    // a PDF says when it was made: the one thing that may differ
    const std::regex made(R"(/CreationDate \(D:[0-9Z]*\))");
    for (const Line &l : lines) {
        SCOPED_TRACE(l.name);
        std::vector<std::string> alone = l.words;
        alone.insert(alone.end(), {"--screenshot", dir + "/alone_" + l.name});
        ASSERT_EQ(Curvix(alone).status, 0);
        const std::string picture = std::regex_replace(Bytes(dir + "/alone_" + l.name), made, "");
        EXPECT_GT(picture.size(), 100u);
        for (const char *run : {"/batch_", "/back_"})
            EXPECT_TRUE(std::regex_replace(Bytes(dir + run + l.name), made, "") == picture) << run;
    }
}

// A line for the plot alone whose range the window refuses (its plot is
// wider than the one the command line is checked against, so its pixels
// are finer) is refused as the line alone refuses it, and named by its
// number; the lines around it are written.
TEST(CurvixBatch, ALineTheWindowRefusesIsNamedAsAlone) {
    const std::string dir = Folder("batch_refused");
    const std::string refused = "-f x -x 1:1.0000000000074 --plot-only --screenshot " + dir + "/refused.svg";
    const Shell alone = Curvix({"-f", "x", "-x", "1:1.0000000000074", "--plot-only", "--screenshot", dir + "/alone.svg"});
    ASSERT_EQ(alone.status, 2) << alone.output;
    std::string lines;
    for (int k = 1; k <= 6; k++)
        lines += k == 3 ? refused + "\n" : "-f 'sin(x*" + std::to_string(k) + ")' --plot-only --screenshot " + dir + "/p" +
                                              std::to_string(k) + ".svg\n";
    const std::string file = Write(dir + "/lines.txt", lines);
    const Shell r = Curvix({"--batch", file});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "curvix: " + file + ":3: " + alone.output.substr(std::string("curvix: ").size()));
    EXPECT_FALSE(Exists(dir + "/refused.svg"));
    for (int k : {1, 2, 4, 5, 6}) EXPECT_TRUE(Exists(dir + "/p" + std::to_string(k) + ".svg")) << k;
}

TEST(CurvixBatch, AFileThatCannotBeReadOrOtherOptionsBeside) {
    const Shell missing = Curvix({"--batch", Folder("batch_missing") + "/none.txt"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.output.find("none.txt: No such file"), std::string::npos) << missing.output;
    const Shell beside = Curvix({"--batch", "lines.txt", "--grid"});
    EXPECT_EQ(beside.status, 2);
    EXPECT_NE(beside.output.find("give it alone"), std::string::npos) << beside.output;
    // nothing to do is done
    const std::string dir = Folder("batch_empty");
    EXPECT_EQ(Curvix({"--batch", Write(dir + "/lines.txt", "# nothing\n\n")}).status, 0);
}

}  // namespace
}  // namespace app_test

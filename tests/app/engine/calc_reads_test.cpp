// Which variables a compiled program reads before it stores into them.
#include <gtest/gtest.h>

#include <string>

#include "calc_fixture.h"

namespace {

std::string Letters(unsigned mask) {
    std::string s;
    for (int i = 0; i < 26; i++)
        if (mask & (1u << i)) s += char('a' + i);
    return s;
}

struct ReadsCase {
    const char *text;
    const char *reads;   // the letters read before being stored into
    const char *stores;  // the letters stored into anywhere
};

void PrintTo(const ReadsCase &c, std::ostream *os) { *os << '\'' << c.text << '\''; }

class ReadsTable : public ::testing::TestWithParam<ReadsCase> {};

TEST_P(ReadsTable, LettersReadBeforeAssigned) {
    Expression e = MakeExpr(GetParam().text);
    ASSERT_EQ(ParseExpr(&e), 0) << serror;
    EXPECT_EQ(Letters(ExprReadsFirst(&e)), GetParam().reads);
    EXPECT_EQ(Letters(ExprStores(&e)), GetParam().stores);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ReadsTable,
    ::testing::Values(ReadsCase{"", "", ""}, ReadsCase{"2+3", "", ""}, ReadsCase{"x", "x", ""},
                      ReadsCase{"a*sin(b*x)", "abx", ""},
                      // assigned first: the expression's own value, not one from outside
                      ReadsCase{"(a=2)*sin(x)", "x", "a"}, ReadsCase{"(a=2)*a+b", "b", "a"},
                      ReadsCase{"a=b=c", "c", "ab"},
                      ReadsCase{"2*(c=x)+c*d", "dx", "c"},
                      // read first, even when stored into later
                      ReadsCase{"a=a+1", "a", "a"}, ReadsCase{"(a=a+1)*x/100", "ax", "a"},
                      ReadsCase{"k*x+(k=1)", "kx", "k"},
                      // upper case is the same variable; function names are no variables
                      ReadsCase{"A*x+a", "ax", ""}, ReadsCase{"sin(t)+exp(t)", "t", ""},
                      // the engine names every letter read; which are parameters is the plot's choice
                      ReadsCase{"p*e^x", "epx", ""},
                      ReadsCase{"a+b+c+d+e+f+g+h+i+j+k+l+m+n+o+p+q+r+s+t+u+v+w+x+y+z",
                                "abcdefghijklmnopqrstuvwxyz", ""}));

// A shorter program compiled over a longer one: what stays of the old
// program past the new end code is not read.
TEST(Reads, StopAtTheEndCode) {
    Expression e = MakeExpr("a+(b=c)+d");
    ASSERT_EQ(ParseExpr(&e), 0);
    std::strcpy(e.buffer, "x");
    ASSERT_EQ(ParseExpr(&e), 0);
    EXPECT_EQ(Letters(ExprReadsFirst(&e)), "x");
    EXPECT_EQ(Letters(ExprStores(&e)), "");
}

}  // namespace

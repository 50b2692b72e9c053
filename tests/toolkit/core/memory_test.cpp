// Allocators: normal blocks, and the fatal path when memory runs out.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/memory.h"
#include "yalo.h"

// Under AddressSanitizer an impossible request must come back as null, as
// it does from the C library, instead of stopping the program in ASan.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char *__asan_default_options() { return "allocator_may_return_null=1"; }
#endif

namespace {

// More than any machine has; still positive as a long.
const std::size_t kHuge = std::size_t(1) << 62;

TEST(Memory, BlocksAreUsableAndCallocZeroFills) {
    char *p = static_cast<char *>(Ymalloc(16));
    std::strcpy(p, "fifteen chars..");
    p = static_cast<char *>(Yrealloc(p, 4000));
    EXPECT_STREQ(p, "fifteen chars..");
    std::free(p);

    unsigned char *z = static_cast<unsigned char *>(Ycalloc(100, 3));
    for (int i = 0; i < 300; ++i) ASSERT_EQ(z[i], 0) << i;
    std::free(z);

    char *q = static_cast<char *>(Yrealloc(nullptr, 8));  // null: a new block
    q[7] = 'x';
    std::free(q);

    char *l = static_cast<char *>(YLongMalloc(100000));
    l[99999] = 1;
    l = static_cast<char *>(YLongRealloc(l, 200000));
    EXPECT_EQ(l[99999], 1);
    YLongFree(l);
    YLongFree(YLongRealloc(nullptr, 10));
    YLongFree(nullptr);
}

TEST(Memory, EmptyRequestsGiveBlocksNotFailures) {
    void *a = Ymalloc(0);
    void *b = Ymalloc(0);
    EXPECT_NE(a, nullptr);
    EXPECT_NE(a, b);
    // shrinking to nothing keeps a valid block instead of freeing it
    void *c = Yrealloc(Ymalloc(50), 0);
    EXPECT_NE(c, nullptr);
    void *d = Ycalloc(0, 10);
    EXPECT_NE(d, nullptr);
    for (void *p : {a, b, c, d}) std::free(p);
}

struct FatalCase {
    const char *name;
    void (*request)();
    const char *message;
};

const FatalCase kFatal[] = {
    {"Ymalloc", [] { Ymalloc(kHuge); }, "Memoria insufficiente per 4611686018427387904 byte!!!\n"},
    {"Yrealloc", [] { Yrealloc(Ymalloc(8), kHuge); }, "Memoria insufficiente per 4611686018427387904 byte!!!\n"},
    {"Ycalloc", [] { Ycalloc(std::size_t(1) << 31, std::size_t(1) << 31); },
     "Memoria insufficiente per 4611686018427387904 byte!!!\n"},
    {"Ycalloc overflow", [] { Ycalloc(SIZE_MAX / 2, 3); }, "Memoria insufficiente per 9223372036854775807 byte!!!\n"},
    {"YLongMalloc", [] { YLongMalloc(kHuge + 1); }, "Memoria insufficiente per 4611686018427387905 byte!!!\n"},
    {"YLongRealloc", [] { YLongRealloc(YLongMalloc(8), kHuge); }, "Memoria insufficiente per 4611686018427387904 byte!!!\n"},
};

TEST(MemoryDeathTest, ExhaustionPrintsTheMessageAndExitsWithMinusOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const FatalCase &c : kFatal) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(c.request(), ::testing::ExitedWithCode(255), c.message);
    }
    EXPECT_EXIT(FatalMemoryError(123), ::testing::ExitedWithCode(255), "^Memoria insufficiente per 123 byte!!!\n$");
}

TEST(MemoryDeathTest, TheToolkitIsClosedBeforeTheMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SetFatalShutdownHook([] { std::fputs("toolkit closed\n", stderr); });
            Ymalloc(kHuge);
        },
        ::testing::ExitedWithCode(255), "toolkit closed\nMemoria insufficiente per 4611686018427387904 byte!!!\n");
}

TEST(MemoryDeathTest, AShutdownThatRunsOutOfMemoryIsNotRetried) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SetFatalShutdownHook([] {
                std::fputs("closing\n", stderr);
                Ymalloc(kHuge + 2);
            });
            FatalMemoryError(64);
        },
        // once each; the sanitizer may note the failed request in between
        ::testing::ExitedWithCode(255),
        "^closing\n([^\n]*WARNING[^\n]*\n)?Memoria insufficiente per 4611686018427387906 byte!!!\n$");
}

}  // namespace

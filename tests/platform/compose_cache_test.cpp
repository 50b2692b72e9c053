// Where Xlib may keep its parsed compose table: a folder of ours under the
// user's cache folder, unless the user has a cache already or is root.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "fixture.h"
#include "internal.h"

namespace {

struct DirCase {
    const char* name;
    ComposeCacheSources src;
    const char* dir;
};

TEST(ComposeCache, FolderUnderTheUsersCacheUnlessOneIsThere) {
    const DirCase cases[] = {
        {"home only", {nullptr, nullptr, "/home/ann", false, false}, "/home/ann/.cache/yalo/compose"},
        {"XDG_CACHE_HOME", {nullptr, "/var/tmp/c", "/home/ann", false, false}, "/var/tmp/c/yalo/compose"},
        {"relative XDG_CACHE_HOME is ignored", {nullptr, "cache", "/home/ann", false, false},
         "/home/ann/.cache/yalo/compose"},
        {"empty XCOMPOSECACHE counts as unset", {"", nullptr, "/home/ann", false, false},
         "/home/ann/.cache/yalo/compose"},
        {"the user's XCOMPOSECACHE", {"/somewhere", nullptr, "/home/ann", false, false}, ""},
        {"the user's ~/.compose-cache", {nullptr, nullptr, "/home/ann", false, true}, ""},
        {"root", {nullptr, nullptr, "/root", true, false}, ""},
        {"no home", {nullptr, nullptr, nullptr, false, false}, ""},
        {"relative home", {nullptr, nullptr, "ann", false, false}, ""},
        {"no X display (Wayland only)", {nullptr, nullptr, "/home/ann", false, false, false}, ""},
    };
    for (const DirCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(compose_cache_dir(c.src), c.dir);
    }
}

// Restores XCOMPOSECACHE as it was.
class ComposeCacheEnv : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* v = std::getenv("XCOMPOSECACHE")) saved_ = v, had_ = true;
        unsetenv("XCOMPOSECACHE");
    }
    void TearDown() override {
        if (had_) setenv("XCOMPOSECACHE", saved_.c_str(), 1);
        else unsetenv("XCOMPOSECACHE");
    }
    std::string saved_;
    bool had_ = false;
};

TEST_F(ComposeCacheEnv, MakesAPrivateFolderAndNamesIt) {
    const std::string home = ::testing::TempDir() + "compose_home." + std::to_string(getpid());
    ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
    ComposeCacheSources src;
    src.home = home.c_str();
    ASSERT_TRUE(compose_cache_apply(src));
    const std::string dir = home + "/.cache/yalo/compose";
    ASSERT_NE(std::getenv("XCOMPOSECACHE"), nullptr);
    EXPECT_EQ(std::string(std::getenv("XCOMPOSECACHE")), dir);
    for (const std::string& d : {home + "/.cache", home + "/.cache/yalo", dir}) {
        struct stat st;
        ASSERT_EQ(stat(d.c_str(), &st), 0) << d;
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << d;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << d;
    }
    // made once: a second start finds it
    unsetenv("XCOMPOSECACHE");
    EXPECT_TRUE(compose_cache_apply(src));
    // a folder others may write to is not named
    unsetenv("XCOMPOSECACHE");
    ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
    EXPECT_FALSE(compose_cache_apply(src));
    EXPECT_EQ(std::getenv("XCOMPOSECACHE"), nullptr);
    ASSERT_EQ(chmod(dir.c_str(), 0700), 0);
    // where the folder cannot be made, nothing is named
    unsetenv("XCOMPOSECACHE");
    const std::string file = home + "/a_file";
    std::fclose(std::fopen(file.c_str(), "w"));
    src.home = nullptr;
    src.xdg_cache_home = file.c_str();
    EXPECT_FALSE(compose_cache_apply(src));
    EXPECT_EQ(std::getenv("XCOMPOSECACHE"), nullptr);
    for (const std::string& d : {dir, home + "/.cache/yalo", home + "/.cache"}) rmdir(d.c_str());
    std::remove(file.c_str());
    rmdir(home.c_str());
}

}  // namespace

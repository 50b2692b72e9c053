// Where Xlib may keep its parsed compose table: a folder of ours under the
// user's cache folder, unless the user has a cache already or is root.
#include <ftw.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "fixture.h"
#include "internal.h"

namespace {

struct DirCase {
    const char* name;
    ComposeCacheSources src;
    const char* dir;
};

// Each case gives the sources a start would see and the folder it must name; "" means no folder is
// named. Judging by the case names, the fields run: XCOMPOSECACHE, XDG_CACHE_HOME, home, whether
// the user is root, whether ~/.compose-cache exists, and whether the display opens.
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
        // Puts the case's name into any failure below, since every case runs in one test.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(compose_cache_dir(c.src), c.dir);
    }
}

// Restores XCOMPOSECACHE as it was.
class ComposeCacheEnv : public ::testing::Test {
protected:
    void SetUp() override {
        // XCOMPOSECACHE is saved and then cleared, so every test in this fixture starts with it
        // unset, whatever the shell running the tests had set.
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
    // The process id in the name keeps test runs going at the same time out of each other's
    // folders.
    const std::string home = ::testing::TempDir() + "compose_home." + std::to_string(getpid());
    ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
    ComposeCacheSources src;
    src.home = home.c_str();
    ASSERT_TRUE(compose_cache_apply(src));
    const std::string dir = home + "/.cache/yalo/compose";
    ASSERT_NE(std::getenv("XCOMPOSECACHE"), nullptr);
    EXPECT_EQ(std::string(std::getenv("XCOMPOSECACHE")), dir);
    // Every level made on the way must be a folder of mode 0700, not only the last one.
    for (const std::string& d : {home + "/.cache", home + "/.cache/yalo", dir}) {
        struct stat st;
        ASSERT_EQ(stat(d.c_str(), &st), 0) << d;
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << d;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << d;
    }
    // made once: a second start finds it
    unsetenv("XCOMPOSECACHE");
    // The second call finds the folder in place and still names it.
    EXPECT_TRUE(compose_cache_apply(src));
    // a folder others may write to is not named
    unsetenv("XCOMPOSECACHE");
    // A cache folder anyone may write to is refused: the call fails and the variable stays unset.
    // The folder's mode is then set back so the later steps and the cleanup work.
    ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
    EXPECT_FALSE(compose_cache_apply(src));
    EXPECT_EQ(std::getenv("XCOMPOSECACHE"), nullptr);
    ASSERT_EQ(chmod(dir.c_str(), 0700), 0);
    // where the folder cannot be made, nothing is named
    unsetenv("XCOMPOSECACHE");
    // A plain file as XDG_CACHE_HOME: no folder can be made under it, so nothing may be named.
    const std::string file = home + "/a_file";
    std::fclose(std::fopen(file.c_str(), "w"));
    src.home = nullptr;
    src.xdg_cache_home = file.c_str();
    EXPECT_FALSE(compose_cache_apply(src));
    EXPECT_EQ(std::getenv("XCOMPOSECACHE"), nullptr);
    // Removed deepest first, since rmdir only removes empty folders.
    for (const std::string& d : {dir, home + "/.cache/yalo", home + "/.cache"}) rmdir(d.c_str());
    std::remove(file.c_str());
    rmdir(home.c_str());
}

// ---------------------------------------------------------------- real folders

// Every path under root, with its type and mode: a refused cache must have
// made (and changed) nothing.
std::set<std::string> Tree(const std::string &root) {
    // nftw takes a plain function, so the callback (a lambda with no captures) reaches the set
    // through this static pointer, set on each call.
    static std::set<std::string> *out;
    std::set<std::string> tree;
    out = &tree;
    nftw(
        root.c_str(),
        [](const char *path, const struct stat *st, int, FTW *) {
            // Records path, mode and owner: a change of any of these, or a new path, makes the
            // trees differ.
            out->insert(std::string(path) + " " + std::to_string(st->st_mode) + " " + std::to_string(st->st_uid));
            return 0;
        },
        16, FTW_PHYS);
    return tree;
}

const unsigned kOther = 4242;  // a user that is not the one running

struct FolderCase {
    const char *name;
    std::function<void(const std::string &r)> make;  // the folders under r before the start
    const char *home, *xdg;                          // relative to r (null: unset)
    const char *expect;                              // the cache folder relative to r; "": none
    bool display = true;                             // whether the display opens
};

// mkdir's mode is cut by the umask, so the exact mode (such as 01777 with the sticky bit) is set
// afterwards with chmod.
void Dir(const std::string &path, mode_t mode) {
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0) << path;
    ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
}
void Link(const std::string &target, const std::string &path) { ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0); }
// lchown gives away a link itself rather than its target; the uid serves as the group too.
void Own(const std::string &path, unsigned uid) { ASSERT_EQ(lchown(path.c_str(), uid, uid), 0) << path; }

// Makes each case's folders under a fresh root and the cache there: the
// folder named must be a private one of the user's, and a refused cache
// must leave every folder as it was.
void ExpectFolders(const std::vector<FolderCase> &cases) {
    for (const FolderCase &c : cases) {
        SCOPED_TRACE(c.name);
        char tmpl[] = "/tmp/compose_case.XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        const std::string r = tmpl;
        c.make(r);
        // The case's paths are joined to the fresh root; a null path stays unset in the sources.
        const std::string home = c.home ? r + c.home : "", xdg = c.xdg ? r + c.xdg : "";
        ComposeCacheSources src;
        src.home = c.home ? home.c_str() : nullptr;
        src.xdg_cache_home = c.xdg ? xdg.c_str() : nullptr;
        // The unary + turns both lambdas with no captures into plain function pointers, so the two
        // branches of ?: have one type.
        src.display_opens = c.display ? +[] { return true; } : +[] { return false; };
        // A snapshot taken before the call, compared with the tree after it when the cache is
        // refused.
        const auto before = Tree(r);
        const std::string dir = compose_cache_make(src);
        if (*c.expect) {
            EXPECT_EQ(dir, r + c.expect);
            struct stat st;
            ASSERT_EQ(lstat(dir.c_str(), &st), 0);
            EXPECT_TRUE(S_ISDIR(st.st_mode));
            // The folder named must be the running user's and closed to group and others (no bits
            // in 077).
            EXPECT_EQ(st.st_uid, getuid());
            EXPECT_EQ(st.st_mode & 077, 0u);
        } else {
            EXPECT_EQ(dir, "");
            EXPECT_EQ(Tree(r), before) << "a refused cache made or changed a folder";
        }
        // Removes the case's whole root, links included, before the next case.
        std::filesystem::remove_all(r);
    }
}

TEST(ComposeCache, EveryFolderOnTheWayMustBeTheUsersAlone) {
    const std::string long_name(PATH_MAX, 'l');
    ExpectFolders({
        {"a plain home: ~/.cache, yalo and compose made",
         [](const std::string &r) { Dir(r + "/home", 0755); }, "/home", nullptr, "/home/.cache/yalo/compose"},
        {"an existing ~/.cache",
         [](const std::string &r) { Dir(r + "/home", 0755), Dir(r + "/home/.cache", 0755); }, "/home", nullptr,
         "/home/.cache/yalo/compose"},
        {"HOME missing: never made", [](const std::string &) {}, "/home", nullptr, ""},
        {"~/.cache a link to a private folder elsewhere",
         [](const std::string &r) {
             // ~/.cache is a link, even to a private folder: refused.
             Dir(r + "/home", 0755), Dir(r + "/elsewhere", 0700), Link(r + "/elsewhere", r + "/home/.cache");
         },
         "/home", nullptr, ""},
        {"~/.cache/yalo a link",
         [](const std::string &r) {
             Dir(r + "/home", 0755), Dir(r + "/home/.cache", 0700), Dir(r + "/y", 0700);
             Link(r + "/y", r + "/home/.cache/yalo");
         },
         "/home", nullptr, ""},
        {"compose a link to a folder",
         [](const std::string &r) {
             Dir(r + "/home", 0755), Dir(r + "/home/.cache", 0700), Dir(r + "/home/.cache/yalo", 0700);
             Dir(r + "/c", 0700), Link(r + "/c", r + "/home/.cache/yalo/compose");
         },
         "/home", nullptr, ""},
        {"~/.cache writable by the group",
         [](const std::string &r) { Dir(r + "/home", 0755), Dir(r + "/home/.cache", 0775); }, "/home", nullptr,
         ""},
        {"yalo writable by anyone",
         [](const std::string &r) {
             Dir(r + "/home", 0755), Dir(r + "/home/.cache", 0700), Dir(r + "/home/.cache/yalo", 0777);
         },
         "/home", nullptr, ""},
        {"HOME writable by anyone",
         [](const std::string &r) { Dir(r + "/home", 0777); }, "/home", nullptr, ""},
        {"XDG_CACHE_HOME in a folder anyone may write to",
         [](const std::string &r) { Dir(r + "/shared", 0777); }, nullptr, "/shared/cache", ""},
        {"XDG_CACHE_HOME whose parent is missing: no chain of folders made",
         [](const std::string &) {}, nullptr, "/a/b/c", ""},
        {"XDG_CACHE_HOME with ..",
         [](const std::string &r) { Dir(r + "/home", 0755), Dir(r + "/x", 0700); }, "/home", "/home/../x", ""},
        {"XDG_CACHE_HOME = HOME: yalo in HOME",
         [](const std::string &r) { Dir(r + "/home", 0700); }, "/home", "/home", "/home/yalo/compose"},
        {"HOME under a link above it: the real path named",
         [](const std::string &r) { Dir(r + "/real", 0755), Dir(r + "/real/home", 0700), Link("real", r + "/link"); },
         "/link/home", nullptr, "/real/home/.cache/yalo/compose"},
        {"no display: nothing made", [](const std::string &r) { Dir(r + "/home", 0755); }, "/home", nullptr, "",
         false},
        {"no display, everything there already: named",
         [](const std::string &r) {
             // Without a display nothing may be made, but a chain that already exists and is
             // private is still named.
             Dir(r + "/home", 0755), Dir(r + "/home/.cache", 0700), Dir(r + "/home/.cache/yalo", 0700);
             Dir(r + "/home/.cache/yalo/compose", 0700);
         },
         "/home", nullptr, "/home/.cache/yalo/compose", false},
    });
    // far too long: refused before anything is looked at
    ComposeCacheSources src;
    // "/tmp/" plus PATH_MAX letters is longer than any path can be.
    const std::string xdg = "/tmp/" + long_name;
    src.xdg_cache_home = xdg.c_str();
    EXPECT_EQ(compose_cache_make(src), "");
}

// Folders on the way that belong to another user (giving them away needs root).
TEST(ComposeCache, NoFolderOfAnotherUsersOnTheWay) {
    // Giving a folder to another user needs root, so the test is skipped otherwise.
    if (getuid() != 0) GTEST_SKIP() << "needs root to give a folder to another user";
    ExpectFolders({
        {"another user's ~/.cache",
         [](const std::string &r) { Dir(r + "/home", 0755), Dir(r + "/home/.cache", 0700), Own(r + "/home/.cache", kOther); },
         "/home", nullptr, ""},
        {"another user's compose",
         [](const std::string &r) {
             Dir(r + "/home", 0755), Dir(r + "/home/.cache", 0700), Dir(r + "/home/.cache/yalo", 0700);
             Dir(r + "/home/.cache/yalo/compose", 0700), Own(r + "/home/.cache/yalo/compose", kOther);
         },
         "/home", nullptr, ""},
        {"HOME inside another user's folder",
         [](const std::string &r) { Dir(r + "/theirs", 0755), Dir(r + "/theirs/home", 0755), Own(r + "/theirs", kOther); },
         "/theirs/home", nullptr, ""},
        {"XDG_CACHE_HOME in a root-owned sticky folder such as /tmp",
         [](const std::string &r) { Dir(r + "/tmp", 01777), Own(r + "/tmp", 0); }, nullptr, "/tmp/cache",
         "/tmp/cache/yalo/compose"},
    });
}

// Two real users on one machine (needs root to become them): the first
// cannot be handed a cache in a folder of the second's, and a cache the
// first made cannot be touched by the second.
TEST(ComposeCache, TwoUsers) {
    if (getuid() != 0) GTEST_SKIP() << "needs root to run as two users";
    // Two user ids for ann and bob, set on the folders below.
    const unsigned ann = 4243, bob = 4244;
    char tmpl[] = "/tmp/compose_users.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string r = tmpl;
    // mkdtemp makes the folder 0700; 0755 lets the two users reach their homes inside it.
    ASSERT_EQ(chmod(r.c_str(), 0755), 0);
    // each user's home; bob's folder open to all, and a link of ann's to it
    for (const char *d : {"/ann", "/bob", "/bob/open"}) ASSERT_EQ(mkdir((r + d).c_str(), 0755), 0);
    ASSERT_EQ(chmod((r + "/bob/open").c_str(), 0777), 0);
    Own(r + "/ann", ann), Own(r + "/bob", bob), Own(r + "/bob/open", bob);
    // Runs f as the user in a child; its exit status.
    auto as = [](unsigned uid, const std::function<int()> &f) {
        pid_t pid = fork();
        if (pid == 0) {
            // Supplementary groups and the group id go first: once the user id is no longer root,
            // they could not be changed. 77 tells the parent the switch failed.
            if (setgroups(0, nullptr) != 0 || setresgid(uid, uid, uid) != 0 || setresuid(uid, uid, uid) != 0) _exit(77);
            _exit(f());
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // 99 stands for a child ended by a signal.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
    };
    // Sets the environment a fresh start would see, with XCOMPOSECACHE cleared first. The result
    // is the folder named, or "" when none is named.
    auto start = [&](const std::string &home, const char *xdg) {
        unsetenv("XCOMPOSECACHE");
        setenv("HOME", home.c_str(), 1);
        if (xdg) setenv("XDG_CACHE_HOME", xdg, 1);
        else unsetenv("XDG_CACHE_HOME");
        setenv("DISPLAY", ":0", 1);
        compose_cache_prepare(+[] { return true; });
        const char *v = std::getenv("XCOMPOSECACHE");
        return v ? std::string(v) : std::string();
    };
    // Each refused step returns its own number, so a failure shows which step broke.
    const int r_first = as(ann, [&] {
        const std::string open = r + "/bob/open";
        if (!start(r + "/ann", open.c_str()).empty()) return 1;  // bob's open folder
        if (symlink(open.c_str(), (r + "/ann/.cache").c_str()) != 0) return 2;
        if (!start(r + "/ann", nullptr).empty()) return 3;  // ~/.cache a link to it
        if (unlink((r + "/ann/.cache").c_str()) != 0) return 4;
        // With the link gone, a plain ~/.cache under ann's own home is made and named.
        if (start(r + "/ann", nullptr) != r + "/ann/.cache/yalo/compose") return 5;
        return 0;
    });
    // 77 means this machine does not allow the change of user: the folder is cleaned up and the
    // test skipped.
    if (r_first == 77) {
        std::system(("rm -rf " + r).c_str());
        GTEST_SKIP() << "cannot change to another user here";
    }
    EXPECT_EQ(r_first, 0);
    struct stat st;
    // The refused steps must not have left a yalo folder in bob's open one.
    EXPECT_EQ(access((r + "/bob/open/yalo").c_str(), F_OK), -1) << "a folder was made in bob's";
    ASSERT_EQ(lstat((r + "/ann/.cache/yalo/compose").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, ann);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // bob can neither look into nor swap ann's cache folder
    EXPECT_EQ(as(bob, [&] {
                  const std::string c = r + "/ann/.cache/yalo/compose";
                  if (rename(c.c_str(), (c + ".old").c_str()) == 0) return 1;
                  if (symlink("/tmp", (c + "/x").c_str()) == 0) return 2;
                  return 0;
              }),
              0);
    // Removed with rm -rf, which also gets rid of the folders owned by ann and bob.
    std::system(("rm -rf " + r).c_str());
}

}  // namespace

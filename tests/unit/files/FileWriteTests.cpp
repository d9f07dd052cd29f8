// Replacing a file on the disk: through symbolic links to their target, with
// the owner of the file replaced, and with the temporary files of writers
// that were killed mid-write taken away by the next write into the folder.
#include "platform/Files.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

class FileWrite : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("vondrel-file-write-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    static std::string Read(const fs::path& path) {
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    static void Write(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::vector<std::string> Names(const fs::path& where) {
        return testfolders::NamesIn(where);
    }
    fs::path folder;
};

// Each case writes "new" through links in folder/links to files in
// folder/real: the links stay as they were, and the temporary file is made
// beside the file replaced, never beside the link.
TEST_F(FileWrite, ThroughALinkTheTargetIsReplacedAndTheLinkStays) {
    struct Link {
        std::string Name;
        std::string Target;
    };
    struct Case {
        const char* What;
        std::vector<Link> Links; // the last is the one written to
        std::string Target;      // the file that ends up with "new", in real/
    };
    const fs::path real = folder / "real";
    const std::vector<Case> cases = {
        {"relative", {{"show.vondrel", "../real/show.vondrel"}}, "show.vondrel"},
        {"absolute", {{"show.vondrel", (real / "show.vondrel").string()}}, "show.vondrel"},
        {"a chain",
         {{"first.vondrel", "../real/show.vondrel"},
          {"second.vondrel", "first.vondrel"},
          {"third.vondrel", (folder / "links" / "second.vondrel").string()}},
         "show.vondrel"},
        // A link whose target is missing makes the target in its folder.
        {"dangling", {{"show.vondrel", "../real/new.vondrel"}}, "new.vondrel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        fs::remove_all(real);
        fs::remove_all(folder / "links");
        fs::create_directories(real);
        fs::create_directories(folder / "links");
        Write(real / "show.vondrel", "old");
        fs::permissions(real / "show.vondrel",
                        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        for (const Link& link : c.Links)
            fs::create_symlink(link.Target, folder / "links" / link.Name);
        const fs::path written = folder / "links" / c.Links.back().Name;
        std::vector<std::string> besideTarget, besideLink;
        std::string problem;
        ASSERT_TRUE(platform::detail::WriteFileAtomically(written.string(), Bytes("new"), problem,
                                                          [&] {
                                                              besideTarget = Names(real);
                                                              besideLink = Names(folder / "links");
                                                          }))
            << problem;
        for (const Link& link : c.Links) {
            ASSERT_TRUE(fs::is_symlink(folder / "links" / link.Name)) << link.Name;
            EXPECT_EQ(fs::read_symlink(folder / "links" / link.Name).string(), link.Target);
        }
        EXPECT_EQ(Read(real / c.Target), "new");
        EXPECT_EQ(Read(written), "new");
        if (c.Target != "show.vondrel")
            EXPECT_EQ(Read(real / "show.vondrel"), "old");
        else
            EXPECT_EQ(fs::status(real / c.Target).permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        // While the new contents waited for their rename: one hidden file
        // more beside the target, none beside the links.
        EXPECT_EQ(besideTarget.size(), Names(real).size() + (c.Target == "show.vondrel" ? 1 : 0));
        EXPECT_EQ(besideLink.size(), c.Links.size());
        for (const std::string& name : besideTarget)
            EXPECT_TRUE(name == "show.vondrel" || name == c.Target ||
                        name.rfind("." + c.Target + ".", 0) == 0)
                << name;
        EXPECT_EQ(Names(folder / "links").size(), c.Links.size());
    }
}

TEST_F(FileWrite, ALinkThatGoesNowhereUsableIsRefusedAndChangesNothing) {
    struct Case {
        const char* Target;
        const char* Problem;
    };
    const Case cases[] = {
        {"missing/show.vondrel", "No such file or directory"},
        {"loop.vondrel", "Too many levels of symbolic links"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Target);
        fs::remove(folder / "loop.vondrel");
        fs::create_symlink(c.Target, folder / "loop.vondrel");
        std::string problem;
        EXPECT_FALSE(
            platform::WriteFileAtomically((folder / "loop.vondrel").string(), "new", problem));
        EXPECT_EQ(problem, c.Problem);
        EXPECT_EQ(Names(folder), std::vector<std::string>{"loop.vondrel"});
        EXPECT_EQ(fs::read_symlink(folder / "loop.vondrel").string(), c.Target);
    }
}

// Root replaces another user's file: the new file is still theirs, with its
// group and permissions.
TEST_F(FileWrite, TheFileReplacedKeepsItsOwnerAndGroup) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    const fs::path path = folder / "theirs.vondrel";
    Write(path, "old");
    ASSERT_EQ(chown(path.c_str(), 4321, 4322), 0);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    std::string problem;
    ASSERT_TRUE(platform::WriteFileAtomically(path.string(), "new", problem)) << problem;
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 4321u);
    EXPECT_EQ(status.st_gid, 4322u);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(Read(path), "new");
}

// A writer in a process of its own, stopped before its rename: killed there
// (its temporary file left behind), or left waiting (a live writer). The
// temporary file's name carries the writer's id.
pid_t StartWriter(const fs::path& path, bool killed, int& readyPipe) {
    int ends[2];
    if (pipe(ends) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        std::string why;
        platform::detail::WriteFileAtomically(path.string(), Bytes("half"), why, [&] {
            if (killed)
                raise(SIGKILL);
            const char ready = 1;
            if (write(ends[1], &ready, 1) != 1)
                _exit(1);
            while (true)
                pause();
        });
        _exit(0);
    }
    close(ends[1]);
    readyPipe = ends[0];
    return child;
}

TEST_F(FileWrite, TheNextWriteRemovesOnlyTheTemporaryFilesOfWritersThatWereKilled) {
    const fs::path scene = folder / "show.vondrel";
    Write(scene, "old");
    // The live writer first: the killed one's write sweeps the folder too.
    int ready = -1;
    const pid_t live = StartWriter(folder / "other.vondrel", false, ready);
    ASSERT_GT(live, 0);
    // Ended whatever the test's outcome.
    struct Reaper {
        pid_t Pid;
        void End() {
            if (Pid > 0) {
                kill(Pid, SIGKILL);
                waitpid(Pid, nullptr, 0);
            }
            Pid = -1;
        }
        ~Reaper() { End(); }
    } reaper{live};
    char byte = 0;
    ASSERT_EQ(read(ready, &byte, 1), 1) << "the live writer did not get to its rename";
    close(ready);
    const pid_t killed = StartWriter(scene, true, ready);
    ASSERT_GT(killed, 0);
    close(ready);
    int status = 0;
    ASSERT_EQ(waitpid(killed, &status, 0), killed);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // Hidden files of other programs, one of them named like ours but for its
    // last part.
    Write(folder / ".notes", "mine");
    Write(folder / ".show.vondrel.123.swp", "an editor's");

    std::vector<std::string> names = Names(folder);
    const std::string killedPrefix = ".show.vondrel." + std::to_string(killed) + ".";
    const std::string livePrefix = ".other.vondrel." + std::to_string(live) + ".";
    auto with = [&](const std::string& prefix) {
        return std::count_if(names.begin(), names.end(), [&](const std::string& name) {
            return name.rfind(prefix, 0) == 0 && name.size() == prefix.size() + 6;
        });
    };
    ASSERT_EQ(with(killedPrefix), 1);
    ASSERT_EQ(with(livePrefix), 1);
    ASSERT_EQ(names.size(), 5u);

    std::string problem;
    ASSERT_TRUE(platform::WriteFileAtomically(scene.string(), "new", problem)) << problem;
    names = Names(folder);
    EXPECT_EQ(with(killedPrefix), 0) << "the killed writer's file stayed";
    EXPECT_EQ(with(livePrefix), 1) << "a running writer's file went";
    EXPECT_EQ(names.size(), 4u);
    EXPECT_EQ(Read(folder / ".notes"), "mine");
    EXPECT_EQ(Read(folder / ".show.vondrel.123.swp"), "an editor's");
    EXPECT_EQ(Read(scene), "new");

    // Once that writer is killed too, its file goes with the next write.
    reaper.End();
    ASSERT_TRUE(platform::WriteFileAtomically(scene.string(), "newer", problem)) << problem;
    EXPECT_EQ(Names(folder),
              (std::vector<std::string>{".notes", ".show.vondrel.123.swp", "show.vondrel"}));
}

} // namespace

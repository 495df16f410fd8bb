#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "numeric/errors.h"
#include "run/atomic_file.h"
#include "run/input_set.h"
#include "tests/support/fixtures.h"

namespace fs = std::filesystem;

namespace {

using fixtures::TempDir;

std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::set<std::string> namesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// A writer of path in a child process: it writes part of a file, tells the
// parent through a pipe, and waits to be killed with its temporary file
// open and locked.
struct ChildWriter {
    pid_t pid = -1;
    explicit ChildWriter(const std::string& path) {
        int ready[2];
        if (pipe(ready) != 0) return;
        pid = fork();
        if (pid == 0) {
            ::close(ready[0]);
            AtomicFile file(path);
            file.write("a part of the file");
            if (::write(ready[1], "x", 1) != 1) _exit(1);
            for (;;) pause();
        }
        ::close(ready[1]);
        char c = 0;
        if (::read(ready[0], &c, 1) != 1) pid = -1;
        ::close(ready[0]);
    }
    void kill() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    ~ChildWriter() { kill(); }
};

} // namespace

// A killed writer's temporary file is removed by the next writer of the
// same file; a live writer's (locked), another file's and a link of the
// same form stay.
TEST(AtomicFile, TheNextWriterRemovesTheTemporaryFilesOfDeadWriters) {
    TempDir dir;
    const std::string path = dir.file("r.csv");
    ChildWriter killed(path), live(path);
    ASSERT_GT(killed.pid, 0);
    ASSERT_GT(live.pid, 0);
    killed.kill();
    const std::set<std::string> temporaries = namesIn(dir.path);
    ASSERT_EQ(temporaries.size(), 2u);
    std::ofstream(dir.path / "other.csv.abc123.tmp") << "another file's";
    fs::create_symlink("other.csv.abc123.tmp", dir.path / "r.csv.zzz999.tmp");

    writeFileAtomically(path, "new\n");
    EXPECT_EQ(contents(path), "new\n");
    std::set<std::string> left = namesIn(dir.path);
    EXPECT_EQ(left.erase("r.csv"), 1u);
    EXPECT_EQ(left.erase("other.csv.abc123.tmp"), 1u);
    EXPECT_EQ(left.erase("r.csv.zzz999.tmp"), 1u);
    // One of the two temporaries is left: the live writer's.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(temporaries.count(*left.begin()), 1u);
    EXPECT_EQ(removeStaleTemporaries(path), 0);
    live.kill();
    EXPECT_EQ(removeStaleTemporaries(path), 1);
}

// Many writers of one name at once each write their own temporary file: all
// succeed, and the file is one complete text of one of them.
TEST(AtomicFile, WritersOfOneNameAtOnceAllSucceed) {
    TempDir dir;
    const std::string path = dir.file("condotto.json");
    std::vector<std::thread> writers;
    std::atomic<int> failures{0};
    for (int t = 0; t < 8; ++t)
        writers.emplace_back([&, t] {
            RunInputs in;
            in.x2 = 1.0 + t / 8.0;
            for (int i = 0; i < 40; ++i) try {
                    writeInputSet(in, path);
                } catch (const IoError&) {
                    ++failures;
                }
        });
    for (std::thread& w : writers) w.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_NO_THROW(readInputSet(path));
    EXPECT_EQ(namesIn(dir.path), std::set<std::string>{"condotto.json"});
}

// What the name leads to decides how it is written: a link is followed and
// stays a link, a link planted at the name of a temporary file is never
// written through (here the input set's), a device is written in place, a
// directory refused.
TEST(AtomicFile, LinksDevicesAndDirectories) {
    TempDir dir;
    std::ofstream(dir.path / "v") << "mine\n";
    fs::create_symlink("v", dir.path / "condotto.json.tmp");
    std::ofstream(dir.path / "real.json") << "old";
    fs::create_symlink("real.json", dir.path / "condotto.json");
    const RunInputs in;
    writeInputSet(in, dir.file("condotto.json"));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir.path / "condotto.json")));
    EXPECT_EQ(contents(dir.path / "real.json"), inputSetJson(in));
    EXPECT_EQ(contents(dir.path / "v"), "mine\n");

    writeFileAtomically("/dev/null", "nothing");
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    fs::create_directory(dir.path / "cartella");
    EXPECT_THROW(writeFileAtomically(dir.file("cartella"), "x"), IoError);
}

// checkWritable answers before any work as the writer would, and leaves
// nothing behind.
TEST(AtomicFile, CheckWritableBeforeAnyWork) {
    TempDir dir;
    fs::create_directory(dir.path / "cartella");
    const struct {
        std::string path;
        bool writable;
    } cases[] = {
        {dir.file("r.csv"), true},
        {dir.file("manca/r.csv"), false},
        {dir.file("cartella"), false},
        {"/dev/null", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        if (c.writable) EXPECT_NO_THROW(checkWritable(c.path));
        else EXPECT_THROW(checkWritable(c.path), IoError);
    }
    EXPECT_EQ(namesIn(dir.path), std::set<std::string>{"cartella"});
    try {
        checkWritable(dir.file("manca/r.csv"));
    } catch (const IoError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Impossibile creare il file \"" + dir.file("manca/r.csv") + "\": file o cartella inesistente");
    }
}

namespace {

// The descriptors of this process that lead to the file of inode ino
// (also after its name is gone).
int descriptorsOf(ino_t ino) {
    int count = 0;
    for (const fs::directory_entry& e : fs::directory_iterator("/proc/self/fd")) {
        struct stat st {};
        if (::stat(e.path().c_str(), &st) == 0 && st.st_ino == ino && S_ISREG(st.st_mode)) ++count;
    }
    return count;
}

} // namespace

// The file replaced keeps its name and content until the commit, is held
// by the writer meanwhile, and is let go after it: at once when small, on
// a thread of its own when large (a file of many MiB freed inside the
// rename would hold the writer up). A discarded writer lets it go too and
// leaves it as it was.
TEST(AtomicFile, TheReplacedFileIsLetGoAfterTheCommit) {
    TempDir dir;
    for (const std::size_t size : {std::size_t{10}, std::size_t{3} << 20}) {
        SCOPED_TRACE(size);
        const std::string path = dir.file("r.cnd");
        writeFileAtomically(path, std::string(size, 'o'));
        struct stat old {};
        ASSERT_EQ(::stat(path.c_str(), &old), 0);
        {
            AtomicFile discarded(path);
            discarded.write("nuovo");
            EXPECT_EQ(descriptorsOf(old.st_ino), 1);
        }
        EXPECT_EQ(descriptorsOf(old.st_ino), 0);
        EXPECT_EQ(contents(path), std::string(size, 'o'));

        AtomicFile file(path);
        file.write("nuovo");
        file.startWriteback(0, 5);
        EXPECT_EQ(contents(path), std::string(size, 'o'));
        file.commit();
        EXPECT_EQ(contents(path), "nuovo");
        for (int wait = 0; wait < 500 && descriptorsOf(old.st_ino) > 0; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(descriptorsOf(old.st_ino), 0);
        EXPECT_EQ(namesIn(dir.path), std::set<std::string>{"r.cnd"});
    }
}

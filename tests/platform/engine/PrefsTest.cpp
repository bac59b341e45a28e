/*
 * Checks that preferences reach the disk and come back, through ordinary use, damaged files,
 * failing writes and a killed writer. Values are set through Prefs on a harness with its own
 * directory, written at the end of the frame or by save, and then read by a second harness or a
 * bare PrefsStore. The file sits beside a backup holding the previous save, and loading falls back
 * to that. The file's layout is compared byte for byte, so a change of format shows up here.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/core/Log.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Prefs.h"

using namespace cc;
namespace fs = std::filesystem;

namespace {
// Declare it before the Harness that uses it: locals are destroyed in reverse order, so the engine
// shuts down before its directory is removed.
struct TempDir {
    std::string path;
    TempDir() {
        // mkdtemp replaces the X characters in place, so it needs a writable string and not a
        // literal.
        std::string t = (fs::temp_directory_path() / "cc-prefs-XXXXXX").string();
        path = ::mkdtemp(t.data());
    }
    ~TempDir() { fs::remove_all(path); }
    std::string file(const std::string& n) const { return (fs::path(path) / n).string(); }
};

// A file that cannot be opened reads as an empty string, so callers may ask before the first
// write.
std::string readAll(const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}
void writeAll(const std::string& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }
}  // namespace

TEST(Prefs, EveryTypeRoundTripsThroughTheFileAndAbsentKeysReadNeutral) {
    TempDir dir;
    {
        Harness h(EngineConfig{.dataDir = dir.path});
        EXPECT_EQ(Prefs::getInt("missing"), 0);
        EXPECT_EQ(Prefs::getFloat("missing"), 0.0f);
        EXPECT_EQ(Prefs::getString("missing"), "");
        EXPECT_TRUE(Prefs::getBoolArray("missing").empty());
        EXPECT_FALSE(Prefs::hasKey("missing"));
        Prefs::setInt("totalcoins", -250);
        Prefs::setFloat("vol", 0.75f);
        Prefs::setString("input", "touch");
        Prefs::setString("empty", "");
        // Nine flags do not fill a whole number of bytes, so the length has to survive along with
        // the bits.
        Prefs::setBoolArray("unlocked", {true, false, false, true, true, false, true, false, true});
        h.step();  // flushed at the end of the frame
        EXPECT_FALSE(Prefs::store().dirty());
    }
    Harness h(EngineConfig{.dataDir = dir.path});
    EXPECT_EQ(Prefs::getInt("totalcoins"), -250);
    EXPECT_FLOAT_EQ(Prefs::getFloat("vol"), 0.75f);
    EXPECT_EQ(Prefs::getString("input"), "touch");
    // A stored empty string reads the same as an absent key; only hasKey tells them apart.
    EXPECT_TRUE(Prefs::hasKey("empty"));
    auto arr = Prefs::getBoolArray("unlocked");
    EXPECT_EQ(arr, (std::vector<bool>{true, false, false, true, true, false, true, false, true}));
    Prefs::deleteKey("input");
    EXPECT_FALSE(Prefs::hasKey("input"));
}

// A frame's picture goes out before the frame's changes are written: a synced write never
// holds a frame back. The write still happens within the same frame.
class WriteAtPresent : public Backend {
public:
    std::string file;
    std::vector<bool> writtenAtPresent;
    bool isHeadless() const override { return true; }
    // Each call moves time on by 1/60 s, so the frames do not depend on the wall clock.
    double now() override { return t_ += 1.0 / 60.0; }
    // Notes, at the moment of presenting, whether the key is already in the file.
    void endFrame(Engine&) override { writtenAtPresent.push_back(readAll(file).find("totalcoins") != std::string::npos); }

private:
    double t_ = 0.0;
};

TEST(Prefs, AFramesChangesAreWrittenRightAfterItsPictureIsPresented) {
    TempDir dir;
    Harness h(EngineConfig{.dataDir = dir.path});
    auto backend = std::make_unique<WriteAtPresent>();
    backend->file = dir.file("prefs.dat");
    // The engine takes ownership below; this pointer stays valid only while the engine keeps the
    // backend.
    WriteAtPresent* spy = backend.get();
    h.engine().setBackend(std::move(backend));
    Prefs::setInt("totalcoins", 40);
    h.step();
    EXPECT_NE(readAll(dir.file("prefs.dat")).find("totalcoins"), std::string::npos) << "written in its frame";
    h.step();
    // The first frame is presented before its change is written, so it sees no key; the second
    // sees what the first frame wrote.
    EXPECT_EQ(spy->writtenAtPresent, (std::vector<bool>{false, true}));
}

// A file as today's format writes it, one entry of each type. Saves made by every earlier
// build look like this; if this test fails, existing players would lose their coins.
const std::string kTodaysFile = [] {
    // The names are separate literals on purpose. A hex escape takes in every hex digit after it,
    // so "carspaint" joined to the preceding bytes would lose its first letters to the escape.
    const char bytes[] =
        "CCPF" "\x01\x00\x00\x00" "\x04\x00\x00\x00"                  // magic, version 1, 4 entries
        "\x03" "\x09\x00\x00\x00" "carspaint" "\x09\x00\x00\x00" "\x0d\x01"  // bool array of 9
        "\x01" "\x0b\x00\x00\x00" "musicvolume" "\x00\x00\x40\x3f"         // float 0.75
        "\x02" "\x0a\x00\x00\x00" "playername" "\x04\x00\x00\x00" "Kiki"   // string
        "\x00" "\x0a\x00\x00\x00" "totalcoins" "\xd2\x04\x00\x00"         // int 1234
        "\xc4\x15\x2d\x62";                                            // CRC-32 of all before
    // The length is given because the data holds zero bytes, at which a plain C string would end;
    // the -1 drops the literal's terminator.
    return std::string(bytes, sizeof bytes - 1);
}();

TEST(Prefs, TodaysFileFormatLoadsAndIsWrittenByteForByte) {
    TempDir dir;
    writeAll(dir.file("prefs.dat"), kTodaysFile);
    {
        Harness h(EngineConfig{.dataDir = dir.path});
        EXPECT_EQ(Prefs::getInt("totalcoins"), 1234);
        EXPECT_FLOAT_EQ(Prefs::getFloat("musicvolume"), 0.75f);
        EXPECT_EQ(Prefs::getString("playername"), "Kiki");
        EXPECT_EQ(Prefs::getBoolArray("carspaint"),
                  (std::vector<bool>{true, false, true, true, false, false, false, false, true}));
        // A value read with the wrong type reads neutral: the types came through, not just bytes.
        EXPECT_EQ(Prefs::getString("totalcoins"), "");
        EXPECT_EQ(Prefs::getInt("musicvolume"), 0);
        // Changing the value and then changing it back makes the store write the file itself, so
        // the last check does not just read the bytes put there by the test.
        Prefs::setInt("totalcoins", 0);
        h.step();
        Prefs::setInt("totalcoins", 1234);
        h.step();
    }
    EXPECT_EQ(readAll(dir.file("prefs.dat")), kTodaysFile);
}

TEST(Prefs, DamagedFilesFallBackToTheLastGoodCopyWithoutOverwritingIt) {
    struct Case {
        const char* what;
        // Takes the bytes of the intact file and returns those to put in its place.
        std::function<std::string(const std::string&)> damage;
        const char* logged;
    } cases[] = {
        {"truncated", [](const std::string& s) { return s.substr(0, s.size() / 2); }, "truncated"},
        {"garbled", [](const std::string& s) { std::string d = s; d[d.size() / 2] ^= 0x5A; return d; }, "checksum"},
        {"not ours", [](const std::string&) { return std::string("hello, this is not a prefs file at all"); }, "not a preferences file"},
        {"unknown version", [](const std::string& s) {
             std::map<std::string, PrefsStore::Entry> m;
             std::string d = PrefsStore::serialize(m);
             // The four magic bytes come first, so index 4 is the low byte of the version.
             d[4] = 9;
             (void)s;
             // Re-seal the checksum so only the version is wrong.
             std::string body = d.substr(0, d.size() - 4);
             std::map<std::string, PrefsStore::Entry> dummy;
             std::string why;
             (void)dummy;
             (void)why;
             // A bit-by-bit CRC-32 worked out here. Without a matching checksum the file could be
             // refused as garbled before its version is looked at.
             uint32_t c = 0xFFFFFFFFu;
             for (unsigned char ch : body) {
                 c ^= ch;
                 for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
             }
             c ^= 0xFFFFFFFFu;
             // Appended low byte first, as the file stores it.
             for (int i = 0; i < 4; ++i) body.push_back(static_cast<char>((c >> (8 * i)) & 0xFF));
             return body;
         }, "unknown version"},
        {"empty", [](const std::string&) { return std::string(); }, "truncated"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        {
            Harness h(EngineConfig{.dataDir = dir.path});
            Prefs::setInt("level", 1);
            Prefs::save();
            Prefs::setInt("level", 2);
            // Two saves are needed, because the second one turns the first file into the backup.
            Prefs::save();  // the file now holds 2, its last good copy 1
        }
        std::string main = dir.file("prefs.dat");
        std::string good = readAll(main + ".bak");
        writeAll(main, c.damage(readAll(main)));
        LogCapture cap;
        Harness h(EngineConfig{.dataDir = dir.path});
        EXPECT_EQ(cap.count(c.logged), 1) << c.what << ": " << cap.text();
        // The value of the older save comes back: 1, not 2.
        EXPECT_EQ(Prefs::getInt("level"), 1) << c.what;
        Prefs::setInt("level", 3);
        h.step();
        // A save normally makes the present file the backup. After a damaged load that would
        // destroy the only intact copy, so the damaged file is kept under its own name instead.
        EXPECT_EQ(readAll(main + ".bak"), good) << c.what << ": the good copy was replaced";
        EXPECT_TRUE(fs::exists(main + ".damaged")) << c.what;
    }
}

TEST(Prefs, NoGoodCopyAtAllStartsEmpty) {
    TempDir dir;
    writeAll(dir.file("prefs.dat"), "garbage garbage garbage");
    writeAll(dir.file("prefs.dat.bak"), "more garbage here......");
    LogCapture cap;
    Harness h(EngineConfig{.dataDir = dir.path});
    EXPECT_TRUE(Prefs::store().entries().empty());
    EXPECT_GE(cap.countAtLeast(LogLevel::Error), 1);
}

TEST(Prefs, AFailingWriteKeepsValuesInMemoryAndLogsOnce) {
    TempDir dir;
    Harness h(EngineConfig{.dataDir = dir.path});
    // A directory where the temporary file must go makes every write fail, even for root.
    fs::create_directory(dir.file("prefs.dat.tmp"));
    LogCapture cap;
    Prefs::setInt("a", 1);
    // The store stays dirty over three frames, yet the failure is logged once and not per frame.
    h.step(3);
    EXPECT_EQ(cap.count("could not be saved"), 1);
    EXPECT_EQ(Prefs::getInt("a"), 1);
    EXPECT_TRUE(Prefs::store().dirty());
    fs::remove(dir.file("prefs.dat.tmp"));
    // No value is set again: the store is still dirty, so this frame's write carries the old
    // change.
    h.step();
    EXPECT_FALSE(Prefs::store().dirty());
    EXPECT_TRUE(cap.contains("saved again"));
}

// A child process saves a counter in a loop and is killed at random moments; every time the
// store must load and hold a value that had been written.
TEST(Prefs, SurvivesSigkillAtAnyMoment) {
    TempDir dir;
    std::mt19937 rng(1234);
    int maxSeen = -1;
    // All rounds share one directory, so each writer starts from whatever the last kill left
    // behind.
    for (int round = 0; round < 200; ++round) {
        int pipefd[2];
        ASSERT_EQ(::pipe(pipefd), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::dup2(pipefd[1], 1);
            ::execl(PREFS_WRITER_PATH, PREFS_WRITER_PATH, dir.path.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipefd[1]);
        char c;
        // Blocks until the writer sends a byte. If the program cannot be started, the child exits
        // and the read returns 0, which works only because the parent has closed its own write
        // end.
        ASSERT_EQ(::read(pipefd[0], &c, 1), 1);  // the writer is running
        ::usleep(std::uniform_int_distribution<int>(0, 4000)(rng));
        ::kill(pid, SIGKILL);
        // Waiting for the child makes sure that no write is still under way when the store opens
        // the directory.
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(pipefd[0]);

        PrefsStore store;
        LogCapture cap;
        auto result = store.open(dir.path);
        // The backup counts as success, since a kill may land while the main file is being
        // replaced.
        ASSERT_TRUE(result == PrefsStore::LoadResult::Loaded || result == PrefsStore::LoadResult::LoadedBackup)
            << "round " << round << ": " << cap.text();
        int v = store.getInt("counter", -1);
        ASSERT_GE(v, 0) << "round " << round;
        // The text is derived from the counter, so a file mixing two saves would not match.
        EXPECT_EQ(store.getString("check"), "value " + std::to_string(v)) << "round " << round;
        maxSeen = std::max(maxSeen, v);
    }
    // Makes sure the writers got past their first value; otherwise the rounds would prove little.
    EXPECT_GT(maxSeen, 0);
}

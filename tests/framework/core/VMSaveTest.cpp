/*
 * Checks where VMSave puts an app's files and what is left on disk after good and failed saves.
 * Before each test the fixture points VMSave at a fake phone root and sets the app identifier that
 * names the phone folders. A test then creates the folders it wants found, sets the platform where
 * the choice depends on it, and only then asks, because the path lookup follows the folders that
 * exist when it is called. The category folders differ: their tree is made once and then
 * remembered.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/core/VMSave.h"
#include "platform/engine/App.h"
#include "platform/engine/Harness.h"

using namespace cc;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as written. A file that cannot be opened gives an empty string, so a
// match with non-empty text also proves that the file is there.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
std::vector<uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

// A fake phone file system below the harness' data directory.
class VMSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = h.dataDir() + "/phone";
        fs::create_directories(root);
        VMSave::setStorageRoot(root);
        App::info().identifier = "com.velmora.coconutcup";
    }
    std::string external() const { return root + "/storage/emulated/0/Android/data/com.velmora.coconutcup"; }
    std::string internal() const { return root + "/data/data/com.velmora.coconutcup"; }
    Harness h;
    std::string root;
};

TEST_F(VMSaveTest, SharedExternalFolderComesFirstThenTheInternalOne) {
    fs::create_directories(external());
    fs::create_directories(internal());
    // Only the package folder has to exist for a candidate to win; "/files" is appended although
    // nothing here has created it.
    EXPECT_EQ(VMSave::persistentDataPathInternal(), external() + "/files");
    fs::remove_all(external());
    EXPECT_EQ(VMSave::persistentDataPathInternal(), internal() + "/files");
}

TEST_F(VMSaveTest, WithoutPhoneFoldersTheDesktopUsesTheAppDataDirectory) {
    EXPECT_EQ(VMSave::persistentDataPathInternal(), App::persistentDataPath());
    App::info().platform = RuntimePlatform::Android;
    // On Android a missing phone folder gives an empty path instead of the desktop fallback. The
    // editor flag set next brings the fallback back while the platform is still Android.
    EXPECT_EQ(VMSave::persistentDataPathInternal(), "");
    App::info().isEditor = true;
    EXPECT_EQ(VMSave::persistentDataPathInternal(), App::persistentDataPath());
}

TEST_F(VMSaveTest, FolderTreeIsMadeOnceAndCategoriesMapToTheirFolders) {
    fs::create_directories(internal());
    App::info().platform = RuntimePlatform::Android;
    const std::string base = internal() + "/files";
    // Asking for one category makes the whole tree: all six folders and the .nomedia marker, not
    // just "pp".
    EXPECT_EQ(VMSave::createdirectories("prepostad"), base + "/vm_sys_media/pp");
    for (const char* sub : {"bn", "it", "as", "ap", "vo", "pp"}) EXPECT_TRUE(fs::is_directory(base + "/vm_sys_media/" + sub));
    EXPECT_TRUE(fs::exists(base + "/vm_sys_media/.nomedia"));
    EXPECT_EQ(VMSave::cachedDir(), base);
    // Taking one folder away shows whether the tree is remembered or made anew: the loop below
    // asks for "banner" again and must get its path without the folder returning.
    fs::remove_all(base + "/vm_sys_media/bn");
    struct {
        const char* category;
        const char* folder;
    } cases[] = {{"appspot", "/vm_sys_media/as"}, {"interstitial", "/vm_sys_media/it"}, {"video", "/vm_sys_media/vo"},
                 {"appposter", "/vm_sys_media/ap"}, {"banner", "/vm_sys_media/bn"},     {"prepostad", "/vm_sys_media/pp"},
                 {"music", ""},                       {"", ""}};
    // An unknown or empty category is no error: "music" and "" both give the base folder itself.
    for (const auto& c : cases) EXPECT_EQ(VMSave::createdirectories(c.category), base + c.folder) << c.category;
    EXPECT_FALSE(fs::exists(base + "/vm_sys_media/bn"));  // not made again
}

TEST_F(VMSaveTest, SaveDataWritesWholeFilesAndNeverLeavesPartsBehind) {
    const std::string rel = "/vm_sys_media/pp/com.velmora.a.jpg";
    EXPECT_TRUE(VMSave::SaveData(rel, bytes("first")));
    const std::string saved = VMSave::GetPersistentFile(rel);
    EXPECT_EQ(saved, App::persistentDataPath() + rel);
    EXPECT_EQ(readAll(saved), "first");
    // The second save must replace the first; appending would read back as "firstsecond, longer".
    EXPECT_TRUE(VMSave::SaveData(rel, bytes("second, longer")));
    EXPECT_EQ(readAll(saved), "second, longer");
    EXPECT_TRUE(VMSave::FileExists(App::persistentDataPath(), rel));
    EXPECT_FALSE(VMSave::FileExists(App::persistentDataPath(), "/vm_sys_media/pp/missing.jpg"));

    // A target that cannot be replaced (a folder sits there) fails cleanly.
    fs::create_directories(App::persistentDataPath() + "/vm_sys_media/pp/blocked.jpg");
    EXPECT_FALSE(VMSave::SaveData("/vm_sys_media/pp/blocked.jpg", bytes("x")));
    for (const auto& e : fs::recursive_directory_iterator(App::persistentDataPath() + "/vm_sys_media"))
        EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();

    // Each path ends above the data folder: "a/../../b" goes one level in and two levels out.
    for (const char* bad : {"../outside.jpg", "/vm_sys_media/../../x", "a/../../b"})
        EXPECT_FALSE(VMSave::SaveData(bad, bytes("x"))) << bad;
    // A false result alone would not prove that nothing was written, so the spot the first bad
    // path points to is looked at as well.
    EXPECT_FALSE(fs::exists(fs::path(App::persistentDataPath()).parent_path() / "outside.jpg"));
}

TEST_F(VMSaveTest, CandidateListHoldsThePhoneFolderAndTheEngineFolderOnce) {
    fs::create_directories(internal());
    const auto& paths = VMSave::persistentDataPaths();
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0], internal() + "/files");
    EXPECT_EQ(paths[1], App::persistentDataPath());
    EXPECT_TRUE(VMSave::IsDirectoryWritable(paths[0]));
    EXPECT_FALSE(VMSave::IsDirectoryWritable(root + "/nowhere"));
    EXPECT_EQ(VMSave::GetPersistentDataPath({"no", "parent"}), "");
}

}  // namespace

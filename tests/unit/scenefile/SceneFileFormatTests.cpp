// The scene file's pieces alone: numbers keep every bit through the text,
// the JSON reader refuses what is not a whole document, the writer's text
// reads back the same, a write cut off before its rename leaves the old file
// whole, and the lock tells a running owner from a gone one.
#include "document/SceneFile.h"
#include "document/SceneLoading.h"
#include "formats/Json.h"
#include "platform/Files.h"
#include "scene/SceneFields.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using formats::JsonValue;

double FromBits(std::uint64_t bits) {
    return std::bit_cast<double>(bits);
}

// A list of numbers through the whole road: the file's number, the text,
// the reader, the file's number back.
std::vector<double> ThroughText(const std::vector<double>& values) {
    JsonValue list = JsonValue::Array();
    for (double value : values)
        list.Append(SceneNumber(value));
    const std::optional<JsonValue> read = formats::ParseJson(formats::WriteJson(list));
    EXPECT_TRUE(read);
    std::vector<double> back;
    for (const JsonValue& item : read ? read->Items() : std::vector<JsonValue>{}) {
        double value = 0;
        EXPECT_TRUE(ReadSceneNumber(item, value));
        back.push_back(value);
    }
    return back;
}

// Bit patterns are compared because doubles would hide errors: a NaN is unequal even to itself,
// and -0.0 equals 0.0.
std::vector<std::uint64_t> BitsOf(const std::vector<double>& values) {
    std::vector<std::uint64_t> bits;
    for (double value : values)
        bits.push_back(std::bit_cast<std::uint64_t>(value));
    return bits;
}

TEST(SceneNumbers, EveryDoubleKeepsItsBitsThroughTheText) {
    std::vector<double> values = {
        0.0,
        -0.0,
        1.0 / 3.0,
        30.0,
        std::numeric_limits<double>::min(),
        std::numeric_limits<double>::denorm_min(),
        -std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::max(),
        std::numeric_limits<double>::lowest(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
        FromBits(0xFFF8000000000000u), // the NaN that 0 * infinity gives
        FromBits(0x7FF0000000000001u), // a signalling NaN
        FromBits(0x7FFFFFFFFFFFFFFFu),
        9007199254740993.0,
        // Whole numbers are written without a fraction and read back as
        // integers, within 64 bits and beyond.
        9007199254740992.0,
        123456789012345680.0,
        9223372036854775808.0,
        -9223372036854775808.0,
        18446744073709551616.0,
        1.0e19,
        -1.0e22,
    };
    std::mt19937_64 random(20240501);
    for (int i = 0; i < 20000; ++i)
        values.push_back(FromBits(random()));
    EXPECT_EQ(BitsOf(ThroughText(values)), BitsOf(values));
}

TEST(SceneNumbers, OnlyNumbersAndTheNamesOfTheOthersRead) {
    double value = 0;
    // The first two are near misses of the accepted names. 7ff0000000000000 is the pattern of
    // infinity and not of a NaN, "NaN:12" has too few digits, and the last has no hex digits.
    for (const char* text :
         {"nan", "Inf", "NaN:7ff0000000000000", "NaN:12", "NaN:zzzzzzzzzzzzzzzz"})
        EXPECT_FALSE(ReadSceneNumber(JsonValue::String(text), value)) << text;
    EXPECT_FALSE(ReadSceneNumber(JsonValue::Boolean(true), value));
    EXPECT_FALSE(ReadSceneNumber(JsonValue(), value));
    ASSERT_TRUE(ReadSceneNumber(JsonValue::String("NaN:7ff4000000000000"), value));
    // The payload and the clear quiet bit must survive, so the value can't be replaced by some
    // standard NaN.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(value), 0x7FF4000000000000u);
}

TEST(SceneJson, TextsKeepTheirBytesAndDocumentsTheirOrder) {
    JsonValue document = JsonValue::Object();
    document.Set("zeta", JsonValue::String("quote \" backslash \\ tab \t newline \n é ♪"));
    document.Set("alpha", JsonValue::Integer(-7));
    document.Set("list", JsonValue::Array());
    document.Set("alpha", JsonValue::Integer(9)); // keeps its place
    const std::string text = formats::WriteJson(document);
    const std::optional<JsonValue> read = formats::ParseJson(text);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->Members().size(), 3u);
    EXPECT_EQ(read->Members()[0].first, "zeta");
    EXPECT_EQ(read->Members()[1].first, "alpha");
    EXPECT_EQ(read->Find("zeta")->AsString(), "quote \" backslash \\ tab \t newline \n é ♪");
    EXPECT_EQ(read->Find("alpha")->AsInteger(), 9);
    EXPECT_EQ(formats::WriteJson(*read), text);
}

// One space after a colon or comma in a line; a line for each member of the
// document and each item of a list of lists or objects; no indentation; the
// shortest number that reads back.
TEST(SceneJson, TheTextIsCompactWithTheShortestNumbers) {
    JsonValue inner = JsonValue::Object();
    inner.Set("a", JsonValue::Integer(1));
    JsonValue objects = JsonValue::Array();
    objects.Append(inner);
    objects.Append(JsonValue::Array());
    JsonValue numbers = JsonValue::Array();
    for (double value : {30.0, 0.1, -0.0, 1.0e300, -2.5, 1.0 / 3.0})
        numbers.Append(JsonValue::Real(value));
    numbers.Append(JsonValue::Integer(-7));
    JsonValue nested = JsonValue::Object();
    nested.Set("k", objects);
    JsonValue document = JsonValue::Object();
    document.Set("format", JsonValue::String("x"));
    document.Set("numbers", numbers);
    document.Set("objects", objects);
    document.Set("nested", nested);
    EXPECT_EQ(formats::WriteJson(document),
              "{\"format\": \"x\",\n"
              "\"numbers\": [30, 0.1, -0.0, 1e+300, -2.5, 0.3333333333333333, -7],\n"
              "\"objects\": [\n{\"a\": 1},\n[]],\n"
              "\"nested\": {\"k\": [\n{\"a\": 1},\n[]]}}\n");
}

// Objects with many members find them by an index: every key is found, the
// order stays, and a key given again keeps its first place and takes the
// last value, in the reader as in Set, and in copies.
TEST(SceneJson, ManyKeysKeepTheirOrderAndARepeatedKeyItsFirstPlace) {
    constexpr int Count = 1000;
    std::string text = "{";
    JsonValue built = JsonValue::Object();
    for (int i = 0; i < Count; ++i) {
        text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
        built.Set("k" + std::to_string(i), JsonValue::Integer(i));
    }
    for (int again : {3, 500, Count - 1}) {
        text += "\"k" + std::to_string(again) + "\": \"again\", ";
        built.Set("k" + std::to_string(again), JsonValue::String("again"));
    }
    text += "\"last\": true}";
    built.Set("last", JsonValue::Boolean(true));
    const std::optional<JsonValue> read = formats::ParseJson(text);
    ASSERT_TRUE(read);
    const JsonValue copied = *read;
    for (const JsonValue* object : {&*read, static_cast<const JsonValue*>(&built), &copied}) {
        ASSERT_EQ(object->Members().size(), static_cast<std::size_t>(Count + 1));
        for (int i = 0; i < Count; ++i) {
            const std::string key = "k" + std::to_string(i);
            EXPECT_EQ(object->Members()[i].first, key);
            const JsonValue* found = object->Find(key);
            ASSERT_NE(found, nullptr) << key;
            if (i == 3 || i == 500 || i == Count - 1)
                EXPECT_EQ(found->AsString(), "again") << key;
            else
                EXPECT_EQ(found->AsInteger(), i) << key;
        }
        EXPECT_EQ(object->Members().back().first, "last");
        EXPECT_TRUE(object->Find("last")->AsBoolean());
        EXPECT_EQ(object->Find("k1000"), nullptr);
        EXPECT_EQ(object->Find(""), nullptr);
    }
}

// The same in objects too small for an index, read and set, at either end.
TEST(SceneJson, ASmallObjectKeepsARepeatedKeysFirstPlaceAndLastValue) {
    const std::optional<JsonValue> read =
        formats::ParseJson("{\"a\": 1, \"b\": 2, \"a\": 3, \"c\": 4, \"c\": 5}");
    ASSERT_TRUE(read);
    JsonValue built = *read;
    built.Set("b", JsonValue::Integer(6));
    built.Set("d", JsonValue::Integer(7));
    const struct {
        const JsonValue* Object;
        std::vector<std::pair<std::string, std::int64_t>> Members;
    } cases[] = {{&*read, {{"a", 3}, {"b", 2}, {"c", 5}}},
                 {&built, {{"a", 3}, {"b", 6}, {"c", 5}, {"d", 7}}}};
    for (const auto& c : cases) {
        std::vector<std::pair<std::string, std::int64_t>> members;
        for (const JsonValue::Member& member : c.Object->Members())
            members.emplace_back(member.first, member.second.AsInteger());
        EXPECT_EQ(members, c.Members);
        EXPECT_EQ(c.Object->Find("a")->AsInteger(), 3);
    }
}

TEST(SceneJson, WhatIsNotOneWholeDocumentIsRefusedWithWhereItStopped) {
    struct Case {
        std::string Text;
        int Line, Column;
        bool EndedEarly, NotJson;
    };
    const std::vector<Case> cases = {
        {"", 1, 1, true, true},
        {"BM\x36\x00", 1, 1, false, true},
        {"{\"a\": [1,\n 2", 2, 3, true, false},
        {"{\"a\": 1} {}", 1, 10, false, false},
        {"{\"a\": \"\xff\"}", 1, 8, false, false},
        {"[1e400]", 1, 6, false, false},
        {std::string(formats::MaxJsonDepth + 1, '['), 1, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        formats::JsonError error;
        EXPECT_FALSE(formats::ParseJson(c.Text, &error));
        EXPECT_EQ(error.Line, c.Line);
        EXPECT_EQ(error.Column, c.Column);
        EXPECT_EQ(error.EndedEarly, c.EndedEarly);
        EXPECT_EQ(error.NotJson, c.NotJson);
        EXPECT_FALSE(error.Reason.empty());
    }
    // As deep as allowed still reads.
    const std::string deepest =
        std::string(formats::MaxJsonDepth, '[') + std::string(formats::MaxJsonDepth, ']');
    EXPECT_TRUE(formats::ParseJson(deepest));
}

// What a modifier's hook reads for the parameter it drives: one of its
// effect's, or 255 for none.
TEST(SceneFieldReading, AModifiersParameterIsOneOfItsEffectsOrNone) {
    struct Case {
        std::int64_t Written;
        bool Reads;
    };
    // With 6 parameters, 0 to 5 and 255 are allowed. 256 and -1 show that the range is checked
    // before narrowing: as a byte they would become 0 and 255, both acceptable.
    for (const Case c : {Case{0, true}, Case{5, true}, Case{6, false}, Case{254, false},
                         Case{255, true}, Case{256, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.Written);
        JsonValue fields = JsonValue::Object();
        fields.Set("parameter", JsonValue::Integer(c.Written));
        SceneReadContext context;
        context.OwnerParameterCount = 6;
        SceneFieldReader reader(fields, "modifiers[0]", context);
        // 7 is none of the written values, so it shows whether a refused read left the variable
        // alone.
        std::uint8_t index = 7;
        EXPECT_EQ(reader.ParameterIndex("parameter", index), c.Reads);
        EXPECT_EQ(index, c.Reads ? c.Written : 7);
        EXPECT_EQ(context.Log.Failed(), !c.Reads);
    }
    JsonValue fields = JsonValue::Object();
    fields.Set("parameter", JsonValue::Integer(6));
    SceneReadContext context;
    context.OwnerParameterCount = 6;
    std::uint8_t index = 0;
    // The message is built from the path given to the reader and the field's name, so it points to
    // the exact place in the file.
    SceneFieldReader(fields, "modifiers[0]", context).ParameterIndex("parameter", index);
    EXPECT_EQ(context.Log.Problem,
              "modifiers[0].parameter is 6, but its effect has 6 parameters (255 for none)");
}

class FileFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("vondrel-files-" + std::to_string(getpid()));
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
    std::vector<std::string> Names() const { return testfolders::NamesIn(folder); }
    fs::path folder;
};

// The process is killed after the new contents are on the disk and before
// they are renamed over the old: the old file is there, whole.
TEST_F(FileFolder, AWriteKilledBeforeItsRenameLeavesTheOldFileWhole) {
    const fs::path path = folder / "show.vondrel";
    std::string problem;
    // Old and new differ in both letter and length, so a mixed or shortened file could not pass
    // for either.
    const std::string old(100000, 'o');
    ASSERT_TRUE(platform::WriteFileAtomically(path.string(), old, problem)) << problem;
    const std::string next(200000, 'n');
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string why;
        // The last argument is called between writing the new contents and the rename. SIGKILL
        // can't be caught, so the child gets no chance to tidy up, as in a real kill.
        platform::detail::WriteFileAtomically(
            path.string(),
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(next.data()),
                                          next.size()),
            why, [] { raise(SIGKILL); });
        // Reached only if the child was not killed; the check of the signal then fails. _exit
        // keeps the child from running the parent's test cleanup.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the write was not cut off";
    EXPECT_EQ(Read(path), old);
    // What the cut-off write left is a hidden file beside it, never the scene.
    const std::vector<std::string> names = Names();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].rfind(".show.vondrel.", 0), 0u);
    // The hidden file already holds all the new contents, so the kill came after the write was
    // complete.
    EXPECT_EQ(Read(folder / names[0]), next);

    // A write that runs to its end replaces the file and leaves nothing else.
    fs::remove(folder / names[0]);
    ASSERT_TRUE(platform::WriteFileAtomically(path.string(), next, problem));
    EXPECT_EQ(Read(path), next);
    EXPECT_EQ(Names(), std::vector<std::string>{"show.vondrel"});
}

TEST_F(FileFolder, AWriteThatCannotBeMadeSaysWhyAndKeepsThePermissionsOfTheFileItReplaces) {
    std::string problem;
    EXPECT_FALSE(
        platform::WriteFileAtomically((folder / "no" / "such.vondrel").string(), "x", problem));
    EXPECT_EQ(problem, "No such file or directory");
    const fs::path path = folder / "mine.vondrel";
    ASSERT_TRUE(platform::WriteFileAtomically(path.string(), "one", problem));
    // The replacement is a new file renamed over the old one, so its permissions would be the
    // defaults if the write didn't carry the old ones over.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(platform::WriteFileAtomically(path.string(), "two", problem));
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Names(), std::vector<std::string>{"mine.vondrel"});
}

// The process's umask as the kernel reports it; read, never set, so the test
// itself changes nothing another thread could see.
mode_t ProcessUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    ADD_FAILURE() << "no Umask line in /proc/self/status";
    return 0;
}

// A new file gets 0666 less the umask as it is created, and the process's
// umask stays as it is all the while: a thread that watches it during many
// writes never sees it change (another thread creating a file meanwhile would
// get the wrong permissions).
TEST_F(FileFolder, ANewFileTakesTheUmaskAndLeavesItAsItWas) {
    const mode_t umask = ProcessUmask();
    std::atomic<bool> writing{true};
    std::atomic<int> changes{0};
    std::thread watcher([&] {
        while (writing)
            if (ProcessUmask() != umask)
                ++changes;
    });
    for (int i = 0; i < 200; ++i) {
        const fs::path path = folder / ("new-" + std::to_string(i) + ".vondrel");
        std::string problem;
        struct stat status {};
        const bool written = platform::WriteFileAtomically(path.string(), "x", problem) &&
                             ::stat(path.c_str(), &status) == 0;
        EXPECT_TRUE(written) << problem;
        EXPECT_EQ(status.st_mode & 07777, 0666 & ~umask) << "umask " << std::oct << umask;
        if (!written || (status.st_mode & 07777) != (0666 & ~umask))
            break;
    }
    writing = false;
    watcher.join();
    EXPECT_EQ(changes, 0) << "the umask changed while files were written";
}

TEST_F(FileFolder, ALockIsHeldUntilItsOwnerLetsGo) {
    const std::string path = (folder / "run.lock").string();
    std::optional<platform::FileLock> first = platform::FileLock::TryAcquire(path);
    ASSERT_TRUE(first);
    EXPECT_FALSE(platform::FileLock::TryAcquire(path)) << "held, in this process too";
    // In another process as well; and once its owner is gone, it is free.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit code, 0 for a refused lock. _exit skips destructors, so
    // the child's copy of first doesn't let go of anything.
    if (child == 0)
        _exit(platform::FileLock::TryAcquire(path) ? 1 : 0);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Destroying the lock object is what releases it; the path can then be locked again.
    first.reset();
    EXPECT_TRUE(platform::FileLock::TryAcquire(path));
}

TEST_F(FileFolder, ReadingRefusesWhatIsNoRegularFileOrTooLarge) {
    std::vector<std::uint8_t> bytes;
    std::string problem;
    EXPECT_FALSE(platform::ReadFileBytes(folder.string(), 100, bytes, problem));
    EXPECT_EQ(problem, "it is a folder");
    // This device never reaches an end, so the kind of file has to be checked before reading up to
    // one.
    EXPECT_FALSE(platform::ReadFileBytes("/dev/zero", 100, bytes, problem));
    EXPECT_EQ(problem, "it is not a regular file");
    // 3 MiB against a limit of 2 MiB. The temporary stream closes at the end of this statement, so
    // the whole file is written before it is read.
    std::ofstream(folder / "big") << std::string(3u << 20, 'x');
    EXPECT_FALSE(platform::ReadFileBytes((folder / "big").string(), 2u << 20, bytes, problem));
    EXPECT_EQ(problem, "it is larger than 2 MiB");
}

// Goes up from this source file through scenefile and unit to the tests folder. The path is fixed
// when compiling, so the sources must still be there when the test runs.
std::filesystem::path FuzzFolder(const char* name) {
    return fs::path(__FILE__).parent_path().parent_path().parent_path() / "fuzz" / name;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The fuzzer's seeds are scenes that read; what it once failed on reads
// without harm.
TEST(SceneFuzzInputs, SeedsReadAndKeptInputsReadWithoutHarm) {
    int seeds = 0;
    for (const auto& entry : fs::directory_iterator(FuzzFolder("scene-seeds"))) {
        LoadedScene scene;
        std::string problem;
        EXPECT_TRUE(ReadSceneText(ReadFile(entry.path()), "/", scene, problem))
            << entry.path() << ": " << problem;
        ++seeds;
    }
    EXPECT_GE(seeds, 3);
    for (const auto& entry : fs::directory_iterator(FuzzFolder("scene-regressions"))) {
        LoadedScene scene;
        std::string problem;
        if (!ReadSceneText(ReadFile(entry.path()), "/", scene, problem)) {
            EXPECT_FALSE(problem.empty()) << entry.path();
        }
    }
}

} // namespace

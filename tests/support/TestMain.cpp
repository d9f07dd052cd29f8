// The main of every headless test binary.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // The program keeps recovery copies in the user's state folder; tests
    // keep theirs in a folder of the process's own, gone at the end.
    const std::filesystem::path state =
        std::filesystem::temp_directory_path() / ("vondrel-test-state-" + std::to_string(getpid()));
    std::filesystem::create_directories(state);
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    const int result = RUN_ALL_TESTS();
    std::error_code error;
    std::filesystem::remove_all(state, error);
    return result;
}

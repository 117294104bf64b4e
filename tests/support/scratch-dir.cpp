/*
 * Gives an object its own temporary folder as current directory, and on destruction restores the
 * earlier one and removes the folder. Process id and a counter keep the names of living objects
 * apart.
 */
#include "tests/support/scratch-dir.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

ScratchDir::ScratchDir() {
    static int serial = 0;
    Dir = std::filesystem::temp_directory_path() /
          ("ostvale-scratch-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir);
    Previous = std::filesystem::current_path();
    std::filesystem::current_path(Dir);
}

ScratchDir::~ScratchDir() {
    // Leaves the folder first, since some systems refuse to remove a current directory.
    std::filesystem::current_path(Previous);
    std::error_code ignored;
    // The error_code form does not throw on a filesystem error, which would end the program from a
    // destructor.
    std::filesystem::remove_all(Dir, ignored);
}

void ScratchDir::Write(const std::string& path, const std::string& bytes) const {
    std::filesystem::path file = Dir / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

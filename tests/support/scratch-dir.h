// A fresh temporary folder that a test works in: the current directory while the
// object lives, removed afterwards.
#pragma once
#include <filesystem>
#include <string>

// The whole file, empty when it is missing.
std::string ReadWholeFile(const std::filesystem::path& path);

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // Writes bytes to a path below the folder, creating its folders.
    void Write(const std::string& path, const std::string& bytes) const;
    std::string Read(const std::string& path) const { return ReadWholeFile(Dir / path); }

private:
    std::filesystem::path Dir;
    std::filesystem::path Previous;
};

// A fresh temporary folder that is the current directory while it lives.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/zephra-types.h"

class ScratchDir {
public:
    ScratchDir() {
        Previous = std::filesystem::current_path();
        Path = std::filesystem::temp_directory_path() / ("ostvale-" + std::to_string(::getpid()) + "-" +
                                                         std::to_string(Counter()++));
        // A folder of this name is left from a process that had this one's id and was killed
        // before it could remove it: on a busy machine ids come round again within minutes.
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
        std::filesystem::create_directories(Path);
        std::filesystem::current_path(Path);
    }
    ~ScratchDir() {
        std::filesystem::current_path(Previous);
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    static void Write(const std::string& name, const std::vector<u8>& bytes) {
        std::ofstream out(name, std::ios::binary);
        out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
    }
    static void Write(const std::string& name, const std::string& text) {
        Write(name, std::vector<u8>(text.begin(), text.end()));
    }
    static std::vector<u8> Read(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::vector<u8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path Path;

private:
    static int& Counter() {
        static int counter = 0;
        return counter;
    }
    std::filesystem::path Previous;
};

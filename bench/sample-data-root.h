// The sample data set for the benchmarks, written once per run and removed at exit.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/ostvale-data/data-writer.h"

inline std::string BenchDataRoot() {
    struct SampleData {
        std::filesystem::path Dir =
            std::filesystem::temp_directory_path() / ("ostvale-bench-" + std::to_string(getpid()));
        SampleData() {
            std::filesystem::remove_all(Dir);
            if (!DataWriterRegistry::WriteAll(Dir.string())) std::abort();
        }
        ~SampleData() { std::filesystem::remove_all(Dir); }
    };
    static const SampleData data;
    return data.Dir.string();
}

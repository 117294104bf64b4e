#include "tests/support/sample-data.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "tools/ostvale-data/data-writer.h"

const std::string& SampleDataRoot() {
    static const std::string root = [] {
        // ctest writes the set once for all tests; a test program run by hand writes its own.
        if (const char* shared = std::getenv("OSTVALE_SAMPLE_DATA"))
            if (std::filesystem::is_directory(std::filesystem::path(shared) / "data")) return std::string(shared);
        std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("ostvale-sample-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        if (!DataWriterRegistry::WriteAll(dir.string())) std::abort();
        return dir.string();
    }();
    return root;
}

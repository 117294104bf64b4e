#include "tests/support/sample-data.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "tools/ostvale-data/data-writer.h"

const std::string& SampleDataRoot() {
    static const std::string root = [] {
        std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("ostvale-sample-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        if (!DataWriterRegistry::WriteAll(dir.string())) std::abort();
        return dir.string();
    }();
    return root;
}

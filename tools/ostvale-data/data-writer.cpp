/*
 * Keeps the registered writers in one shared list, which registrars fill during static
 * initialisation, and runs a name-sorted copy, so the order of output does not hang on link order.
 */
#include "tools/ostvale-data/data-writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

std::vector<DataWriter>& DataWriterRegistry::All() {
    // Built on the first call, so a registrar in whichever source file may come first.
    static std::vector<DataWriter> writers;
    return writers;
}

bool DataWriterRegistry::WriteAll(const std::string& root) {
    std::error_code error;
    std::filesystem::create_directories(root + "/data/save", error);
    if (error) {
        std::fprintf(stderr, "ostvale-data: cannot create %s/data: %s\n", root.c_str(), error.message().c_str());
        return false;
    }
    std::vector<DataWriter> writers = All();
    std::sort(writers.begin(), writers.end(),
              [](const DataWriter& a, const DataWriter& b) { return std::strcmp(a.Name, b.Name) < 0; });
    bool ok = true;
    for (const DataWriter& w : writers) {
        // A failure is noted and the remaining writers still run.
        if (!w.Write(root)) {
            std::fprintf(stderr, "ostvale-data: writing %s failed\n", w.Name);
            ok = false;
        }
    }
    return ok;
}

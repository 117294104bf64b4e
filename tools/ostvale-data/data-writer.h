// The sample data set: every writer of a game format registers itself here and
// writes its files below the data root ("<root>/data/...").
#pragma once
#include <string>
#include <vector>

struct DataWriter {
    const char* Name;
    // Writes the writer's files below root; false when any file cannot be written.
    bool (*Write)(const std::string& root);
};

class DataWriterRegistry {
public:
    static std::vector<DataWriter>& All();
    // Runs every writer in name order; false when any of them fails.
    static bool WriteAll(const std::string& root);
};

struct DataWriterRegistrar {
    DataWriterRegistrar(const char* name, bool (*write)(const std::string&)) {
        DataWriterRegistry::All().push_back({name, write});
    }
};

#define OSTVALE_DATA_WRITER(name, function) static DataWriterRegistrar registrar_##function(name, function)

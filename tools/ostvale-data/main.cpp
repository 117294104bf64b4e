// ostvale-data DIR: writes the complete sample data set below DIR/data.
#include <cstdio>

#include "tools/ostvale-data/data-writer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ostvale-data DIR\n");
        return 2;
    }
    return DataWriterRegistry::WriteAll(argv[1]) ? 0 : 1;
}

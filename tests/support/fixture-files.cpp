/*
 * Reads a file under OSTVALE_FIXTURES in binary mode, so that no byte is translated.
 */
#include "tests/support/fixture-files.h"

#include <fstream>
#include <iterator>

std::vector<u8> ReadFixture(const std::string& name) {
    std::ifstream in(std::string(OSTVALE_FIXTURES) + "/" + name, std::ios::binary);
    return std::vector<u8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

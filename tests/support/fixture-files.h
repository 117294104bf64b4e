// Files that other programs wrote, kept in tests/support/fixtures/ (its README says how they were made).
#pragma once
#include <string>
#include <vector>

#include "framework/zephra-types.h"

// The bytes of a fixture file; empty when it cannot be read.
std::vector<u8> ReadFixture(const std::string& name);

// The sample data set written once per test program into a temporary folder.
#pragma once
#include <string>

// The folder holding "data/..." as the tool writes it.
const std::string& SampleDataRoot();

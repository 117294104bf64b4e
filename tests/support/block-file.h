// A save block written into memory, and a block read back from a file of the current
// folder (a ScratchDir while it lives).
#pragma once
#include <vector>

#include "framework/zephra-file.h"
#include "tests/support/scratch-dir.h"

template <typename F>
std::vector<u8> WriteBlock(F write) {
    std::vector<u8> bytes;
    int* f = ZephraFile::MemoryOpen(bytes);
    write(f);
    ZephraFile::FileClose(f);
    return bytes;
}

template <typename F>
u32 ReadBlock(const std::vector<u8>& bytes, F read) {
    ScratchDir::Write("block.sav", bytes);
    int* f = ZephraFile::FileOpen("block.sav", ZEPFILE_READ);
    const u32 result = read(f);
    ZephraFile::FileClose(f);
    return result;
}

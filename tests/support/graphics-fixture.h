// Graphics started on the headless platform, with a fresh temporary folder for files.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/platform-headless.h"

class GraphicsFixture : public testing::Test {
protected:
    HeadlessOS os;
    HeadlessDisplay display;
    std::filesystem::path dir;

    // A render target of the given size at 8 bits, in a window.
    void StartGraphics(u16 width, u16 height);
    void SetUp() override { StartGraphics(64, 48); }
    void TearDown() override;

    // A path into the temporary folder.
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    void WriteFile(const std::string& name, const std::vector<u8>& bytes) const;
};

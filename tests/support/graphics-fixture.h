// Graphics and sound started on the headless platform with every framework
// default fresh, in a temporary current folder.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "framework/platform-headless-sound.h"
#include "tests/support/gfx-fixture.h"
#include "tests/support/scratch-dir.h"

class GraphicsFixture : public GfxTest {
protected:
    HeadlessSound sound;
    std::unique_ptr<ScratchDir> scratch;

    // A render target of the given size and depth, in a window.
    void StartGraphics(u16 width, u16 height, u8 depth = 8);
    void SetUp() override { StartGraphics(64, 48); }
    void TearDown() override;

    void WriteFile(const std::string& name, const std::vector<u8>& bytes) const { ScratchDir::Write(name, bytes); }

private:
    OSGeneric* SavedOS = nullptr;
    SoundGeneric* SavedSound = nullptr;
};

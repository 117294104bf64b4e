/*
 * Puts the headless OS and sound behind the global pointers for one test, then restores the saved
 * ones.
 */
#include "tests/support/graphics-fixture.h"

#include "framework/zephra-app.h"
#include "framework/zephra-audio.h"
#include "framework/zephra-file.h"

void GraphicsFixture::StartGraphics(u16 width, u16 height, u8 depth) {
    scratch = std::make_unique<ScratchDir>();
    SavedOS = ZephraOS::OS;
    ZephraOS::OS = &os;
    ZephraApp::ResetStatics();
    // Qualified, since a virtual SetUp() would call StartGraphics again without end.
    GfxTest::SetUp();
    SavedSound = ZephraAudio::Platform;
    ZephraAudio::Platform = &sound;
    ASSERT_TRUE(ZephraAudio::SoundInit());
    Start(width, height, depth);
}

void GraphicsFixture::TearDown() {
    ZephraGFX::MovieClose();
    ZephraAudio::SoundShutDown();
    ZephraAudio::Platform = SavedSound;
    ZephraFile::FileSystemShutDown();
    GfxTest::TearDown();
    ZephraOS::OS = SavedOS;
    // Last, so that the folder outlives the shutdowns above.
    scratch.reset();
}

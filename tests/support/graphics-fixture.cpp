#include "tests/support/graphics-fixture.h"

#include "framework/zephra-app.h"
#include "framework/zephra-audio.h"
#include "framework/zephra-file.h"
#include "framework/zephra-gfx.h"
#include "framework/zephra-os.h"

void GraphicsFixture::StartGraphics(u16 width, u16 height) {
    scratch = std::make_unique<ScratchDir>();
    SavedOS = ZephraOS::OS;
    ZephraOS::OS = &os;
    ZephraApp::ResetStatics();
    ZephraOS::OSInit();
    ZephraGFX::Display = &display;
    SavedSound = ZephraAudio::Platform;
    ZephraAudio::Platform = &sound;
    ASSERT_TRUE(ZephraAudio::SoundInit());
    ZephraGFX::SetScreenMode(width, height, 8, 1);
    ASSERT_TRUE(ZephraGFX::GFXInit());
}

void GraphicsFixture::TearDown() {
    ZephraGFX::MovieClose();
    ZephraGFX::GFXShutDown();
    ZephraAudio::SoundShutDown();
    ZephraAudio::Platform = SavedSound;
    ZephraFile::FileSystemShutDown();
    ZephraGFX::Display = nullptr;
    ZephraOS::OS = SavedOS;
    scratch.reset();
}

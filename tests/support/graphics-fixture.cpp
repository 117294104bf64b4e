#include "tests/support/graphics-fixture.h"

#include <unistd.h>

#include <fstream>

#include "framework/zephra-app.h"
#include "framework/zephra-file.h"
#include "framework/zephra-gfx.h"
#include "framework/zephra-os.h"

void GraphicsFixture::StartGraphics(u16 width, u16 height) {
    static u32 serial = 0;
    dir = std::filesystem::temp_directory_path() / ("ostvale-gfx-" + std::to_string(getpid()) + "-" + std::to_string(++serial));
    std::filesystem::create_directories(dir);
    ZephraApp::ResetStatics();
    ZephraOS::OS = &os;
    ZephraGFX::Display = &display;
    ZephraGFX::SetScreenMode(width, height, 8, 1);
    ASSERT_TRUE(ZephraGFX::GFXInit());
}

void GraphicsFixture::TearDown() {
    ZephraGFX::GFXShutDown();
    ZephraFile::FileSystemShutDown();
    ZephraGFX::Display = nullptr;
    ZephraOS::OS = nullptr;
    std::filesystem::remove_all(dir);
}

void GraphicsFixture::WriteFile(const std::string& name, const std::vector<u8>& bytes) const {
    std::ofstream out(dir / name, std::ios::binary);
    out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
}

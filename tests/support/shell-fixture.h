// The game shell on the headless platform at its own screen of 240 x 240 at 16
// bits, with a fresh shell object, and the shell's pictures, font and click
// sounds loaded from the sample data as a game would set them up.
#pragma once
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "framework/zep-md5.h"
#include "framework/zephra-gfx.h"
#include "framework/zephra-os.h"
#include "shell/archive-class.h"
#include "shell/kestrum.h"
#include "tests/support/graphics-fixture.h"
#include "tests/support/sample-data.h"

class ShellFixture : public GraphicsFixture {
protected:
    // Picture slots of the shell's tiles; the font's glyphs take the top 256 slots.
    enum : u32 { KEYS = 10, STORED = 20, POINTER = 21, BUTTONS = 30, TEXT = 40, BACKGROUND = 50, SHEET = 99 };

    ArchiveClass clicks;

    void SetUp() override { StartShell(240, 240); }
    void TearDown() override {
        Kestrum.InitScores();
        Kestrum.Scores[Kestrum.ScoreEntries].Free();
        clicks.Free();
        GraphicsFixture::TearDown();
    }

    void StartShell(u16 width, u16 height) {
        StartGraphics(width, height, 16);
        std::destroy_at(&Kestrum);
        std::construct_at(&Kestrum);
        Kestrum.SetScreenMode(width, height, 16, 1);
        ZephraOS::InitKeyQueue();
        ZephraOS::InitMouseQueue();
        ZephraOS::InitTextQueue();
        ZephraOS::MouseX = ZephraOS::MouseY = 0;
    }

    static std::string ShellData(const char* name) { return SampleDataRoot() + "/data/shell/" + name; }

    // Cuts a picture of the sample data into across x down pieces, row by row, into
    // the slots from first; with alpha each piece gets soft edges from its colour key.
    static bool LoadPieces(const char* name, u32 first, u32 across, u32 down, bool alpha) {
        if (!ZephraGFX::LoadChunky(SHEET, ShellData(name).c_str(), 0)) return false;
        const s32 w = ZephraGFX::ChunkyWidth(SHEET) / (s32)across, h = ZephraGFX::ChunkyHeight(SHEET) / (s32)down;
        bool ok = true;
        for (u32 j = 0; j < down; ++j)
            for (u32 i = 0; i < across; ++i)
                ok = ZephraGFX::GrabChunky(first + j * across + i, SHEET, (s32)i * w, (s32)j * h, w, h,
                                           alpha ? 1 | 8 : 1, 0, ZephraGFX::COLOUR_BLACK) &&
                     ok;
        ZephraGFX::FreeChunky(SHEET);
        return ok;
    }

    // Everything the shell draws with, as a game sets it up.
    void LoadShellArt() {
        ASSERT_TRUE(LoadPieces("keys.tga", KEYS, 3, 1, false));
        ASSERT_TRUE(LoadPieces("pointer.tga", POINTER, 1, 1, true));
        ASSERT_TRUE(LoadPieces("buttons.tga", BUTTONS, 3, 1, true));
        ASSERT_TRUE(LoadPieces("textbox.tga", TEXT, 3, 1, true));
        ASSERT_TRUE(LoadPieces("frame.tga", BACKGROUND, 3, 3, false));
        ASSERT_TRUE(ZephraGFX::LoadChunky(SHEET, ShellData("font.tga").c_str(), 0));
        ZephraGFX::GrabFont(SHEET, 0, 0, 8, 11, 16, '!', '~', 0, 0, ZephraGFX::COLOUR_BLACK);
        ZephraGFX::FreeChunky(SHEET);
        ASSERT_EQ(ZephraGFX::FontHeight(), 11);
        const u32 ids[] = {KEYS, STORED, POINTER, BUTTONS, TEXT, BACKGROUND};
        for (u32 k = 0; k < KestrumClass::ChunkyCount; ++k) Kestrum.SetKestrumChunky(k, ids[k]);
    }

    // The five click sounds into slots 1 to 5.
    void LoadClicks() {
        ASSERT_EQ(clicks.LoadArchive(ShellData("clicks.dat").c_str()), 1);
        const char* names[] = {"shift.wav", "delete.wav", "ok.wav", "space.wav", "key.wav"};
        for (u32 k = 0; k < KestrumClass::SoundCount; ++k) {
            ASSERT_EQ(clicks.LoadArchiveSound((u16)(1 + k), names[k]), 1u) << names[k];
            Kestrum.SetKestrumSound(k, 1 + k);
        }
    }

    // The render target's pixels.
    static u16 Pixel(s32 x, s32 y) {
        return ((const u16*)ZephraGFX::ChunkyAddress(0))[(size_t)y * ZephraGFX::ChunkyWidth(0) + x];
    }
    static std::string FrameDigest() {
        ZepMD5 md5;
        md5.Update(ZephraGFX::ChunkyAddress(0), ZephraGFX::Chunky[0].DataSize());
        return md5.GetDigestString();
    }
    // With OSTVALE_SHOTS set, the frame is written there as name.ppm for a person to look at.
    static void SaveFrame(const char* name) {
        const char* dir = std::getenv("OSTVALE_SHOTS");
        if (!dir) return;
        const s32 w = ZephraGFX::ChunkyWidth(0), h = ZephraGFX::ChunkyHeight(0);
        std::ofstream out(std::string(dir) + "/" + name + ".ppm", std::ios::binary);
        out << "P6\n" << w << " " << h << "\n255\n";
        for (s32 y = 0; y < h; ++y)
            for (s32 x = 0; x < w; ++x) {
                u8 rgb[3];
                ZephraGFX::Get16BitRGB(Pixel(x, y), rgb[0], rgb[1], rgb[2]);
                out.write((const char*)rgb, 3);
            }
    }
};

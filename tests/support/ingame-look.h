// The panel widgets' world on the toolkit fixture's 200 x 200 screen: a display whose
// shading row r turns every pixel p into p + r, so that a probe tells which rows a pixel
// went through; interface sprites of one colour each where the widgets put them; a
// striped button texture (column x has colour 100 + x mod 8); and the game's eight
// element styles over the fixture font (styles 4..7 in the glyphs' own colours).
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/bob_resource.h"
#include "core/gfx_bob.h"
#include "core/global_game_data.h"
#include "display/x_display.h"
#include "gui/gui_style.h"
#include "tests/support/gui-fixture.h"
#include "tests/support/scratch-dir.h"

class IngameLook : public GuiFixture::GuiTest {
public:
    static constexpr u8 TEXTURE = 100;  // + column mod 8
    static constexpr u8 ICON = 200;
    static constexpr u16 TEXTURE_WIDTH = 64, TEXTURE_HEIGHT = 40;
    // The interface sprites the widgets put themselves, and their colours.
    static constexpr u16 PLACEHOLDER = 40, STOCK_BLOCK = 48, KNOB = 131;
    static constexpr u8 PLACEHOLDER_COLOUR = 240, STOCK_BLOCK_COLOUR = 248, KNOB_COLOUR = 231;

protected:
    void SetUp() override {
        GuiTest::SetUp();
        {
            ScratchDir empty;  // no display files: every table starts zero
            Display.Construct(1);
        }
        for (u32 r = 0; r < X_DISPLAY_SHADES; r++)
            for (u32 p = 0; p < 256; p++) Display.ShadingTable[r * 256 + p] = (u8)(p + r);
        SavedDisplay = lpDISPLAY;
        lpDISPLAY = &Display;
        std::vector<u8> stripes((size_t)TEXTURE_WIDTH * TEXTURE_HEIGHT);
        for (u32 i = 0; i < stripes.size(); i++) stripes[i] = (u8)(TEXTURE + i % TEXTURE_WIDTH % 8);
        Texture.Construct(TEXTURE_WIDTH, TEXTURE_HEIGHT, stripes.data());
        Icon = Solid(8, 6, ICON, true);
        Sprites.Construct(555);
        SavedSprites = lpGUIBOBRESOURCE;
        lpGUIBOBRESOURCE = &Sprites;
        AddSprite(PLACEHOLDER, Solid(6, 6, PLACEHOLDER_COLOUR, true));
        AddSprite(STOCK_BLOCK, Solid(4, 4, STOCK_BLOCK_COLOUR, false));
        AddSprite(KNOB, Solid(10, 12, KNOB_COLOUR, true));
        for (u8 s = 0; s < 8; s++) {
            GUI_STYLE style;
            style.Font = &font;
            style.OwnColours = s >= 4;
            for (u8 i = 0; i < 8; i++) style.Color[i] = GFX_COLOR{GuiFixture::Colour(s, i)};
            style.Texture = &Texture;
            desktop.DefineStyle(s, &style);
        }
    }

    void TearDown() override {
        lpGUIBOBRESOURCE = SavedSprites;
        lpDISPLAY = SavedDisplay;
        Sprites.Destruct();
        GuiTest::TearDown();
    }

    // A sprite of one colour, centred on its hot spot or not; it lives as long as the test.
    GFX_BOB* Solid(u16 w, u16 h, u8 colour, bool centred) {
        std::vector<u8> pixels((size_t)w * h, colour);
        Owned.push_back(std::make_unique<OwnedBob>());
        GFX_BOB* bob = &Owned.back()->Bob;
        bob->Construct(w, h, pixels.data());
        if (centred) bob->SetHotShot({-(s32)w / 2, -(s32)h / 2});
        return bob;
    }
    void AddSprite(u16 slot, const GFX_BOB* bob) { Sprites.AddBob(slot, bob); }

    // Runs a frame with the pointer away from everything.
    void Redraw() {
        MoveTo(199, 199);
        Frame();
    }
    // What the shading row did to a pixel that began as `before`.
    static u8 Row(u8 before, u32 row) { return (u8)(before + row); }

    struct OwnedBob {
        GFX_BOB Bob;
        ~OwnedBob() { Bob.Destruct(); }
    };
    std::vector<std::unique_ptr<OwnedBob>> Owned;
    X_DISPLAY Display;
    X_DISPLAY* SavedDisplay = nullptr;
    OwnedBob TextureBob;
    GFX_BOB& Texture = TextureBob.Bob;
    GFX_BOB* Icon = nullptr;
    BOB_RESOURCE Sprites;
    BOB_RESOURCE* SavedSprites = nullptr;
};

/*
 * Looks up icons, names, texts and remap tables at the edges of their ranges and checks whether a
 * pointer or null comes back. The rows are filled from the resources the world has loaded, and the
 * loop then compares them with null. The last part takes the two resource globals away for a
 * moment and has to put them back before the world is torn down.
 */
#include <gtest/gtest.h>

#include "core/bob_resource.h"
#include "core/global_game_data.h"
#include "core/text_lib.h"
#include "ingame/g_misc.h"
#include "tests/support/ingame-world.h"

namespace {

class Lookups : public IngameWorld {};

TEST_F(Lookups, EachRangeEndsAtItsTopAndNumbersPastTheResourcesFindNothing) {
    const u32 sprites = lpGUIBOBRESOURCE->GetCount();
    // Large unit icons start at sprite 520, so type 34 needs sprite 554 to exist.
    ASSERT_GE(sprites, 555u);
    const struct {
        const void* found;
        bool expected;
        const char* what;
    } rows[] = {
        {G_MISC_GetUnitIcon(34), true, "the last unit icon"},
        {G_MISC_GetLargeUnitIcon(34), true, "the last large unit icon"},
        {G_MISC_GetHouseIcon(28), true, "the last house icon"},
        {G_MISC_GetHouseMiniIcon(28), true, "the last small house icon"},
        {G_MISC_GetWareIcon(26), true, "the last ware icon"},
        {G_MISC_GetIconBob((u16)sprites), false, "one past the sprites"},
        {G_MISC_GetIconBob(0xFFFF), false, "the top sprite number"},
        {G_MISC_GetLargeUnitIcon(255), sprites > 520 + 255, "a unit type from a save"},
        {G_MISC_GetUnitName(34), true, "the last unit name"},
        {G_MISC_GetHouseName(28), true, "the last house name"},
        {G_MISC_GetWareName(26), true, "the last ware name"},
        {G_MISC_GetString(304), true, "the last text the interface names"},
        {G_MISC_GetString(5000), false, "past the texts"},
        {G_MISC_GetString(0xFFFF), false, "the top text number"},
        {G_MISC_GetRemapTable(32), true, "the last shading row"},
        {G_MISC_GetRemapTable(33), false, "one past the shading rows"},
        {G_MISC_GetRemapTable(256 + 4), true, "a row taken mod 256"},
        {G_MISC_GetGuiRemapTable(4), true, "the last effect row"},
        {G_MISC_GetGuiRemapTable(5), false, "one past the effect rows"},
    };
    for (const auto& r : rows) EXPECT_EQ(r.found != nullptr, r.expected) << r.what;
    // Effect row 3 must be the very same table as shading row 18, not a copy.
    EXPECT_EQ(G_MISC_GetGuiRemapTable(3), G_MISC_GetRemapTable(18));
    // The missing text is null, which is turned into an empty string here.
    EXPECT_STREQ(G_MISC_Printable(G_MISC_GetString(5000)), "");
    // Without a running game's resources every lookup finds nothing.
    BOB_RESOURCE* resource = lpGUIBOBRESOURCE;
    TEXT_LIB* library = lpNAME_LIBRARY;
    lpGUIBOBRESOURCE = nullptr;
    lpNAME_LIBRARY = nullptr;
    EXPECT_EQ(G_MISC_GetUnitIcon(0), nullptr);
    EXPECT_EQ(G_MISC_GetHouseName(0), nullptr);
    // The checks above are EXPECTs, which go on after a failure, so the globals are put back
    // either way.
    lpGUIBOBRESOURCE = resource;
    lpNAME_LIBRARY = library;
}

}  // namespace

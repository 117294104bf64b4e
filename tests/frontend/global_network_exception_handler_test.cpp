// The network error box: its text by kind, and the keys that close it.
#include "frontend/global_network_exception_handler.h"

#include <gtest/gtest.h>

#include "core/global_game_data.h"
#include "core/text_lib.h"
#include "core/z_main_desktop_multiplayer_struct.h"
#include "framework/zephra-endian.h"
#include "framework/zephra-os.h"
#include "frontend/sys_net_dplay.h"
#include "tests/support/frontend-fixture.h"

namespace {

class NetworkErrorBox : public FrontEndTest {
protected:
    u8 message[SYS_NET_SYSTEM_MESSAGE_SIZE] = {};
    std::string seen;  // the box's text while it stood
    u32 pauses = 0;

    std::unique_ptr<TEXT_LIB> texts;

    void SetUp() override {
        FrontEndTest::SetUp();
        UseSampleData();
        texts = std::make_unique<TEXT_LIB>("data/misc/text.eng");
        lpNAME_LIBRARY = texts.get();
        Z_MAIN_MULTIPLAYER_DATA = {};
        Z_MAIN_MULTIPLAYER_DATA.Slot[2].SetHuman(1);
        Z_MAIN_MULTIPLAYER_DATA.Slot[2].SetNetworkId(7);
        Z_MAIN_MULTIPLAYER_DATA.Slot[2].SetName("Brynja");
        ZephraEndian::PutLongLSB(message, SYS_NET_SYSTEM_TYPE);
        os.OnPause = [this](u32) {
            if (pauses++ == 0) seen = GLOBAL_EXCEPTION_TEXT_STRING ? GLOBAL_EXCEPTION_TEXT_STRING : "(none)";
        };
    }
    void TearDown() override {
        os.OnPause = nullptr;
        lpNAME_LIBRARY = nullptr;
        Z_MAIN_MULTIPLAYER_DATA = {};
        FrontEndTest::TearDown();
    }
    u32 Open(u8 kind, u32 player) {
        ZephraEndian::PutLongLSB(message + 48, player);
        return GLOBAL_NETWORK_EXCEPTION_HANDLER(kind, message, sizeof message, nullptr);
    }
};

TEST_F(NetworkErrorBox, APlayerNoSeatHoldsOpensNoBox) {
    EXPECT_EQ(Open(0, 9), 1u);
    EXPECT_EQ(pauses, 0u);
    EXPECT_EQ(GLOBAL_EXCEPTION_REMAP_FLAG, 0u);
    // A message too short to name anybody opens none either.
    EXPECT_EQ(GLOBAL_NETWORK_EXCEPTION_HANDLER(0, message, 51, nullptr), 1u);
}

TEST_F(NetworkErrorBox, SpaceClosesItAndF1TooWhenTheHostIsLost) {
    const struct {
        u8 Kind;
        u32 Key;
        u32 Result;
    } cases[] = {{0, ZEPKEY_SPACE, 1}, {1, ZEPKEY_SPACE, 1}, {2, ZEPKEY_SPACE, 1}, {2, ZEPKEY_F1, 0}};
    for (const auto& c : cases) {
        pauses = 0;
        os.PushKey(c.Key, true, os.Now + 30);
        os.PushKey(c.Key, false, os.Now + 40);
        EXPECT_EQ(Open(c.Kind, 7), c.Result) << (int)c.Kind;
        EXPECT_GT(pauses, 0u) << "it stands a while";
        if (c.Kind == 0) {
            EXPECT_NE(seen.find("Brynja"), std::string::npos) << seen;
        } else {
            EXPECT_EQ(seen, texts->GetString(c.Kind == 1 ? 481 : 482));
        }
        EXPECT_EQ(GLOBAL_EXCEPTION_TEXT_STRING, nullptr);
        EXPECT_EQ(GLOBAL_EXCEPTION_REMAP_FLAG, 0u);
    }
    // F1 does not close a box about a player who left.
    pauses = 0;
    os.PushKey(ZEPKEY_F1, true, os.Now + 30);
    os.PushKey(ZEPKEY_F1, false, os.Now + 40);
    os.PushKey(ZEPKEY_SPACE, true, os.Now + 200);
    os.PushKey(ZEPKEY_SPACE, false, os.Now + 210);
    EXPECT_EQ(Open(0, 7), 1u);
    EXPECT_GE(pauses, 15u);
}

}  // namespace

// The multiplayer screens on the sample data over the in-process network: the desktop is
// one machine of the session, and the test plays the others through raw session ends that
// speak the lobby's packages by hand. Every machine is serviced whenever anything waits,
// as machines of their own would be meanwhile.
#pragma once
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/main_game_setting.h"
#include "core/sys_net_exchange.h"
#include "core/z_main_desktop_multiplayer_struct.h"
#include "framework/zephra-endian.h"
#include "framework/zephra-net.h"
#include "frontend/sys_net_dplay.h"
#include "frontend/z_main_desktop.h"
#include "frontend/z_main_listbox_window.h"
#include "tests/support/frontend-fixture.h"
#include "tests/support/loopback-link.h"

// A package of the lobby: the header's type and length, little-endian, then the payload.
inline std::vector<u8> LobbyPackage(u32 type, const std::vector<u8>& payload = {}) {
    std::vector<u8> p(56, 0);
    ZephraEndian::PutLongLSB(p.data(), type);
    ZephraEndian::PutLongLSB(p.data() + 9, (u32)payload.size());
    p.insert(p.end(), payload.begin(), payload.end());
    return p;
}

inline std::vector<u8> RecordBytes(const Z_MAIN_DESKTOP_MULTIPLAYER_STRUCT& r) {
    const u8* b = (const u8*)&r;
    return std::vector<u8>(b, b + sizeof r);
}

// Another machine of the session, played by the test.
struct LobbyPeer {
    ZepNetSession Net;
    std::vector<std::vector<u8>> Got;  // the packages that came, in order
    // Answers a package as it comes, as the machine's own program would.
    std::function<void(LobbyPeer&, const std::vector<u8>&)> Answer;

    void Take() {
        Net.Update();
        ZepNetEvent e;
        while (Net.Receive(e)) {
            if (e.Kind != ZEPNET_PACKAGE) continue;
            Got.push_back(e.Bytes);
            if (Answer) Answer(*this, e.Bytes);
        }
    }
    static u32 TypeOf(const std::vector<u8>& p) { return p.size() >= 4 ? ZephraEndian::GetLongLSB(p.data()) : ~0u; }
    void Send(u32 type, const std::vector<u8>& payload = {}, u32 to = ZEPNET_ALL) {
        const std::vector<u8> p = LobbyPackage(type, payload);
        Net.Send(to, p.data(), (u32)p.size(), true);
    }
    void SendRaw(const std::vector<u8>& bytes) { Net.Send(ZEPNET_ALL, bytes.data(), (u32)bytes.size(), true); }
    // The packages of a type that came.
    std::vector<std::vector<u8>> Of(u32 type) {
        Take();
        std::vector<std::vector<u8>> out;
        for (const auto& p : Got)
            if (TypeOf(p) == type) out.push_back(p);
        return out;
    }
};

class LobbyTest : public FrontEndTest {
protected:
    LoopbackNetwork net;
    std::vector<std::unique_ptr<LobbyPeer>> peers;
    NetGeneric* savedPlatform = nullptr;
    ZEPNET_SETTINGS savedSettings;
    Z_MAIN_NET_TIMING savedTimes;
    SYS_NET_TIMING savedLimits;
    char savedName[sizeof GLOBAL_GAME_SETTINGS.PlayerName] = {};

    void SetUp() override {
        FrontEndTest::SetUp();
        UseSampleData();
        savedPlatform = ZephraNet::Platform;
        savedSettings = ZephraNet::Settings;
        savedTimes = Z_MAIN_NET_TIMES;
        savedLimits = SYS_NET_TIMES;
        ZephraNet::Platform = &net;
        ZephraNet::Settings = ZEPNET_SETTINGS();
        SYS_NET_TIMES.Limit = 3000;
        Z_MAIN_NET_TIMES.TransferPause = 20;
        Z_MAIN_MULTIPLAYER_DATA = {};
        std::memcpy(savedName, GLOBAL_GAME_SETTINGS.PlayerName, sizeof savedName);
        std::strcpy(GLOBAL_GAME_SETTINGS.PlayerName, "Host");
        os.OnPause = [this](u32) { Service(); };
    }
    void TearDown() override {
        os.OnPause = nullptr;
        peers.clear();
        desktop.reset();
        ZephraNet::Platform = savedPlatform;
        ZephraNet::Settings = savedSettings;
        Z_MAIN_NET_TIMES = savedTimes;
        SYS_NET_TIMES = savedLimits;
        std::memcpy(GLOBAL_GAME_SETTINGS.PlayerName, savedName, sizeof savedName);
        FrontEndTest::TearDown();
    }

    void Service() {
        if (desktop && desktop->GetSession()) desktop->GetSession()->Service();
        for (auto& p : peers) p->Take();
    }
    // Frames, with the clock moving on as it does between frames.
    void Frames(u32 n, u32 ms = 20) {
        for (u32 i = 0; i < n; i++) {
            Frame();
            Service();
            os.Advance(ms);
        }
    }
    u8 Screen() const { return desktop->GetCurrentScreen(); }
    std::string Status() const {
        const Z_MAIN_TEXT_VIEW* v = desktop->GetStatusView();
        return v && v->GetText() ? v->GetText() : "";
    }
    // Goes to a screen as the commands would, its list filled.
    void GoTo(u8 screen) {
        desktop->RequestScreen(screen);
        Frames(2);
    }

    // The desktop hosts a session on this computer and sits in its lobby.
    void HostLobby() {
        Open();
        GoTo(Z_MAIN_SCREEN_PROVIDERS);
        GoTo(Z_MAIN_SCREEN_CREATE);
        desktop->AccessCommand(61, GUI_EVENT_LEFT_CLICK, 0);
        Frames(2);
        ASSERT_EQ(Screen(), Z_MAIN_SCREEN_LOBBY);
    }
    // A machine of the test joins the first session on this computer.
    LobbyPeer& Join(const char* name) {
        peers.push_back(std::make_unique<LobbyPeer>());
        LobbyPeer& p = *peers.back();
        std::vector<ZepNetSessionInfo> found;
        p.Net.Search(ZEPNET_THIS_COMPUTER, NetAddress{}, found);
        EXPECT_FALSE(found.empty());
        EXPECT_TRUE(!found.empty() && p.Net.Join(found[0], Z_MAIN_VERSION) && p.Net.AddPlayer(name));
        Frames(2);
        return p;
    }
    // A machine of the test hosts a session; the desktop joins it and sits in its lobby.
    LobbyPeer& JoinPeerHost() {
        peers.push_back(std::make_unique<LobbyPeer>());
        LobbyPeer& host = *peers.back();
        EXPECT_TRUE(host.Net.Create("Hall(V1.0)", "Master", 6, Z_MAIN_VERSION));
        Open();
        GoTo(Z_MAIN_SCREEN_PROVIDERS);
        GoTo(Z_MAIN_SCREEN_SESSIONS);
        desktop->AccessCommand(58, GUI_EVENT_LEFT_CLICK, 0);
        Frames(2);
        EXPECT_EQ(Screen(), Z_MAIN_SCREEN_LOBBY);
        return host;
    }
    // A lobby record as a host would send it: slot 0 the host's, the others free and open up
    // to the count.
    static Z_MAIN_DESKTOP_MULTIPLAYER_STRUCT Record(u8 count) {
        Z_MAIN_DESKTOP_MULTIPLAYER_STRUCT r = {};
        for (u8 s = 0; s < Z_MAIN_MULTIPLAYER_SLOTS; s++) {
            r.Slot[s].Slot = s;
            r.Slot[s].SetOpen(s < count);
            r.Slot[s].SetName(s < count ? "- open seat -" : "- closed -");
        }
        r.Slot[0].SetHuman(1);
        r.Slot[0].SetHost(1);
        r.Slot[0].SetNetworkId(ZEPNET_HOST_ID);
        r.Slot[0].SetName("Master");
        r.WaresLevel = 1;
        r.MapPlayerCount = count;
        return r;
    }
    static std::vector<u8> Byte(u8 b) { return {b}; }
};

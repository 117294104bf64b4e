// The session layer of several machines of one network game inside one program: a star
// around the host, as the real session layer keeps it, whose packages arrive when the
// virtual clock has reached their time. A test scripts each package's delay, and so the
// order in which they arrive; it can send raw events and make machines leave.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/z_services.h"
#include "framework/zephra-os.h"

class LoopbackNet : public Z_SERVICES {
public:
    struct SENT {
        u8 From;
        u8 To;
        std::vector<u8> Bytes;
        u32 Guaranteed;
    };

    // Milliseconds a package takes, by its serial number (0 first) and its way; 0 when unset.
    std::function<u32(u32 serial, u8 from, u8 to)> Delay;
    // Every package sent, in the order sent.
    std::vector<SENT> Sent;

    ~LoopbackNet() override {
        for (END& e : Ends) delete e.Session;
    }
    // A machine's session as the game holds it: a pointer only this double looks behind.
    struct SESSION {
        u32 OwnPlayerId;
        u32 Host;
    };
    static SYS_NET_DPLAY* Handle(SESSION* s) { return reinterpret_cast<SYS_NET_DPLAY*>(s); }
    static SESSION* Of(SYS_NET_DPLAY* s) { return reinterpret_cast<SESSION*>(s); }

    // The session of the machine in a lobby slot; its player id is 100 + slot.
    SYS_NET_DPLAY* Join(u8 slot, bool host) {
        END e;
        e.Session = new SESSION{100u + slot, host ? 1u : 0u};
        e.Slot = slot;
        Ends.push_back(std::move(e));
        return Handle(Ends.back().Session);
    }
    // An event for the machine in a slot, as if it came now.
    void Deliver(u8 to, Z_NET_EVENT event) {
        if (END* e = AtSlot(to)) e->Inbox.emplace(ZephraOS::Time(), std::move(event));
    }
    // The machine in the slot is gone: the others hear it.
    void Leave(u8 slot) {
        END* e = AtSlot(slot);
        if (!e || !e->Open) return;
        e->Open = false;
        for (END& other : Ends)
            if (&other != e && other.Open) other.Inbox.emplace(ZephraOS::Time(), Event(Z_NET_LEFT, slot));
    }

    u32 GetOwnPlayerId(SYS_NET_DPLAY* session) override { return Of(session)->OwnPlayerId; }
    u32 IsHost(SYS_NET_DPLAY* session) override { return Of(session)->Host; }
    void DeleteSession(SYS_NET_DPLAY* session) override {
        for (size_t i = 0; i < Ends.size(); i++) {
            if (Handle(Ends[i].Session) != session) continue;
            Leave(Ends[i].Slot);
            delete Ends[i].Session;
            Ends.erase(Ends.begin() + (long)i);
            return;
        }
    }
    u32 SendMessageToServer(SYS_NET_DPLAY* session, const u8* data, u32 length, u32 guaranteed) override {
        END* from = Find(session);
        END* host = Host();
        if (!from || !from->Open || !host || host == from) return 0;
        return Post(*from, *host, data, length, guaranteed);
    }
    // A client reaches the host alone.
    u32 SendMessageToAll(SYS_NET_DPLAY* session, const u8* data, u32 length, u32 guaranteed) override {
        END* from = Find(session);
        if (!from || !from->Open) return 0;
        if (!from->Session->Host) return SendMessageToServer(session, data, length, guaranteed);
        for (END& to : Ends)
            if (&to != from && to.Open) Post(*from, to, data, length, guaranteed);
        return 1;
    }
    u32 SendMessageToSlot(SYS_NET_DPLAY* session, u8 slot, const u8* data, u32 length, u32 guaranteed) override {
        END* from = Find(session);
        END* to = AtSlot(slot);
        if (!from || !from->Open || !to || !to->Open || to == from) return 0;
        if (!from->Session->Host && !to->Session->Host) return 0;
        return Post(*from, *to, data, length, guaranteed);
    }
    u32 ReceiveMessage(SYS_NET_DPLAY* session, Z_NET_EVENT& event) override {
        END* e = Find(session);
        if (!e || !e->Open || e->Inbox.empty() || e->Inbox.begin()->first > ZephraOS::Time()) return 0;
        event = std::move(e->Inbox.begin()->second);
        e->Inbox.erase(e->Inbox.begin());
        return 1;
    }
    void Disconnect(SYS_NET_DPLAY* session) override {
        if (END* e = Find(session)) Leave(e->Slot);
    }
    // The machine is gone, as if it had left: every other machine hears it, the host too.
    void Expel(SYS_NET_DPLAY* session, u8 slot, const char*) override {
        END* from = Find(session);
        END* e = AtSlot(slot);
        if (!from || !from->Session->Host || !e || e == from || !e->Open) return;
        Expelled.push_back(slot);
        Leave(slot);
    }
    // The slots the host expelled, in order.
    std::vector<u8> Expelled;
    // The host cuts the machine off, and everybody hears it; a client hears its host gone.
    void DropSlot(SYS_NET_DPLAY* session, u8 slot) override {
        END* e = Find(session);
        if (!e || !e->Open) return;
        Drops.push_back({e->Slot, slot});
        if (e->Session->Host)
            Leave(slot);
        else
            e->Inbox.emplace(ZephraOS::Time(), Event(Z_NET_LEFT, slot));
    }
    // Who dropped whom, in order.
    std::vector<std::pair<u8, u8>> Drops;
    // A machine is there until it has left.
    u32 IsConnected(SYS_NET_DPLAY*, u8 slot) override {
        const END* e = AtSlot(slot);
        return !e || e->Open;
    }

private:
    struct END {
        SESSION* Session = nullptr;
        u8 Slot = 0;
        bool Open = true;
        // By arrival time; packages of one time in the order sent.
        std::multimap<u32, Z_NET_EVENT> Inbox;
    };
    std::vector<END> Ends;
    u32 Serial = 0;

    static Z_NET_EVENT Event(u8 kind, u8 slot) {
        Z_NET_EVENT e;
        e.Kind = kind;
        e.Slot = slot;
        return e;
    }
    END* Find(SYS_NET_DPLAY* session) {
        for (END& e : Ends)
            if (Handle(e.Session) == session) return &e;
        return nullptr;
    }
    END* AtSlot(u8 slot) {
        for (END& e : Ends)
            if (e.Slot == slot) return &e;
        return nullptr;
    }
    END* Host() {
        for (END& e : Ends)
            if (e.Session->Host && e.Open) return &e;
        return nullptr;
    }
    u32 Post(END& from, END& to, const u8* data, u32 length, u32 guaranteed) {
        Sent.push_back({from.Slot, to.Slot, std::vector<u8>(data, data + length), guaranteed});
        Z_NET_EVENT e = Event(Z_NET_PACKAGE, from.Slot);
        e.Bytes.assign(data, data + length);
        const u32 delay = Delay ? Delay(Serial, from.Slot, to.Slot) : 0;
        Serial++;
        to.Inbox.emplace(ZephraOS::Time() + delay, std::move(e));
        return 1;
    }
};

// Makes a session layer the game's for the lifetime of the object and gives back the one
// before.
struct ScopedSessionServices {
    explicit ScopedSessionServices(Z_SERVICES* services) : Old(lpZSERVICES) { lpZSERVICES = services; }
    ~ScopedSessionServices() { lpZSERVICES = Old; }
    ScopedSessionServices(const ScopedSessionServices&) = delete;
    ScopedSessionServices& operator=(const ScopedSessionServices&) = delete;
    Z_SERVICES* Old;
};

// The transfer of a saved network game: the host sends its save in chunks of 4000 bytes, one
// chunk a frame, each sent until every client has it; each machine writes the same
// "data/save/temp.sav", from which the game resumes. What a client is sent is checked
// before it is stored: the size announced once, each chunk of the length its place asks for
// and inside the save.
#include <algorithm>
#include <cstring>

#include "core/endian_convert.h"
#include "core/global_game_data.h"
#include "core/ostvale-main.h"
#include "core/sys_net_exchange.h"
#include "core/z_main_desktop_multiplayer_struct.h"
#include "framework/zephra-endian.h"
#include "framework/zephra-file.h"
#include "framework/zephra-mem.h"
#include "framework/zephra-os.h"
#include "framework/zephra-string.h"
#include "frontend/sys_net_dplay.h"
#include "frontend/z_main_desktop.h"
#include "frontend/z_main_text_button.h"
#include "gui/z_main_text_view.h"

namespace {

// Carries a saved network game from the host to its clients and starts it on every machine. The
// host loads and adjusts the save in InitGameTransfer, then goes from one awaited message to the
// next: transfer, size, chunks, end. A client answers through WorkOnOpening and MessageHandlerB,
// collects the chunks in SaveBuffer and writes them out in UpdateGameTransfer, which drives both
// sides each frame. SaveBuffer, ChunkCount and ChunkIndex together tell how far the transfer is,
// so the order in which they change matters.
enum : u16 { TEXT_TITLE = 48, TEXT_CANCEL = 49, TEXT_PROGRESS = 50 };
enum : u16 { CMD_CANCEL = 77 };
enum : u32 {
    TYPE_TRANSFER = 7,
    TYPE_SIZE = 8,
    TYPE_READY = 9,
    TYPE_DONE = 10,
    TYPE_CHUNK = 11,
    TYPE_CHUNK_ACK = 12,
    TYPE_END = 13,
    TYPE_ACK = 14,
};

const char* const RESUME_SAVE = "data/save/temp.sav";
const char* const RESUME_WRITING = "data/save/temp.new";
constexpr u32 STATE = sizeof(GLOBAL_GAME_DATA_STRUCT);
// Map numbers from here on stand for saved games: map 53 is read from gamem003.sav.
constexpr u32 FIRST_SAVED = 50;

// A client gives its host twice the host's own wait: the host may itself be waiting that
// long for another client, which it then lets go.
u32 ClientLimit() { return 2 * SYS_NET_TIMES.Limit; }

// Rounds up: 10000 bytes make 3 chunks, 8000 exactly 2.
u16 ChunksOf(u32 size) { return (u16)((size + Z_MAIN_CHUNK_SIZE - 1) / Z_MAIN_CHUNK_SIZE); }

// The last chunk takes what is left: of 10000 bytes in 3 chunks, two have 4000 and the last 2000.
// The count must come from ChunksOf for the same size, or the subtraction gives a wrong length.
u32 ChunkLength(u16 index, u16 count, u32 size) {
    return index + 1u == count ? size - Z_MAIN_CHUNK_SIZE * (count - 1u) : Z_MAIN_CHUNK_SIZE;
}

// The save whole under its name, or nothing there: it is written aside and then renamed.
bool WriteResumeSave(const u8* bytes, u32 size) {
    int* file = ZephraFile::FileOpen(RESUME_WRITING, ZEPFILE_WRITE);
    if (!file) return false;
    const bool written = ZephraFile::FileWrite(file, bytes, (s32)size) == (s32)size;
    // Closed before the result is looked at, so a short write releases the file too and the rename
    // comes after the close.
    const bool closed = ZephraFile::FileClose(file);
    // The tests stop at the first failure, so an incomplete file never takes the name of the
    // resume save.
    if (!written || !closed || !ZephraFile::FileRename(RESUME_WRITING, RESUME_SAVE)) {
        ZephraFile::FileDelete(RESUME_WRITING);
        return false;
    }
    return true;
}

}  // namespace

// A null SaveBuffer is also a state: it tells the host that all chunks are taken, and a client's
// handler that no chunk may be stored.
void Z_MAIN_DESKTOP::FreeSave() {
    ZephraMemory::FreeMemory(SaveBuffer);
    SaveBuffer = nullptr;
    SavePosition = 0;
}

// Handles the messages of both roles. Admit yields the body in p and size, while the type is read
// from the start of the package. A message that does not fit the role, the sender or the stage is
// counted in Refused and changes nothing else.
void Z_MAIN_DESKTOP::MessageHandlerB(u8* package, u32 length) {
    const u8* p = nullptr;
    u32 size = 0;
    if (!Admit(package, length, p, size)) return;
    const u32 type = ZephraEndian::GetLongLSB(package);
    const u32 sender = Session->GetLastSenderId();
    const bool host = Session->HostFlag != 0;
    const bool fromHost = !host && sender == ZEPNET_HOST_ID;
    auto refuse = [this] { Refused++; };
    // An acknowledgement names the sender's own slot.
    auto senderSlot = [&](u32 slot) {
        // The range is tested first, since the slot number comes from the message and indexes the
        // table.
        return slot < Z_MAIN_MULTIPLAYER_SLOTS && Z_MAIN_MULTIPLAYER_DATA.Slot[slot].Human() &&
               Z_MAIN_MULTIPLAYER_DATA.Slot[slot].NetworkId() == sender;
    };
    switch (type) {
        case TYPE_SIZE: {
            // ChunkCount leaves Z_MAIN_NO_CHUNKS here, so a second announcement in the same
            // transfer is refused and cannot change the size under a buffer already allocated.
            if (!fromHost || size != 6 || ChunkCount != Z_MAIN_NO_CHUNKS) return refuse();
            const u16 count = ZephraEndian::GetWordLSB(p);
            const u32 bytes = ZephraEndian::GetLongLSB(p + 2);
            // Count and size must agree: 10000 bytes are accepted with 3 chunks and no other
            // number.
            if (bytes == 0 || bytes > Z_MAIN_MAX_SAVE_SIZE || count != ChunksOf(bytes)) return refuse();
            ChunkCount = count;
            SaveSize = bytes;
            return;
        }
        case TYPE_READY:
        case TYPE_DONE:
        case TYPE_ACK:
            if (!host || size != 1 || !senderSlot(p[0])) return refuse();
            // Ready answers the transfer message, done answers the size and later the end. All set
            // the same mark, so the host resets the marks before each wait.
            Acknowledged[p[0]] = 1;
            return;
        case TYPE_CHUNK: {
            if (!fromHost || size < 4 || !SaveBuffer || ChunkCount == Z_MAIN_NO_CHUNKS) return refuse();
            const u16 index = ZephraEndian::GetWordLSB(p);
            const u16 chunk = ZephraEndian::GetWordLSB(p + 2);
            // For a save of 10000 bytes, chunk 2 must announce 2000 bytes and the body must hold
            // 2004.
            if (index >= ChunkCount || chunk != ChunkLength(index, ChunkCount, SaveSize) || size != 4u + chunk)
                return refuse();
            // A chunk ahead of its turn is dropped unanswered, as storing it would leave a gap.
            // One already stored falls through to the answer, so a host that missed the first
            // acknowledgement can go on.
            if (index > ChunkIndex) return;
            if (index == ChunkIndex) {
                if (SavePosition + chunk > SaveSize) return refuse();
                std::memcpy(SaveBuffer + SavePosition, p + 4, chunk);
                SavePosition += chunk;
                ChunkIndex++;
                // Only a new chunk restarts the wait; repeats of an old one do not.
                LastProgress = ZephraOS::Time();
            }
            u8 answer[4];
            ZephraEndian::PutWordLSB(answer, index);
            ZephraEndian::PutWordLSB(answer + 2, OwnSlot());
            SendMessage(TYPE_CHUNK_ACK, answer, sizeof answer);
            return;
        }
        case TYPE_CHUNK_ACK:
            if (!host || size != 4 || !senderSlot(ZephraEndian::GetWordLSB(p + 2))) return refuse();
            // A late answer to an earlier chunk must not count for the one now being sent.
            if (ZephraEndian::GetWordLSB(p) == ChunkIndex) Acknowledged[ZephraEndian::GetWordLSB(p + 2)] = 1;
            return;
        case TYPE_END:
            // Only once the save is written.
            if (!fromHost || size || SaveBuffer || ChunkCount == Z_MAIN_NO_CHUNKS || ChunkIndex != ChunkCount)
                return refuse();
            ChunkCount = Z_MAIN_NO_CHUNKS;
            TransferDone = 1;
            return;
        default: return;
    }
}

void Z_MAIN_DESKTOP::InitGameTransfer() {
    const s32 X = Z_MAIN_X_START, Y = Z_MAIN_Y_START;
    auto view = [&](s32 y, const char* text) {
        auto* v = new Z_MAIN_TEXT_VIEW();
        v->Construct(SYS_RECT::Of(X + 270, y, 260, 24), text, 0, 0, Z_MAIN_ALIGN_CENTRED);
        return Add(v);
    };
    view(Y + 220, GetText(TEXT_TITLE));
    ProgressView = view(Y + 268, "");
    view(Y + 316, "");
    Add(new Z_MAIN_TEXT_BUTTON(SYS_RECT::Of(X + 270, Y + 360, 260, 34), CMD_CANCEL, TEXT_CANCEL, 0, GUI_NO_ACCESS_KEY));
    FreeSave();
    ChunkIndex = 0;
    // Means that no size is known yet, which the handler needs to accept an announcement.
    ChunkCount = Z_MAIN_NO_CHUNKS;
    SaveSize = 0;
    TransferDone = 0;
    Opening = OPENED;
    // Nothing of an earlier transfer is resumed.
    ZephraFile::FileDelete(RESUME_SAVE);
    if (!Session) return;
    const u8 own = OwnSlot();
    if (own == 255) return GiveUp("This machine has no seat in the saved game.");
    if (!Session->HostFlag) {
        // A client loads nothing here. WorkOnOpening takes over and lets the pause pass before it
        // reports ready.
        Opening = OPENING_PAUSE;
        OpeningSince = ZephraOS::Time();
        return;
    }
    u32 others = 0;
    for (const Z_MAIN_MULTIPLAYER_SLOT& slot : Z_MAIN_MULTIPLAYER_DATA.Slot)
        others += slot.Human() && slot.NetworkId() != Session->OwnPlayerId;
    char path[40];
    ZephraString::StringPrint(path, sizeof path, "data/save/gamem%3.3u.sav", Z_MAIN_MULTIPLAYER_DATA.MapNumber() - FIRST_SAVED);
    int* file = ZephraFile::FileOpen(path, ZEPFILE_READ);
    if (!file) return GiveUp("The saved game cannot be read.");
    const s32 size = ZephraFile::FileSize(file);
    // The lower limit covers the copy of STATE bytes below, the upper is the one clients hold the
    // announced size to. Outside them SaveBuffer stays null from FreeSave and the read counts as
    // failed.
    if (size >= (s32)STATE && size <= (s32)Z_MAIN_MAX_SAVE_SIZE) SaveBuffer = (u8*)ZephraMemory::AllocMemory((u32)size, 0);
    const bool read = SaveBuffer && ZephraFile::FileRead(file, SaveBuffer, size, 0) == size;
    ZephraFile::FileClose(file);
    if (!read) return GiveUp("The saved game cannot be read.");
    SaveSize = (u32)size;
    // A saved player whose seat is empty takes no part in the resumed game.
    GLOBAL_GAME_DATA_STRUCT state;
    std::memcpy(&state, SaveBuffer, STATE);
    // The players are changed in the machine's byte order, and the second conversion restores that
    // of the file before the state goes back into the buffer.
    EndianConvert_GLOBAL_GAME_DATA_STRUCT(&state);
    for (u8 s = 0; s < Z_MAIN_MULTIPLAYER_SLOTS; s++)
        if (state.Player[s].TakesPart && !Z_MAIN_MULTIPLAYER_DATA.Slot[s].Human()) state.Player[s].TakesPart = 0;
    EndianConvert_GLOBAL_GAME_DATA_STRUCT(&state);
    std::memcpy(SaveBuffer, &state, STATE);
    // Written after the change and before anything is sent, so the host's file and the chunks come
    // from the same bytes.
    if (!WriteResumeSave(SaveBuffer, SaveSize)) return GiveUp("The saved game cannot be written.");
    // With no other human player there is nobody to send to, and the game starts at once.
    if (!others) {
        FreeSave();
        StartNetworkGame();
        return;
    }
    ChunkCount = ChunksOf(SaveSize);
    ResetAcknowledged();
    // The last argument names the step that follows the wait: AnnounceSize, then SendChunks.
    AwaitAll(TYPE_TRANSFER, (const u8*)&Z_MAIN_MULTIPLAYER_DATA, sizeof Z_MAIN_MULTIPLAYER_DATA,
             Z_MAIN_DESKTOP_MESSAGE_HANDLER_B, &Z_MAIN_DESKTOP::AnnounceSize);
}

void Z_MAIN_DESKTOP::AnnounceSize() {
    // Two bytes of count and four of size, the 6 bytes the client's handler insists on.
    u8 announce[6];
    ZephraEndian::PutWordLSB(announce, ChunkCount);
    ZephraEndian::PutLongLSB(announce + 2, SaveSize);
    ResetAcknowledged();
    AwaitAll(TYPE_SIZE, announce, sizeof announce, Z_MAIN_DESKTOP_MESSAGE_HANDLER_B, &Z_MAIN_DESKTOP::SendChunks);
}

// Sends nothing itself: with the wait over and SaveBuffer set, UpdateGameTransfer sends the first
// chunk.
void Z_MAIN_DESKTOP::SendChunks() {
    SavePosition = 0;
    ShowStatus(" ");
}

void Z_MAIN_DESKTOP::ChunkTaken() {
    // The position moves before the index, because the length is that of the chunk just taken. A
    // save of 10000 bytes goes through 4000, 8000 and 10000.
    SavePosition += ChunkLength(ChunkIndex, ChunkCount, SaveSize);
    ChunkIndex++;
    // Freeing the buffer turns UpdateGameTransfer from sending chunks to sending the end.
    if (ChunkIndex == ChunkCount) FreeSave();
}

void Z_MAIN_DESKTOP::TransferEnded() {
    ChunkCount = Z_MAIN_NO_CHUNKS;
    TransferDone = 1;
    StartNetworkGame();
}

// The client's steps before the first chunk: pause, report ready, wait for the size, pause, answer
// it. Returns true while it has used the frame, and false once Opening is OPENED.
bool Z_MAIN_DESKTOP::WorkOnOpening() {
    if (Opening == OPENED) return false;
    const Z_MAIN_NET_TIMING& t = Z_MAIN_NET_TIMES;
    Session->WorkOnMessages(Z_MAIN_DESKTOP_MESSAGE_HANDLER_B);
    const u32 now = ZephraOS::Time();
    const u8 own = OwnSlot();
    switch (Opening) {
        case OPENING_PAUSE:
            if (now - OpeningSince < t.TransferPause) return true;
            SendMessage(TYPE_READY, &own, 1);
            Opening = OPENING_SIZE;
            OpeningSince = now;
            return true;
        case OPENING_SIZE:
            // Set by the handler, which ran at the top of this call.
            if (ChunkCount != Z_MAIN_NO_CHUNKS) {
                Opening = OPENING_ANSWER;
                OpeningSince = now;
            } else if (!Session->InSession() || now - OpeningSince >= ClientLimit()) {
                Opening = OPENED;
                GiveUp("The host sends no saved game.");
            }
            return true;
        default:
            if (now - OpeningSince < t.TransferPause) return true;
            SendMessage(TYPE_DONE, &own, 1);
            Opening = OPENED;
            // The size is known only now. The buffer is in place before the next call handles
            // messages, and a chunk handled earlier would have been refused.
            SaveBuffer = (u8*)ZephraMemory::AllocMemory(SaveSize, 0);
            if (!SaveBuffer) {
                GiveUp("There is no room for the saved game.");
                return true;
            }
            SavePosition = 0;
            LastProgress = now;
            ShowStatus(" ");
            return true;
    }
}

void Z_MAIN_DESKTOP::UpdateGameTransfer() {
    if (ProgressView) {
        // With 1 of 3 chunks taken this shows 33. After the end ChunkCount is back at
        // Z_MAIN_NO_CHUNKS, and TransferDone keeps the display at 100.
        const bool known = ChunkCount && ChunkCount != Z_MAIN_NO_CHUNKS;
        char text[32];
        Z_MAIN_FormatOne(text, sizeof text, GetText(TEXT_PROGRESS), nullptr,
                         known ? ChunkIndex * 100 / ChunkCount : TransferDone ? 100 : 0);
        ProgressView->SetText(text);
    }
    // As long as a wait is running nothing new is sent, so chunks go out strictly one after
    // another.
    if (WorkOnAwait()) return;
    if (!Session || RequestedScreen != CurrentScreen) return;
    if (Session->HostFlag) {
        if (SaveBuffer) {
            const u32 length = ChunkLength(ChunkIndex, ChunkCount, SaveSize);
            // Index, length, then the bytes: the client checks both numbers before it copies.
            std::vector<u8> chunk(4 + length);
            ZephraEndian::PutWordLSB(chunk.data(), ChunkIndex);
            ZephraEndian::PutWordLSB(chunk.data() + 2, (u16)length);
            std::memcpy(chunk.data() + 4, SaveBuffer + SavePosition, length);
            ResetAcknowledged();
            AwaitAll(TYPE_CHUNK, chunk.data(), (u32)chunk.size(), Z_MAIN_DESKTOP_MESSAGE_HANDLER_B,
                     &Z_MAIN_DESKTOP::ChunkTaken);
        } else if (ChunkCount != Z_MAIN_NO_CHUNKS) {
            // No buffer but a count still set: every chunk is taken and the end remains to be
            // told. TransferEnded clears the count, so this does not run again.
            ResetAcknowledged();
            AwaitAll(TYPE_END, nullptr, 0, Z_MAIN_DESKTOP_MESSAGE_HANDLER_B, &Z_MAIN_DESKTOP::TransferEnded);
        }
        return;
    }
    if (WorkOnOpening()) return;
    if (SaveBuffer && ChunkIndex == ChunkCount) {
        const bool written = WriteResumeSave(SaveBuffer, SaveSize);
        // The handler refuses the end while the buffer exists, so a client confirms it only with
        // its save on disk.
        FreeSave();
        if (!written) return GiveUp("The saved game cannot be written.");
        LastProgress = ZephraOS::Time();
        return;
    }
    if (TransferDone) {
        const u8 own = OwnSlot();
        // Answers the end message, for which the host is waiting before it starts its own game.
        if (own != 255) SendMessage(TYPE_DONE, &own, 1);
        StartNetworkGame();
        return;
    }
    Session->WorkOnMessages(Z_MAIN_DESKTOP_MESSAGE_HANDLER_B);
    if (!Session->InSession()) return GiveUp("The connection to the host is lost.");
    // Covers a host that is still connected but silent, measured from the last new chunk or from
    // the writing of the save.
    if (ZephraOS::Time() - LastProgress > ClientLimit()) GiveUp("The host sends no more of the saved game.");
}

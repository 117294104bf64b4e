// The on-screen keyboard: four rows of keys drawn from a three-piece key strip,
// typing into the framework's text queue with a click sound per key kind.
#include "framework/zephra-audio.h"
#include "framework/zephra-gfx.h"
#include "framework/zephra-os.h"
#include "framework/zephra-string.h"
#include "shell/kestrum.h"

// Rows are padded to equal length with '~', which gets no width and so takes no room on screen.
// The characters '<', '@' and '_' mark special keys and cannot be typed themselves.
const char KestrumClass::KeyBoardKeys[KeyRows][KeyColumns + 1] = {
    "1234567890-=<~",
    "qwertyuiop()'~",
    "asdfghjkl;.@~~",
    "_zxcvbnm /~~~~",
};

namespace {

enum : char { NO_KEY = '~', DELETE_KEY = '<', OK_KEY = '@', SHIFT_KEY = '_', SPACE_KEY = ' ' };
enum : u8 { TEXT_BACKSPACE = 8, TEXT_RETURN = 13, TEXT_SPACE = 32 };
enum : u8 { PRINT_CENTRED = 1 };

constexpr s32 KeyGap = 2;
constexpr s32 FirstRowTop = 230;
constexpr s32 RowStep = 19;
constexpr s32 KeyHeight = 17;  // a key's bottom lies this far below its top
constexpr s32 PieceWidth = 13;
constexpr s32 ShadowOffset = 3;
constexpr u32 ClickFrames = 5;

}  // namespace

// Writes the key's label, at most two characters and the NUL, and returns its width in pixels; 0
// means there is no key at this place.
s32 KestrumClass::MakeStringAndWidth(char* label, int column, int row) {
    label[0] = 0;
    if (row < 0 || row >= (int)KeyRows || column < 0 || column >= (int)KeyColumns) return 0;
    const char key = KeyBoardKeys[row][column];
    switch (key) {
        case NO_KEY: return 0;
        case SPACE_KEY: ZephraString::StringCopyZ(label, 3, " "); return 39;
        case DELETE_KEY: ZephraString::StringCopyZ(label, 3, "<<"); break;
        case OK_KEY: ZephraString::StringCopyZ(label, 3, "OK"); break;
        case SHIFT_KEY: ZephraString::StringCopyZ(label, 3, "Sh"); break;
        default:
            label[0] = (char)ZephraString::ToUpper((u8)key);
            label[1] = 0;
    }
    // Measured on the capital label before any lowering below, so keys keep their size and place
    // when the label case changes. A label 6 wide gives 12, raised to 15; one 40 wide gives 46,
    // cut to 39.
    s32 width = ZephraGFX::FontWidth(label, 0) + 6;
    width = width < 15 ? 15 : width > 39 ? 39 : width;
    // Only one-character labels are lowered; "OK" and "Sh" keep their case.
    if (!CapitalKeyLabels && label[1] == 0) label[0] = (char)ZephraString::ToLower((u8)label[0]);
    return width;
}

void KestrumClass::PlayKestrumSound(u32 k) {
    // A negative id marks a sound that is not there, and the call is then silent.
    if (k >= SoundCount || SoundIds[k] < 0) return;
    const u32 id = (u32)SoundIds[k];
    if (ZephraAudio::ValidSound(id)) ZephraAudio::PlaySound(id, 0, 100, 0, 0);
}

// Draws the keyboard and handles a click in one pass, so it has to run once per frame for the
// press animation to run down. Each row is measured first, to centre it, then drawn and hit-tested
// key by key.
void KestrumClass::OnScreenKeyboard(int click, bool keepShift) {
    if (!KeyboardShown) return;
    if (ClickDepth > 0) --ClickDepth;
    const s32 keys = ChunkyIds[KESTRUM_CHUNKY_KEYS];
    const s32 mx = ZephraOS::MouseX, my = ZephraOS::MouseY;
    for (s32 r = 0; r < (s32)KeyRows; ++r) {
        char label[4];
        s32 widths[KeyColumns];
        // Starts one gap short because n keys have n - 1 gaps between them: three keys 15 wide
        // give -2 + 3 * 17 = 49.
        s32 total = -KeyGap;
        for (s32 c = 0; c < (s32)KeyColumns; ++c) {
            widths[c] = MakeStringAndWidth(label, c, r);
            if (widths[c]) total += widths[c] + KeyGap;
        }
        s32 x = (ScreenWidth - total) / 2;
        const s32 top = FirstRowTop + RowStep * r;
        for (s32 c = 0; c < (s32)KeyColumns; ++c) {
            const s32 w = widths[c];
            if (!w) continue;
            const char key = KeyBoardKeys[r][c];
            // Numbers the key across all rows, so ClickedKey can single out one key.
            const s32 place = r * (s32)KeyColumns + c;
            if (click) {
                if (mx > x && mx < x + w && my > top && my < top + KeyHeight) {
                    ClickedKey = place;
                    ClickDepth = ClickFrames;
                    switch (key) {
                        case DELETE_KEY:
                            PlayKestrumSound(KESTRUM_SOUND_DELETE);
                            ZephraOS::AddTextKey(TEXT_BACKSPACE);
                            break;
                        case OK_KEY:
                            PlayKestrumSound(KESTRUM_SOUND_OK);
                            ZephraOS::AddTextKey(TEXT_RETURN);
                            // After OK or a space the next letter is a capital; an ordinary key
                            // uses the shift up, and delete leaves it as it was.
                            ShiftPending = 1;
                            break;
                        case SHIFT_KEY:
                            PlayKestrumSound(KESTRUM_SOUND_SHIFT);
                            ShiftPending = !ShiftPending;
                            break;
                        case SPACE_KEY:
                            PlayKestrumSound(KESTRUM_SOUND_SPACE);
                            ZephraOS::AddTextKey(TEXT_SPACE);
                            ShiftPending = 1;
                            break;
                        default:
                            PlayKestrumSound(KESTRUM_SOUND_KEY);
                            ZephraOS::AddTextKey(ShiftPending ? ZephraString::ToUpper((u8)key) : (u8)key);
                            ShiftPending = 0;
                    }
                }
                // Runs for each key of a clicked frame, hit or not, so the shift is on again after
                // any click and the shift key cannot turn it off.
                if (keepShift) ShiftPending = 1;
            }
            // The clicked key sinks and comes back: ClickDepth is set to 5 on the click and falls
            // by one per call, giving offsets 2, 2, 1, 1, 0.
            const s32 d = place == ClickedKey ? (s32)ClickDepth / 2 : 0;
            // The buffer is shared by the row and still holds another key's label from the
            // measuring loop or the previous key.
            MakeStringAndWidth(label, c, r);
            // Without a key strip the labels are still printed and the keys still answer clicks.
            if (keys >= 0) {
                const s32 sx = x + ShadowOffset - d, sy = top + ShadowOffset - d;
                // Up to 26 pixels the two ends cover the key, overlapping if need be. At 30 the
                // middle spans 13 to 26 and the right end, drawn last, covers 17 to 30; at 39 the
                // three pieces just meet.
                const bool middle = w > 2 * PieceWidth;
                ZephraGFX::Blit((u32)keys, sx, sy, ZEPBLIT_SHADE, ZephraGFX::COLOUR_BLACK, -1);
                if (middle)
                    ZephraGFX::Blit((u32)keys + 1, sx + PieceWidth, sy, ZEPBLIT_SHADE, ZephraGFX::COLOUR_BLACK, -1);
                ZephraGFX::Blit((u32)keys + 2, x + w - PieceWidth + ShadowOffset - d, sy, ZEPBLIT_SHADE,
                                ZephraGFX::COLOUR_BLACK, -1);
                ZephraGFX::Blit((u32)keys, x + d, top + d, 0, ZephraGFX::COLOUR_WHITE, -1);
                if (middle) ZephraGFX::Blit((u32)keys + 1, x + PieceWidth + d, top + d, 0, ZephraGFX::COLOUR_WHITE, -1);
                ZephraGFX::Blit((u32)keys + 2, x + w - PieceWidth + d, top + d, 0, ZephraGFX::COLOUR_WHITE, -1);
            }
            ZephraGFX::FontPrint((u16)(x + w / 2 + d), (u16)(top + 1 + d), label, PRINT_CENTRED,
                                 ZephraGFX::COLOUR_WHITE, -1);
            x += w + KeyGap;
        }
    }
}

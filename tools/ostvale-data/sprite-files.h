// File images of the game's sprite formats, written from first principles: the sprite
// record (u16 width, u16 height, s32 hot x, s32 hot y, little-endian, then the pixels row
// by row), sprite resources (".rx": u32 count, a presence byte per slot, the records of the
// filled slots in slot order) and fonts (".fnt": u16 character height, u16 space width,
// s32 spacing, 256 presence bytes, the glyph records in code order).
#pragma once
#include <optional>
#include <vector>

#include "framework/zephra-types.h"

// An 8-bit sprite; 0 is transparent. The hot spot is added to the position it is drawn at.
struct SpriteImage {
    u16 Width = 0;
    u16 Height = 0;
    s32 HotX = 0;
    s32 HotY = 0;
    std::vector<u8> Pixels;

    SpriteImage() = default;
    SpriteImage(u16 width, u16 height, s32 hotX = 0, s32 hotY = 0)
        : Width(width), Height(height), HotX(hotX), HotY(hotY), Pixels((size_t)width * height) {}

    void Plot(s32 x, s32 y, u8 colour) {
        if (x >= 0 && y >= 0 && x < Width && y < Height) Pixels[(size_t)y * Width + x] = colour;
    }
    u8 At(s32 x, s32 y) const {
        return x >= 0 && y >= 0 && x < Width && y < Height ? Pixels[(size_t)y * Width + x] : 0;
    }
};

std::vector<u8> SpriteRecord(const SpriteImage& sprite);

// A sprite resource of a fixed number of slots, each empty or holding a sprite.
class SpriteResourceImage {
public:
    explicit SpriteResourceImage(u32 count) : Slots(count) {}

    // False for a slot past the count.
    bool Set(u32 slot, SpriteImage sprite);
    const SpriteImage* Get(u32 slot) const { return slot < Slots.size() && Slots[slot] ? &*Slots[slot] : nullptr; }
    u32 Count() const { return (u32)Slots.size(); }
    std::vector<u8> Bytes() const;

private:
    std::vector<std::optional<SpriteImage>> Slots;
};

struct FontImage {
    u16 CharHeight = 0;
    u16 SpaceWidth = 0;
    s32 Spacing = 0;
    std::optional<SpriteImage> Glyph[256];

    std::vector<u8> Bytes() const;
};

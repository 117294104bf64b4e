/*
 * Turns sprites, sprite sets and fonts held in memory into the bytes of their files. Both
 * containers write all presence bytes before the first record, so a reader knows which slot each
 * record belongs to.
 */
#include "tools/ostvale-data/sprite-files.h"

#include "tools/ostvale-data/byte-image.h"

std::vector<u8> SpriteRecord(const SpriteImage& sprite) {
    ByteImage out;
    out.U16LE(sprite.Width);
    out.U16LE(sprite.Height);
    out.U32LE((u32)sprite.HotX);
    out.U32LE((u32)sprite.HotY);
    // A record stores no pixel count, so Pixels must hold exactly Width times Height bytes or
    // every later record shifts.
    out.Append(sprite.Pixels);
    return out.Bytes;
}

bool SpriteResourceImage::Set(u32 slot, SpriteImage sprite) {
    if (slot >= Slots.size()) return false;
    Slots[slot] = std::move(sprite);
    return true;
}

std::vector<u8> SpriteResourceImage::Bytes() const {
    ByteImage out;
    out.U32LE((u32)Slots.size());
    for (const auto& slot : Slots) out.Bytes.push_back(slot ? 1 : 0);
    for (const auto& slot : Slots)
        if (slot) out.Append(SpriteRecord(*slot));
    return out.Bytes;
}

std::vector<u8> FontImage::Bytes() const {
    ByteImage out;
    out.U16LE(CharHeight);
    out.U16LE(SpaceWidth);
    out.U32LE((u32)Spacing);
    for (const auto& glyph : Glyph) out.Bytes.push_back(glyph ? 1 : 0);
    for (const auto& glyph : Glyph)
        if (glyph) out.Append(SpriteRecord(*glyph));
    return out.Bytes;
}

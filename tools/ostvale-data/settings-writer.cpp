// "setup.cfg" beside the data folder: '!', key, blank, value; CR LF line ends.
#include <string>

#include "tools/ostvale-data/byte-image.h"
#include "tools/ostvale-data/data-writer.h"

namespace {

bool WriteSettings(const std::string& root) {
    // In the game's own order, with a player's choices in place of some defaults.
    ByteImage file;
    file.Text("!MOUSE_SPEED 2 \r\n"
              "!SOUND_VOLUME 39312 \r\n"
              "!MIDI_VOLUME 49140 \r\n"
              "!CD_VOLUME 26208 \r\n"
              "!MUSIC_TYPE 2 \r\n"
              "!PALETTE 3 \r\n"
              "!AUTOSAVE 1 \r\n"
              "!SCROLLING 0 \r\n"
              "!PLAYER_NAME Wenna Stillbrook\r\n",
              false);
    return WriteDataFile(root, "setup.cfg", file.Bytes);
}

}  // namespace

OSTVALE_DATA_WRITER("settings", WriteSettings);

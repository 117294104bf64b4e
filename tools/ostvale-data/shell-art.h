// The game shell's pictures, drawn here in true colour: pure black is the colour
// key, so no drawn pixel is black.
#pragma once
#include "tools/ostvale-data/picture-files.h"

// Oak button with iron caps: three 16 x 22 pieces side by side (left end, middle, right end).
TrueColourPicture ShellButtonStrip();
// Parchment text box with rolled ends: three 16 x 22 pieces.
TrueColourPicture ShellTextStrip();
// Wooden key cap: three 13 x 18 pieces.
TrueColourPicture ShellKeyStrip();
// The frame of the default screen: nine 32 x 32 tiles as a 3 x 3 square (a stone
// frame on dark wood planks; the edges and the middle repeat seamlessly).
TrueColourPicture ShellFrameTiles();
// An arrow pointer with its tip at the top-left pixel.
TrueColourPicture ShellPointer();
// A font sheet of the characters '!' to '~' in cells of ShellFontCellWidth x
// ShellFontCellHeight, ShellFontCellsPerRow to a row.
TrueColourPicture ShellFontSheet();
constexpr u16 ShellFontCellWidth = 8;
constexpr u16 ShellFontCellHeight = 11;
constexpr u16 ShellFontCellsPerRow = 16;

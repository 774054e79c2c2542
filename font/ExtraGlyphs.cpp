/*
 * Builds the glyphs beyond the classic set from two constant tables, one pairing a classic capital
 * with an accent and one holding five-row drawings, and paints them into the font image. Both
 * tables pass through add, which stacks accent, body and lower mark into eight rows and stores one
 * entry for the capital and one for the small form. The result is sorted by character on first
 * use, then shared read-only by lookup and painting. Composed bodies are read from the classic
 * font's bit table, so a change to a classic capital also changes its accented forms.
 */
#include "font/ExtraGlyphs.h"

#include "font/BitmapFont.h"
#include "tables/FontTable.h"

#include <algorithm>

namespace render {
namespace {

// The values index accentShapes, so both must keep the same order; a name added to just one of
// them would shift the later accents onto the wrong drawings. `none` has a blank shape, so letters
// without an accent need no branch.
enum Accent {
    none,
    grave,
    acute,
    circumflex,
    tilde,
    diaeresis,
    ring,
    macron,
    breve,
    dotAbove,
    doubleAcute,
    caron,
    cedilla,
    ogonek
};

// Rows 0 and 1 above the letter, row 7 below it.
struct AccentShape {
    // above[0] is the cell's top row. Shapes that leave above[1] blank, such as the diaeresis,
    // keep an unlit row between the mark and the letter.
    const char* above[2];
    const char* below;
};
// The tilde, for example, becomes 01001 (9) in row 0 and 10110 (22) in row 1.
constexpr AccentShape accentShapes[] = {
    {{".....", "....."}, "....."}, // none
    {{".X...", "..X.."}, "....."}, // grave
    {{"...X.", "..X.."}, "....."}, // acute
    {{"..X..", ".X.X."}, "....."}, // circumflex
    {{".X..X", "X.XX."}, "....."}, // tilde
    {{".X.X.", "....."}, "....."}, // diaeresis
    {{".XXX.", ".X.X."}, "....."}, // ring
    {{".XXX.", "....."}, "....."}, // macron
    {{".X.X.", "..X.."}, "....."}, // breve
    {{"..X..", "....."}, "....."}, // dot above
    {{"..X.X", ".X.X."}, "....."}, // double acute
    {{".X.X.", "..X.."}, "....."}, // caron
    {{".....", "....."}, "..XX."}, // cedilla
    {{".....", "....."}, "...XX"}, // ogonek
};

// A classic capital with an accent; `small` (0 for none) is drawn the same, narrow. A capital
// of 0 is a small letter alone.
struct Composed {
    char32_t capital, small;
    // Must be a character of the classic table, `!` to `_`, since classicRows turns it straight
    // into a bit position.
    char base;
    Accent accent;
};
// Small forms are written out because no single offset fits: 32 for 0xC0 and 0xE0, 1 for 0x100 and
// 0x101, while Ÿ is 0x178 and ÿ is 0xFF. Entries may stand in any order, as buildGlyphs sorts the
// result.
constexpr Composed composed[] = {
    {0xC0, 0xE0, 'A', grave},         {0xC1, 0xE1, 'A', acute},        {0xC2, 0xE2, 'A', circumflex},
    {0xC3, 0xE3, 'A', tilde},         {0xC4, 0xE4, 'A', diaeresis},    {0xC5, 0xE5, 'A', ring},
    {0xC7, 0xE7, 'C', cedilla},       {0xC8, 0xE8, 'E', grave},        {0xC9, 0xE9, 'E', acute},
    {0xCA, 0xEA, 'E', circumflex},    {0xCB, 0xEB, 'E', diaeresis},    {0xCC, 0xEC, 'I', grave},
    {0xCD, 0xED, 'I', acute},         {0xCE, 0xEE, 'I', circumflex},   {0xCF, 0xEF, 'I', diaeresis},
    {0xD1, 0xF1, 'N', tilde},         {0xD2, 0xF2, 'O', grave},        {0xD3, 0xF3, 'O', acute},
    {0xD4, 0xF4, 'O', circumflex},    {0xD5, 0xF5, 'O', tilde},        {0xD6, 0xF6, 'O', diaeresis},
    {0xD9, 0xF9, 'U', grave},         {0xDA, 0xFA, 'U', acute},        {0xDB, 0xFB, 'U', circumflex},
    {0xDC, 0xFC, 'U', diaeresis},     {0xDD, 0xFD, 'Y', acute},        {0x178, 0xFF, 'Y', diaeresis},
    {0x100, 0x101, 'A', macron},      {0x102, 0x103, 'A', breve},      {0x104, 0x105, 'A', ogonek},
    {0x106, 0x107, 'C', acute},       {0x108, 0x109, 'C', circumflex}, {0x10A, 0x10B, 'C', dotAbove},
    {0x10C, 0x10D, 'C', caron},       {0x10E, 0x10F, 'D', caron},      {0x112, 0x113, 'E', macron},
    {0x114, 0x115, 'E', breve},       {0x116, 0x117, 'E', dotAbove},   {0x118, 0x119, 'E', ogonek},
    {0x11A, 0x11B, 'E', caron},       {0x11C, 0x11D, 'G', circumflex}, {0x11E, 0x11F, 'G', breve},
    {0x120, 0x121, 'G', dotAbove},    {0x122, 0x123, 'G', cedilla},    {0x124, 0x125, 'H', circumflex},
    {0x128, 0x129, 'I', tilde},       {0x12A, 0x12B, 'I', macron},     {0x12C, 0x12D, 'I', breve},
    {0x12E, 0x12F, 'I', ogonek},      {0x130, 0, 'I', dotAbove},       {0, 0x131, 'I', none},
    {0x134, 0x135, 'J', circumflex},  {0x136, 0x137, 'K', cedilla},    {0, 0x138, 'K', none},
    {0x139, 0x13A, 'L', acute},       {0x13B, 0x13C, 'L', cedilla},    {0x13D, 0x13E, 'L', caron},
    {0x143, 0x144, 'N', acute},       {0x145, 0x146, 'N', cedilla},    {0x147, 0x148, 'N', caron},
    {0, 0x149, 'N', acute},           {0x14C, 0x14D, 'O', macron},     {0x14E, 0x14F, 'O', breve},
    {0x150, 0x151, 'O', doubleAcute}, {0x154, 0x155, 'R', acute},      {0x156, 0x157, 'R', cedilla},
    {0x158, 0x159, 'R', caron},       {0x15A, 0x15B, 'S', acute},      {0x15C, 0x15D, 'S', circumflex},
    {0x15E, 0x15F, 'S', cedilla},     {0x160, 0x161, 'S', caron},      {0x162, 0x163, 'T', cedilla},
    {0x164, 0x165, 'T', caron},       {0x168, 0x169, 'U', tilde},      {0x16A, 0x16B, 'U', macron},
    {0x16C, 0x16D, 'U', breve},       {0x16E, 0x16F, 'U', ring},       {0x170, 0x171, 'U', doubleAcute},
    {0x172, 0x173, 'U', ogonek},      {0x174, 0x175, 'W', circumflex}, {0x176, 0x177, 'Y', circumflex},
    {0x179, 0x17A, 'Z', acute},       {0x17B, 0x17C, 'Z', dotAbove},   {0x17D, 0x17E, 'Z', caron},
};

// Letters and signs of their own shape, five rows, with an accent where they have one.
struct Drawn {
    // The field chosen also sets the width: signs such as £ stand under `capital` to be drawn
    // wide, the ASCII characters and lone small letters such as ß under `small` to be drawn
    // narrow.
    char32_t capital, small;
    const char* rows[5];
    Accent accent;
};
// Ð and Đ share a drawing but need an entry each, because glyphs are looked up by code point.
constexpr Drawn drawn[] = {
    {0xC6, 0xE6, {".XXXX", "X.X..", "XXXXX", "X.X..", "X.XXX"}, none},   // Æ
    {0xD0, 0xF0, {"XXXX.", ".X..X", "XXX.X", ".X..X", "XXXX."}, none},   // Ð
    {0x110, 0x111, {"XXXX.", ".X..X", "XXX.X", ".X..X", "XXXX."}, none}, // Đ
    {0xD8, 0xF8, {".XXXX", "X..XX", "X.X.X", "XX..X", "XXXX."}, none},   // Ø
    {0xDE, 0xFE, {"X....", "XXXX.", "X...X", "XXXX.", "X...."}, none},   // Þ
    {0, 0xDF, {".XXX.", "X...X", "X.XX.", "X...X", "X.XX."}, none},      // ß
    {0x126, 0x127, {"X...X", "XXXXX", "X...X", "XXXXX", "X...X"}, none}, // Ħ
    {0x132, 0x133, {"X.XXX", "X...X", "X...X", "X.X.X", "X.XX."}, none}, // Ĳ
    {0x13F, 0x140, {"X....", "X....", "X.X..", "X....", "XXXXX"}, none}, // Ŀ
    {0x141, 0x142, {"X....", "X.X..", "XX...", "X....", "XXXXX"}, none}, // Ł
    {0x14A, 0x14B, {"X.XX.", "XX..X", "X...X", "X...X", "X..X."}, none}, // Ŋ
    {0x152, 0x153, {".XXXX", "X.X..", "X.XXX", "X.X..", ".XXXX"}, none}, // Œ
    {0x166, 0x167, {"XXXXX", "..X..", ".XXX.", "..X..", "..X.."}, none}, // Ŧ
    {0, 0x17F, {"..XX.", ".X...", ".X...", ".X...", ".X..."}, none},     // ſ
    {0xA1, 0, {"..X..", ".....", "..X..", "..X..", "..X.."}, none},      // ¡
    {0xA3, 0, {"..XX.", ".X...", "XXXX.", ".X...", "XXXXX"}, none},      // £
    {0xA7, 0, {".XXX.", "X....", ".XXX.", "....X", ".XXX."}, none},      // §
    {0xA9, 0, {".XXX.", "X.XXX", "XX..X", "X.XXX", ".XXX."}, none},      // ©
    {0xAB, 0, {".....", "..X.X", ".X.X.", "..X.X", "....."}, none},      // «
    {0xB0, 0, {".XX..", "X..X.", ".XX..", ".....", "....."}, none},      // °
    {0xB4, 0, {"...X.", "..X..", ".....", ".....", "....."}, none},      // ´
    {0xB7, 0, {".....", ".....", "..X..", ".....", "....."}, none},      // ·
    {0xBB, 0, {".....", "X.X..", ".X.X.", "X.X..", "....."}, none},      // »
    {0xBF, 0, {"..X..", ".....", "..X..", ".X...", "..XXX"}, none},      // ¿
    {0xD7, 0, {"X...X", ".X.X.", "..X..", ".X.X.", "X...X"}, none},      // ×
    {0xF7, 0, {"..X..", ".....", "XXXXX", ".....", "..X.."}, none},      // ÷
    {0x2018, 0, {"...X.", "..X..", ".....", ".....", "....."}, none},    // ‘
    {0x2019, 0, {"..X..", ".X...", ".....", ".....", "....."}, none},    // ’
    {0x201C, 0, {"..X.X", ".X.X.", ".....", ".....", "....."}, none},    // “
    {0x201D, 0, {".X.X.", "X.X..", ".....", ".....", "....."}, none},    // ”
    {0x2013, 0, {".....", ".....", ".XXX.", ".....", "....."}, none},    // –
    {0x2014, 0, {".....", ".....", "XXXXX", ".....", "....."}, none},    // —
    {0, '`', {".X...", "..X..", ".....", ".....", "....."}, none},
    {0, '_', {".....", ".....", ".....", ".....", "XXXXX"}, none},
    {0, '{', {"..XX.", "..X..", ".X...", "..X..", "..XX."}, none},
    {0, '|', {"..X..", "..X..", "..X..", "..X..", "..X.."}, none},
    {0, '}', {".XX..", "..X..", "...X.", "..X..", ".XX.."}, none},
    {0, '~', {".....", ".X...", "X.X.X", "...X.", "....."}, none},
};

// Shifts the pixels in from the left, so the first ends in bit 4 and the fifth in bit 0: "X.XX."
// gives binary 10110, 22. The row must have five characters; any but `X` counts as unlit.
std::uint8_t rowBits(const char* row) {
    std::uint8_t bits = 0;
    for (int x = 0; x < 5; ++x) bits = static_cast<std::uint8_t>(bits << 1 | (row[x] == 'X'));
    return bits;
}

// The five rows of a classic glyph, from the classic table.
std::array<std::uint8_t, 5> classicRows(char character) {
    // `A` is glyph 65 - 33 = 32, so its pixels start at bit 32 * 25 = 800, the lowest bit of byte
    // 100.
    const int glyph = character - '!', tableBits = static_cast<int>(sizeof glyphBits) * 8;
    std::array<std::uint8_t, 5> rows{};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            const int bit = glyph * 25 + y * 5 + x;
            // The bound is tested before the byte is read: glyph 62 runs to bit 1574, past the
            // 1568 bits the table holds.
            const bool lit = bit < tableBits && ((glyphBits[bit / 8] >> (bit % 8)) & 1) != 0;
            // The table keeps the leftmost pixel in the lowest bit, a row keeps it in bit 4;
            // shifting the pixels in one at a time reverses them.
            rows[static_cast<std::size_t>(y)] =
                static_cast<std::uint8_t>(rows[static_cast<std::size_t>(y)] << 1 | lit);
        }
    return rows;
}

// The cell a character of the second table is painted in: its own code point, or for the marks
// and the moved characters of ASCII the place the font's table gives.
char32_t cellOf(char32_t character) {
    // A character in neither list keeps its code point, so É stays in cell 0xC9. A new glyph whose
    // code lies outside the image needs a place in one of these lists, since paintExtraGlyphs
    // takes the cell as given.
    for (const tables::CellPlace& place : tables::markCells)
        if (place.character == character) return place.cell;
    for (const tables::CellPlace& place : tables::builtInMovedCells)
        if (place.character == character) return place.cell;
    return character;
}

// Fills the rows once and pushes a copy for each form, so the two differ just in character, cell
// and width. É and é both get 2 and 4 in rows 0 and 1 for the acute, and the body of `E` below.
void add(std::vector<ExtraGlyph>& glyphs, char32_t capital, char32_t small,
         const std::array<std::uint8_t, 5>& body, Accent accent) {
    ExtraGlyph glyph{};
    const AccentShape& shape = accentShapes[accent];
    glyph.rows[0] = rowBits(shape.above[0]);
    glyph.rows[1] = rowBits(shape.above[1]);
    // The body starts below the accent's two rows and ends at row 6. A larger raise would run it
    // into row 7, which the next assignment overwrites.
    for (int y = 0; y < 5; ++y)
        glyph.rows[static_cast<std::size_t>(tables::raisedRows + y)] = body[static_cast<std::size_t>(y)];
    glyph.rows[7] = rowBits(shape.below);
    // Capitals and signs are drawn wide; small letters, and the characters of ASCII that lie
    // above `Z`, narrow, as the classic font draws lower case.
    for (const auto& [character, wide] : {std::pair{capital, true}, std::pair{small, false}}) {
        // Zero marks a missing form, as with ß, which has no capital here; without this test a
        // glyph for character 0 would enter the table.
        if (character == 0) continue;
        glyph.character = character;
        glyph.cell = cellOf(character);
        glyph.wide = wide;
        glyphs.push_back(glyph);
    }
}

std::vector<ExtraGlyph> buildGlyphs() {
    std::vector<ExtraGlyph> glyphs;
    for (const Composed& c : composed) add(glyphs, c.capital, c.small, classicRows(c.base), c.accent);
    for (const Drawn& d : drawn) {
        std::array<std::uint8_t, 5> body{};
        for (std::size_t y = 0; y < body.size(); ++y) body[y] = rowBits(d.rows[y]);
        add(glyphs, d.capital, d.small, body, d.accent);
    }
    // findExtraGlyph searches by halving and relies on this order, which the tables do not have:
    // `~` stands last in `drawn`.
    std::sort(glyphs.begin(), glyphs.end(),
              [](const ExtraGlyph& a, const ExtraGlyph& b) { return a.character < b.character; });
    return glyphs;
}

} // namespace

// The vector is not changed once built, so the pointers findExtraGlyph hands out stay valid as
// long as the static itself.
const std::vector<ExtraGlyph>& extraGlyphs() {
    static const std::vector<ExtraGlyph> glyphs = buildGlyphs();
    return glyphs;
}

const ExtraGlyph* findExtraGlyph(char32_t character) {
    const std::vector<ExtraGlyph>& glyphs = extraGlyphs();
    auto found = std::lower_bound(glyphs.begin(), glyphs.end(), character,
                                  [](const ExtraGlyph& g, char32_t c) { return g.character < c; });
    // lower_bound gives the first glyph not below `character`, which may be a different one: for
    // `A` (65) it is `_` (95), the lowest in the table, so the answer is null. The end test must
    // come before the dereference.
    return found != glyphs.end() && found->character == character ? &*found : nullptr;
}

// Needs a buffer of the whole font image, zeroed beforehand, because it sets lit pixels and leaves
// the others as they are.
void paintExtraGlyphs(std::uint8_t* pixels) {
    using namespace tables;
    for (const ExtraGlyph& glyph : extraGlyphs()) {
        // The image's first cell row belongs to code 16, hence the minus one: cell 0xC9 (201) is
        // column 9, row 11, so its glyph starts at x = 73, y = 88.
        const int column = static_cast<int>(glyph.cell % fontCellColumns),
                  row = static_cast<int>(glyph.cell / fontCellColumns) - 1;
        // All eight rows are visited, to include the accent and the mark below, but just five
        // columns; column 0 and columns 6 and 7 of the cell stay unlit and keep neighbours apart.
        for (int y = 0; y < fontCellSize; ++y)
            for (int x = 0; x < 5; ++x)
                if ((glyph.rows[static_cast<std::size_t>(y)] >> (4 - x) & 1) != 0)
                    pixels[(row * fontCellSize + y) * fontImageWidth + column * fontCellSize + 1 + x] = 255;
    }
}

} // namespace render

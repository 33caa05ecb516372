/*
 * Holds a small bitmap font as text patterns and turns strings into widths or lists of pixel
 * positions. Both the measuring and the placing look characters up in the same table, skip those
 * it lacks and move on by the glyph's width plus one, so a text measured with TextWidth takes that
 * same width when Pixels lays it out. Nothing is drawn here; the caller gives the pixels their
 * colour.
 */
#include "controls/frontpanel/CPixelFont.h"

#include <array>
#include <string_view>

namespace {

struct Glyph
{
    char16_t ch;
    const char* rows; // kHeight rows of equal width, separated by "|"
};

// Keep the count equal to the number of entries: a spare element would have null rows and match
// the null character. Capitals and small letters are separate entries, and J and Q, for example,
// are absent.
constexpr std::array<Glyph, 57> kGlyphs = {{
    {u'A', ".#.|#.#|###|#.#|#.#"},   {u'B', "##.|#.#|##.|#.#|##."},   {u'C', ".##|#..|#..|#..|.##"},
    {u'D', "##.|#.#|#.#|#.#|##."},   {u'E', "###|#..|##.|#..|###"},   {u'F', "###|#..|##.|#..|#.."},
    {u'G', ".##|#..|#.#|#.#|.##"},   {u'H', "#.#|#.#|###|#.#|#.#"},   {u'I', "###|.#.|.#.|.#.|###"},
    {u'K', "#.#|#.#|##.|#.#|#.#"},   {u'L', "#..|#..|#..|#..|###"},
    {u'M', "#...#|##.##|#.#.#|#...#|#...#"}, {u'N', "#..#|##.#|#.##|#..#|#..#"},
    {u'O', ".#.|#.#|#.#|#.#|.#."},   {u'P', "##.|#.#|##.|#..|#.."},   {u'R', "##.|#.#|##.|#.#|#.#"},
    {u'S', ".##|#..|.#.|..#|##."},   {u'T', "###|.#.|.#.|.#.|.#."},   {u'U', "#.#|#.#|#.#|#.#|###"},
    {u'V', "#.#|#.#|#.#|#.#|.#."},   {u'W', "#...#|#...#|#.#.#|#.#.#|.#.#."},
    {u'X', "#.#|#.#|.#.|#.#|#.#"},   {u'Y', "#.#|#.#|.#.|.#.|.#."},   {u'Z', "###|..#|.#.|#..|###"},
    {u'0', ".#.|#.#|#.#|#.#|.#."},   {u'1', ".#.|##.|.#.|.#.|###"},   {u'2', "##.|..#|.#.|#..|###"},
    {u'3', "##.|..#|.#.|..#|##."},   {u'4', "#.#|#.#|###|..#|..#"},   {u'5', "###|#..|##.|..#|##."},
    {u'6', ".##|#..|###|#.#|###"},   {u'7', "###|..#|.#.|.#.|.#."},   {u'8', "###|#.#|###|#.#|###"},
    {u'9', "###|#.#|###|..#|##."},
    {u'a', "...|.##|#.#|#.#|.##"},   {u'c', "...|...|.##|#..|.##"},   {u'h', "#..|#..|##.|#.#|#.#"},
    {u'k', "#..|#.#|##.|#.#|#.#"},   {u'o', "...|...|.#.|#.#|.#."},   {u'r', "..|..|##|#.|#."},
    {u's', "...|...|.##|.#.|##."},   {u'v', "...|...|#.#|#.#|.#."},   {u'z', "...|###|..#|.#.|###"},
    {u'/', "..#|..#|.#.|#..|#.."},   {u'.', ".|.|.|.|#"},             {u'-', "...|...|###|...|..."},
    {u' ', "..|..|..|..|.."},
    {u'$', ".###.|#.#..|.###.|..#.#|.###."},
    {u'\u20AC', ".###|#...|###.|#...|.###"},        // euro sign
    {u'\u00A5', "#...#|.#.#.|#####|..#..|..#.."},   // yen sign
    {u'\u03C6', "..#..|.###.|#.#.#|.###.|..#.."},   // phi
    {u'\u2113', ".#.|#.#|##.|#..|.##"},             // litre sign
    {u'm', "...|...|##.##|#.#.#|#.#.#"},
    {u'n', "...|...|##.|#.#|#.#"},
    {u't', ".#.|###|.#.|.#.|..#"},
    {u'i', ".|#|.|#|#"},
    {u'l', "#|#|#|#|#"},
}};

const Glyph* glyphFor(QChar c)
{
    for (const Glyph& g : kGlyphs)
        if (g.ch == c.unicode())
            return &g;
    return nullptr;
}

// The first separator marks the width, so every pattern needs one and all its rows must be equally
// wide.
int glyphWidth(const Glyph& g) { return int(std::string_view(g.rows).find('|')); }

} // namespace

int CPixelFont::GlyphWidth(QChar c)
{
    const Glyph* g = glyphFor(c);
    return g ? glyphWidth(*g) : 0;
}

int CPixelFont::TextWidth(const QString& text)
{
    int width = 0;
    for (const QChar c : text)
        if (const Glyph* g = glyphFor(c))
            width += glyphWidth(*g) + 1;
    // Takes off the gap after the last character: "A1" adds up to 4 + 4 and gives 7. Text with no
    // known character gives 0 rather than -1.
    return width > 0 ? width - 1 : 0;
}

std::vector<QPoint> CPixelFont::Pixels(const QString& text, QPoint origin)
{
    std::vector<QPoint> pixels;
    int x = origin.x();
    for (const QChar c : text) {
        const Glyph* g = glyphFor(c);
        // An unknown character takes no room at all, not even a gap, which agrees with TextWidth.
        if (!g)
            continue;
        const int w = glyphWidth(*g);
        const std::string_view rows(g->rows);
        // A row takes w + 1 characters of the pattern, the extra one being the separator. For the
        // full stop, w is 1, so its last row starts at 4 * 2 = 8, where the only '#' stands.
        for (int row = 0; row < kHeight; ++row)
            for (int col = 0; col < w; ++col)
                if (rows[size_t(row * (w + 1) + col)] == '#')
                    pixels.emplace_back(x + col, origin.y() + row);
        x += w + 1;
    }
    return pixels;
}

#pragma once

#include <QString>

#include <cstdint>
#include <string_view>
#include <vector>

// The sixteen-segment sub-display texts of the QZ6C, QZ3T and QZ5P faces: a
// fixed text per display mode, except that the kWh screens turn to MWh with
// the size of the reading, the nine-digit screens show the upper digits passed
// in, the QZ6C pulse count shows its unit, and the QZ3T demand screens show
// the start of the reading or a dash mark.
class CSubDisplayTexts
{
public:
    struct Input
    {
        int mode = 0;
        QString text;  // the caller's text argument (upper digits, demand text)
        QString value; // the control's reading
        bool online = false;
        int unit = 0; // QZ6C pulse unit
    };

    static constexpr int kQZ6CCells = 4;
    static constexpr int kQZ3TCells = 4;
    static constexpr int kQZ5PCells = 5;

    static std::vector<uint32_t> QZ6C(const Input& in);
    static std::vector<uint32_t> QZ3T(const Input& in);
    static std::vector<uint32_t> QZ5P(const Input& in);

    // Cells of a table text: one glyph character per cell ("_" dark, "#" the
    // next character of text as a digit), "." adding the point to the cell
    // before it.
    static std::vector<uint32_t> Cells(std::string_view pattern, const QString& text, int count);
};

/*
 * Holds the fixed pixel geometry and colours of the meter faces and hands them out by face number.
 * Some tables are arrays indexed by that number, so their rows must keep the order of the face
 * constants; the others are chosen by a switch. The array lookups clamp a wrong number to the
 * nearest face, while the switch lookups answer it with null or an empty span. What is returned
 * refers to constants that live as long as the program, so callers may keep it.
 */
#include "controls/frontpanel/CFaceGeometry.h"

#include "controls/frontpanel/VeltraEnums.h"

#include <algorithm>

namespace {

// Width and height in pixels, then the same two multiplied by 15: 73 by 176 gives 1095 by 2640. A
// change to one pair needs the other changed too.
constexpr std::array<FaceSize, kFaceCount> kFaceSizes = {{
    {176, 176, 2640, 2640}, // QZ6C
    {176, 176, 2640, 2640}, // QZ6D
    {73, 176, 1095, 2640},  // QZ9H
    {176, 351, 2640, 5265}, // QZ2E
    {176, 176, 2640, 2640}, // QZ3T
    {88, 176, 1320, 2640},  // QZ2E_S
    {141, 176, 2115, 2640}, // QZ5P
}};

constexpr QRgb kOrange = qRgb(247, 147, 30);
constexpr QRgb kRed = qRgb(210, 35, 42);
constexpr QRgb kLightRed = qRgb(255, 128, 128);
constexpr QRgb kGreen = qRgb(151, 195, 87);
// The off colours are nearly black but must differ from the border colour of their display,
// because a fill that lights a segment spreads over the off colour and stops at the border.
constexpr QRgb kDigitOff = qRgb(21, 12, 2);
constexpr QRgb kGreenOff = qRgb(13, 16, 7);
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kQZ6CBorder = qRgb(6, 4, 4);
constexpr QRgb kQZ6DBorder = qRgb(4, 2, 4);

// One row per face: the number of cells, the cell origins in the picture, the seeds within a cell,
// and the lit, unlit and border colours. Seeds are relative to the origin, so seed (5, 1) of the
// cell at (39, 67) is pixel (44, 68). They run clockwise from the top segment, then the middle
// one, then the point at the lower right. Origins beyond the cell count are zero filler, so loops
// must stop at the count.
constexpr std::array<SevenSegmentLayout, kFaceCount> kMainDisplays = {{
    {6,
     {{{39, 67}, {58, 67}, {77, 67}, {96, 67}, {115, 67}, {134, 66}}},
     {{{5, 1}, {12, 6}, {12, 18}, {5, 25}, {1, 20}, {1, 8}, {6, 13}, {15, 25}}},
     {kOrange, kDigitOff, kQZ6CBorder}},
    {6,
     {{{27, 65}, {48, 65}, {69, 65}, {90, 65}, {111, 65}, {132, 65}}},
     {{{2, 0}, {14, 4}, {14, 16}, {4, 25}, {1, 16}, {1, 4}, {4, 13}, {17, 25}}},
     {kRed, qRgb(22, 3, 4), kQZ6DBorder}},
    {8,
     {{{5, 42}, {22, 42}, {39, 42}, {56, 42}, {5, 78}, {22, 78}, {39, 78}, {56, 78}}},
     {{{6, 0}, {12, 6}, {12, 18}, {6, 24}, {0, 18}, {0, 6}, {6, 12}, {14, 28}}},
     {kLightRed, kDigitOff, kBlack}},
    {12,
     {{{56, 41}, {81, 41}, {106, 41}, {131, 41}, {56, 95}, {81, 95}, {106, 95}, {131, 95},
       {56, 149}, {81, 149}, {106, 149}, {131, 149}}},
     {{{8, 0}, {17, 8}, {17, 28}, {8, 36}, {0, 28}, {0, 8}, {8, 18}, {21, 44}}},
     {kLightRed, kDigitOff, kBlack}},
    {6,
     {{{32, 87}, {51, 87}, {70, 87}, {89, 87}, {108, 87}, {127, 87}}},
     {{{5, 1}, {12, 6}, {12, 18}, {5, 25}, {1, 20}, {1, 8}, {6, 13}, {15, 25}}},
     {kOrange, kDigitOff, kBlack}},
    {12,
     {{{27, 20}, {40, 20}, {53, 20}, {66, 20}, {27, 47}, {40, 47}, {53, 47}, {66, 47},
       {27, 74}, {40, 74}, {53, 74}, {66, 74}}},
     {{{4, 0}, {9, 4}, {9, 14}, {4, 18}, {0, 14}, {0, 4}, {4, 9}, {11, 22}}},
     {kLightRed, kDigitOff, kBlack}},
    {7,
     {{{16, 73}, {32, 73}, {48, 73}, {64, 73}, {80, 73}, {96, 73}, {112, 73}}},
     {{{5, 0}, {9, 5}, {9, 18}, {5, 24}, {0, 18}, {0, 5}, {5, 12}, {13, 25}}},
     {kGreen, kDigitOff, kBlack}},
}};

// Shared by all the sixteen-segment displays and relative to the cell origin: seed 1 in the QZ6C
// cell at (75, 35) is pixel (86, 35). The index of a seed is its segment number, so the order must
// not change.
constexpr std::array<PixelPoint, 16> kSixteenSeeds = {{
    {3, 0}, {11, 0}, {14, 3}, {14, 15}, {10, 24}, {2, 24}, {0, 15}, {0, 3},
    {7, 1}, {11, 4}, {9, 12}, {10, 17}, {7, 15}, {4, 17}, {1, 12}, {3, 4},
}};

// Four cells are in use; the fifth origin is filler. There is no point on this display, so its
// seed is not meaningful.
constexpr SixteenSegmentLayout kSubQZ6C = {
    4, {{{75, 35}, {94, 35}, {113, 35}, {132, 35}, {0, 0}}}, false, {0, 0},
    {kGreen, kGreenOff, kQZ6CBorder}};
// The point seed is relative to the cell as well: (17, 23) in the first cell is pixel (85, 78).
constexpr SixteenSegmentLayout kSubQZ3T = {
    4, {{{68, 55}, {87, 55}, {106, 55}, {125, 55}, {0, 0}}}, true, {17, 23},
    {kGreen, kGreenOff, kBlack}};
// The one sub display that uses all five origins.
constexpr SixteenSegmentLayout kSubQZ5P = {
    5, {{{36, 46}, {54, 46}, {72, 46}, {90, 46}, {108, 46}}}, true, {16, 23},
    {kGreen, kGreenOff, kBlack}};

// The lamp clusters: CT1, CT2, number boxes 1, 2 and 4 (two areas), and the
// eight areas of the MODE label.
constexpr std::array<LampArea, 14> kLampsQZ6C = {{
    {0, {63, 47}}, {1, {63, 56}}, {2, {33, 46}}, {3, {37, 47}}, {4, {37, 53}}, {5, {39, 55}},
    {6, {28, 35}}, {7, {35, 35}}, {8, {38, 36}}, {9, {35, 40}}, {10, {34, 36}}, {11, {40, 35}},
    {12, {43, 36}}, {13, {45, 35}},
}};

// Numbered exactly like the QZ6C cluster, which lets both faces share their plate code. The eight
// MODE seeds are those of the QZ6C moved by 7 to the left and 20 down.
constexpr std::array<LampArea, 14> kLampsQZ3T = {{
    {0, {56, 66}}, {1, {56, 75}}, {2, {22, 64}}, {3, {30, 64}}, {4, {30, 73}}, {5, {32, 75}},
    {6, {21, 55}}, {7, {28, 55}}, {8, {31, 56}}, {9, {28, 60}}, {10, {27, 56}}, {11, {33, 55}},
    {12, {36, 56}}, {13, {38, 55}},
}};

// Label n of the QZ6D face is bit n - 1.
constexpr std::array<LampArea, 37> kLampsQZ6D = {{
    {0, {88, 52}},                                                     // yen
    {1, {76, 48}},                                                     // dollar
    {2, {60, 51}},                                                     // euro
    {3, {123, 48}}, {3, {130, 48}}, {3, {141, 48}},                    // kWh
    {4, {113, 48}},                                                    // A
    {5, {99, 49}},                                                     // V
    {6, {136, 37}}, {6, {139, 38}}, {6, {135, 38}}, {6, {136, 42}}, {6, {139, 41}}, {6, {141, 37}}, // CT
    {7, {116, 37}}, {7, {121, 37}}, {7, {126, 37}},                    // PLS
    {8, {30, 37}}, {8, {35, 37}}, {8, {37, 40}}, {8, {39, 37}}, {8, {41, 37}}, // FMT
    {9, {51, 37}}, {9, {57, 37}}, {9, {62, 37}}, {9, {66, 38}},        // SPD
    {10, {71, 37}}, {10, {78, 37}}, {10, {82, 38}}, {10, {78, 42}}, {10, {77, 38}}, {10, {83, 42}}, // NO.
    {11, {89, 37}}, {11, {93, 38}}, {11, {96, 38}}, {11, {100, 37}}, {11, {106, 37}}, // RATE
}};

// kWh, kW, A and V LEDs.
constexpr std::array<LampArea, 4> kLampsQZ9H = {{
    {0, {62, 28}}, {1, {44, 28}}, {2, {26, 28}}, {3, {8, 28}},
}};

// A bit number is the start of its group plus the place in the group, so G2 + 7 is bit 39 of a
// 64-bit lamp word.
constexpr int G1 = 16;
constexpr int G2 = 32;
constexpr int G3 = 48;

// Each area has a bit of its own here, so a legend made of several areas lights completely only
// when all its bits are set: CHARGE needs the eight bits G3 + 4 to G3 + 11. Groups 0 to 2 leave
// their upper bits unused.
constexpr std::array<LampArea, 48> kLampsQZ2E = {{
    // group 0, always dark: LOCK, TX/RX, OUT
    {0, {33, 152}}, {1, {37, 154}},
    {2, {40, 166}}, {3, {45, 166}}, {4, {47, 168}}, {5, {50, 167}},
    {6, {40, 179}}, {7, {35, 179}},
    // group 1: LOG, cos phi, A, kW, kWh
    {G1 + 0, {38, 200}}, {G1 + 1, {40, 200}},
    {G1 + 2, {60, 200}}, {G1 + 3, {62, 200}}, {G1 + 4, {70, 200}}, {G1 + 5, {71, 201}},
    {G1 + 6, {80, 200}}, {G1 + 7, {88, 200}},
    {G1 + 8, {105, 200}},
    {G1 + 9, {132, 200}},
    // group 2: DEMAND, Hz, V, kvar, kvarh
    {G2 + 0, {32, 212}}, {G2 + 1, {35, 210}}, {G2 + 2, {34, 212}}, {G2 + 3, {37, 211}},
    {G2 + 4, {37, 213}}, {G2 + 5, {42, 212}}, {G2 + 6, {48, 212}},
    {G2 + 7, {60, 210}},
    {G2 + 8, {80, 210}},
    {G2 + 9, {108, 210}}, {G2 + 10, {114, 214}},
    {G2 + 11, {130, 210}}, {G2 + 12, {136, 214}}, {G2 + 13, {126, 212}},
    // group 3: COUNT, TIME, CHARGE, kVA, kVAh
    {G3 + 0, {35, 223}}, {G3 + 1, {34, 225}}, {G3 + 2, {37, 225}},
    {G3 + 3, {57, 225}},
    {G3 + 4, {82, 223}}, {G3 + 5, {81, 225}}, {G3 + 6, {87, 225}}, {G3 + 7, {90, 224}},
    {G3 + 8, {91, 226}}, {G3 + 9, {93, 224}}, {G3 + 10, {93, 227}}, {G3 + 11, {97, 224}},
    {G3 + 12, {104, 225}}, {G3 + 13, {115, 225}},
    {G3 + 14, {127, 225}}, {G3 + 15, {137, 225}},
}};

// One area per lamp, in columns 12 pixels apart and rows 6 apart. The bits are not those of the
// QZ2E table: G1 + 2 is the third lamp of its row here, but part of the cos phi legend there.
constexpr std::array<LampArea, 18> kLampsQZ2ES = {{
    {0, {20, 78}}, {1, {20, 84}}, {2, {20, 90}},
    {G1 + 0, {20, 100}}, {G1 + 1, {32, 100}}, {G1 + 2, {44, 100}}, {G1 + 3, {56, 100}}, {G1 + 4, {68, 100}},
    {G2 + 0, {20, 106}}, {G2 + 1, {32, 106}}, {G2 + 2, {44, 106}}, {G2 + 3, {56, 106}}, {G2 + 4, {68, 106}},
    {G3 + 0, {20, 112}}, {G3 + 1, {32, 112}}, {G3 + 2, {44, 112}}, {G3 + 3, {56, 112}}, {G3 + 4, {68, 112}},
}};

// Unit boxes M and 1 to 7.
constexpr std::array<LampArea, 35> kLampsQZ5P = {{
    {0, {17, 23}}, {0, {19, 26}}, {0, {21, 27}}, {0, {24, 26}},
    {1, {31, 23}}, {1, {36, 26}},
    {2, {45, 23}}, {2, {47, 26}}, {2, {48, 25}}, {2, {51, 26}}, {2, {50, 27}}, {2, {49, 28}}, {2, {48, 30}},
    {3, {59, 23}}, {3, {62, 25}}, {3, {65, 26}}, {3, {64, 27}}, {3, {65, 28}}, {3, {64, 30}},
    {4, {73, 23}}, {4, {76, 27}}, {4, {78, 29}},
    {5, {87, 23}}, {5, {90, 25}}, {5, {93, 28}}, {5, {92, 30}},
    {6, {101, 23}}, {6, {105, 25}}, {6, {105, 27}}, {6, {107, 28}}, {6, {105, 30}},
    {7, {115, 23}}, {7, {120, 25}}, {7, {120, 27}}, {7, {119, 29}},
}};

// Lit, unlit and border colours of the lamps, by face. The border matches that of the main display
// in each row, because the lamps stand in a window filled with the main display's border colour; a
// different value would leave their fills without an edge.
constexpr std::array<DisplayColours, kFaceCount> kLampColours = {{
    {kGreen, kGreenOff, kQZ6CBorder},
    {kOrange, qRgb(26, 15, 3), kQZ6DBorder},
    {qRgb(192, 255, 192), kDigitOff, kBlack},
    {kGreen, kGreenOff, kBlack},
    {kGreen, kGreenOff, kBlack},
    {kGreen, kGreenOff, kBlack},
    {kGreen, kGreenOff, kBlack},
}};

// Key 0 is the rightmost, and the keys alternate between the upper and lower row towards the left.
// Legends and key pictures follow this order, so a swap here would put them on the wrong keys.
constexpr std::array<KeyRect, 6> kKeysQZ6C = {{
    {145, 121, 9, 17}, {125, 141, 9, 17}, {105, 121, 9, 17},
    {85, 141, 9, 17}, {65, 121, 9, 17}, {45, 141, 9, 17},
}};
// Two rows of two, left to right and then down, as are the two rows of four on the QZ2E and
// QZ2E_S.
constexpr std::array<KeyRect, 4> kKeysQZ9H = {{
    {4, 113, 27, 23}, {43, 113, 27, 23}, {4, 142, 27, 23}, {43, 142, 27, 23},
}};
constexpr std::array<KeyRect, 8> kKeysQZ2E = {{
    {22, 240, 30, 31}, {56, 240, 30, 31}, {91, 240, 30, 31}, {125, 240, 30, 31},
    {22, 280, 30, 31}, {56, 280, 30, 31}, {91, 280, 30, 31}, {125, 280, 30, 31},
}};
// The widths differ slightly, so code must read each key's own width instead of assuming that of
// the first.
constexpr std::array<KeyRect, 4> kKeysQZ3T = {{
    {16, 129, 25, 27}, {56, 129, 25, 27}, {94, 129, 27, 27}, {134, 129, 26, 27},
}};
constexpr std::array<KeyRect, 8> kKeysQZ2ES = {{
    {11, 121, 15, 15}, {28, 121, 15, 15}, {45, 121, 15, 15}, {63, 121, 15, 15},
    {11, 141, 15, 15}, {28, 141, 15, 15}, {45, 141, 15, 15}, {63, 141, 15, 15},
}};
constexpr std::array<KeyRect, 3> kKeysQZ5P = {{
    {11, 118, 34, 35}, {54, 118, 34, 35}, {97, 118, 34, 35},
}};

// Keeps the array lookups in range: -1 becomes 0, and a number past the end becomes the last face.
int clampFace(int face) { return std::clamp(face, 0, kFaceCount - 1); }

} // namespace

const FaceSize& CFaceGeometry::Size(int face) { return kFaceSizes[size_t(clampFace(face))]; }

const SevenSegmentLayout& CFaceGeometry::MainDisplay(int face) { return kMainDisplays[size_t(clampFace(face))]; }

// Null means that the face has no sixteen-segment display, so callers must test the result before
// using it.
const SixteenSegmentLayout* CFaceGeometry::SubDisplay(int face)
{
    switch (face) {
    case QZ6C: return &kSubQZ6C;
    case QZ3T: return &kSubQZ3T;
    case QZ5P: return &kSubQZ5P;
    default: return nullptr;
    }
}

std::span<const PixelPoint, 16> CFaceGeometry::SixteenSegmentSeeds() { return kSixteenSeeds; }

// An unknown face has no lamps, so a loop over the result simply does not run. Several entries may
// share a bit, hence the number of entries is not the number of lamps.
std::span<const LampArea> CFaceGeometry::Lamps(int face)
{
    switch (face) {
    case QZ6C: return kLampsQZ6C;
    case QZ6D: return kLampsQZ6D;
    case QZ9H: return kLampsQZ9H;
    case QZ2E: return kLampsQZ2E;
    case QZ3T: return kLampsQZ3T;
    case QZ2E_S: return kLampsQZ2ES;
    case QZ5P: return kLampsQZ5P;
    default: return {};
    }
}

// Clamped, unlike Lamps(): a wrong face number still yields usable colours, though its lamp list
// is empty.
const DisplayColours& CFaceGeometry::LampColours(int face) { return kLampColours[size_t(clampFace(face))]; }

std::span<const KeyRect> CFaceGeometry::Keys(int face)
{
    switch (face) {
    // Both QZ6 faces have their keys in the same places, so a change to this table affects both.
    case QZ6C: case QZ6D: return kKeysQZ6C;
    case QZ9H: return kKeysQZ9H;
    case QZ2E: return kKeysQZ2E;
    case QZ3T: return kKeysQZ3T;
    case QZ2E_S: return kKeysQZ2ES;
    case QZ5P: return kKeysQZ5P;
    default: return {};
    }
}

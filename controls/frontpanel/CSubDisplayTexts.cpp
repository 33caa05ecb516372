/*
 * Builds the sub-display cells of three faces from short text patterns. A face method returns dark
 * cells when offline; otherwise it picks the pattern for the mode, from a table or by a special
 * case, and Cells turns it into one code per cell. On the kWh screens a last step may swap the
 * glyph "k" for "M", judged by the reading itself and not by the text argument. A mode without a
 * pattern ends up as dark cells, not as an error.
 */
#include "controls/frontpanel/CSubDisplayTexts.h"

#include "controls/frontpanel/CSegmentCodes.h"
#include "controls/frontpanel/CValueText.h"
#include "controls/frontpanel/VeltraEnums.h"

#include <array>

namespace {

struct ModeText
{
    int mode;
    const char* pattern;
};

// Same limit as kKwhOneDecimalUpTo in CValueFormatter.cpp. The two must change together, or the
// label would say kWh over digits already scaled to MWh.
constexpr double kMegaAbove = 99999.99;

// "!" is the wide one and "@" the wide two of the channel marks.
constexpr std::array<ModeText, 35> kQZ6CTexts = {{
    {QZ6C_JPY, "_JPY"},   {QZ6C_SJPY, "_JPY"},   {QZ6C_DOLLAR, "___$"}, {QZ6C_SDOLLAR, "___$"},
    {QZ6C_EURO, "_EUR"},  {QZ6C_SEURO, "_EUR"},  {QZ6C_CNY, "_CNY"},   {QZ6C_SCNY, "_CNY"},
    {QZ6C_CHG, "_CHG"},   {QZ6C_SCHG, "_CHG"},   {QZ6C_CO2, "_CO2"},   {QZ6C_SCO2, "_CO2"},
    {QZ6C_KWH, "_kWh"},   {QZ6C_9WH, "_###"},    {QZ6C_MWH, "____"},   {QZ6C_KW, "_kW_"},
    {QZ6C_L1A, "L1_A"},   {QZ6C_L2A, "L2_A"},    {QZ6C_L1V, "L1_V"},   {QZ6C_L2V, "L2_V"},
    {QZ6C_CT, "CT-T"},    {QZ6C_CT5, "CT-1"},    {QZ6C_PLS, "PL-P"},   {QZ6C_ALARM, "AL-P"},
    {QZ6C_PT, "VT__"},    {QZ6C_TIME, "HM-A"},   {QZ6C_CUTA, "CUTA"},  {QZ6C_ONH, "ON-h"},
    {QZ6C_OFFH, "OFFh"},  {QZ6C_PSET, "PSET"},   {QZ6C_PSCL, "PSCL"},  {QZ6C_Hz, "__Hz"},
    {QZ6C_OFF, "_OFF"},   {QZ6C_UNIT, "UN1T"},   {QZ6C_NONE, "____"},
}};

// Indexed by the pulse unit, in the same order as CSegmentCodes::kPulseUnitPatterns: count, litre,
// kilolitre, cubic metre. "^" is the litre sign.
constexpr std::array<const char*, 4> kQZ6CPulseUnitTexts = {"_CNT", "___^", "__k^", "__m3"};

// The array size must equal the number of entries. A larger size would add entries with mode 0 and
// a null pattern, and a lookup that matched one would build a string_view from a null pointer. The
// four demand modes that depend on the text are chosen in QZ3T() instead.
constexpr std::array<ModeText, 56> kQZ3TTexts = {{
    {QZ3T_NONE, "____"},       {QZ3T_MWH, "____"},        {QZ3T_S_SYST, "____"},
    {QZ3T_DEMAND, "____"},     {QZ3T_DEMAND_MAX, "____"}, {QZ3T_KWH, "_kWh"},
    {QZ3T_9WH, "_###"},        {QZ3T_KW, "_kW_"},         {QZ3T_RA, "_R-A"},
    {QZ3T_SA, "_S-A"},         {QZ3T_TA, "_T-A"},         {QZ3T_RV, "_R-V"},
    {QZ3T_SV, "_S-V"},         {QZ3T_TV, "_T-V"},         {QZ3T_RSV, "RS-V"},
    {QZ3T_RTV, "RT-V"},        {QZ3T_TSV, "TS-V"},        {QZ3T_CHG, "_CHG"},
    {QZ3T_CO2, "_CO2"},        {QZ3T_S_CO2, "_CO2"},      {QZ3T_PF, "__PF"},
    {QZ3T_Hz, "__Hz"},         {QZ3T_S_Hz, "__Hz"},       {QZ3T_ONH, "ON-h"},
    {QZ3T_OFFH, "OFFh"},       {QZ3T_COUNT, "_CNT"},      {QZ3T_S_CNT, "_CNT"},
    {QZ3T_S_CTT, "CT-T"},      {QZ3T_S_CT1, "CT-1"},      {QZ3T_S_VOLT, "VOLT"},
    {QZ3T_S_VT, "VT__"},       {QZ3T_S_HMA, "HM-A"},      {QZ3T_S_CUTA, "CUTA"},
    {QZ3T_S_PLP, "PL-P"},      {QZ3T_S_ALP, "AL-P"},      {QZ3T_S_ALC, "AL-C"},
    {QZ3T_S_ALS, "AL-S"},      {QZ3T_S_RATE, "RATE"},     {QZ3T_S_PSCL, "PSCL"},
    {QZ3T_S_OFF, "_OFF"},      {QZ3T_S_CAL_Year, "YEAR"}, {QZ3T_S_CAL_Mon, "MON._"},
    {QZ3T_S_CAL_Day, "_DAY"},  {QZ3T_S_CAL_Hour, "HOUR"}, {QZ3T_S_CAL_Min, "MIN._"},
    {QZ3T_S_SFMT, "S.FMT"},    {QZ3T_S_FILE, "FILE"},     {QZ3T_S_LOG, "LOG_"},
    {QZ3T_S_DEM1, "DEM1"},     {QZ3T_S_DEM2, "DEM2"},     {QZ3T_S_DEM3, "DEM3"},
    {QZ3T_DEMAND_SV, "__SV"},  {QZ3T_DEMAND_SETR, "SET.R"}, {QZ3T_DEMAND_LOGKW, "D.LOG"},
    {QZ3T_DEMAND_MONKW, "D.MON"}, {QZ3T_DEMAND_MONTM, "####"},
}};

// Five cells per text, points not counted: "!._kWh" is the wide one with its point, a dark cell,
// then k, W and h. Channel 0 is marked with the letter "O", whose glyph is wider than that of the
// digit "0".
constexpr std::array<ModeText, 97> kQZ5PTexts = {{
    {QZ5P_NONE, "_____"},       {QZ5P_KWH, "__kWh"},        {QZ5P_9WH, "__###"},
    {QZ5P_MWH, "_____"},        {QZ5P_KWH_1, "!._kWh"},     {QZ5P_9WH_1, "!._###"},
    {QZ5P_MWH_1, "_____"},      {QZ5P_KWH_2, "@._kWh"},     {QZ5P_9WH_2, "@._###"},
    {QZ5P_MWH_2, "_____"},      {QZ5P_KW, "__kW_"},         {QZ5P_KVAR, "_kVAR"},
    {QZ5P_KVA, "__kVA"},        {QZ5P_KW_1, "!._kW_"},      {QZ5P_KVAR_1, "!.kVAR"},
    {QZ5P_KVA_1, "!._kVA"},     {QZ5P_KW_2, "@._kW_"},      {QZ5P_KVAR_2, "@.kVAR"},
    {QZ5P_KVA_2, "@._kVA"},     {QZ5P_RA_1, "!._R-A"},      {QZ5P_RA_2, "@._R-A"},
    {QZ5P_RA_1P3W, "__R-A"},    {QZ5P_NA_1P3W, "__N-A"},    {QZ5P_TA_1P3W, "__T-A"},
    {QZ5P_RA_3P3W, "__R-A"},    {QZ5P_SA_3P3W, "__S-A"},    {QZ5P_TA_3P3W, "__T-A"},
    {QZ5P_RV_1, "!._R-V"},      {QZ5P_RV_2, "@._R-V"},      {QZ5P_RV_1P3W, "__R-V"},
    {QZ5P_RTV_1P3W, "_RT-V"},   {QZ5P_TV_1P3W, "__T-V"},    {QZ5P_RSV_3P3W, "_RS-V"},
    {QZ5P_RTV_3P3W, "_RT-V"},   {QZ5P_TSV_3P3W, "_TS-V"},   {QZ5P_CHG, "__CHG"},
    {QZ5P_CHG_1, "!._CHG"},     {QZ5P_CHG_2, "@._CHG"},     {QZ5P_CO2, "__CO2"},
    {QZ5P_CO2_1, "!._CO2"},     {QZ5P_CO2_2, "@._CO2"},     {QZ5P_PF, "___PF"},
    {QZ5P_PF_1, "!.__PF"},      {QZ5P_PF_2, "@.__PF"},      {QZ5P_Hz, "___Hz"},
    {QZ5P_COUNT, "__CNT"},      {QZ5P_ANLG0, "O.ANLG"},     {QZ5P_ANLG1, "!.ANLG"},
    {QZ5P_CNT0, "O._CNT"},      {QZ5P_CNT1, "!._CNT"},      {QZ5P_S_SYST, "_SYST"},
    {QZ5P_S_CTT, "_CT-T"},      {QZ5P_S_CT1, "_CT-1"},      {QZ5P_S_VT, "___VT"},
    {QZ5P_S_AVG, "__AVG"},      {QZ5P_S_SIMP, "_SIMP"},     {QZ5P_S_SVLT, "_S.VLT"},
    {QZ5P_S_SPF, "__S.PF"},     {QZ5P_S_HMA, "_HM-A"},      {QZ5P_S_CUTA, "_CUTA"},
    {QZ5P_S_PLP, "_PL-P"},      {QZ5P_S_ALP, "_AL-P"},      {QZ5P_S_ALC, "_AL-C"},
    {QZ5P_S_ALS1, "_AL-S"},     {QZ5P_S_ALS2, "_AL-S"},     {QZ5P_S_CNT, "__CNT"},
    {QZ5P_S_RATE, "_RATE"},     {QZ5P_S_CO2, "__CO2"},      {QZ5P_S_Hz, "___Hz"},
    {QZ5P_S_PSCL, "_PSCL"},     {QZ5P_S_OFF, "__OFF"},      {QZ5P_S_IN0, "O.__IN"},
    {QZ5P_S_IN1, "!.__IN"},     {QZ5P_S_SCMX0, "O.SCMX."},  {QZ5P_S_SCMX1, "!.SCMX."},
    {QZ5P_S_SCMN0, "O.SCMN"},   {QZ5P_S_SCMN1, "!.SCMN"},   {QZ5P_S_AVG0, "O._AVG"},
    {QZ5P_S_AVG1, "!._AVG"},    {QZ5P_S_PNT0, "O._PNT"},    {QZ5P_S_PNT1, "!._PNT"},
    {QZ5P_S_HZ0, "O.__Hz"},     {QZ5P_S_HZ1, "!.__Hz"},     {QZ5P_S_PSCL0, "O.PSCL"},
    {QZ5P_S_PSCL1, "!.PSCL"},   {QZ5P_S_CAL_Year, "_YEAR"}, {QZ5P_S_CAL_Mon, "_MON._"},
    {QZ5P_S_CAL_Day, "_DAY_"},  {QZ5P_S_CAL_Hour, "_HOUR"}, {QZ5P_S_CAL_Min, "_MIN._"},
    {QZ5P_S_SFMT, "_S.FMT"},    {QZ5P_S_FILE, "_FILE"},     {QZ5P_S_LOG, "_LOG_"},
    {QZ5P_S_PLW, "_PL-W"},      {QZ5P_PLIN, "_PLIN"},       {QZ5P_PLIN0, "O.PLIN"},
    {QZ5P_PLIN1, "!.PLIN"},
}};

// Returns the first entry with this mode, or an empty view for an unlisted mode, which Cells turns
// into dark cells. The view points at a string literal, so it stays valid after the return.
template <size_t N>
std::string_view lookup(const std::array<ModeText, N>& table, int mode)
{
    for (const ModeText& entry : table)
        if (entry.mode == mode)
            return entry.pattern;
    return {};
}

// The kWh screens label the reading in MWh above 99999.99.
std::vector<uint32_t> withUnitPrefix(std::vector<uint32_t> cells, const QString& value)
{
    // Uses the raw reading, as EnergyKwh does for its scaling step: 99999.99 keeps "kWh", while
    // 123456.78 gets "MWh" over the digits 123.45.
    if (CValueText::Val(value) <= kMegaAbove)
        return cells;
    const uint32_t k = CSegmentCodes::SixteenSegmentGlyph(u'k');
    // Compares the sixteen segment bits alone, so a "k" that carries a point is found too, and
    // puts the point back on the "M". Any "k" would be replaced, including the one in "kW", so
    // callers must restrict this to the kWh modes.
    for (uint32_t& cell : cells)
        if ((cell & 0xFFFF) == k)
            cell = (cell & CSegmentCodes::kSixteenPoint) | CSegmentCodes::SixteenSegmentGlyph(u'M');
    return cells;
}

std::vector<uint32_t> dark(int count) { return std::vector<uint32_t>(size_t(count), 0); }

} // namespace

// Walks the pattern with two counters: cell moves on for each character except a point, digit only
// for "#". With "_###" and the text "123", cell 0 stays dark and cells 1 to 3 show 1, 2 and 3. A
// short pattern leaves the remaining cells dark, and a long one is cut at count.
std::vector<uint32_t> CSubDisplayTexts::Cells(std::string_view pattern, const QString& text, int count)
{
    std::vector<uint32_t> cells = dark(count);
    int cell = 0;
    int digit = 0;
    for (const char c : pattern) {
        // Tested before the cell limit, because a point takes no cell of its own. In "O.SCMX." the
        // last point comes when all five cells are used and must still reach the "X". A point at
        // the very start has no cell to its left and is dropped.
        if (c == '.') {
            if (cell > 0)
                cells[size_t(cell - 1)] |= CSegmentCodes::kSixteenPoint;
            continue;
        }
        if (cell >= count)
            break;
        if (c == '#') {
            // When the text runs out the position stays dark, so a short text needs no padding.
            const QChar d = digit < text.size() ? text[digit] : QChar(u' ');
            ++digit;
            cells[size_t(cell)] = CSegmentCodes::SixteenSegmentDigit(d);
        } else if (c != '_') {
            cells[size_t(cell)] = CSegmentCodes::SixteenSegmentGlyph(QChar(c));
        }
        ++cell;
    }
    return cells;
}

std::vector<uint32_t> CSubDisplayTexts::QZ6C(const Input& in)
{
    if (!in.online)
        return dark(kQZ6CCells);
    std::string_view pattern = lookup(kQZ6CTexts, in.mode);
    // The pulse count has no table entry because its text depends on the unit. A unit outside 0 to
    // 3 gives an empty pattern and so dark cells.
    if (in.mode == QZ6C_PLSCNT)
        pattern = in.unit >= 0 && in.unit < int(kQZ6CPulseUnitTexts.size()) ? kQZ6CPulseUnitTexts[size_t(in.unit)] : "";
    std::vector<uint32_t> cells = Cells(pattern, in.text, kQZ6CCells);
    if (in.mode == QZ6C_KWH)
        cells = withUnitPrefix(cells, in.value);
    return cells;
}

std::vector<uint32_t> CSubDisplayTexts::QZ3T(const Input& in)
{
    if (!in.online)
        return dark(kQZ3TCells);
    // These tests look at the text argument, which for demand screens is the leading part that
    // FormatQZ3T splits off the reading, and not at in.value.
    const bool startsWithDash = in.text.startsWith(u'-');
    const bool startsWithD = in.text.startsWith(u'D');
    std::string_view pattern;
    switch (in.mode) {
    case QZ3T_DEMAND_PV: pattern = startsWithDash ? "--PV" : "__PV"; break;
    case QZ3T_DEMAND_EV: pattern = startsWithDash ? "--EV" : "__EV"; break;
    // A text that starts with "D" selects the fixed label; otherwise the first four characters of
    // the text are shown as digits, and any that is not a digit stays dark.
    case QZ3T_DEMAND_LOG: pattern = startsWithD ? "D.LOG" : "####"; break;
    case QZ3T_DEMAND_MON: pattern = startsWithD ? "D.MON" : "####"; break;
    default: pattern = lookup(kQZ3TTexts, in.mode); break;
    }
    std::vector<uint32_t> cells = Cells(pattern, in.text, kQZ3TCells);
    if (in.mode == QZ3T_KWH)
        cells = withUnitPrefix(cells, in.value);
    return cells;
}

std::vector<uint32_t> CSubDisplayTexts::QZ5P(const Input& in)
{
    if (!in.online)
        return dark(kQZ5PCells);
    std::vector<uint32_t> cells = Cells(lookup(kQZ5PTexts, in.mode), in.text, kQZ5PCells);
    // FormatQZ5P uses the same predicate to choose EnergyKwh, so the label and the digits change
    // to MWh on the same screens.
    if (IsQZ5PKwhMode(in.mode))
        cells = withUnitPrefix(cells, in.value);
    return cells;
}

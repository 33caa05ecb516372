/*
 * Checks how a chart's saved properties pass to and from two forms, a packed little-endian byte
 * stream and a map of named values, and what a load or a reset puts where a value is absent or
 * unreadable. StreamBuilder writes streams without the chart's help, so a mistake made alike in
 * saving and loading still shows. Charts stand in a Container, whose colours and font are the
 * ambient values expected back. Several tests first give a chart other values, so that a default
 * found afterwards must have been put there by the load or reset.
 */
#include "controls/chart/CChartFonts.h"
#include "controls/chart/CPlotrixCtrl.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QIODevice>
#include <QPalette>

#include <memory>
#include <optional>

namespace {

constexpr uint kClassicFace = 0x00C8D0D4;
const QColor kAmbientBack(0x20, 0x40, 0x60);
const QColor kAmbientFore(0x10, 0x10, 0x10);
// Chart colours keep red in the lowest byte, then green, then blue, so QColor(0x20, 0x40, 0x60) is
// 0x00604020. Its channels all differ, so a swap of red and blue would show.
constexpr uint kAmbientBackOle = 0x00604020;
constexpr uint kAmbientForeOle = 0x00101010;

// The window a chart stands in: its ambient colours and font.
struct Container
{
    QWidget window;

    Container()
    {
        // A copy is changed and set back. The Window role is what the tests expect as the ambient
        // BackColor, WindowText as the ambient ForeColor.
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, kAmbientBack);
        palette.setColor(QPalette::WindowText, kAmbientFore);
        window.setPalette(palette);
        // No font stored by these tests has this face, so a chart that ends up with it took it
        // from the window.
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(11);
        window.setFont(font);
    }

    // The caller owns the chart, which is given the window's address. Declare the Container before
    // the chart, as the tests do, so that the chart is destroyed first.
    std::unique_ptr<CPlotrixCtrl> chart() { return std::make_unique<CPlotrixCtrl>(&window); }
};

// The last value, 0, is the one a saved text may give as a fourth field; "Tahoma,8.25,400" has
// only three fields and equals a font made here.
QFont font(const char* face, double points, int weight)
{
    return CChartFonts::Make({QString::fromLatin1(face), points, weight, 0});
}

bool sameFont(const QFont& a, const QFont& b) { return CChartFonts::SameFont(a, b); }

// Saved properties in their stream form, written field by field as a
// container stores them.
class StreamBuilder
{
public:
    // The byte order must be set before the first write, because QDataStream is big-endian by
    // default.
    StreamBuilder() : m_out(&m_bytes, QIODevice::WriteOnly) { m_out.setByteOrder(QDataStream::LittleEndian); }

    // Takes 16 bytes: version, both extents and the mask of stock properties, four each. In the
    // mask 0x01 stands for BackColor, 0x04 for Font and 0x08 for ForeColor; a property whose bit
    // is clear has no bytes in the stream.
    StreamBuilder& header(int32_t extentX, int32_t extentY, uint32_t stockProps)
    {
        m_out << uint32_t(0x00010000) << extentX << extentY << stockProps;
        return *this;
    }
    // Colours carry no tag, so the order of calls decides their meaning: ForeColor first, then
    // BackColor.
    StreamBuilder& colour(uint32_t colour)
    {
        m_out << colour;
        return *this;
    }
    StreamBuilder& noFont()
    {
        m_out << uint8_t(0xFF);
        return *this;
    }
    // Writes 28 bytes and then the face name, so "Tahoma" takes 34 and "MS Sans Serif" 41. The
    // size is in ten-thousandths of a point: 82500 is 8.25. The name's length is a single byte,
    // which limits a face to 255 characters.
    StreamBuilder& font(const char* face, uint32_t tenThousandths, uint16_t weight)
    {
        static const uint8_t stdFont[16] = {0x03, 0x52, 0xE3, 0x0B, 0x91, 0x8F, 0xCE, 0x11,
                                            0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51};
        m_out << uint8_t(0x00);
        // Raw writes add no length prefix and ignore the byte order, so the sixteen bytes land
        // exactly as listed.
        m_out.writeRawData(reinterpret_cast<const char*>(stdFont), 16);
        m_out << uint8_t(1) << uint16_t(0) << uint8_t(0) << weight << tenThousandths << uint8_t(qstrlen(face));
        m_out.writeRawData(face, int(qstrlen(face)));
        return *this;
    }
    QByteArray bytes() const { return m_bytes; }

private:
    // Must stay declared before m_out, which is constructed with its address.
    QByteArray m_bytes;
    QDataStream m_out;
};

// The charts the graph windows keep in their templates.
QByteArray storedChart(int32_t extentX, int32_t extentY, bool withFont)
{
    StreamBuilder b;
    // The mask 0x0D is 0x01 + 0x04 + 0x08, so both colours and the Font record follow. Byte 24,
    // after 16 of header and 8 of colours, is where that record begins.
    b.header(extentX, extentY, 0x0D).colour(0).colour(kClassicFace);
    if (withFont)
        b.font("Tahoma", 82500, 400);
    else
        b.noFont();
    // The title font's record comes last and has no bit in the mask, so it is present whatever the
    // mask says.
    return b.font("MS Sans Serif", 97500, 700).bytes();
}

} // namespace

TEST(ChartSavedState, ReadsAndWritesBackTheChartsOfTheHostsTemplates)
{
    struct Stored
    {
        int32_t extentX, extentY;
        bool withFont;
        QSize pixels;
        int templateLength; // with the 32-bit zero that precedes the stream
    };
    // Extents are hundredths of a millimetre, 2540 to 96 pixels, and are rounded: 2381 * 96 / 2540
    // is 89.99 and gives 90. The lengths add up as 4 + 24 + 34 + 41 = 103, or 4 + 24 + 1 + 41 = 70
    // where the font is a single byte.
    const Stored stored[] = {
        {17357, 7303, true, {656, 276}, 103},
        {2381, 1085, true, {90, 41}, 103},
        {2381, 1085, false, {90, 41}, 70},
        {27146, 8811, true, {1026, 333}, 103},
    };
    for (const Stored& s : stored) {
        const QByteArray stream = storedChart(s.extentX, s.extentY, s.withFont);
        EXPECT_EQ(stream.size() + 4, s.templateLength);
        Container container;
        auto chart = container.chart();
        chart->SetTitle(QStringLiteral("set before loading"));
        chart->loadStream(stream);
        EXPECT_EQ(chart->size(), s.pixels);
        EXPECT_EQ(chart->GetForeColor(), 0u);
        EXPECT_EQ(chart->GetBackColor(), kClassicFace);
        EXPECT_TRUE(sameFont(chart->GetFont(), s.withFont ? font("Tahoma", 8.25, 400) : container.window.font()));
        EXPECT_TRUE(sameFont(chart->GetTitleFont().value<QFont>(), font("MS Sans Serif", 9.75, 700)));
        EXPECT_EQ(chart->GetTitle(), QStringLiteral("set before loading")) << "only the saved properties load";
        EXPECT_FALSE(chart->IsModified());
        // Saving must give the same bytes again. The extents agree with their pixel sizes turned
        // back: 276 * 2540 / 96 is 7302.5, which has to round up to 7303.
        EXPECT_EQ(chart->saveStream(), stream) << s.extentX << " " << s.withFont;
    }
}

// A new chart keeps the container's font and the default title font: both
// records are the single byte 0xFF, and read back as those defaults.
TEST(ChartSavedState, DefaultFontsAreWrittenAsNoFontAndReadBackAsTheirDefaults)
{
    Container container;
    auto chart = container.chart();
    chart->resize(200, 100);
    const QByteArray stream = chart->saveStream();
    // 16 bytes of header, 8 of colours and one for each font: the colours are written even where
    // they equal the ambient ones.
    ASSERT_EQ(stream.size(), 26);
    EXPECT_EQ(uint8_t(stream[24]), 0xFF);
    EXPECT_EQ(uint8_t(stream[25]), 0xFF);

    Container other;
    auto copy = other.chart();
    // Without a title font of its own, the copy could not show that the byte 0xFF replaces a font
    // rather than leaving it alone.
    copy->SetTitleFont(QVariant(font("Arial", 20, 400)));
    copy->loadStream(stream);
    EXPECT_TRUE(sameFont(copy->GetFont(), other.window.font()));
    EXPECT_TRUE(sameFont(copy->GetTitleFont().value<QFont>(), CChartFonts::DefaultChartFont()));
    EXPECT_EQ(copy->GetBackColor(), kAmbientBackOle);
    EXPECT_EQ(copy->size(), QSize(200, 100));
}

TEST(ChartSavedState, AStockPropertyMissingFromTheMaskTakesTheAmbientValue)
{
    // Without BackColor (0x01) the bytes after ForeColor are the Font record.
    const QByteArray stream = StreamBuilder()
                                  .header(2540, 2540, 0x0C)
                                  .colour(0x000000FF)
                                  .font("Tahoma", 90000, 700)
                                  .noFont()
                                  .bytes();
    Container container;
    auto chart = container.chart();
    // Neither the stream nor the window has this colour, so keeping it would fail the test.
    chart->SetBackColor(0x00123456);
    chart->loadStream(stream);
    EXPECT_EQ(chart->GetForeColor(), 0x000000FFu);
    EXPECT_EQ(chart->GetBackColor(), kAmbientBackOle);
    EXPECT_TRUE(sameFont(chart->GetFont(), font("Tahoma", 9, 700)));
    EXPECT_EQ(chart->size(), QSize(96, 96));
}

// A stream that ends anywhere loads what it holds; the rest takes defaults.
TEST(ChartSavedState, ATruncatedStreamLoadsWhatItHoldsAndDefaultsTheRest)
{
    const QByteArray full = storedChart(17357, 7303, true);
    // Stops short of the full 99 bytes, so the title font's record, bytes 58 to 98, is never
    // complete and its default is expected at every length.
    for (int length = 0; length < full.size(); ++length) {
        Container container;
        auto chart = container.chart();
        chart->resize(10, 10);
        chart->loadStream(full.left(length));
        const bool hasBack = length >= 24;
        EXPECT_EQ(chart->GetBackColor(), hasBack ? kClassicFace : kAmbientBackOle) << length;
        // Each extent counts as soon as its own four bytes are there: X ends at byte 8, Y at byte
        // 12. Until then that side keeps its 10 pixels.
        const QSize size(length >= 8 ? 656 : 10, length >= 12 ? 276 : 10);
        EXPECT_EQ(chart->size(), size) << length;
        EXPECT_TRUE(sameFont(chart->GetTitleFont().value<QFont>(), CChartFonts::DefaultChartFont())) << length;
        // The Font record runs from byte 24 to 57; cut anywhere within, it counts as absent.
        const bool hasFont = length >= 58;
        EXPECT_TRUE(sameFont(chart->GetFont(), hasFont ? font("Tahoma", 8.25, 400) : container.window.font()))
            << length;
    }
}

TEST(ChartSavedState, AFontRecordThatCannotBeReadGivesItsDefault)
{
    // In the first two streams the Font record is spoiled but the title font's record behind it is
    // whole. The title font is still expected to be the default, so nothing after an unreadable
    // record is used.
    QByteArray foreign = storedChart(17357, 7303, true);
    foreign[24 + 1] = char(0x04); // another class id
    QByteArray badFlag = storedChart(17357, 7303, true);
    badFlag[24] = char(0x01);
    // This record is complete, but its size of zero makes the font unusable.
    QByteArray badSize = StreamBuilder().header(0, 0, 0x0D).colour(0).colour(0).noFont().font("Big", 0, 400).bytes();
    for (const QByteArray& stream : {foreign, badFlag, badSize}) {
        Container container;
        auto chart = container.chart();
        chart->loadStream(stream);
        EXPECT_TRUE(sameFont(chart->GetFont(), container.window.font()));
        EXPECT_TRUE(sameFont(chart->GetTitleFont().value<QFont>(), CChartFonts::DefaultChartFont()));
    }
}

TEST(ChartSavedState, SavedPropertiesRoundTripThroughTheMap)
{
    Container container;
    auto chart = container.chart();
    chart->resize(400, 200);
    chart->SetForeColor(0x00010203);
    chart->SetBackColor(kClassicFace);
    chart->SetFont(font("Tahoma", 8.25, 400));
    chart->SetTitleFont(QVariant(font("MS Sans Serif", 9.75, 700)));
    const QVariantMap saved = chart->saveProperties();
    EXPECT_EQ(saved.value(QStringLiteral("_Version")).toUInt(), 0x00010000u);
    // 400 pixels are 400 * 2540 / 96 = 10583.3 and 200 are 5291.7, so the extents round to 10583
    // and 5292.
    EXPECT_EQ(saved.value(QStringLiteral("_ExtentX")).toInt(), 10583);
    EXPECT_EQ(saved.value(QStringLiteral("_ExtentY")).toInt(), 5292);
    EXPECT_EQ(saved.value(QStringLiteral("_StockProps")).toUInt(), 0x0Du);
    EXPECT_EQ(saved.value(QStringLiteral("BackColor")).toUInt(), kClassicFace);
    EXPECT_EQ(saved.value(QStringLiteral("Font")).toString(), QStringLiteral("Tahoma,8.25,400"));
    EXPECT_EQ(saved.value(QStringLiteral("TitleFont")).toString(), QStringLiteral("MS Sans Serif,9.75,700"));

    Container other;
    auto copy = other.chart();
    copy->loadProperties(saved);
    EXPECT_EQ(copy->size(), QSize(400, 200));
    EXPECT_EQ(copy->GetForeColor(), 0x00010203u);
    EXPECT_EQ(copy->GetBackColor(), kClassicFace);
    EXPECT_TRUE(sameFont(copy->GetFont(), font("Tahoma", 8.25, 400)));
    EXPECT_TRUE(sameFont(copy->GetTitleFont().value<QFont>(), font("MS Sans Serif", 9.75, 700)));
    EXPECT_EQ(copy->saveProperties(), saved);

    // Fonts that their defaults give back are left out.
    auto fresh = container.chart();
    const QVariantMap plain = fresh->saveProperties();
    EXPECT_FALSE(plain.contains(QStringLiteral("Font")));
    EXPECT_FALSE(plain.contains(QStringLiteral("TitleFont")));
}

// Keys as a template gives them (names in any case, numbers as numbers or
// texts); a key that is missing, unknown or of the wrong type takes its
// default, and nothing a template holds can break the load.
TEST(ChartSavedState, BadKeysTakeTheirDefaults)
{
    // One map to load and what the chart must hold afterwards; scene names the case in a failure
    // message.
    struct Case
    {
        const char* scene;
        QVariantMap saved;
        uint back;
        uint fore;
        std::optional<QFont> font;  // none: the container's
        std::optional<QFont> title; // none: the default chart font
        QSize size;
    };
    const QSize kept(50, 40);
    // Without a _StockProps key the saved colours and font are all read; with 4 only Font is,
    // though colours are given. "extenty" shows that the leading underscore may be missing too. A
    // font needs a face, a size above zero and a weight in range, which 1001 is not. A negative
    // extent leaves its side alone, so the width stays 50, while an extent of 0 is valid and makes
    // the height 0.
    const Case cases[] = {
        {"nothing saved", {}, kAmbientBackOle, kAmbientForeOle, {}, {}, kept},
        {"template texts",
         {{"_ExtentX", 17357}, {"extenty", QStringLiteral("7303")}, {"BACKCOLOR", QStringLiteral("0x00C8D0D4")},
          {"ForeColor", 0}, {"Font", QStringLiteral("Tahoma,8.25,400")},
          {"TitleFont", QStringLiteral("MS Sans Serif,9.75,700")}},
         kClassicFace, 0, font("Tahoma", 8.25, 400), font("MS Sans Serif", 9.75, 700), QSize(656, 276)},
        {"wrong types",
         {{"_ExtentX", QStringLiteral("wide")}, {"_ExtentY", QVariantList{1}}, {"BackColor", QStringLiteral("red")},
          {"ForeColor", -1.5e12}, {"Font", QStringLiteral("Tahoma,0,400")}, {"TitleFont", 12}},
         kAmbientBackOle, kAmbientForeOle, {}, {}, kept},
        {"fonts out of range",
         {{"Font", QStringLiteral("Tahoma,8,1001")}, {"TitleFont", QStringLiteral(",10,700")}},
         kAmbientBackOle, kAmbientForeOle, {}, {}, kept},
        {"unknown keys", {{"Colour", 1}, {"class", QStringLiteral("x")}, {"_Version", QStringLiteral("v2")}},
         kAmbientBackOle, kAmbientForeOle, {}, {}, kept},
        {"mask without colours",
         {{"_StockProps", 4}, {"BackColor", 0x00112233}, {"ForeColor", 0x00112233},
          {"Font", QStringLiteral("Arial,12,700,1")}},
         kAmbientBackOle, kAmbientForeOle, CChartFonts::Make({QStringLiteral("Arial"), 12, 700, 1}), {}, kept},
        {"negative extent", {{"_ExtentX", -5}, {"_ExtentY", 0}}, kAmbientBackOle, kAmbientForeOle, {}, {},
         QSize(50, 0)},
    };
    for (const Case& c : cases) {
        Container container;
        auto chart = container.chart();
        chart->resize(kept);
        // This colour and the title font below differ from what any case expects, so a load that
        // merely skipped a bad key would fail.
        chart->SetBackColor(0x00ABCDEF);
        chart->SetTitleFont(QVariant(font("Arial", 30, 400)));
        chart->loadProperties(c.saved);
        EXPECT_EQ(chart->GetBackColor(), c.back) << c.scene;
        EXPECT_EQ(chart->GetForeColor(), c.fore) << c.scene;
        EXPECT_TRUE(sameFont(chart->GetFont(), c.font.value_or(container.window.font()))) << c.scene;
        EXPECT_TRUE(sameFont(chart->GetTitleFont().value<QFont>(), c.title.value_or(CChartFonts::DefaultChartFont())))
            << c.scene;
        EXPECT_EQ(chart->size(), c.size) << c.scene;
    }
}

// A chart made without saved properties: the stock properties follow the
// container, the title font is the default chart font; nothing else of the
// chart and not its size changes.
TEST(ChartSavedState, ResetGivesTheStockPropertiesTheAmbientValuesAndNothingElse)
{
    Container container;
    auto chart = container.chart();
    EXPECT_EQ(chart->GetBackColor(), kAmbientBackOle) << "a new chart is reset";
    chart->resize(300, 120);
    chart->SetBackColor(kClassicFace);
    chart->SetForeColor(0x00FFFFFF);
    chart->SetFont(font("Tahoma", 8.25, 400));
    chart->SetTitleFont(QVariant(font("Arial", 30, 400)));
    // The title and the comment font are not among the saved properties, so the reset must leave
    // both as set here.
    chart->SetTitle(QStringLiteral("mine"));
    chart->SetCommentFont(QVariant(font("Arial", 7, 400)));
    chart->OnResetState();
    EXPECT_EQ(chart->GetBackColor(), kAmbientBackOle);
    EXPECT_EQ(chart->GetForeColor(), kAmbientForeOle);
    EXPECT_TRUE(sameFont(chart->GetFont(), container.window.font()));
    EXPECT_TRUE(sameFont(chart->GetTitleFont().value<QFont>(), CChartFonts::DefaultChartFont()));
    EXPECT_EQ(chart->GetTitle(), QStringLiteral("mine"));
    EXPECT_TRUE(sameFont(chart->GetCommentFont().value<QFont>(), font("Arial", 7, 400)));
    EXPECT_EQ(chart->size(), QSize(300, 120));
}

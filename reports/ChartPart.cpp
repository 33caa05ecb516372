/*
 * Turns a ChartSpec and the sheet it draws on into the XML of a chart part. Write goes from the
 * chart frame down to groups, series and points, then to the axes, and puts everything through one
 * stream writer in call order. That order matters, because the chart schema fixes the sequence of
 * child elements. Series names, labels and values are written both as references to the sheet and
 * as cached copies of its cells, so the sheet must be filled before WriteChartPart is called.
 */
#include "reports/ChartPart.h"

#include "reports/CReportSheet.h"

#include <QLocale>
#include <QXmlStreamWriter>

namespace {

constexpr auto kChartNs = "http://schemas.openxmlformats.org/drawingml/2006/chart";
constexpr auto kDrawingNs = "http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr auto kRelationNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Axis ids: any numbers that are unique within the chart.
constexpr int kCategoryAxisId = 10001;
constexpr int kValueAxisId = 10002;
constexpr int kSecondaryCategoryAxisId = 10003;
constexpr int kSecondaryValueAxisId = 10004;

// DrawingML sizes: font sizes in hundredths of a point, angles in 60000ths of a degree.
constexpr int kFontSizeUnitsPerPoint = 100;
constexpr int kAngleUnitsPerDegree = 60000;
constexpr int kVerticalTitleDegrees = -90;
constexpr int kMarkerSize = 5;
// In percent: at 100 the segments of a stack stand exactly above one another, while a smaller
// overlap would shift them sideways.
constexpr int kStackedOverlap = 100;

// The series of one kind and axis share one chart element. Lines with and without markers fall
// into the same group, because markers are set for each series.
enum class GroupKind { ClusteredColumns, StackedColumns, Lines };

GroupKind KindOf(ChartSeriesType type)
{
    switch (type) {
    case ChartSeriesType::ClusteredColumn:
        return GroupKind::ClusteredColumns;
    case ChartSeriesType::StackedColumn:
        return GroupKind::StackedColumns;
    case ChartSeriesType::LineMarkers:
    case ChartSeriesType::Line:
        break;
    }
    return GroupKind::Lines;
}

// The shortest text that reads back as the same double, with a point as decimal separator whatever
// the locale: 0.1 gives "0.1".
QString NumberText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Quotes let a formula take names with spaces or signs; a quote inside the name is doubled, so
// Q1's gives 'Q1''s'.
QString QuotedSheetName(const QString& name)
{
    QString quoted = name;
    quoted.replace(u'\'', QLatin1String("''"));
    return u'\'' + quoted + u'\'';
}

// Takes 0-based indexes, while addresses count rows from 1: row 4, column 1 gives "$B$5".
QString AbsoluteAddress(int row, int column)
{
    return u'$' + ColumnLetters(column) + u'$' + QString::number(row + 1);
}

// Writes one chart into one byte array. It holds references to the chart and the sheet, so both
// must outlive it. Each method closes the elements it opens, which lets the methods nest without
// knowing their caller.
class ChartPartWriter
{
public:
    ChartPartWriter(const ChartSpec& chart, const CReportSheet& sheet, QByteArray* out)
        : m_chart(chart), m_sheet(sheet), m_xml(out)
    {
    }

    void Write()
    {
        m_xml.writeStartDocument(QStringLiteral("1.0"), true);
        m_xml.writeStartElement(QStringLiteral("c:chartSpace"));
        // The prefixes are plain text within the element names, so these declarations are what
        // binds them to their namespaces.
        m_xml.writeAttribute(QStringLiteral("xmlns:c"), QLatin1String(kChartNs));
        m_xml.writeAttribute(QStringLiteral("xmlns:a"), QLatin1String(kDrawingNs));
        m_xml.writeAttribute(QStringLiteral("xmlns:r"), QLatin1String(kRelationNs));
        Value(QStringLiteral("c:lang"), QStringLiteral("en-US"));
        Value(QStringLiteral("c:roundedCorners"), 0);
        m_xml.writeStartElement(QStringLiteral("c:chart"));
        if (!m_chart.title.isEmpty())
            Title(m_chart.title, m_chart.titleFontSize, true, 0);
        // Without the 1, a spreadsheet program may make up a title for an untitled chart, for
        // instance from the name of its single series.
        Value(QStringLiteral("c:autoTitleDeleted"), m_chart.title.isEmpty() ? 1 : 0);
        PlotArea();
        m_xml.writeStartElement(QStringLiteral("c:legend"));
        Value(QStringLiteral("c:legendPos"), QStringLiteral("b"));
        Value(QStringLiteral("c:overlay"), 0);
        m_xml.writeEndElement();
        Value(QStringLiteral("c:plotVisOnly"), 1);
        // Goes with NumberPoints, which leaves blank cells out: a line breaks there instead of
        // falling to zero.
        Value(QStringLiteral("c:dispBlanksAs"), QStringLiteral("gap"));
        m_xml.writeEndElement(); // c:chart
        // Defaults for the whole chart; texts written with font size 0 name no size and inherit
        // theirs.
        TextProperties(m_chart.fontSize, false, 0);
        m_xml.writeEndElement(); // c:chartSpace
        m_xml.writeEndDocument();
    }

private:
    void Value(const QString& element, const QString& value)
    {
        // The tag stays open until the next element is begun, so the attribute has to follow at
        // once. An empty element needs no writeEndElement.
        m_xml.writeEmptyElement(element);
        m_xml.writeAttribute(QStringLiteral("val"), value);
    }
    void Value(const QString& element, int value) { Value(element, QString::number(value)); }

    // Sorts the series into at most six groups, two axes by three kinds, and skips the empty ones.
    // For a clustered column, a line on the secondary axis and another clustered column, the
    // groups are {0, 2} and then {1}. The groups must come before the axes in the plot area.
    void PlotArea()
    {
        m_xml.writeStartElement(QStringLiteral("c:plotArea"));
        m_xml.writeEmptyElement(QStringLiteral("c:layout"));
        bool anySecondary = false;
        for (bool secondary : {false, true}) {
            for (GroupKind kind : {GroupKind::ClusteredColumns, GroupKind::StackedColumns, GroupKind::Lines}) {
                std::vector<int> members;
                for (int i = 0; i < static_cast<int>(m_chart.series.size()); ++i) {
                    const ChartSeries& s = m_chart.series[i];
                    if (s.secondaryAxis == secondary && KindOf(s.type) == kind)
                        members.push_back(i);
                }
                if (members.empty())
                    continue;
                // A group on the secondary axes refers to their ids, so that pair of axes has to
                // be written below.
                anySecondary = anySecondary || secondary;
                Group(kind, secondary, members);
            }
        }
        CategoryAxis(kCategoryAxisId, kValueAxisId, m_chart.categoryAxis, false);
        ValueAxis(kValueAxisId, kCategoryAxisId, m_chart.valueAxis, false);
        if (anySecondary) {
            CategoryAxis(kSecondaryCategoryAxisId, kSecondaryValueAxisId, ChartAxis{}, true);
            ValueAxis(kSecondaryValueAxisId, kSecondaryCategoryAxisId, m_chart.secondaryValueAxis, true);
        }
        m_xml.writeEndElement();
    }

    // Writes the chart element of one group; members are indexes into m_chart.series. Clustered
    // and stacked columns are both a barChart and differ in grouping and overlap.
    void Group(GroupKind kind, bool secondary, const std::vector<int>& members)
    {
        const bool columns = kind != GroupKind::Lines;
        m_xml.writeStartElement(columns ? QStringLiteral("c:barChart") : QStringLiteral("c:lineChart"));
        if (columns)
            Value(QStringLiteral("c:barDir"), QStringLiteral("col"));
        Value(QStringLiteral("c:grouping"), kind == GroupKind::StackedColumns ? QStringLiteral("stacked")
                                            : columns                        ? QStringLiteral("clustered")
                                                                             : QStringLiteral("standard"));
        Value(QStringLiteral("c:varyColors"), 0);
        for (int index : members)
            Series(index, columns);
        if (columns) {
            Value(QStringLiteral("c:gapWidth"), m_chart.gapWidth);
            if (kind == GroupKind::StackedColumns)
                Value(QStringLiteral("c:overlap"), kStackedOverlap);
        } else {
            Value(QStringLiteral("c:marker"), 1);
        }
        // These must be the ids that PlotArea gives the axes, the category axis first and the
        // value axis second.
        Value(QStringLiteral("c:axId"), secondary ? kSecondaryCategoryAxisId : kCategoryAxisId);
        Value(QStringLiteral("c:axId"), secondary ? kSecondaryValueAxisId : kValueAxisId);
        m_xml.writeEndElement();
    }

    void Series(int index, bool columns)
    {
        const ChartSeries& s = m_chart.series[index];
        m_xml.writeStartElement(QStringLiteral("c:ser"));
        // The index within the whole chart, not within the group: idx and order have to be unique
        // across all groups, or series of different groups would clash.
        Value(QStringLiteral("c:idx"), index);
        Value(QStringLiteral("c:order"), index);
        SeriesName(s);
        // With no colour given, the shape properties are left out and the program picks its
        // automatic colour.
        if (s.colour)
            ShapeColour(*s.colour, !columns);
        if (columns) {
            // Keeps the series colour on columns below zero.
            Value(QStringLiteral("c:invertIfNegative"), 0);
        } else {
            // A line without markers has to say "none", since a missing symbol means an automatic
            // one.
            m_xml.writeStartElement(QStringLiteral("c:marker"));
            const bool markers = s.type == ChartSeriesType::LineMarkers;
            Value(QStringLiteral("c:symbol"), markers ? QStringLiteral("circle") : QStringLiteral("none"));
            if (markers)
                Value(QStringLiteral("c:size"), kMarkerSize);
            m_xml.writeEndElement();
        }
        // A series without categories of its own borrows those of the first series. If that one
        // has none either, c:cat is left out.
        const std::optional<ChartRange>& categories =
            s.categories || m_chart.series.empty() ? s.categories : m_chart.series.front().categories;
        if (categories) {
            m_xml.writeStartElement(QStringLiteral("c:cat"));
            Labels(*categories);
            m_xml.writeEndElement();
        }
        m_xml.writeStartElement(QStringLiteral("c:val"));
        Numbers(s.values);
        m_xml.writeEndElement();
        if (!columns)
            Value(QStringLiteral("c:smooth"), 0);
        m_xml.writeEndElement();
    }

    void SeriesName(const ChartSeries& s)
    {
        const auto [row, column] = s.nameCell;
        const ReportCell* cell = m_sheet.Cell(row, column);
        m_xml.writeStartElement(QStringLiteral("c:tx"));
        m_xml.writeStartElement(QStringLiteral("c:strRef"));
        m_xml.writeTextElement(QStringLiteral("c:f"),
                               QuotedSheetName(m_sheet.Name()) + u'!' + AbsoluteAddress(row, column));
        m_xml.writeStartElement(QStringLiteral("c:strCache"));
        Value(QStringLiteral("c:ptCount"), 1);
        // A name cell that was never written gives an empty cached name; the reference above is
        // written all the same.
        Point(0, cell ? CellText(*cell) : QString());
        m_xml.writeEndElement();
        m_xml.writeEndElement();
        m_xml.writeEndElement();
    }

    // A line takes its colour from its outline (a:ln), a column from its fill, hence the extra
    // level for lines.
    void ShapeColour(std::uint32_t rgb, bool line)
    {
        m_xml.writeStartElement(QStringLiteral("c:spPr"));
        if (line)
            m_xml.writeStartElement(QStringLiteral("a:ln"));
        m_xml.writeStartElement(QStringLiteral("a:solidFill"));
        // Padded to six digits, so that 0x0070C0 gives "0070C0" and not "70C0". A value above
        // 0xFFFFFF would give more than six digits, so the top byte must be zero.
        Value(QStringLiteral("a:srgbClr"), QStringLiteral("%1").arg(rgb, 6, 16, QLatin1Char('0')).toUpper());
        m_xml.writeEndElement();
        if (line)
            m_xml.writeEndElement();
        m_xml.writeEndElement();
    }

    // For a formula this is the computed result, not the formula that the cell holds in text.
    static QString CellText(const ReportCell& cell)
    {
        switch (cell.kind) {
        case ReportCell::Kind::Text:
            return cell.text;
        case ReportCell::Kind::Number:
        case ReportCell::Kind::Formula:
            return NumberText(cell.number);
        case ReportCell::Kind::Blank:
            break;
        }
        return {};
    }

    QString RangeFormula(const ChartRange& range) const
    {
        return QuotedSheetName(m_sheet.Name()) + u'!' + AbsoluteAddress(range.firstRow, range.column) + u':'
               + AbsoluteAddress(range.lastRow, range.column);
    }

    // Both end rows count: rows 4 to 10 are 7 points. A range whose last row lies before its first
    // gives 0, in step with the loops, which then do not run.
    static int PointCount(const ChartRange& range) { return std::max(0, range.lastRow - range.firstRow + 1); }

    void Point(int index, const QString& value)
    {
        m_xml.writeStartElement(QStringLiteral("c:pt"));
        m_xml.writeAttribute(QStringLiteral("idx"), QString::number(index));
        m_xml.writeTextElement(QStringLiteral("c:v"), value);
        m_xml.writeEndElement();
    }

    // Values: a range of the sheet with its numbers cached.
    void Numbers(const ChartRange& range)
    {
        m_xml.writeStartElement(QStringLiteral("c:numRef"));
        m_xml.writeTextElement(QStringLiteral("c:f"), RangeFormula(range));
        m_xml.writeStartElement(QStringLiteral("c:numCache"));
        NumberPoints(range);
        m_xml.writeEndElement();
        m_xml.writeEndElement();
    }

    // Blank and text cells get no point but still count in ptCount and keep their place. For rows
    // 4 to 6 with row 5 blank, ptCount is 3 and the points have the indexes 0 and 2; numbering
    // them in sequence would move later values to the wrong category.
    void NumberPoints(const ChartRange& range)
    {
        m_xml.writeTextElement(QStringLiteral("c:formatCode"), QStringLiteral("General"));
        Value(QStringLiteral("c:ptCount"), PointCount(range));
        for (int row = range.firstRow; row <= range.lastRow; ++row) {
            const ReportCell* cell = m_sheet.Cell(row, range.column);
            if (cell && (cell->kind == ReportCell::Kind::Number || cell->kind == ReportCell::Kind::Formula))
                Point(row - range.firstRow, NumberText(cell->number));
        }
    }

    // Labels: numbers stay numbers; a range that holds any text is a text range.
    void Labels(const ChartRange& range)
    {
        // One text cell decides for the whole range, because NumberPoints would drop the texts.
        // The labels 2021, 2022 and "Total" thus all go into the string cache, the years as "2021"
        // and "2022". A range with only blanks counts as numeric and gets no points.
        bool anyText = false;
        for (int row = range.firstRow; row <= range.lastRow; ++row) {
            const ReportCell* cell = m_sheet.Cell(row, range.column);
            anyText = anyText || (cell && cell->kind == ReportCell::Kind::Text);
        }
        if (!anyText) {
            Numbers(range);
            return;
        }
        m_xml.writeStartElement(QStringLiteral("c:strRef"));
        m_xml.writeTextElement(QStringLiteral("c:f"), RangeFormula(range));
        m_xml.writeStartElement(QStringLiteral("c:strCache"));
        Value(QStringLiteral("c:ptCount"), PointCount(range));
        for (int row = range.firstRow; row <= range.lastRow; ++row) {
            const ReportCell* cell = m_sheet.Cell(row, range.column);
            // Blanks are skipped without closing the gap in the indexes, so labels and values of
            // the same row stay together.
            if (cell && cell->kind != ReportCell::Kind::Blank)
                Point(row - range.firstRow, CellText(*cell));
        }
        m_xml.writeEndElement();
        m_xml.writeEndElement();
    }

    // An angle of 0 writes no rotation at all and leaves the choice to the program. An angle of 45
    // is written as -2700000, that is -45 * 60000.
    void TextBody(int rotationDegrees)
    {
        m_xml.writeEmptyElement(QStringLiteral("a:bodyPr"));
        if (rotationDegrees != 0) {
            // The file counts angles clockwise.
            m_xml.writeAttribute(QStringLiteral("rot"), QString::number(-rotationDegrees * kAngleUnitsPerDegree));
            m_xml.writeAttribute(QStringLiteral("vert"), QStringLiteral("horz"));
        }
        m_xml.writeEmptyElement(QStringLiteral("a:lstStyle"));
    }

    // The element name is a parameter because paragraph defaults and text runs take the same
    // attributes. A size of 12 gives sz="1200"; 0 or less leaves sz out, so the size is inherited.
    void RunProperties(const QString& element, int fontSize, bool bold)
    {
        m_xml.writeEmptyElement(element);
        if (fontSize > 0)
            m_xml.writeAttribute(QStringLiteral("sz"), QString::number(fontSize * kFontSizeUnitsPerPoint));
        m_xml.writeAttribute(QStringLiteral("b"), bold ? QStringLiteral("1") : QStringLiteral("0"));
    }

    // Writes a title with its own text. The font is set both as the paragraph's default and on the
    // run, and an empty line in the text becomes an empty paragraph, so blank lines keep their
    // height.
    void Title(const QString& text, int fontSize, bool bold, int rotationDegrees)
    {
        m_xml.writeStartElement(QStringLiteral("c:title"));
        m_xml.writeStartElement(QStringLiteral("c:tx"));
        m_xml.writeStartElement(QStringLiteral("c:rich"));
        TextBody(rotationDegrees);
        // One paragraph per line of the text.
        for (const QString& line : text.split(u'\n')) {
            m_xml.writeStartElement(QStringLiteral("a:p"));
            m_xml.writeStartElement(QStringLiteral("a:pPr"));
            RunProperties(QStringLiteral("a:defRPr"), fontSize, bold);
            m_xml.writeEndElement();
            m_xml.writeStartElement(QStringLiteral("a:r"));
            RunProperties(QStringLiteral("a:rPr"), fontSize, bold);
            m_xml.writeTextElement(QStringLiteral("a:t"), line);
            m_xml.writeEndElement();
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement(); // c:rich
        m_xml.writeEndElement(); // c:tx
        Value(QStringLiteral("c:overlay"), 0);
        m_xml.writeEndElement();
    }

    // Formatting without any text: the paragraph holds just its default run properties and its end
    // mark.
    void TextProperties(int fontSize, bool bold, int rotationDegrees)
    {
        m_xml.writeStartElement(QStringLiteral("c:txPr"));
        TextBody(rotationDegrees);
        m_xml.writeStartElement(QStringLiteral("a:p"));
        m_xml.writeStartElement(QStringLiteral("a:pPr"));
        RunProperties(QStringLiteral("a:defRPr"), fontSize, bold);
        m_xml.writeEndElement();
        m_xml.writeEmptyElement(QStringLiteral("a:endParaRPr"));
        m_xml.writeAttribute(QStringLiteral("lang"), QStringLiteral("en-US"));
        m_xml.writeEndElement();
        m_xml.writeEndElement();
    }

    // The opening part shared by both kinds of axis. It is separate from AxisTicks because
    // gridlines and title must stand between the two in the schema's order.
    void AxisCommon(int id, bool hidden, const QString& position, const ChartAxis& axis)
    {
        Value(QStringLiteral("c:axId"), id);
        m_xml.writeStartElement(QStringLiteral("c:scaling"));
        Value(QStringLiteral("c:orientation"), QStringLiteral("minMax"));
        // A limit that is not set is left out, and the program scales that end by itself. The
        // schema wants the maximum before the minimum.
        if (axis.maximum)
            Value(QStringLiteral("c:max"), NumberText(*axis.maximum));
        if (axis.minimum)
            Value(QStringLiteral("c:min"), NumberText(*axis.minimum));
        m_xml.writeEndElement();
        Value(QStringLiteral("c:delete"), hidden ? 1 : 0);
        Value(QStringLiteral("c:axPos"), position);
    }

    void AxisTicks(const ChartAxis& axis, int crossAxisId)
    {
        m_xml.writeEmptyElement(QStringLiteral("c:numFmt"));
        m_xml.writeAttribute(QStringLiteral("formatCode"), QStringLiteral("General"));
        // Linked to the source, the labels follow the number format of the data rather than the
        // code given here.
        m_xml.writeAttribute(QStringLiteral("sourceLinked"), QStringLiteral("1"));
        Value(QStringLiteral("c:majorTickMark"), QStringLiteral("out"));
        Value(QStringLiteral("c:minorTickMark"), QStringLiteral("none"));
        Value(QStringLiteral("c:tickLblPos"), QStringLiteral("nextTo"));
        // Size 0 keeps the inherited font size, so only the angle changes.
        if (axis.labelRotation != 0)
            TextProperties(0, false, axis.labelRotation);
        // The two axes of a pair name each other, so CategoryAxis and ValueAxis must be called
        // with the same two ids swapped.
        Value(QStringLiteral("c:crossAx"), crossAxisId);
    }

    void CategoryAxis(int id, int crossAxisId, const ChartAxis& axis, bool secondary)
    {
        m_xml.writeStartElement(QStringLiteral("c:catAx"));
        // The secondary category axis only carries the secondary value axis.
        AxisCommon(id, secondary, QStringLiteral("b"), axis);
        if (!axis.title.isEmpty())
            Title(axis.title, 0, true, 0);
        AxisTicks(axis, crossAxisId);
        Value(QStringLiteral("c:crosses"), QStringLiteral("autoZero"));
        Value(QStringLiteral("c:auto"), 1);
        Value(QStringLiteral("c:lblAlgn"), QStringLiteral("ctr"));
        Value(QStringLiteral("c:lblOffset"), 100);
        // At 0 or less the element is left out and the spacing of the tick marks is automatic.
        if (axis.tickMarkSkip > 0)
            Value(QStringLiteral("c:tickMarkSkip"), axis.tickMarkSkip);
        Value(QStringLiteral("c:noMultiLvlLbl"), 0);
        m_xml.writeEndElement();
    }

    void ValueAxis(int id, int crossAxisId, const ChartAxis& axis, bool secondary)
    {
        m_xml.writeStartElement(QStringLiteral("c:valAx"));
        AxisCommon(id, false, secondary ? QStringLiteral("r") : QStringLiteral("l"), axis);
        // Gridlines belong to the primary axis only; a second set on another scale would run
        // between the first.
        if (!secondary)
            m_xml.writeEmptyElement(QStringLiteral("c:majorGridlines"));
        if (!axis.title.isEmpty())
            Title(axis.title, 0, true, kVerticalTitleDegrees);
        AxisTicks(axis, crossAxisId);
        // The secondary axis stands at the right edge of the plot.
        Value(QStringLiteral("c:crosses"), secondary ? QStringLiteral("max") : QStringLiteral("autoZero"));
        // The value axis crosses between categories, which leaves the first and last columns their
        // full width inside the plot.
        Value(QStringLiteral("c:crossBetween"), QStringLiteral("between"));
        m_xml.writeEndElement();
    }

    const ChartSpec& m_chart;
    const CReportSheet& m_sheet;
    QXmlStreamWriter m_xml;
};

} // namespace

QByteArray WriteChartPart(const ChartSpec& chart, const CReportSheet& sheet)
{
    QByteArray xml;
    // The temporary writer appends straight to xml and is gone at the end of this statement, so
    // xml is complete when it is returned.
    ChartPartWriter(chart, sheet, &xml).Write();
    return xml;
}

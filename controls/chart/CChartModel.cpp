/*
 * Holds the chart's properties, labels and cell values. The setters keep the property value in
 * m_written and pass it on to the selected column slot, the selected axis record or the chart-wide
 * fields, where colours are translated and pens and brushes made ready. Column and axis therefore
 * have to be selected before their properties are written. Cells lie either in a run per column or
 * in the host's list, shared without a copy until a column needs a run of its own. Row labels
 * likewise come from a source function or from the model's own vector.
 */
#include "controls/chart/CChartModel.h"

#include "controls/chart/CChartFonts.h"
#include "controls/chart/CGdiMapping.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

namespace {

using Effect = CChartModel::Effect;

constexpr int kDemoRows = 4;
constexpr int kDemoColumns = 4;
// The outer index is the column, so each line lists one column's cells from row 0 on.
constexpr double kDemoValues[kDemoColumns][kDemoRows] = {
    {100, 200, 300, 400},
    {2000, 3000, 4000, 1000},
    {1000, 500, 600, 800},
    {1000, 3000, 2000, 100},
};

// System colours of raised edges: button highlight and button shadow.
constexpr OleColor kButtonHighlight = 0x80000014u;
constexpr OleColor kButtonShadow = 0x80000010u;

// The pen is derived from its spec. Whoever changes a field of the spec has to call this, or the
// two no longer agree.
void remakePen(MadePen& pen) { pen.pen = CGdiMapping::MakePen(pen.spec); }

// The pen rule: one field of the pen changes, the others keep their values.
Effect setPenField(MadePen& pen, int PenSpec::*field, int value)
{
    pen.spec.*field = value;
    remakePen(pen);
    return Effect::Repaint;
}

Effect setPenColour(MadePen& pen, OleColor color)
{
    // The spec takes the translated colour; the colour as the host wrote it is kept by the caller.
    pen.spec.color = CGdiMapping::TranslateColor(color);
    remakePen(pen);
    return Effect::Repaint;
}

MadePen makePen(int style, ColorRef color)
{
    MadePen pen;
    pen.spec = {style, 0, color};
    remakePen(pen);
    return pen;
}

void setTextColour(TextColour& colour, OleColor written)
{
    // Colour and pen are set together, so that text and lines drawn with this element cannot
    // differ.
    colour.color = CGdiMapping::TranslateColor(written);
    colour.pen = CGdiMapping::SolidPen(colour.color);
}

TextColour blackText()
{
    TextColour colour;
    setTextColour(colour, 0);
    return colour;
}

QBrush solidBrush(ColorRef color) { return QBrush(CGdiMapping::ToQColor(color)); }

Effect setFont(FontHolder& holder, const std::optional<QFont>& font)
{
    // No font means the default chart font, not the font held so far.
    holder = font ? *font : CChartFonts::DefaultChartFont();
    return Effect::Repaint;
}

bool inRange(int value, int low, int high) { return value >= low && value <= high; }

// A write whose rule only keeps the value: as the written value, and in the
// element it goes to.
template <typename T>
Effect store(T& written, const T& value)
{
    written = value;
    return Effect::Repaint;
}

template <typename T>
Effect store(T& written, const T& value, T& element)
{
    element = value;
    return store(written, value);
}

Effect storeTextColour(OleColor& written, OleColor color, TextColour& element)
{
    setTextColour(element, color);
    return store(written, color);
}

} // namespace

CChartModel::CChartModel()
{
    m_fields.plotBrush = solidBrush(m_fields.plotColor);
    m_fields.titleColor = blackText();
    m_fields.commentColor = blackText();
    m_fields.commentBackBrush = solidBrush(m_fields.commentBack);
    m_fields.edgeLight = CGdiMapping::ToQColor(CGdiMapping::TranslateColor(kButtonHighlight));
    m_fields.edgeShadow = CGdiMapping::ToQColor(CGdiMapping::TranslateColor(kButtonShadow));
    createAxisRecords();
    createColumnSlots();
    // Has to come last: the two calls before it replace whole records, and with them the titles
    // written here.
    writeDemoContent();
}

void CChartModel::createAxisRecords()
{
    for (AxisRecord& axis : m_axes) {
        // A fresh record first, so that the fields not set below return to their defaults too.
        axis = AxisRecord();
        axis.axisPen = makePen(kPenSolid, 0);
        axis.scalePen = makePen(kPenDot, 0);
        axis.labelFont = CChartFonts::DefaultChartFont();
        axis.titleFont = CChartFonts::DefaultChartFont();
        axis.labelColor = blackText();
        axis.titleColor = blackText();
    }
}

void CChartModel::createColumnSlots()
{
    for (ColumnSlot& slot : m_slots) {
        slot = ColumnSlot();
        slot.font = CChartFonts::DefaultChartFont();
        slot.fontColor = blackText();
        slot.pen = makePen(kPenSolid, kBlue);
        slot.brush = solidBrush(kBlue);
    }
}

QString CChartModel::RowLabel(int row) const
{
    // The bound is the present RowCount, so a label kept for a row beyond it is not given out.
    if (row < 0 || row >= m_written.RowCount)
        return QString();
    // For its rows the source goes before the written labels. It is asked at every call and
    // nothing is remembered.
    if (row < m_sourceRows)
        return m_labelSource(row);
    // The vector reaches only as far as labels were written and may be shorter than RowCount; the
    // rows after its end have an empty label.
    return size_t(row) < m_rowLabels.size() ? m_rowLabels[size_t(row)] : QString();
}

std::vector<QString> CChartModel::RowLabels() const
{
    std::vector<QString> labels(size_t(m_written.RowCount));
    for (int row = 0; row < m_written.RowCount; ++row)
        labels[size_t(row)] = RowLabel(row);
    return labels;
}

bool CChartModel::HasRowLabel(int row) const
{
    if (row < 0 || row >= m_written.RowCount)
        return false;
    // A row of the source counts as labelled without the source being asked, even if the text
    // turns out empty. A written label counts only when it has text.
    return row < m_sourceRows || (size_t(row) < m_rowLabels.size() && !m_rowLabels[size_t(row)].isEmpty());
}

std::vector<QString>& CChartModel::ownRowLabels()
{
    // Turns the source's labels into the model's own, so that single ones can be changed
    // afterwards. Own labels beyond the source's rows stay as they are.
    if (m_sourceRows > 0) {
        if (m_rowLabels.size() < size_t(m_sourceRows))
            m_rowLabels.resize(size_t(m_sourceRows));
        for (int row = 0; row < m_sourceRows; ++row)
            m_rowLabels[size_t(row)] = m_labelSource(row);
    }
    // The source goes only after its last label is copied. If the resize above throws, the source
    // is still in place and the labels read as before.
    m_labelSource = nullptr;
    m_sourceRows = 0;
    return m_rowLabels;
}

void CChartModel::writeDemoContent()
{
    for (int column = 0; column < kDemoColumns; ++column) {
        // The index is not checked, so the RowCount that the model starts with must not be below
        // kDemoRows.
        for (int row = 0; row < kDemoRows; ++row)
            run(column)[size_t(row)] = kDemoValues[column][row];
        m_slots[size_t(column)].title = QStringLiteral("col%1").arg(column);
    }
    m_rowLabels.resize(kDemoRows);
    for (int row = 0; row < kDemoRows; ++row)
        m_rowLabels[size_t(row)] = QStringLiteral("row%1").arg(row);
    for (int axis = 0; axis < kAxisRecords; ++axis)
        m_axes[size_t(axis)].title = QStringLiteral("axis%1").arg(axis);
}

// ---- stock properties ----

Effect CChartModel::SetForeColor(OleColor color)
{
    return store(m_stock.foreColor, color);
}

Effect CChartModel::SetBackColor(OleColor color)
{
    return store(m_stock.backColor, color);
}

Effect CChartModel::SetFont(const QFont& font)
{
    return store(m_stock.font, font);
}

// ---- columns ----

Effect CChartModel::SetColumn(int column)
{
    // With a ColumnCount of 3, columns 0 to 2 are taken, and 3 or -1 selects column 0.
    m_written.Column = inRange(column, 0, m_written.ColumnCount - 1) ? column : 0;
    return Effect::Repaint;
}

Effect CChartModel::SetColumnCount(int count)
{
    // A count out of range becomes 1, not the nearest limit. Only the count changes: the slots and
    // cells of columns beyond it are kept, and the selected column is not moved.
    m_written.ColumnCount = inRange(count, 1, kColumnSlots) ? count : 1;
    return Effect::Repaint;
}

Effect CChartModel::SetColumnColor(OleColor color)
{
    m_written.ColumnColor = color;
    // The brush and the pen both take the translated colour, so a column's fill and its line
    // match. The pen keeps its style and width.
    ColumnSlot& slot = selectedSlot();
    slot.brushColor = CGdiMapping::TranslateColor(color);
    slot.brush = solidBrush(slot.brushColor);
    slot.pen.spec.color = slot.brushColor;
    remakePen(slot.pen);
    return Effect::Repaint;
}

Effect CChartModel::SetColumnLineStyle(int style)
{
    m_written.ColumnLineStyle = style;
    return setPenField(selectedSlot().pen, &PenSpec::style, style);
}

Effect CChartModel::SetColumnLineWidth(int width)
{
    m_written.ColumnLineWidth = width;
    return setPenField(selectedSlot().pen, &PenSpec::width, width);
}

Effect CChartModel::SetColumnMarker(int marker)
{
    return store(m_written.ColumnMarker, marker, selectedSlot().marker);
}

Effect CChartModel::SetColumnAxis(int axis)
{
    // The value is corrected before it is kept, so m_written and the slot both hold kLeftAxis for
    // any number that is neither axis.
    m_written.ColumnAxis = axis == kLeftAxis || axis == kRightAxis ? axis : kLeftAxis;
    selectedSlot().axis = m_written.ColumnAxis;
    return Effect::Repaint;
}

Effect CChartModel::SetColumnTitle(const QString& title)
{
    return store(m_written.ColumnTitle, title, selectedSlot().title);
}

Effect CChartModel::SetColumnType(int type)
{
    return store(m_written.ColumnType, type, selectedSlot().type);
}

Effect CChartModel::SetColumnFontColor(OleColor color)
{
    return storeTextColour(m_written.ColumnFontColor, color, selectedSlot().fontColor);
}

// ---- rows ----

Effect CChartModel::SetRow(int row)
{
    // With a RowCount of 4, row 3 is taken and row 4 selects row 0.
    m_written.Row = inRange(row, 0, m_written.RowCount - 1) ? row : 0;
    return Effect::ModifiedOnly;
}

Effect CChartModel::SetRowCount(int count)
{
    // Too high a count is refused and leaves labels and cells untouched, while 0 or a negative
    // count is taken as 1 and clears them.
    if (count > kMaxRowCount)
        return Effect::None;
    const int rows = count <= 0 ? 1 : count;
    // Every label and cell is lost: the labels and the runs go, and a
    // label or a slot's run is made again when it is written.
    m_written.RowCount = rows;
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<QString>().swap(m_rowLabels);
    m_labelSource = nullptr;
    m_sourceRows = 0;
    for (std::vector<double>& old : m_values)
        std::vector<double>().swap(old);
    // Lets go of the host's list. Its rows were laid out for the old RowCount, which unshare would
    // no longer match.
    m_sharedCells = QList<double>();
    m_sharedColumns = 0;
    m_sharedWidth = 0;
    return Effect::Repaint;
}

Effect CChartModel::SetRowLabel(const QString& label)
{
    // The selected row may lie beyond a RowCount lowered since it was chosen:
    // such a write is ignored.
    if (m_written.Row >= m_written.RowCount)
        return Effect::None;
    // The labels grow as a vector grows: a host that labels row by row
    // does not copy them all at each row.
    try {
        // Labels from a source have to become own ones first; otherwise RowLabel would go on
        // answering from the source and the new label would not show.
        std::vector<QString>& labels = ownRowLabels();
        if (labels.size() <= size_t(m_written.Row))
            labels.resize(size_t(m_written.Row) + 1);
    } catch (const std::bad_alloc&) {
        // Without memory the write is dropped: RowLabel and the label of the selected row are as
        // before.
        return Effect::None;
    }
    m_written.RowLabel = label;
    m_rowLabels[size_t(m_written.Row)] = label;
    return Effect::Repaint;
}

Effect CChartModel::SetRowType(int type)
{
    return store(m_written.RowType, type);
}

// ---- axes ----

Effect CChartModel::SetAxis(int axis)
{
    // Selecting an axis brings its maximum and minimum into AxisMax and AxisMin. The other axis
    // properties in m_written keep the value written last, whichever axis it went to.
    m_written.Axis = inRange(axis, 0, kAxisRecords - 1) ? axis : 0;
    m_written.AxisMax = selectedAxis().maximum;
    m_written.AxisMin = selectedAxis().minimum;
    return Effect::ModifiedOnly;
}

Effect CChartModel::SetAxisDisp(int flags)
{
    return store(m_written.AxisDisp, flags, selectedAxis().display);
}

Effect CChartModel::SetAxisColor(OleColor color)
{
    m_written.AxisColor = color;
    return setPenColour(selectedAxis().axisPen, color);
}

Effect CChartModel::SetAxisLineStyle(int style)
{
    m_written.AxisLineStyle = style;
    return setPenField(selectedAxis().axisPen, &PenSpec::style, style);
}

Effect CChartModel::SetAxisLineWidth(int width)
{
    m_written.AxisLineWidth = width;
    return setPenField(selectedAxis().axisPen, &PenSpec::width, width);
}

Effect CChartModel::SetAxisMax(double maximum)
{
    return store(m_written.AxisMax, maximum, selectedAxis().maximum);
}

Effect CChartModel::SetAxisMin(double minimum)
{
    return store(m_written.AxisMin, minimum, selectedAxis().minimum);
}

Effect CChartModel::SetAxisInterval(double interval)
{
    m_written.AxisInterval = interval;
    AxisRecord& axis = selectedAxis();
    // An interval of 0 is replaced in the record by the axis's maximum, or by 1 when that is not
    // positive: a maximum of 400 gives 400. The maximum is taken as it stands now, so a later
    // SetAxisMax does not alter the interval, and m_written keeps the 0.
    if (interval == 0.0)
        axis.interval = axis.maximum > 0.0 ? axis.maximum : 1.0;
    else
        axis.interval = interval;
    return Effect::Repaint;
}

Effect CChartModel::SetAxisScaleColor(OleColor color)
{
    m_written.AxisScaleColor = color;
    return setPenColour(selectedAxis().scalePen, color);
}

Effect CChartModel::SetAxisScaleStyle(int style)
{
    m_written.AxisScaleStyle = style;
    return setPenField(selectedAxis().scalePen, &PenSpec::style, style);
}

Effect CChartModel::SetAxisScaleWidth(int width)
{
    m_written.AxisScaleWidth = width;
    return setPenField(selectedAxis().scalePen, &PenSpec::width, width);
}

Effect CChartModel::SetAxisLabelFontColor(OleColor color)
{
    return storeTextColour(m_written.AxisLabelFontColor, color, selectedAxis().labelColor);
}

Effect CChartModel::SetAxisTitle(const QString& title)
{
    return store(m_written.AxisTitle, title, selectedAxis().title);
}

Effect CChartModel::SetAxisTitleFontColor(OleColor color)
{
    return storeTextColour(m_written.AxisTitleFontColor, color, selectedAxis().titleColor);
}

// ---- chart-wide fields ----

Effect CChartModel::SetChartColor(OleColor color)
{
    // One colour in three forms: as written, translated, and as the brush made from the
    // translation. All three have to change together.
    m_written.ChartColor = color;
    m_fields.plotColor = CGdiMapping::TranslateColor(color);
    m_fields.plotBrush = solidBrush(m_fields.plotColor);
    return Effect::Repaint;
}

Effect CChartModel::SetTitle(const QString& title)
{
    return store(m_written.Title, title);
}

Effect CChartModel::SetTitleFontColor(OleColor color)
{
    return storeTextColour(m_written.TitleFontColor, color, m_fields.titleColor);
}

Effect CChartModel::SetChartOfsX(int offset)
{
    return store(m_written.ChartOfsX, offset);
}

Effect CChartModel::SetChartOfsY(int offset)
{
    return store(m_written.ChartOfsY, offset);
}

Effect CChartModel::SetExpOfsX(int offset)
{
    return store(m_written.ExpOfsX, offset);
}

Effect CChartModel::SetExpOfsY(int offset)
{
    return store(m_written.ExpOfsY, offset);
}

Effect CChartModel::SetComment(const QString& comment)
{
    return store(m_written.Comment, comment);
}

Effect CChartModel::SetCommentFontColor(OleColor color)
{
    return storeTextColour(m_written.CommentFontColor, color, m_fields.commentColor);
}

Effect CChartModel::SetCommentBackColor(OleColor color)
{
    m_written.CommentBackColor = color;
    // The brush is made from the translated colour, so the translation has to come first.
    m_fields.commentBack = CGdiMapping::TranslateColor(color);
    m_fields.commentBackBrush = solidBrush(m_fields.commentBack);
    return Effect::Repaint;
}

// ---- fonts ----

Effect CChartModel::SetColumnFont(const std::optional<QFont>& font) { return setFont(selectedSlot().font, font); }

Effect CChartModel::SetAxisLabelFont(const std::optional<QFont>& font)
{
    // The font is kept only in the selected axis's record; m_written holds no copy of it.
    return setFont(selectedAxis().labelFont, font);
}

Effect CChartModel::SetAxisTitleFont(const std::optional<QFont>& font)
{
    return setFont(selectedAxis().titleFont, font);
}

Effect CChartModel::SetTitleFont(const std::optional<QFont>& font) { return setFont(m_fields.titleFont, font); }

Effect CChartModel::SetCommentFont(const std::optional<QFont>& font) { return setFont(m_fields.commentFont, font); }

// ---- values ----

std::vector<double>& CChartModel::run(int column) const
{
    // Has to come before the test for an empty run. A shared column has no run yet, and would
    // otherwise be filled with kNoValue in place of the host's cells.
    unshare(1u << column);
    std::vector<double>& cells = m_values[size_t(column)];
    // An empty run stands for a column without written cells. It is made at its full RowCount, so
    // that callers can index every row.
    if (cells.empty())
        cells.assign(size_t(m_written.RowCount), kNoValue);
    return cells;
}

void CChartModel::unshare(unsigned columns) const
{
    // Columns that already have their own runs drop out here, so a caller may pass any mask.
    columns &= m_sharedColumns;
    if (columns == 0)
        return;
    // Read without a copy: the cells stay the host's.
    const double* shared = m_sharedCells.constData();
    // The copies are made aside and swapped in once all are complete. If memory runs out on the
    // way, the model is unchanged and the columns are still shared.
    std::array<std::vector<double>, kColumnSlots> made;
    for (int c = 0; c < kColumnSlots; ++c) {
        if (!(columns & (1u << c)))
            continue;
        made[size_t(c)].resize(size_t(m_written.RowCount));
        // The host's cells lie row by row: at a width of 3, row 2 of column 1 is cell 2 * 3 + 1 =
        // 7. Reading RowCount rows is within the list because setCells shares only lists that
        // cover every row.
        for (qsizetype r = 0; r < m_written.RowCount; ++r)
            made[size_t(c)][size_t(r)] = shared[r * m_sharedWidth + c];
    }
    for (int c = 0; c < kColumnSlots; ++c)
        if (columns & (1u << c))
            m_values[size_t(c)].swap(made[size_t(c)]);
    m_sharedColumns &= ~columns;
    // The last column to leave also releases the host's list.
    if (m_sharedColumns == 0)
        m_sharedCells = QList<double>();
}

const ValueTable& CChartModel::Values() const
{
    // What cannot be had stays shared, and reads as no value here.
    try {
        // Allowed in a const method because only the place of the cells changes, not their values.
        unshare(m_sharedColumns);
    } catch (const std::bad_alloc&) {
    }
    // A column without written cells is an empty run here, not one full of kNoValue, so a reader
    // has to check the size before it indexes a row.
    return m_values;
}

bool CChartModel::SetData1(int column, int row, double value)
{
    // The column is checked against the slots and not against ColumnCount, so a column can be
    // filled before it is counted in.
    if (!inRange(column, 0, kColumnSlots - 1) || row < 0 || row >= m_written.RowCount)
        return false;
    try {
        run(column)[size_t(row)] = value;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

std::optional<Effect> CChartModel::SetRows(int columnCount, const QList<double>& cells, const QStringList& labels)
{
    // The room for the labels is had before anything changes.
    try {
        // Takes the longest of three lengths: the own labels, the new ones and those that
        // ownRowLabels copies from the source. The two resizes further down then need no memory,
        // and cannot fail once the cells are in.
        m_rowLabels.reserve(std::max({m_rowLabels.size(), size_t(labels.size()), size_t(m_sourceRows)}));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    const std::optional<Effect> effect = setCells(columnCount, cells, labels.size());
    // Leaves for a refusal as well as for no rows; the labels are untouched in both cases.
    if (effect != Effect::Repaint)
        return effect;
    // If a source labelled 10 rows and 4 labels arrive, rows 4 to 9 keep the source's texts as own
    // labels.
    std::vector<QString>& own = ownRowLabels();
    if (own.size() < size_t(labels.size()))
        own.resize(size_t(labels.size()));
    for (qsizetype r = 0; r < labels.size(); ++r)
        own[size_t(r)] = labels[r];
    // There is at least one label here, since setCells returns None for no rows.
    m_written.RowLabel = labels.back();
    return effect;
}

std::optional<Effect> CChartModel::SetRows(int columnCount, const QList<double>& cells, int rows,
                                           RowLabelSource labels)
{
    // An empty function could not be called when a label is read, so it is refused before any cell
    // changes.
    if (!labels)
        return std::nullopt;
    const std::optional<Effect> effect = setCells(columnCount, cells, rows);
    if (effect != Effect::Repaint)
        return effect;
    // The rows the source labels need no written label of their own.
    if (m_rowLabels.size() <= size_t(rows))
        std::vector<QString>().swap(m_rowLabels);
    else
        std::fill_n(m_rowLabels.begin(), rows, QString());
    // The model calls the source whenever one of these labels is read, so whatever it refers to
    // has to live until the source is replaced or dropped.
    m_labelSource = std::move(labels);
    m_sourceRows = rows;
    m_written.RowLabel = m_labelSource(rows - 1);
    return effect;
}

// The cells of rows 0 to rows - 1, with Row at the last of them; Repaint
// when they were written, None for no rows, none when they do not fit.
std::optional<Effect> CChartModel::setCells(int columnCount, const QList<double>& cells, qsizetype rows)
{
    // The list has to hold exactly rows times columnCount cells: 5 rows of 3 columns take 15.
    if (!inRange(columnCount, 0, kColumnSlots) || rows < 0 || rows > qsizetype(m_written.RowCount)
        || cells.size() != rows * columnCount)
        return std::nullopt;
    if (rows == 0)
        return Effect::None;
    // One bit for each column written: 3 columns give binary 111, which is 7.
    const unsigned written = (1u << columnCount) - 1;
    if (rows == qsizetype(m_written.RowCount)) {
        // Every cell of these columns is written: they read the host's cells
        // as they are. Shared columns beyond them keep theirs in runs of
        // their own, had before anything changes.
        try {
            // Has to run before m_sharedCells and m_sharedWidth are replaced below, as the older
            // columns still read through them.
            unshare(m_sharedColumns & ~written);
        } catch (const std::bad_alloc&) {
            return std::nullopt;
        }
        // The own runs of these columns are superseded by the list and give their memory back.
        for (int c = 0; c < columnCount; ++c)
            std::vector<double>().swap(m_values[size_t(c)]);
        // Copying a QList only adds a reference, so a full table costs no copy of its cells until
        // a run is asked for.
        m_sharedCells = cells;
        m_sharedWidth = columnCount;
        m_sharedColumns = written;
        m_written.Row = int(rows - 1);
        return Effect::Repaint;
    }
    // The runs are had before anything changes.
    try {
        // After this loop the columns have runs of RowCount cells, so the writes below need
        // neither memory nor a check. Rows from the given count on keep their earlier values, or
        // kNoValue in a new run.
        for (int c = 0; c < columnCount; ++c)
            run(c);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    for (int c = 0; c < columnCount; ++c) {
        std::vector<double>& cellsOfColumn = m_values[size_t(c)];
        for (qsizetype r = 0; r < rows; ++r)
            cellsOfColumn[size_t(r)] = cells[r * columnCount + c];
    }
    // Row moves only after the cells are written, so a refused call leaves the selection where it
    // was.
    m_written.Row = int(rows - 1);
    return Effect::Repaint;
}

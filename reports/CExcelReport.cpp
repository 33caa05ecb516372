/*
 * Turns finished report sheets into one .xlsx workbook through libxlsxwriter. CommitSheet adds a
 * worksheet, writes its cells and, for a chart, inserts a placeholder while keeping the real chart
 * XML in m_chartParts. SaveAndClose lets the library write a temporary file, has WritePackage
 * exchange the placeholders in it, and renames the result over the target. The sheet names, chart
 * parts and cached formats belong to the open workbook and are dropped together with it by Close.
 */
#include "reports/CExcelReport.h"

#include "reports/CWorkbookPackage.h"
#include "reports/ChartPart.h"
#include "reports/ReportPath.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xlsxwriter.h>

namespace {

// The size of a chart, in pixels, that the workbook writer scales from; the
// reports give their charts in points (kPixelsPerPoint).
constexpr double kWriterChartWidth = 480;
constexpr double kWriterChartHeight = 288;

// mkstemp fills in the X characters. The file lies in the target's own folder, so the final rename
// stays within one file system.
constexpr auto kTemporaryNameTemplate = "/.ordova-report-XXXXXX";
constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kUsualUmask = 022;

constexpr auto kTextFormatCode = "@";
constexpr auto kTwoDecimalsFormatCode = "0.00";

mode_t CurrentUmask()
{
    // Read, not set: setting the mask to read it would race with other threads.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        while (!status.atEnd()) {
            const QByteArray line = status.readLine();
            if (line.startsWith("Umask:")) {
                bool ok = false;
                // The mask is printed in octal, hence base 8: "0022" reads as 18, the same value
                // as kUsualUmask.
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return static_cast<mode_t>(mask);
            }
        }
    }
    return kUsualUmask;
}

QString WriterError(lxw_error error)
{
    return QString::fromUtf8(lxw_strerror(error));
}

} // namespace

CExcelReport::~CExcelReport()
{
    Close();
}

ReportResult CExcelReport::Open()
{
    Close();
    // The writer is given the real file name only when the workbook is saved.
    m_workbook = workbook_new(QFile::encodeName(QStringLiteral("unsaved.xlsx")).constData());
    if (!m_workbook)
        return ReportResult::Fail(ReportError::WriterFailed, QString::fromLocal8Bit(std::strerror(ENOMEM)));
    return ReportResult::Done();
}

void CExcelReport::Close()
{
    // This frees the workbook without writing it. The formats in m_formats are freed with it, so
    // that cache must be emptied too, or CellFormat would hand dangling pointers to the next
    // workbook. Calling Close with nothing open does no harm.
    if (m_workbook)
        lxw_workbook_free(m_workbook);
    m_workbook = nullptr;
    m_sheetNames.clear();
    m_chartParts.clear();
    m_formats.clear();
}

ReportResult CExcelReport::SaveAndClose(QString& path)
{
    if (!m_workbook)
        return ReportResult::Fail(ReportError::NotOpen);
    if (m_sheetNames.isEmpty()) {
        Close();
        return ReportResult::Fail(ReportError::NoSheets);
    }
    if (path.isEmpty()) {
        Close();
        return ReportResult::Fail(ReportError::FolderMissing, path);
    }
    // The caller's text is changed here, so it holds the adjusted path even when a later step
    // fails.
    path = WorkbookPath(path);
    const QString folder = QFileInfo(path).absolutePath();
    QByteArray temporary = QFile::encodeName(folder + QLatin1String(kTemporaryNameTemplate));
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        // Saved first because the calls inside Close may overwrite errno.
        const int error = errno;
        Close();
        return ReportResult::FileFailure(error, folder);
    }
    ::close(fd);

    // The workbook writes itself on close, into the temporary file.
    std::free(m_workbook->filename);
    // The library frees this string together with the workbook, so it has to be a heap copy and
    // not a pointer into the byte array.
    m_workbook->filename = strdup(temporary.constData());
    // Cleared so that an ENOSPC seen after the close stems from this write and not from an earlier
    // call.
    errno = 0;
    const lxw_error written = workbook_close(m_workbook);
    const int writeErrno = errno;
    // workbook_close frees the workbook on failure as well, so the pointer is dropped before Close
    // can free it a second time.
    m_workbook = nullptr;
    ReportResult result = written == LXW_NO_ERROR ? WritePackage(QFile::decodeName(temporary))
                          : writeErrno == ENOSPC  ? ReportResult::Fail(ReportError::DiskFull, path)
                                                  : ReportResult::Fail(ReportError::WriteFailed, WriterError(written));
    // Close empties m_chartParts, so it must come after WritePackage has used them.
    Close();
    // mkstemp creates the file readable by its owner only. The mode is widened to what a newly
    // created file would have, 0666 & ~022 = 0644 under the usual mask, before the file appears
    // under its final name.
    if (result.IsOk()) {
        ::chmod(temporary.constData(), kNewFileMode & ~CurrentUmask());
        if (::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0)
            result = ReportResult::FileFailure(errno, path);
    }
    // Also reached when the rename fails, so the temporary file is not left in the target folder.
    if (!result.IsOk())
        ::unlink(temporary.constData());
    return result;
}

ReportResult CExcelReport::WritePackage(const QString& temporaryPath)
{
    // Without charts the file that the library wrote is already final.
    if (m_chartParts.empty())
        return ReportResult::Done();
    CWorkbookPackage package;
    ReportResult opened = package.Open(temporaryPath);
    if (!opened.IsOk())
        return opened;
    for (const ChartPartReplacement& chart : m_chartParts) {
        // Index 0 is enough because a CReportSheet holds at most one chart. A sheet whose
        // placeholder can't be found fails the whole save, so no placeholder chart reaches the
        // target file.
        const auto part = package.ChartPartOfSheet(chart.sheetName, 0);
        if (!part || !package.ReplacePart(*part, chart.xml))
            return ReportResult::Fail(ReportError::WriteFailed, chart.sheetName);
    }
    return package.Commit();
}

CReportSheet CExcelReport::NewSheet(QString& sheetName, int suffix, int zoom)
{
    CleanSheetName(sheetName);
    // The name is compared with committed sheets only and enters m_sheetNames in CommitSheet.
    // Commit one sheet before making the next, or both may be given the same name.
    CReportSheet sheet(UniqueSheetName(sheetName, suffix, m_sheetNames));
    sheet.SetZoom(zoom);
    return sheet;
}

ReportResult CExcelReport::CommitSheet(const CReportSheet& sheet)
{
    if (!m_workbook)
        return ReportResult::Fail(ReportError::NotOpen);
    lxw_worksheet* worksheet = workbook_add_worksheet(m_workbook, sheet.Name().toUtf8().constData());
    if (!worksheet)
        return ReportResult::Fail(ReportError::WriterFailed, sheet.Name());
    // Recorded as soon as the worksheet exists: even if its cells fail below, it stays in the
    // workbook and its name is taken.
    m_sheetNames.append(sheet.Name());
    worksheet_set_zoom(worksheet, static_cast<uint16_t>(sheet.Zoom()));
    // A column narrower than a title it holds (the header block's "Comment:"
    // in column A, say) grows to it, in every language; the chart keeps its
    // distance from the table (ShownChartPlacement).
    for (const auto& [column, width] : sheet.ShownColumnWidths())
        worksheet_set_column(worksheet, static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column), width, nullptr);
    ReportResult result = WriteCells(worksheet, sheet);
    if (result.IsOk() && sheet.HasChart())
        result = PlaceChart(worksheet, sheet);
    // The sheet added last is the one the workbook opens on.
    worksheet_activate(worksheet);
    return result;
}

ReportResult CExcelReport::WriteCells(lxw_worksheet* worksheet, const CReportSheet& sheet)
{
    for (const auto& [address, cell] : sheet.Cells()) {
        const auto row = static_cast<lxw_row_t>(address.first);
        const auto column = static_cast<lxw_col_t>(address.second);
        lxw_format* format = CellFormat(cell);
        lxw_error error = LXW_NO_ERROR;
        switch (cell.kind) {
        case ReportCell::Kind::Number:
            error = worksheet_write_number(worksheet, row, column, cell.number, format);
            break;
        case ReportCell::Kind::Formula:
            // The computed result is stored beside the formula, so a reader that doesn't
            // recalculate still shows the value.
            error = worksheet_write_formula_num(worksheet, row, column, cell.text.toUtf8().constData(), format,
                                                cell.number);
            break;
        case ReportCell::Kind::Text:
            // Empty text is handled as a blank cell, which keeps its border and format.
            if (!cell.text.isEmpty()) {
                error = worksheet_write_string(worksheet, row, column, cell.text.toUtf8().constData(), format);
                break;
            }
            [[fallthrough]];
        case ReportCell::Kind::Blank:
            // A blank cell exists only through its format (its grid).
            if (format)
                error = worksheet_write_blank(worksheet, row, column, format);
            break;
        }
        if (error != LXW_NO_ERROR)
            return ReportResult::Fail(ReportError::WriterFailed, WriterError(error));
    }
    return ReportResult::Done();
}

lxw_format* CExcelReport::CellFormat(const ReportCell& cell)
{
    // Bit 0 holds the border and the higher bits the number format: a bordered cell whose format
    // has the value 2 gets 1 | 4 = 5. Key 0 needs no format object. Equal keys share one object,
    // so a format must not be altered for a single cell after it is cached.
    const int key = (cell.bordered ? 1 : 0) | (static_cast<int>(cell.format) << 1);
    if (key == 0)
        return nullptr;
    for (const auto& [known, format] : m_formats) {
        if (known == key)
            return format;
    }
    lxw_format* format = workbook_add_format(m_workbook);
    if (cell.bordered)
        format_set_border(format, LXW_BORDER_THIN);
    if (cell.format == ReportCell::NumberFormat::Text)
        format_set_num_format(format, kTextFormatCode);
    else if (cell.format == ReportCell::NumberFormat::TwoDecimals)
        format_set_num_format(format, kTwoDecimalsFormatCode);
    m_formats.emplace_back(key, format);
    return format;
}

ReportResult CExcelReport::PlaceChart(lxw_worksheet* worksheet, const CReportSheet& sheet)
{
    // A placeholder of the right place and size: the writer files it with its
    // drawing and relationships, and the chart part is replaced by ours when
    // the workbook is saved.
    lxw_chart* chart = workbook_add_chart(m_workbook, LXW_CHART_LINE);
    if (!chart)
        return ReportResult::Fail(ReportError::WriterFailed, sheet.Name());
    lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
    // The library refuses to insert a chart that has no series with values, so the placeholder
    // points at the single cell A1.
    chart_series_set_values(series, sheet.Name().toUtf8().constData(), 0, 0, 0, 0);
    const ChartPlacement place = sheet.ShownChartPlacement();
    lxw_chart_options options{};
    options.x_offset = static_cast<int32_t>(std::lround(place.left * kPixelsPerPoint));
    options.y_offset = static_cast<int32_t>(std::lround(place.top * kPixelsPerPoint));
    // The library takes a scale and not a size: a chart 960 pixels wide gets 960 / 480 = 2.
    options.x_scale = place.width * kPixelsPerPoint / kWriterChartWidth;
    options.y_scale = place.height * kPixelsPerPoint / kWriterChartHeight;
    const lxw_error error = worksheet_insert_chart_opt(worksheet, static_cast<lxw_row_t>(place.row),
                                                       static_cast<lxw_col_t>(place.column), chart, &options);
    if (error != LXW_NO_ERROR)
        return ReportResult::Fail(ReportError::WriterFailed, WriterError(error));
    // The XML is made now, while the sheet's cells are at hand, and is matched to its worksheet by
    // name when the workbook is saved.
    m_chartParts.push_back({sheet.Name(), WriteChartPart(sheet.Chart(), sheet)});
    return ReportResult::Done();
}

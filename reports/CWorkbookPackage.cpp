/*
 * Reads and edits an existing zip package through libzip, following the package's own relationship
 * parts to get from a sheet name to a chart part. Open has to succeed first: while m_zip is null,
 * reads give nothing and replacements are refused. ReplacePart only queues new contents; Commit
 * writes them all and ends the session, because m_zip is null afterwards whether or not the write
 * succeeded. An object destroyed before Commit leaves the file as it was.
 */
#include "reports/CWorkbookPackage.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <zip.h>

namespace {

constexpr auto kRelationshipNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr auto kPackageRelationshipNs = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr auto kChartNs = "http://schemas.openxmlformats.org/drawingml/2006/chart";
constexpr auto kWorkbookPart = "xl/workbook.xml";

QString FolderOfPart(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash);
}

// The relationships of a part lie in a _rels folder beside it: "xl/workbook.xml" gives
// "xl/_rels/workbook.xml.rels". For a part at the root the folder is empty, so no slash is added
// and no character of the name is skipped.
QString RelationshipsPartOf(const QString& part)
{
    const QString folder = FolderOfPart(part);
    const QString file = part.mid(folder.isEmpty() ? 0 : folder.size() + 1);
    return (folder.isEmpty() ? QString() : folder + u'/') + QStringLiteral("_rels/") + file + QStringLiteral(".rels");
}

// The r:id attributes of the elements of one kind, in document order.
QStringList RelationshipIds(const QByteArray& xml, const QString& elementNs, const QString& element)
{
    QStringList ids;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        // Compares the namespace URI and not the prefix, since a package may bind any prefix to
        // it.
        if (reader.isStartElement() && reader.namespaceUri() == elementNs && reader.name() == element)
            ids.append(reader.attributes().value(QLatin1String(kRelationshipNs), QStringLiteral("id")).toString());
    }
    // Ids read before a parse error are dropped as well, so a damaged part never yields a partial
    // list.
    return reader.hasError() ? QStringList() : ids;
}

QString LibzipError(zip* archive)
{
    return QString::fromLocal8Bit(zip_error_strerror(zip_get_error(archive)));
}

} // namespace

CWorkbookPackage::~CWorkbookPackage()
{
    // After Commit m_zip is null, so the archive is not released a second time.
    if (m_zip)
        zip_discard(m_zip);
}

ReportResult CWorkbookPackage::Open(const QString& path)
{
    int error = 0;
    m_zip = zip_open(QFile::encodeName(path).constData(), 0, &error);
    if (m_zip)
        return ReportResult::Done();
    // There is no archive to ask for its error here, so the bare code is turned into text through
    // a temporary error object.
    zip_error_t zipError;
    zip_error_init_with_code(&zipError, error);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&zipError));
    zip_error_fini(&zipError);
    return ReportResult::Fail(ReportError::WriteFailed, text);
}

std::optional<QByteArray> CWorkbookPackage::ReadPart(const QString& partName) const
{
    const QByteArray name = partName.toUtf8();
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The size has to be known, because it sets the length of the buffer below.
    if (!m_zip || zip_stat(m_zip, name.constData(), ZIP_FL_ENC_UTF_8, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        return std::nullopt;
    zip_file_t* file = zip_fopen(m_zip, name.constData(), ZIP_FL_ENC_UTF_8);
    if (!file)
        return std::nullopt;
    QByteArray content(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
    const zip_int64_t read = zip_fread(file, content.data(), stat.size);
    zip_fclose(file);
    // A failed or short read is refused, as the rest of the buffer would be uninitialized bytes.
    if (read != static_cast<zip_int64_t>(stat.size))
        return std::nullopt;
    return content;
}

std::optional<QString> CWorkbookPackage::RelationshipTarget(const QString& sourcePart, const QString& id) const
{
    const auto rels = ReadPart(RelationshipsPartOf(sourcePart));
    if (!rels)
        return std::nullopt;
    QXmlStreamReader reader(*rels);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement() || reader.name() != QLatin1String("Relationship")
            || reader.namespaceUri() != QLatin1String(kPackageRelationshipNs))
            continue;
        const auto attributes = reader.attributes();
        if (attributes.value(QLatin1String("Id")) != id)
            continue;
        const QString target = attributes.value(QLatin1String("Target")).toString();
        // A target is relative to the source part's folder unless it starts at the root.
        if (target.startsWith(u'/'))
            return QDir::cleanPath(target.mid(1));
        // From "xl/worksheets/sheet1.xml" the target "../drawings/drawing1.xml" becomes
        // "xl/drawings/drawing1.xml"; zip entry names hold no "..", so the path must be cleaned
        // before it is looked up.
        return QDir::cleanPath(FolderOfPart(sourcePart) + u'/' + target);
    }
    return std::nullopt;
}

std::optional<QString> CWorkbookPackage::ChartPartOfSheet(const QString& sheetName, int chartIndex) const
{
    const auto workbook = ReadPart(QLatin1String(kWorkbookPart));
    if (!workbook)
        return std::nullopt;
    QString sheetId;
    QXmlStreamReader reader(*workbook);
    while (!reader.atEnd() && sheetId.isEmpty()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("sheet")
            && reader.attributes().value(QLatin1String("name")) == sheetName)
            sheetId = reader.attributes().value(QLatin1String(kRelationshipNs), QStringLiteral("id")).toString();
    }
    const auto sheetPart = RelationshipTarget(QLatin1String(kWorkbookPart), sheetId);
    const auto sheet = sheetPart ? ReadPart(*sheetPart) : std::nullopt;
    if (!sheet)
        return std::nullopt;
    const QStringList drawingIds = RelationshipIds(
        *sheet, QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main"), QStringLiteral("drawing"));
    const auto drawingPart = drawingIds.isEmpty() ? std::nullopt : RelationshipTarget(*sheetPart, drawingIds.first());
    const auto drawing = drawingPart ? ReadPart(*drawingPart) : std::nullopt;
    if (!drawing)
        return std::nullopt;
    const QStringList chartIds = RelationshipIds(*drawing, QLatin1String(kChartNs), QStringLiteral("chart"));
    if (chartIndex < 0 || chartIndex >= chartIds.size())
        return std::nullopt;
    return RelationshipTarget(*drawingPart, chartIds[chartIndex]);
}

bool CWorkbookPackage::ReplacePart(const QString& partName, const QByteArray& content)
{
    if (!m_zip)
        return false;
    const zip_int64_t index = zip_name_locate(m_zip, partName.toUtf8().constData(), ZIP_FL_ENC_UTF_8);
    if (index < 0)
        return false;
    // With a last argument of 0, libzip neither copies nor frees the buffer and reads it only in
    // zip_close. The list keeps the bytes alive until then, and its elements do not move as it
    // grows.
    const QByteArray& kept = m_contents.emplace_back(content);
    zip_source_t* source = zip_source_buffer(m_zip, kept.constData(), static_cast<zip_uint64_t>(kept.size()), 0);
    if (!source)
        return false;
    if (zip_file_replace(m_zip, static_cast<zip_uint64_t>(index), source, ZIP_FL_ENC_UTF_8) != 0) {
        // The archive owns the source only after a successful replace; on failure it still belongs
        // to this method.
        zip_source_free(source);
        return false;
    }
    return true;
}

ReportResult CWorkbookPackage::Commit()
{
    if (!m_zip)
        return ReportResult::Fail(ReportError::WriteFailed);
    if (zip_close(m_zip) == 0) {
        m_zip = nullptr;
        m_contents.clear();
        return ReportResult::Done();
    }
    // A failed zip_close leaves the archive open, so the code and the text are read from it before
    // zip_discard frees it.
    const int systemError = zip_error_code_system(zip_get_error(m_zip));
    const QString text = LibzipError(m_zip);
    zip_discard(m_zip);
    m_zip = nullptr;
    m_contents.clear();
    return ReportResult::Fail(systemError == ENOSPC ? ReportError::DiskFull : ReportError::WriteFailed, text);
}

/*
 * Works out where a workbook is saved and makes its folder. WorkbookPath splits a path at its last
 * slash, settles the extension, and lets CutFileName shorten the name to the limit that
 * FileNameLimit asks of the folder. Lengths are counted in encoded bytes, not in QString
 * characters, because the file system's limit is in bytes.
 */
#include "reports/ReportPath.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {

constexpr auto kWorkbookExtension = ".xlsx";
constexpr auto kOldWorkbookExtension = ".xls";
constexpr long kUsualNameMax = 255;

qsizetype EncodedLength(const QString& text)
{
    return QFile::encodeName(text).size();
}

long FileNameLimit(const QString& folder)
{
    const long limit = ::pathconf(QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder).constData(),
                                  _PC_NAME_MAX);
    // pathconf gives -1 for a folder that does not exist yet, so the usual limit stands in.
    return limit > 0 ? limit : kUsualNameMax;
}

} // namespace

QString CutFileName(const QString& fileName, qsizetype maxBytes)
{
    if (EncodedLength(fileName) <= maxBytes)
        return fileName;
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A dot in first place starts no extension: ".report" is cut as a plain name.
    const QString extension = dot > 0 ? fileName.mid(dot) : QString();
    QString base = fileName.left(fileName.size() - extension.size());
    // With a limit of 255, 300 ASCII letters plus ".xlsx" end as 250 letters plus ".xlsx".
    while (!base.isEmpty() && EncodedLength(base + extension) > maxBytes) {
        base.chop(1);
        // Never keep the first half of a surrogate pair.
        if (!base.isEmpty() && base.back().isHighSurrogate())
            base.chop(1);
    }
    return base + extension;
}

QString WorkbookPath(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    // Without a slash the folder is empty and the whole path is the name.
    const QString folder = path.left(slash + 1);
    QString name = path.mid(slash + 1);
    if (name.endsWith(QLatin1String(kOldWorkbookExtension), Qt::CaseInsensitive))
        name += u'x';
    else if (!name.endsWith(QLatin1String(kWorkbookExtension), Qt::CaseInsensitive))
        name += QLatin1String(kWorkbookExtension);
    return folder + CutFileName(name, FileNameLimit(folder));
}

ReportResult CreateReportFolder(const QString& folder)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), error);
    if (error)
        return ReportResult::FileFailure(error.value(), folder);
    return ReportResult::Done();
}

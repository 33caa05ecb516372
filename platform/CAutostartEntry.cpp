/*
 * Builds the text of a desktop entry and writes or removes it under the user's configuration
 * folder. The path is fixed at construction, and Exists(), Create() and Remove() all work on it.
 * The program path goes through two layers of escaping whose order matters, Exec quoting first and
 * string escapes second; the working folder gets only the second.
 */
#include "platform/CAutostartEntry.h"

#include "platform/WorkFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace {

constexpr auto kEntryFile = "autostart/Ordova.desktop";
constexpr auto kResidentArgument = "-s";

// Characters that make an Exec argument need quotes.
constexpr QStringView kReservedCharacters = u" \t\n\"'\\><~|&;$*?#()`";
// Characters that must be escaped inside a quoted Exec argument.
constexpr QStringView kQuotedEscapes = u"\"`$\\";

// One argument of the Exec key before the string escapes of the file.
QString quoteExecArgument(const QString& argument)
{
    QString quoted;
    const bool needsQuotes =
        argument.isEmpty()
        || std::any_of(argument.begin(), argument.end(), [](QChar c) { return kReservedCharacters.contains(c); });
    if (needsQuotes)
        quoted += u'"';
    // The percent sign is not among the reserved characters, so it is doubled with or without
    // quotes: /opt/50% becomes /opt/50%% and stays unquoted.
    for (const QChar c : argument) {
        if (needsQuotes && kQuotedEscapes.contains(c))
            quoted += u'\\';
        quoted += c;
        // "%" starts a field code; a literal one is doubled.
        if (c == u'%')
            quoted += u'%';
    }
    if (needsQuotes)
        quoted += u'"';
    return quoted;
}

// The escapes of a string value, applied after the Exec quoting.
QString escapeStringValue(const QString& value)
{
    QString escaped;
    // Only a leading space needs \s, because whitespace after the equals sign is ignored when the
    // entry is read.
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\')
            escaped += QStringLiteral("\\\\");
        else if (c == u'\n')
            escaped += QStringLiteral("\\n");
        else if (c == u'\t')
            escaped += QStringLiteral("\\t");
        else if (c == u'\r')
            escaped += QStringLiteral("\\r");
        else if (c == u' ' && i == 0)
            escaped += QStringLiteral("\\s");
        else
            escaped += c;
    }
    return escaped;
}

} // namespace

CAutostartEntry::CAutostartEntry()
    : m_path(JoinPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                      QLatin1String(kEntryFile)))
{
}

bool CAutostartEntry::Exists() const
{
    return QFileInfo(m_path).isFile();
}

QByteArray CAutostartEntry::EntryText(const QString& program, const QString& workFolder)
{
    const QString exec = quoteExecArgument(program) + u' ' + QLatin1String(kResidentArgument);
    // Both values go into one arg() call, which fills the placeholders in a single pass; with
    // chained calls a %2 inside the program path would be replaced by the folder. The backslash
    // shows both layers at work: /a$b is quoted as "/a\$b" and stored as "/a\\$b".
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Ordova\n"
                                        "Exec=%1\n"
                                        "Path=%2\n"
                                        "Terminal=false\n")
                             .arg(escapeStringValue(exec), escapeStringValue(workFolder));
    return text.toUtf8();
}

bool CAutostartEntry::Create(const QString& program, const QString& workFolder) const
{
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return false;
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text = EntryText(program, workFolder);
    // The target is replaced only by commit(). After a short write commit() is skipped, so an
    // earlier entry stays as it was and the temporary file is dropped.
    return file.write(text) == text.size() && file.commit();
}

bool CAutostartEntry::Remove() const
{
    return !QFileInfo::exists(m_path) || QFile::remove(m_path);
}

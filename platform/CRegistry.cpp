#include "platform/CRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

namespace {

QString findSystemFile()
{
    for (const QString& dir : CRegistry::SystemConfigFolders()) {
        const QString path = QDir(dir).filePath(CRegistry::KeyFileName());
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

// The stored spelling of a value name, found without regard to case.
std::optional<QString> storedName(const QSettings& settings, const QString& name)
{
    if (settings.contains(name))
        return name;
    const QStringList keys = settings.allKeys();
    for (const QString& key : keys) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return key;
    }
    return std::nullopt;
}

std::optional<QString> readText(const QString& file, const QString& name)
{
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return std::nullopt;
    // On Unix a QSettings file in the native format is an ini file.
    const QSettings settings(file, QSettings::NativeFormat);
    const auto stored = storedName(settings, name);
    if (!stored)
        return std::nullopt;
    const QVariant value = settings.value(*stored);
    // An unquoted text with commas reads back as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

} // namespace

QString CRegistry::KeyFileName()
{
    return QStringLiteral("%1/%2.conf").arg(QLatin1String(kOrganization), QLatin1String(kApplication));
}

QStringList CRegistry::SystemConfigFolders()
{
    QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    if (dirs.isEmpty())
        dirs = QLatin1String(kDefaultSystemConfigFolders);
    return dirs.split(u':', Qt::SkipEmptyParts);
}

CRegistry::CRegistry()
    : m_userFile(QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                     .filePath(KeyFileName())),
      m_systemFile(findSystemFile())
{
}

bool CRegistry::KeyExists() const
{
    return QFileInfo(m_userFile).isFile();
}

bool CRegistry::CreateKey() const
{
    if (KeyExists())
        return true;
    if (!QDir().mkpath(QFileInfo(m_userFile).absolutePath()))
        return false;
    QFile file(m_userFile);
    // Append never truncates a file that appeared meanwhile.
    return file.open(QIODevice::Append) && KeyExists();
}

std::optional<QString> CRegistry::ReadString(const QString& name) const
{
    if (auto value = readText(m_userFile, name))
        return value;
    return readText(m_systemFile, name);
}

std::optional<quint32> CRegistry::ReadDword(const QString& name) const
{
    const auto text = ReadString(name);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const quint32 value = text->trimmed().toUInt(&ok, 10);
    return ok ? std::optional<quint32>(value) : std::nullopt;
}

bool CRegistry::write(const QString& name, const QVariant& value) const
{
    if (!KeyExists())
        return false;
    QSettings settings(m_userFile, QSettings::NativeFormat);
    settings.setValue(storedName(settings, name).value_or(name), value);
    settings.sync();
    // A damaged file reports a format error, yet QSettings keeps what it
    // could read and writes the file anew, which mends it.
    return settings.status() != QSettings::AccessError;
}

bool CRegistry::WriteString(const QString& name, const QString& value) const
{
    return write(name, value);
}

bool CRegistry::WriteDword(const QString& name, quint32 value) const
{
    return write(name, value);
}

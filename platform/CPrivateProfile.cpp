#include "platform/CPrivateProfile.h"

#include "platform/CLocaleNumber.h"
#include "platform/TextCut.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>
#include <array>

namespace {

// What one read takes from a profile file.
constexpr std::size_t kReadChunkBytes = 16 * 1024;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

qsizetype skipBlanks(const QByteArray& text, qsizetype from)
{
    while (from < text.size() && isBlank(text[from]))
        ++from;
    return from;
}

QByteArray trimmedBlanks(const QByteArray& text)
{
    qsizetype begin = skipBlanks(text, 0);
    qsizetype end = text.size();
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

bool isAscii(const QByteArray& bytes)
{
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// A settings file is text: no NUL byte, and characters of its code page.
// A file written while another of the program's languages was in use, or
// saved as UTF-8 by an editor, is text too (its comments may read oddly,
// its numbers and names do not): only what is text in none of them is
// taken for a damaged file, whose "settings" would be junk.
bool isText(const QByteArray& bytes, int codePage)
{
    if (bytes.contains('\0'))
        return false;
    if (IsValidInCodePage(bytes, codePage))
        return true;
    for (const int other : {kCodePageJapanese, kCodePageWestern, kCodePageChinese, kCodePageKorean}) {
        if (other != codePage && IsValidInCodePage(bytes, other))
            return true;
    }
    return bytes.isValidUtf8();
}

QByteArray stripEnclosingQuotes(const QByteArray& value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

// A value is stored as one line: what a NUL would end in a C string is
// dropped, and a line break must not start a line of its own in the file.
QString oneLine(const QString& value)
{
    const qsizetype nul = value.indexOf(QChar(u'\0'));
    QString line = nul < 0 ? value : value.left(nul);
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    return line;
}

// A buffer keeps one character for its terminating NUL.
QString cutToBuffer(const QString& text, int bufferLength)
{
    return CutText(text, qsizetype(bufferLength) - 1);
}

// The files found unreadable in this run, by their absolute paths. What the
// program holds of such a file is its defaults, not the file's values: a
// write, even once the file reads again, would put those defaults over the
// user's settings.
struct RefusedFiles {
    QMutex mutex;
    QStringList paths;
};

RefusedFiles& refusedFiles()
{
    static RefusedFiles files;
    return files;
}

QString absolutePath(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

bool isRefused(const QString& path)
{
    RefusedFiles& files = refusedFiles();
    const QMutexLocker lock(&files.mutex);
    return files.paths.contains(absolutePath(path));
}

void refuse(const QString& path)
{
    RefusedFiles& files = refusedFiles();
    const QMutexLocker lock(&files.mutex);
    if (!files.paths.contains(absolutePath(path)))
        files.paths.append(absolutePath(path));
}

} // namespace

QStringList CPrivateProfile::UnreadableFiles()
{
    RefusedFiles& files = refusedFiles();
    const QMutexLocker lock(&files.mutex);
    return files.paths;
}

CPrivateProfile::CPrivateProfile(const QString& path, int codePage)
    : m_path(path), m_codePage(codePage == kSystemCodePage ? SystemCodePage() : codePage)
{
    load();
}

void CPrivateProfile::load()
{
    if (isRefused(m_path)) {
        m_readable = false;
        return;
    }
    const QFileInfo info(m_path);
    if (!info.exists())
        return;
    QFile file(m_path);
    if (info.size() > kMaxFileBytes || !file.open(QIODevice::ReadOnly)) {
        m_readable = false;
        refuse(m_path);
        return;
    }
    // A buffer as large as the file, not as the limit: a profile is a few
    // kilobytes. The size can change between the look and the read, so the
    // read goes on to the end of the file and notices one past the limit.
    QByteArray bytes;
    bytes.reserve(std::min<qint64>(file.size(), kMaxFileBytes) + 1);
    std::array<char, kReadChunkBytes> chunk{};
    for (;;) {
        const qint64 n = file.read(chunk.data(), qint64(chunk.size()));
        if (n <= 0)
            break;
        bytes.append(chunk.data(), qsizetype(n));
        if (bytes.size() > kMaxFileBytes)
            break;
    }
    if (bytes.size() > kMaxFileBytes || file.error() != QFileDevice::NoError || !isText(bytes, m_codePage)) {
        m_readable = false;
        refuse(m_path);
        return;
    }
    parse(bytes);
}

void CPrivateProfile::parse(const QByteArray& bytes)
{
    bool eolSeen = false;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype newline = bytes.indexOf('\n', start);
        Line line;
        if (newline < 0) {
            line.text = bytes.mid(start);
            start = bytes.size();
        } else {
            const bool crlf = newline > start && bytes[newline - 1] == '\r';
            line.text = bytes.mid(start, newline - start - (crlf ? 1 : 0));
            line.eol = crlf ? Eol::CrLf : Eol::Lf;
            start = newline + 1;
            if (!eolSeen) {
                m_eol = line.eol;
                eolSeen = true;
            }
        }
        addLine(std::move(line));
    }
}

// Files the line to the preamble, a new section or the current section.
void CPrivateProfile::addLine(Line line)
{
    const qsizetype first = skipBlanks(line.text, 0);
    const char lead = first < line.text.size() ? line.text[first] : '\0';
    if (lead == '[') {
        const qsizetype close = line.text.indexOf(']', first + 1);
        if (close >= 0) {
            const QString name = foldedName(trimmedBlanks(line.text.mid(first + 1, close - first - 1)));
            m_sectionIndex.insert(name, m_sectionIndex.value(name, m_sections.size()));
            m_sections.push_back(Section{std::move(line), {}, {}, -1});
            return;
        }
    }
    std::vector<Line>& lines = m_sections.empty() ? m_preamble : m_sections.back().lines;
    if (lead != ';' && lead != '[' && !m_sections.empty()) {
        const qsizetype equals = line.text.indexOf('=', first);
        if (equals >= 0) {
            Section& section = m_sections.back();
            const QString name = foldedName(trimmedBlanks(line.text.left(equals)));
            line.valueOffset = skipBlanks(line.text, equals + 1);
            section.keys.insert(name, section.keys.value(name, lines.size()));
            section.lastKey = qsizetype(lines.size());
        }
    }
    lines.push_back(std::move(line));
}

QString CPrivateProfile::foldedName(const QByteArray& bytes) const
{
    // Names are nearly always ASCII, which reads the same in every code page.
    const QString name = isAscii(bytes) ? QString::fromLatin1(bytes) : DecodeCodePage(bytes, m_codePage);
    return name.toCaseFolded();
}

const CPrivateProfile::Line* CPrivateProfile::findKey(const QString& section, const QString& key) const
{
    const auto s = m_sectionIndex.constFind(section.trimmed().toCaseFolded());
    if (s == m_sectionIndex.constEnd())
        return nullptr;
    const Section& found = m_sections[*s];
    const auto k = found.keys.constFind(key.trimmed().toCaseFolded());
    return k == found.keys.constEnd() ? nullptr : &found.lines[*k];
}

QByteArray CPrivateProfile::valueBytes(const Line& line) const
{
    return stripEnclosingQuotes(trimmedBlanks(line.text.mid(line.valueOffset)));
}

int CPrivateProfile::GetInt(const QString& section, const QString& key, int defaultValue) const
{
    const Line* line = findKey(section, key);
    if (line == nullptr)
        return defaultValue;
    const QByteArray value = valueBytes(*line);
    if (value.isEmpty())
        return defaultValue;
    return ParseLeadingInt(QString::fromLatin1(value));
}

QString CPrivateProfile::GetString(const QString& section, const QString& key, const QString& defaultValue,
                                   int bufferLength) const
{
    const Line* line = findKey(section, key);
    if (line == nullptr)
        return cutToBuffer(defaultValue, bufferLength);
    return cutToBuffer(DecodeCodePage(valueBytes(*line), m_codePage), bufferLength);
}

// The last line of a file may lack its line ending; it needs one before
// anything can follow it.
void CPrivateProfile::endLastLine()
{
    Line* last = nullptr;
    if (!m_sections.empty()) {
        Section& section = m_sections.back();
        last = section.lines.empty() ? &section.header : &section.lines.back();
    } else if (!m_preamble.empty()) {
        last = &m_preamble.back();
    }
    if (last != nullptr && last->eol == Eol::None)
        last->eol = m_eol;
}

bool CPrivateProfile::WriteString(const QString& section, const QString& key, const QString& value)
{
    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();
    if (!m_readable || sectionName.isEmpty() || keyName.isEmpty())
        return false;
    const QByteArray valueText = EncodeCodePage(oneLine(value), m_codePage);

    auto s = m_sectionIndex.constFind(sectionName.toCaseFolded());
    if (s == m_sectionIndex.constEnd()) {
        endLastLine();
        Section added{Line{"[" + EncodeCodePage(sectionName, m_codePage) + "]", m_eol, -1}, {}, {}, -1};
        m_sectionIndex.insert(sectionName.toCaseFolded(), m_sections.size());
        m_sections.push_back(std::move(added));
        s = m_sectionIndex.constFind(sectionName.toCaseFolded());
    }
    Section& target = m_sections[*s];

    const auto k = target.keys.constFind(keyName.toCaseFolded());
    if (k != target.keys.constEnd()) {
        Line& line = target.lines[*k];
        const QByteArray text = line.text.left(line.valueOffset) + valueText;
        if (text != line.text) {
            line.text = text;
            m_modified = true;
        }
        return true;
    }

    const QByteArray keyText = EncodeCodePage(keyName, m_codePage) + "=";
    const size_t at = size_t(target.lastKey + 1);
    Line& before = at == 0 ? target.header : target.lines[at - 1];
    if (before.eol == Eol::None)
        before.eol = m_eol;
    target.lines.insert(target.lines.begin() + qsizetype(at), Line{keyText + valueText, m_eol, keyText.size()});
    // Only comments and blanks can follow the last key, so no stored index
    // moves.
    target.keys.insert(keyName.toCaseFolded(), at);
    target.lastKey = qsizetype(at);
    m_modified = true;
    return true;
}

QByteArray CPrivateProfile::Bytes() const
{
    QByteArray bytes;
    const auto append = [&bytes](const Line& line) {
        bytes += line.text;
        if (line.eol == Eol::CrLf)
            bytes += "\r\n";
        else if (line.eol == Eol::Lf)
            bytes += '\n';
    };
    for (const Line& line : m_preamble)
        append(line);
    for (const Section& section : m_sections) {
        append(section.header);
        for (const Line& line : section.lines)
            append(line);
    }
    return bytes;
}

bool CPrivateProfile::Save()
{
    if (!m_readable)
        return false;
    if (!m_modified)
        return true;
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = Bytes();
    if (file.write(bytes) != bytes.size() || !file.commit())
        return false;
    m_modified = false;
    return true;
}

int GetPrivateProfileInt(const QString& section, const QString& key, int defaultValue, const QString& path)
{
    return CPrivateProfile(path).GetInt(section, key, defaultValue);
}

QString GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                int bufferLength, const QString& path, int codePage)
{
    return CPrivateProfile(path, codePage).GetString(section, key, defaultValue, bufferLength);
}

bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& path, int codePage)
{
    CPrivateProfile profile(path, codePage);
    return profile.WriteString(section, key, value) && profile.Save();
}

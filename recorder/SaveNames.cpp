/*
 * Decides which file and folder names a save may use. A typed file name is only judged, with the
 * first problem reported, while a group name is repaired into a usable folder name; both share the
 * same character tests and byte limit. The remaining functions build default names and derive
 * station and unit names from them.
 */
#include "recorder/SaveNames.h"

#include "platform/CLocaleNumber.h"

namespace {

constexpr int kMaxNameBytes = 255;
constexpr QStringView kRefusedCharacters = u"<>:\"|?*";
constexpr int kExtensionLength = 4;
constexpr QChar kCleanCharacter = u'_';

bool IsSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

bool IsRefused(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7f || kRefusedCharacters.contains(c);
}

bool IsDotsOnly(const QString& name)
{
    return !name.isEmpty() && name.count(u'.') == name.size();
}

// The longest start of text whose UTF-8 fits in bytes, never cutting a
// character in two.
QString CutToBytes(const QString& text, int bytes)
{
    // Removing a low surrogate can leave its high half at the end, which is then dropped as well.
    QString cut = text;
    while (cut.toUtf8().size() > bytes) {
        cut.chop(1);
        if (!cut.isEmpty() && cut.back().isHighSurrogate())
            cut.chop(1);
    }
    return cut;
}

} // namespace

NameProblem CheckSaveFileName(const QString& name)
{
    if (name.isEmpty())
        return NameProblem::Empty;
    // Separators are looked for in the whole name before other characters, so "a:/b" reports
    // Separator although the colon comes first.
    for (const QChar c : name) {
        if (IsSeparator(c))
            return NameProblem::Separator;
    }
    if (name == u"." || name == u"..")
        return NameProblem::DotName;
    for (const QChar c : name) {
        if (IsRefused(c))
            return NameProblem::BadCharacter;
    }
    // The limit counts UTF-8 bytes: 100 characters of three bytes each make 300 and are refused.
    if (name.toUtf8().size() > kMaxNameBytes)
        return NameProblem::TooLong;
    return NameProblem::None;
}

QString CleanFolderName(const QString& name)
{
    QString clean = name;
    for (QChar& c : clean) {
        if (IsSeparator(c) || IsRefused(c))
            c = kCleanCharacter;
    }
    // Tested after the replacement: "..." becomes "___", while "./" is already "._" and stays so.
    if (IsDotsOnly(clean))
        clean.fill(kCleanCharacter);
    if (clean.isEmpty())
        clean = kCleanCharacter;
    return CutToBytes(clean, kMaxNameBytes);
}

QString StationFileName(int station)
{
    return QStringLiteral("NO") + FormatDecimal(station) + QStringLiteral(".csv");
}

QString GroupFilePattern()
{
    return QStringLiteral("NO*.csv");
}

QString GroupFileName(const QString& pattern, int station)
{
    QString name = pattern;
    return name.replace(u'*', FormatDecimal(station));
}

QString UnitFileName(const QString& name, int unit)
{
    const QString tail = name.right(kExtensionLength);
    const QString mark = unit == 0 ? QStringLiteral("(M)") : u'(' + FormatDecimal(unit) + u')';
    QString target = name;
    // Replacing an empty string would insert the mark into the name, so an empty name is returned
    // unchanged.
    if (!tail.isEmpty())
        target.replace(tail, mark);
    return target + tail;
}

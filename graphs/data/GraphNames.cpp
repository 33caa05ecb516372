/*
 * Builds name parts for files, folders and sheets out of resource strings and user-entered group
 * names. Replacement works character by character, so a name keeps its length, and numbers are
 * padded to two digits.
 */
#include "graphs/data/GraphNames.h"

#include "graphs/data/GraphCodes.h"
#include "platform/CResources.h"

namespace {

// Strings of the graph kinds' names, by GraphKind.
constexpr int kGraphKindNames[] = {10142, 10143, 10144, 10145, 10146};

constexpr QChar kReplacement = u'_';

bool IsUnsafe(QChar c)
{
    return c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control;
}

QString GroupNumberText(int groupNumber)
{
    return QStringLiteral("%1").arg(groupNumber, 2, 10, QChar(u'0'));
}

} // namespace

QString GraphKindName(int kind)
{
    if (kind < 0 || kind >= static_cast<int>(std::size(kGraphKindNames)))
        return QString();
    return LoadResString(kGraphKindNames[kind]);
}

QString SafeFileNamePart(const QString& text)
{
    // Looks at the original text, not at the copy being changed: in "a..b" the second dot must
    // still see the first one, which is already "_" in the copy. The result is "a__b", while the
    // single dot in "a.b" stays.
    const auto isDot = [&](qsizetype i) { return i >= 0 && i < text.size() && text[i] == u'.'; };
    QString safe = text;
    for (qsizetype i = 0; i < safe.size(); ++i) {
        const bool inDotRun = isDot(i) && (isDot(i - 1) || isDot(i + 1));
        if (IsUnsafe(safe[i]) || inDotRun)
            safe[i] = kReplacement;
    }
    return safe;
}

QString SafeGroupName(const QString& name, int groupNumber)
{
    const QString trimmed = name.trimmed();
    return SafeFileNamePart(trimmed.isEmpty() ? QStringLiteral("Group") + GroupNumberText(groupNumber) : trimmed);
}

QString DistinctGroupName(std::span<const QString> names, int index)
{
    if (index < 0 || index >= static_cast<int>(names.size()))
        return QString();
    const QString& name = names[static_cast<size_t>(index)];
    for (int other = 0; other < static_cast<int>(names.size()); ++other) {
        // Each of the equal names gets its suffix, not just the later one: "Line" at index 0 and
        // "line" at index 2 become "Line_01" and "line_03".
        if (other != index && names[static_cast<size_t>(other)].compare(name, Qt::CaseInsensitive) == 0)
            return name + kReplacement + GroupNumberText(index + 1);
    }
    return name;
}

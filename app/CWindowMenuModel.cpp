#include "app/CWindowMenuModel.h"

#include "platform/CResources.h"

#include <QRegularExpression>

namespace {

// "&12) " and the like.
const QRegularExpression& EntryPrefix()
{
    static const QRegularExpression prefix(QStringLiteral("^&\\d+\\) "));
    return prefix;
}

// The text after the "&k) " prefix; the whole text when it has none.
QString TextAfterPrefix(const QString& text)
{
    const QRegularExpressionMatch match = EntryPrefix().match(text);
    return match.hasMatch() ? text.mid(match.capturedLength()) : text;
}

} // namespace

CWindowMenuModel::CWindowMenuModel(int& count, TitleLookup titles)
    : m_count(count), m_titles(std::move(titles))
{
}

QString CWindowMenuModel::EntryText(int number, const QString& title)
{
    return QStringLiteral("&%1) %2").arg(number).arg(title);
}

QString CWindowMenuModel::Title(int titleId) const
{
    return m_titles ? m_titles(titleId) : LoadResString(titleId);
}

int CWindowMenuModel::TitleOfText(const QString& text, int skippedTitleId) const
{
    // A title counts only as the whole text after the prefix, so that
    // "モニタ" never finds the entry of "グループモニタ" and the prefix of
    // a two-digit number does not hide a title.
    const QString shown = TextAfterPrefix(text);
    for (int titleId : kWindowMenuTitles) {
        if (titleId != skippedTitleId && !shown.isEmpty() && shown == Title(titleId))
            return titleId;
    }
    return 0;
}

void CWindowMenuModel::CheckOnly(const Entry* entry)
{
    for (Entry& e : m_entries)
        e.checked = &e == entry;
}

void CWindowMenuModel::Add(int titleId)
{
    const int number = ++m_count;
    m_entries.push_back({kFirstEntryId - 1 + number, EntryText(number, Title(titleId)), false});
    CheckOnly(&m_entries.back());
}

void CWindowMenuModel::Remove(int titleId, const QString& activeViewText)
{
    std::vector<Entry> kept;
    int number = 0;
    for (const Entry& entry : m_entries) {
        const int title = TitleOfText(entry.text, titleId);
        if (title == 0)
            continue;
        ++number;
        kept.push_back({kFirstEntryId - 1 + number, EntryText(number, Title(title)), false});
    }
    m_entries = std::move(kept);
    m_count = number;
    const Entry* active = nullptr;
    if (!activeViewText.isEmpty()) {
        for (const Entry& entry : m_entries) {
            if (TextAfterPrefix(entry.text) == activeViewText) {
                active = &entry;
                break;
            }
        }
    }
    if (active)
        CheckOnly(active);
}

void CWindowMenuModel::Check(int titleId)
{
    const QString title = Title(titleId);
    const Entry* found = nullptr;
    for (const Entry& entry : m_entries) {
        if (!title.isEmpty() && TextAfterPrefix(entry.text) == title) {
            found = &entry;
            break;
        }
    }
    CheckOnly(found);
}

int CWindowMenuModel::TitleOfEntry(int entryId) const
{
    for (const Entry& entry : m_entries) {
        if (entry.id == entryId)
            return TitleOfText(entry.text);
    }
    return 0;
}

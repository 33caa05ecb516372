/*
 * Keeps the Window menu's entries in a vector in which position, number and command id run in
 * step, and writes their number through a reference into the application's own count. Add numbers
 * on from that count and Remove rebuilds the list from 1, so the count must match the list between
 * calls. Titles are looked up again by id whenever a text is made, which lets Retitle change the
 * language without touching ids or marks.
 */
#include "app/CWindowMenuModel.h"

#include "platform/CResources.h"

CWindowMenuModel::CWindowMenuModel(int& count, TitleLookup titles)
    : m_count(count), m_titles(std::move(titles))
{
}

QString CWindowMenuModel::EntryText(int number, const QString& title)
{
    // The title goes in by the second arg call, so a "%1" inside it is not taken for the number's
    // place.
    return QStringLiteral("&%1) %2").arg(number).arg(title);
}

QString CWindowMenuModel::Title(int titleId) const
{
    return m_titles ? m_titles(titleId) : LoadResString(titleId);
}

void CWindowMenuModel::CheckOnly(const Entry* entry)
{
    // Entries are compared by address: the pointer must point into m_entries, and null clears
    // every mark.
    for (Entry& e : m_entries)
        e.checked = &e == entry;
}

void CWindowMenuModel::Add(int titleId)
{
    const int number = ++m_count;
    m_entries.push_back({kFirstEntryId - 1 + number, EntryText(number, Title(titleId)), false, titleId});
    // Taken after push_back, since growth may have moved the entries.
    CheckOnly(&m_entries.back());
}

void CWindowMenuModel::Remove(int titleId, const QString& activeViewText)
{
    std::vector<Entry> kept;
    int number = 0;
    for (const Entry& entry : m_entries) {
        if (entry.titleId == titleId)
            continue;
        ++number;
        // With B removed from A, B, C, C goes from number 3 to 2 and its id from 0xFF02 to 0xFF01.
        kept.push_back({kFirstEntryId - 1 + number, EntryText(number, Title(entry.titleId)), false, entry.titleId});
    }
    m_entries = std::move(kept);
    m_count = number;
    const Entry* active = nullptr;
    if (!activeViewText.isEmpty()) {
        for (const Entry& entry : m_entries) {
            if (Title(entry.titleId) == activeViewText) {
                active = &entry;
                break;
            }
        }
    }
    // The rebuilt entries start unchecked, so without a matching title no entry is marked.
    if (active)
        CheckOnly(active);
}

void CWindowMenuModel::Check(int titleId)
{
    const Entry* found = nullptr;
    for (const Entry& entry : m_entries) {
        if (entry.titleId == titleId) {
            found = &entry;
            break;
        }
    }
    CheckOnly(found);
}

void CWindowMenuModel::Retitle()
{
    // The number is recovered from the id: 0xFF02 gives 3.
    for (Entry& entry : m_entries)
        entry.text = EntryText(entry.id - kFirstEntryId + 1, Title(entry.titleId));
}

int CWindowMenuModel::TitleOfEntry(int entryId) const
{
    for (const Entry& entry : m_entries) {
        if (entry.id == entryId)
            return entry.titleId;
    }
    return 0;
}

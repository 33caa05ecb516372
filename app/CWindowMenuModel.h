#pragma once

#include <QString>
#include <functional>
#include <vector>

// The entries of the Window menu that list the open views and the two graph
// windows ("グラフ表示", "CSVグラフ"), each by its title's string id: entry k (from 1)
// reads "&k) <title>" and carries command id kFirstEntryId - 1 + k; the
// entry of the view added or activated last has the check mark.
//
// The number of entries lives in the application (m_windowMenuCount), which
// the model updates. A reload of the main menu in another language keeps the
// entries and their numbers and gives them the titles of that language.
class CWindowMenuModel
{
public:
    // Far above every command of the menus, so that no entry, however high
    // its number, takes the id of another command.
    static constexpr int kFirstEntryId = 0xFF00;

    struct Entry
    {
        int id = 0;
        QString text;
        bool checked = false;
        int titleId = 0;
    };

    using TitleLookup = std::function<QString(int titleId)>;

    // count: the application's entry count; titles: the text of a title id
    // in the current language (the current resources when not given).
    explicit CWindowMenuModel(int& count, TitleLookup titles = {});

    const std::vector<Entry>& Entries() const { return m_entries; }

    // Appends the entry of a title with the next number and checks it alone.
    void Add(int titleId);

    // Drops the entry of a title and renumbers the others from 1; then checks
    // the entry whose title is activeViewText (the window text of the active
    // view), if any.
    void Remove(int titleId, const QString& activeViewText);

    // Checks the entry of that title alone.
    void Check(int titleId);

    // The menu was reloaded, perhaps in another language: every entry keeps
    // its number and check mark and takes its title as the resources now
    // give it.
    void Retitle();

    // The title id of the entry with that command id; 0 when there is none.
    int TitleOfEntry(int entryId) const;

    static QString EntryText(int number, const QString& title);

private:
    QString Title(int titleId) const;
    void CheckOnly(const Entry* entry);

    int& m_count;
    TitleLookup m_titles;
    std::vector<Entry> m_entries;
};

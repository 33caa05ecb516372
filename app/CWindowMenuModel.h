#pragma once

#include <QString>
#include <array>
#include <functional>
#include <vector>

// The titles of the views and of the two graph windows ("グラフ表示",
// "CSVグラフ"), by their string ids, in the order in which the Window menu
// looks them up.
inline constexpr std::array<int, 8> kWindowMenuTitles{3004, 3005, 3006, 3007, 3008, 3010, 10275, 10276};

// The entries of the Window menu that list the open views and graph
// windows: entry k (from 1)
// reads "&k) <title>" and carries command id kFirstEntryId - 1 + k; the
// entry of the view added or activated last has the check mark.
//
// The number of entries lives in the application (m_windowMenuCount), which
// the model updates. A reload of the main menu empties the list but keeps
// that number, so the next view opened gets the next number.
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

    // The menu was reloaded: no entries, the count stays.
    void Clear() { m_entries.clear(); }

    // The title id of the entry with that command id; 0 when there is none.
    int TitleOfEntry(int entryId) const;

    static QString EntryText(int number, const QString& title);

private:
    QString Title(int titleId) const;
    // The title that an entry text shows after its "&k) " prefix; 0 when none.
    int TitleOfText(const QString& text, int skippedTitleId = 0) const;
    void CheckOnly(const Entry* entry);

    int& m_count;
    TitleLookup m_titles;
    std::vector<Entry> m_entries;
};

#pragma once

#include "platform/CodePage.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// A private-profile (ini) file held in memory: loaded once, read and written
// key by key, saved atomically in one go.
//
// The rules are those that the program's ini files have always been read and
// written with:
// - Section and key names compare without regard to case, with blanks around
//   them ignored. The first section of a name is the section: a later
//   section of the same name is never read nor written, and the same holds
//   for a repeated key inside a section.
// - A line whose first non-blank character is ";" is a comment and never
//   matches; so is any line before the first section, any line without "="
//   and a "[" line without its "]".
// - A value is read without the blanks around it and without one pair of
//   enclosing quotes ("..." or '...').
// - A write replaces the value of the existing key in place (its spelling,
//   the blanks before the value and every other byte of the file stay); a
//   new key goes right after the last key of its section (right after the
//   header of a section with no keys), a new section at the end of the file.
//   New lines take the file's line ending (CR LF for a new file).
//
// The file is 8-bit text in one code page. Names and values are converted
// through it on the way in and out, so the bytes of every line that is not
// written keep exactly as they are, whatever their encoding. Names are
// ASCII in all the program's files; values such as comments may hold text
// of the code page (a character it lacks is written as "?").
//
// A file larger than kMaxFileBytes, one that is not text (a NUL byte, or
// bytes that are characters neither of its code page, nor of another of
// the program's languages, nor UTF-8), or one that exists but cannot be
// read, is left alone for the rest of the run, even should it read again later:
// every read gives the caller's default, every write and the save fail. A
// missing file reads as empty and the save creates it.
//
// Not thread-safe; use one object per thread.
class CPrivateProfile
{
public:
    // Several times the largest file the program writes; it also bounds the
    // memory a damaged file of nothing but line breaks can take.
    static constexpr qint64 kMaxFileBytes = 2 * 1024 * 1024;

    explicit CPrivateProfile(const QString& path, int codePage = kSystemCodePage);

    const QString& Path() const { return m_path; }

    // False when the file exists but could not be read, is too large or is
    // not text, now or earlier in this run.
    bool IsReadable() const { return m_readable; }

    // The absolute paths of the files left alone so far in this run, in the
    // order they were met.
    static QStringList UnreadableFiles();

    // Whether the section holds the key, with any value.
    bool HasKey(const QString& section, const QString& key) const { return findKey(section, key) != nullptr; }

    // The integer of the value (see ParseLeadingInt): "55zz" is 55, "abc" 0;
    // a missing or empty value gives defaultValue.
    int GetInt(const QString& section, const QString& key, int defaultValue) const;

    // The value, or defaultValue when the key is missing, cut to
    // bufferLength - 1 characters as a buffer of bufferLength would hold it
    // (nothing for a bufferLength below 1).
    QString GetString(const QString& section, const QString& key, const QString& defaultValue,
                      int bufferLength) const;

    // Sets the value in memory. A value is one line: it ends at a NUL
    // character, and line breaks in it become blanks. False when the file is
    // not readable or a name is blank.
    bool WriteString(const QString& section, const QString& key, const QString& value);

    bool IsModified() const { return m_modified; }

    // Writes the file atomically when something changed; true when the file
    // on disk now holds what this object holds.
    bool Save();

    // The file's bytes as this object holds them.
    QByteArray Bytes() const;

private:
    enum class Eol : char { None, Lf, CrLf }; // None: a last line without one

    struct Line
    {
        QByteArray text; // without its line ending
        Eol eol = Eol::None;
        qsizetype valueOffset = -1; // key lines: where the value starts
    };

    struct Section
    {
        Line header;
        std::vector<Line> lines;
        QHash<QString, size_t> keys; // folded name -> first line of that key
        qsizetype lastKey = -1;
    };

    void load();
    void parse(const QByteArray& bytes);
    void addLine(Line line);
    QString foldedName(const QByteArray& bytes) const;
    const Line* findKey(const QString& section, const QString& key) const;
    QByteArray valueBytes(const Line& line) const;
    void endLastLine();

    QString m_path;
    int m_codePage;
    bool m_readable = true;
    bool m_modified = false;
    Eol m_eol = Eol::CrLf;
    std::vector<Line> m_preamble; // lines before the first section
    std::vector<Section> m_sections;
    QHash<QString, size_t> m_sectionIndex; // folded name -> first section of that name
};

// One-shot calls with the names the program's settings code uses; each loads
// the file at path, and a write saves it at once. For many writes to one
// file use a CPrivateProfile and save once. path is the file as given: the
// working folder's own files are found with FindProgramFile.
int GetPrivateProfileInt(const QString& section, const QString& key, int defaultValue, const QString& path);
QString GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                int bufferLength, const QString& path, int codePage = kSystemCodePage);
bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& path, int codePage = kSystemCodePage);

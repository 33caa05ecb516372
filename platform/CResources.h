#pragma once

#include "platform/CResourceSet.h"

#include <QString>
#include <QStringList>
#include <memory>

// The current resources of the program: the built-in Japanese set, or the set
// of a language library that was loaded. Every menu, tool bar, dialog and
// string is taken from the current set when it is built. Switching is done on
// the user-interface thread; reading strings is safe from any thread.
class CResources
{
public:
    // The language libraries by language index (0 Japanese, 1 English,
    // 2 Chinese, 3 Korean); Japanese has none, its resources are built in.
    static constexpr const char* kLanguageLibraries[] = {
        "", "libOrdovaResEng.so", "libOrdovaResChn.so", "libOrdovaResKor.so"};
    // The last fallback of start-up; counts as Japanese.
    static constexpr const char* kJapaneseLibrary = "libOrdovaResJpn.so";

    static std::shared_ptr<const CResourceSet> Current();
    static void SetCurrent(std::shared_ptr<const CResourceSet> set);

    // The program's own Japanese resources.
    static std::shared_ptr<const CResourceSet> BuiltIn();
    static void UseBuiltIn() { SetCurrent(BuiltIn()); }

    // Loads a language library by its bare file name through the system's
    // library search (the program's run path finds it beside the program) and
    // makes its resources current. A library is never unloaded. Returns false,
    // leaving the current resources unchanged, when the library is missing,
    // does not load or holds no resource set of this program.
    static bool LoadLanguageLibrary(const QString& fileName);

    // The resources of a language by index (0 Japanese, 1 English, 2 Chinese,
    // 3 Korean), loading its library when needed but leaving the current
    // resources as they are: for what must read the texts the program wrote
    // in any of its languages. nullptr when the library cannot be loaded.
    static std::shared_ptr<const CResourceSet> LanguageSet(int language);
};

// The application title: the main window's and the message boxes' caption.
inline constexpr int kAppTitleString = 128;

// The text of string id in the current resources; empty when they lack it.
QString LoadResString(int id);

// The items of a list in a message, joined by the mark the current
// language joins them with ("、" in Japanese and Chinese, ", " in English
// and Korean).
QString JoinListItems(const QStringList& items);

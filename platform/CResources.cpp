#include "platform/CResources.h"

#include "resources/PackedResources.h"

#include <QHash>
#include <dlfcn.h>
#include <iterator>
#include <mutex>

namespace {

std::mutex g_mutex;
std::shared_ptr<const CResourceSet> g_current;
// Sets of the libraries loaded so far, by library handle: a library stays
// loaded, so loading it again gives the same set.
QHash<void*, std::shared_ptr<const CResourceSet>> g_librarySets;

std::shared_ptr<const CResourceSet> ReadBuiltIn()
{
    std::size_t size = 0;
    const char* data = OrdovaBuiltInPackedResources(&size);
    auto set = CResourceSet::FromPacked(QByteArray::fromRawData(data, static_cast<qsizetype>(size)));
    // The packer writes the built-in set from the same sources as the
    // libraries, so it always reads; an empty set keeps lookups safe regardless.
    return set ? set : CResourceSet::FromPacked(R"({"format":"ordova-resources","version":1})");
}

std::shared_ptr<const CResourceSet> ReadLibrarySet(void* handle)
{
    auto packed = reinterpret_cast<PackedResourcesFunction>(dlsym(handle, kPackedResourcesSymbol));
    if (!packed)
        return nullptr;
    std::size_t size = 0;
    const char* data = packed(&size);
    if (!data)
        return nullptr;
    return CResourceSet::FromPacked(QByteArray(data, static_cast<qsizetype>(size)));
}

// The set of a language library, loaded by its bare file name; nullptr when
// it is missing, does not load or holds no resource set of this program.
std::shared_ptr<const CResourceSet> LibrarySet(const QString& fileName)
{
    if (fileName.isEmpty())
        return nullptr;
    // dlopen itself, not QLibrary: only a call from the program consults the
    // program's run path ($ORIGIN), which is where the libraries are.
    void* handle = dlopen(fileName.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    {
        const std::lock_guard lock(g_mutex);
        if (auto set = g_librarySets.value(handle))
            return set;
    }
    auto set = ReadLibrarySet(handle);
    if (!set)
        return nullptr;
    const std::lock_guard lock(g_mutex);
    g_librarySets.insert(handle, set);
    return set;
}

} // namespace

std::shared_ptr<const CResourceSet> CResources::BuiltIn()
{
    static const std::shared_ptr<const CResourceSet> builtIn = ReadBuiltIn();
    return builtIn;
}

std::shared_ptr<const CResourceSet> CResources::Current()
{
    {
        const std::lock_guard lock(g_mutex);
        if (g_current)
            return g_current;
    }
    auto builtIn = BuiltIn();
    const std::lock_guard lock(g_mutex);
    if (!g_current)
        g_current = std::move(builtIn);
    return g_current;
}

void CResources::SetCurrent(std::shared_ptr<const CResourceSet> set)
{
    if (!set)
        return;
    const std::lock_guard lock(g_mutex);
    g_current = std::move(set);
}

bool CResources::LoadLanguageLibrary(const QString& fileName)
{
    auto set = LibrarySet(fileName);
    if (!set)
        return false;
    SetCurrent(std::move(set));
    return true;
}

std::shared_ptr<const CResourceSet> CResources::LanguageSet(int language)
{
    constexpr int kLanguages = int(std::size(kLanguageLibraries));
    if (language < 0 || language >= kLanguages)
        return nullptr;
    if (language == 0)
        return BuiltIn();
    return LibrarySet(QString::fromLatin1(kLanguageLibraries[language]));
}

QString LoadResString(int id)
{
    return CResources::Current()->String(id);
}

QString JoinListItems(const QStringList& items)
{
    constexpr int kListSeparatorString = 2910;
    const QString separator = LoadResString(kListSeparatorString);
    return items.join(separator.isEmpty() ? QStringLiteral(", ") : separator);
}

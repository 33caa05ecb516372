/*
 * Gathers the current resource set first, then the language sets not already in the list.
 */
#include "graphs/csvwindow/CsvLanguageSets.h"

#include "platform/CResources.h"

#include <algorithm>

namespace {

constexpr int kLanguageCount = 4;

} // namespace

std::vector<std::shared_ptr<const CResourceSet>> CsvLanguageSets()
{
    std::vector<std::shared_ptr<const CResourceSet>> sets{CResources::Current()};
    for (int language = 0; language < kLanguageCount; ++language) {
        auto set = CResources::LanguageSet(language);
        // Null sets are skipped; equality here means the same object, not equal contents.
        if (set && std::find(sets.begin(), sets.end(), set) == sets.end())
            sets.push_back(std::move(set));
    }
    return sets;
}

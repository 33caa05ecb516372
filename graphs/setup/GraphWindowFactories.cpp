/*
 * Keeps one factory slot per window kind in a function-local static array, built on first use, so
 * registration works even during static initialisation.
 */
#include "graphs/setup/GraphWindowFactories.h"

#include <array>

namespace {

// Must match the number of GraphWindowKind values, because FactoryOf indexes by the enum without a
// range check.
constexpr int kKinds = 2;

std::array<GraphWindowFactory, kKinds>& Factories()
{
    static std::array<GraphWindowFactory, kKinds> factories;
    return factories;
}

GraphWindowFactory& FactoryOf(GraphWindowKind kind)
{
    return Factories()[static_cast<size_t>(kind)];
}

} // namespace

void RegisterGraphWindowFactory(GraphWindowKind kind, GraphWindowFactory factory)
{
    FactoryOf(kind) = std::move(factory);
}

const GraphWindowFactory* FindGraphWindowFactory(GraphWindowKind kind)
{
    const GraphWindowFactory& factory = FactoryOf(kind);
    return factory ? &factory : nullptr;
}

bool HasGraphWindowFactory(GraphWindowKind kind)
{
    return FindGraphWindowFactory(kind) != nullptr;
}

void ClearGraphWindowFactories()
{
    Factories().fill(nullptr);
}

/*
 * Holds two program-wide tables, view factories by kind and command handlers by number, which are
 * filled by registration and searched by the frame.
 */
#include "model/FrameExtensions.h"

#include <array>
#include <map>

namespace {

std::array<ViewFactory, kViewKindCount>& Factories()
{
    // Built at the first call, so registration works even during static initialisation.
    static std::array<ViewFactory, kViewKindCount> factories;
    return factories;
}

std::map<int, FrameCommand>& Commands()
{
    static std::map<int, FrameCommand> commands;
    return commands;
}

} // namespace

void RegisterViewFactory(ViewKind kind, ViewFactory factory)
{
    Factories()[static_cast<std::size_t>(kind)] = std::move(factory);
}

const ViewFactory* FindViewFactory(ViewKind kind)
{
    const ViewFactory& factory = Factories()[static_cast<std::size_t>(kind)];
    // The pointer leads into the table itself, so a later registration or clearing changes what it
    // points to.
    return factory ? &factory : nullptr;
}

void RegisterFrameCommand(int commandId, FrameCommand command)
{
    // An empty handler removes the entry, so a found command can be called.
    if (command)
        Commands()[commandId] = std::move(command);
    else
        Commands().erase(commandId);
}

const FrameCommand* FindFrameCommand(int commandId)
{
    const auto found = Commands().find(commandId);
    return found != Commands().end() ? &found->second : nullptr;
}

void ClearFrameExtensions()
{
    Factories() = {};
    Commands().clear();
}

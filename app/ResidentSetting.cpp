/*
 * Reads and writes the resident mode in the registry and creates or removes the matching autostart
 * entry.
 */
#include "app/ResidentSetting.h"

#include "platform/CAutostartEntry.h"
#include "platform/CRegistry.h"

int LoadResidentSetting(const CRegistry& registry)
{
    return static_cast<int>(registry.ReadDword(QLatin1String(kResidenceValue)).value_or(0));
}

bool SaveResidentSetting(const CRegistry& registry, int resident)
{
    // The key has to exist before a value can be written, as on the first save.
    if (!registry.CreateKey())
        return false;
    return registry.WriteDword(QLatin1String(kResidenceValue), resident != 0 ? 1 : 0);
}

bool UpdateStartupShortcut(bool resident, const QString& program, const QString& workFolder)
{
    const CAutostartEntry entry;
    return resident ? entry.Create(program, workFolder) : entry.Remove();
}

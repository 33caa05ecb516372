// The project-file parser over any bytes. What it takes from a file, written
// again and read back, is what it took: the writer's checks and the
// reader's steps agree.

#include "settings/ProjectFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (static_cast<qint64>(size) > ProjectFile::kMaxBytes)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    ProjectFile::Loaded loaded;
    if (ProjectFile::Parse(bytes, &loaded) != ProjectFile::Error::None)
        return 0;
    const QByteArray written = ProjectFile::Format(loaded.table, loaded.header);
    ProjectFile::Loaded again;
    if (ProjectFile::Parse(written, &again) != ProjectFile::Error::None)
        std::abort();
    if (ProjectFile::Format(again.table, again.header) != written)
        std::abort();
    return 0;
}

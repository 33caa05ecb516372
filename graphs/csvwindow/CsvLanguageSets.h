#pragma once

#include "platform/CResourceSet.h"

#include <memory>
#include <vector>

// The resources a log may have been written with: the current ones and
// those of the four languages the recorder writes in, each once. The
// recorder's texts come from the language it ran in, which need not be the
// language of the window that reads its logs.
std::vector<std::shared_ptr<const CResourceSet>> CsvLanguageSets();

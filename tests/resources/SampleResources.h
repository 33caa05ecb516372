#pragma once

#include "platform/CResources.h"

#include <QByteArray>
#include <cstddef>

// The sample resources of sample.tsv and sample.rsc, packed at build time.
const char* SamplePackedResources_ja(std::size_t* size);
const char* SamplePackedResources_en(std::size_t* size);

enum class SampleLanguage { Japanese, English };

// Makes the sample set of a language current for the life of the object.
class ScopedSampleResources
{
public:
    explicit ScopedSampleResources(SampleLanguage language)
    {
        std::size_t size = 0;
        const char* data = language == SampleLanguage::English ? SamplePackedResources_en(&size)
                                                               : SamplePackedResources_ja(&size);
        CResources::SetCurrent(CResourceSet::FromPacked(QByteArray(data, static_cast<qsizetype>(size))));
    }
    ~ScopedSampleResources() { CResources::UseBuiltIn(); }
    ScopedSampleResources(const ScopedSampleResources&) = delete;
    ScopedSampleResources& operator=(const ScopedSampleResources&) = delete;
};

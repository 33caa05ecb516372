#pragma once

#include <cstddef>

// The packed resources of one language: a UTF-8 JSON document written by
// resources/pack_resources.py. The program carries the Japanese set itself;
// each language library exports its set under kPackedResourcesSymbol.

// The built-in Japanese resources (linked into the core library).
const char* OrdovaBuiltInPackedResources(std::size_t* size);

// What a language library exports; the loader finds it with dlsym.
extern "C" {
using PackedResourcesFunction = const char* (*)(std::size_t* size);
}
inline constexpr const char* kPackedResourcesSymbol = "OrdovaPackedResources";

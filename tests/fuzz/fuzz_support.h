#pragma once
// Shared pieces of the fuzz targets. Each target defines LLVMFuzzerTestOneInput; libFuzzer calls
// it with mutated inputs, and corpus_main.cpp calls it with every file of a seed corpus.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace kel::fuzz {

namespace fs = std::filesystem;

// An empty folder of this process, the same for every call and emptied on each; removed when
// the process ends.
fs::path FreshFolder();

// Writes `bytes` as `folder`/`name`; a failure ends the process.
void PutFile(const fs::path& folder, const fs::path& name, std::span<const uint8_t> bytes);

// A set of named files in one input: each entry is a name length (1 byte), the name, a content
// length (4 bytes, little-endian) and the content. A cut-short entry ends the set.
void ForEachPackedFile(std::span<const uint8_t> input,
                       const std::function<void(std::string_view name, std::span<const uint8_t> bytes)>& fn);
// The packed form of one entry, for seeds.
void AppendPackedFile(std::vector<uint8_t>& out, std::string_view name, std::span<const uint8_t> bytes);

} // namespace kel::fuzz

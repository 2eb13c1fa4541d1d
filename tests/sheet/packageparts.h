#pragma once
// Workbook packages written and read part by part, as another program writes them (tests of the
// workbook files and of the number formats they carry).
#include <gtest/gtest.h>
#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/zip.h"

namespace kel::sheet::package {

// A package of exactly the parts given.
inline void WritePackage(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& parts)
{
    int err = 0;
    zip_t* z = zip_open(path.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, text] : parts) {
        zip_source_t* src = zip_source_buffer(z, text.data(), text.size(), 0);
        ASSERT_NE(src, nullptr);
        ASSERT_GE(zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

// One part of a package as text.
inline std::string PartText(const std::filesystem::path& book, const std::string& inner)
{
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadPackagePart(book, inner, bytes)) << inner;
    return std::string(bytes.begin(), bytes.end());
}

} // namespace kel::sheet::package

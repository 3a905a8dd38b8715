// The fonts the labels ask for exist under those names as TrueType files, with their licences.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <set>
#include <string>

#include "ResourceTree.h"

namespace {

using assets_test::readBytes;
using assets_test::resource;

std::uint32_t be32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

class FontFile : public testing::TestWithParam<const char*> {};

TEST_P(FontFile, IsTrueTypeWithItsLicence) {
  const std::string name = GetParam();
  const auto bytes = readBytes(resource("fonts/" + name + ".ttf"));
  ASSERT_GE(bytes.size(), 12u) << name << ".ttf is missing or empty";
  EXPECT_EQ(be32(bytes.data()), 0x00010000u) << "not a TrueType outline font";
  const unsigned tables = bytes[4] << 8 | bytes[5];
  ASSERT_GT(tables, 0u);
  // The header takes 12 bytes and each table record 16, so 10 tables need 172. The loop below
  // reads records without further checks.
  ASSERT_LE(12u + 16u * tables, bytes.size());
  std::set<std::string> tags;
  for (unsigned i = 0; i < tables; ++i) {
    const unsigned char* record = bytes.data() + 12 + 16 * i;
    tags.emplace(reinterpret_cast<const char*>(record), 4);
    // A record holds its table's offset at byte 8 and length at 12. Adding in 64 bits keeps a huge
    // pair from wrapping round.
    EXPECT_LE(std::uint64_t{be32(record + 8)} + be32(record + 12), bytes.size()) << "a table runs past the end";
  }
  for (const char* needed : {"cmap", "glyf", "head", "hmtx", "loca", "name"}) EXPECT_TRUE(tags.contains(needed)) << needed;

  const auto licence = readBytes(resource("fonts/" + name + ".copyright"));
  EXPECT_NE(std::string(licence.begin(), licence.end()).find("License"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Labels, FontFile, testing::Values("arial-rounded", "[z] Arista"),
                         [](const testing::TestParamInfo<const char*>& param) {
                           // Test names allow only letters, digits and underscores: "[z] Arista"
                           // becomes "zArista".
                           std::string name;
                           for (const char* c = param.param; *c; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

}  // namespace

// Tag names of an XML index between client text and UTF-16.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "schema/xml_tag_names.h"

namespace
{

struct Index {
  VL_XMLTAGINFO tags[2]{};
  VL_XMLINDEXINFO value{};
  explicit Index(const std::string &first, const std::string &second = "/b")
  {
    std::memcpy(tags[0].tag_name, first.data(), first.size());
    std::memcpy(tags[1].tag_name, second.data(), second.size());
    value.num_tags = 2;
    value.tags = tags;
  }
  std::u16string wide(int i) const
  {
    std::u16string units(sizeof tags[i].tag_name / 2, u'\0');
    std::memcpy(units.data(), tags[i].tag_name, sizeof tags[i].tag_name);
    return units.substr(0, units.find(u'\0'));
  }
};

TEST(XmlTagNames, NamesOfUpTo255CharactersTravelWideAndComeBackUnchanged)
{
  Server_Connection conn{};
  for (const std::string &name : {std::string("/part/@id"), std::string(255, 'n')}) {
    Index index(name);
    ASSERT_EQ(xmlindex_toWCHAR(&conn, &index.value), 0);
    EXPECT_EQ(index.wide(0), std::u16string(name.begin(), name.end()));
    EXPECT_EQ(index.wide(1), u"/b");
    ASSERT_EQ(xmlindex_fromWCHAR(&conn, &index.value), 0);
    EXPECT_EQ(index.tags[0].tag_name, name);
    EXPECT_STREQ(index.tags[1].tag_name, "/b");
  }
}

TEST(XmlTagNames, ANameThatDoesNotFitItsFieldWideIsRefused)
{
  Server_Connection conn{};
  Index index(std::string(256, 'n'));
  EXPECT_EQ(xmlindex_toWCHAR(&conn, &index.value), -66);
}

TEST(XmlTagNames, AFieldFullOfUnitsIsReadNoFurtherThanTheField)
{
  // 256 units and no terminator: read as far as the field goes.
  Server_Connection conn{};
  Index index("");
  for (size_t i = 0; i < sizeof index.tags[0].tag_name; i += 2)
    index.tags[0].tag_name[i] = 'x';
  ASSERT_EQ(xmlindex_fromWCHAR(&conn, &index.value), 0);
  EXPECT_EQ(index.tags[0].tag_name, std::string(256, 'x'));
}

TEST(XmlTagNames, ANullIndexIsLeftAlone)
{
  Server_Connection conn{};
  EXPECT_EQ(xmlindex_toWCHAR(&conn, nullptr), 0);
  EXPECT_EQ(xmlindex_fromWCHAR(&conn, nullptr), 0);
}

} // namespace

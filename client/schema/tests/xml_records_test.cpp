// XML documents, tag descriptions, index templates and XML column
// descriptions in client memory, without a worker.
#include "raster/records/tests/listed_connection.h"
#include "vlm_xml_api.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace xml_records_test
{

namespace
{

VL_XMLTAGINFO *new_tag(const char *name, int32_t data_type = 1)
{
  VL_XMLTAGINFO *tag = nullptr;
  EXPECT_EQ(VL_xmltaginfo_create(&tag), 0);
  EXPECT_EQ(VL_xmltaginfo_set_name(tag, name), 0);
  EXPECT_EQ(VL_xmltaginfo_set_data_type(tag, data_type), 0);
  return tag;
}

} // namespace

TEST(XmlRecords, EveryRecordNeedsAConnectionInTheProcess)
{
  VL_XMLDOC *doc = nullptr;
  VL_XMLTAGINFO *tag = nullptr;
  VL_XMLINDEXINFO *index = nullptr;
  VL_XMLCOLUMNINFO *column = nullptr;
  EXPECT_EQ(VL_xmldoc_create(&doc), -5);
  EXPECT_EQ(VL_xmltaginfo_create(&tag), -5);
  EXPECT_EQ(VL_xmlindexinfo_create(&index), -5);
  EXPECT_EQ(VL_xmlcolumninfo_create(&column), -5);
  EXPECT_EQ(VL_xmldoc_create(nullptr), -65);
}

TEST(XmlRecords, ADocumentKeepsItsBufferAndCountsItsBytes)
{
  ListedConnection listed;
  VL_XMLDOC *doc = nullptr;
  ASSERT_EQ(VL_xmldoc_create(&doc), 0);
  EXPECT_STREQ(doc->tag, "XdN");
  char out[128];
  std::memset(out, 'x', sizeof out);
  ASSERT_EQ(VL_xmldoc_get_text(doc, out), 0);
  EXPECT_EQ(out[0], '\0');

  const std::string hundred(100, 'a');
  ASSERT_EQ(VL_xmldoc_set_text(doc, 100, hundred.c_str()), 0);
  const char *buffer = doc->text;
  ASSERT_EQ(VL_xmldoc_set_text(doc, 3, "<b>"), 0);
  int32_t length = 0;
  ASSERT_EQ(VL_xmldoc_get_length(doc, &length), 0);
  EXPECT_EQ(length, 3);
  EXPECT_EQ(doc->capacity, 100);
  EXPECT_EQ(doc->text, buffer);
  std::memset(out, 'x', sizeof out);
  ASSERT_EQ(VL_xmldoc_get_text(doc, out), 0);
  EXPECT_EQ(std::string(out, 4), "<b>x"); // no NUL added

  ASSERT_EQ(VL_xmldoc_set_text(doc, 0, nullptr), 0);
  ASSERT_EQ(VL_xmldoc_get_length(doc, &length), 0);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(doc->capacity, 100);
  ASSERT_EQ(VL_xmldoc_get_text(doc, out), 0);
  EXPECT_EQ(out[0], '\0');

  EXPECT_EQ(VL_xmldoc_set_text(doc, -1, "a"), -66);
  EXPECT_EQ(VL_xmldoc_set_text(doc, 1, nullptr), -65);
  EXPECT_EQ(VL_xmldoc_get_length(doc, nullptr), -65);
  VL_xmldoc_free(doc);
}

TEST(XmlRecords, AFreeLeavesARecordOfAnotherKindAlone)
{
  ListedConnection listed;
  VL_XMLTAGINFO *tag = new_tag("/a");
  VL_xmldoc_free(reinterpret_cast<VL_XMLDOC *>(tag));
  VL_xmlindexinfo_free(reinterpret_cast<VL_XMLINDEXINFO *>(tag));
  VL_xmlcolumninfo_free(reinterpret_cast<VL_XMLCOLUMNINFO *>(tag));
  EXPECT_STREQ(tag->tag, "XaG");
  VL_XMLDOC doc{};
  VL_xmltaginfo_free(reinterpret_cast<VL_XMLTAGINFO *>(&doc));
  VL_xmltaginfo_free(tag);
}

TEST(XmlRecords, TagFieldsTakeOnlyWhatFitsTheirRules)
{
  ListedConnection listed;
  VL_XMLTAGINFO *tag = nullptr;
  ASSERT_EQ(VL_xmltaginfo_create(&tag), 0);
  int32_t value = 0;
  ASSERT_EQ(VL_xmltaginfo_get_data_type(tag, &value), 0);
  EXPECT_EQ(value, 1);
  struct Name {
    std::string text;
    VL_ERROR_CODE status;
  };
  for (const Name &n :
       {Name{std::string(255, 'n'), 0}, Name{std::string(256, 'n'), -66}, Name{"", -66}}) {
    EXPECT_EQ(VL_xmltaginfo_set_name(tag, n.text.c_str()), n.status) << n.text.size();
  }
  char name[512] = "";
  ASSERT_EQ(VL_xmltaginfo_get_name(tag, name), 0);
  EXPECT_EQ(std::strlen(name), 255u);
  EXPECT_EQ(VL_xmltaginfo_set_name(tag, nullptr), -65);

  EXPECT_EQ(VL_xmltaginfo_set_description(tag, std::string(64, 'd').c_str()), -66);
  ASSERT_EQ(VL_xmltaginfo_set_description(tag, "price"), 0);
  ASSERT_EQ(VL_xmltaginfo_set_description(tag, nullptr), 0);
  EXPECT_STREQ(tag->description, "");

  struct Setting {
    VL_ERROR_CODE (*set)(VL_XMLTAGINFO *, int32_t);
    int32_t value;
    VL_ERROR_CODE status;
  };
  for (const Setting &s :
       {Setting{VL_xmltaginfo_set_data_type, 2, 0}, Setting{VL_xmltaginfo_set_data_type, 0, -66},
        Setting{VL_xmltaginfo_set_data_type, 3, -66}, Setting{VL_xmltaginfo_set_exclusion, 1, 0},
        Setting{VL_xmltaginfo_set_exclusion, 2, -66}, Setting{VL_xmltaginfo_set_alias, -7, 0}}) {
    EXPECT_EQ(s.set(tag, s.value), s.status) << s.value;
  }
  EXPECT_EQ(tag->data_type, 2);
  EXPECT_EQ(tag->alias, -7);
  EXPECT_EQ(VL_xmltaginfo_is_excluded(tag), 1);
  VL_XMLTAGINFO untagged{};
  EXPECT_EQ(VL_xmltaginfo_is_excluded(&untagged), -348);
  VL_xmltaginfo_free(tag);
}

TEST(XmlRecords, ATemplateReplacesATagOfTheSameNameAndHandsOutCopies)
{
  ListedConnection listed;
  VL_XMLINDEXINFO *index = nullptr;
  ASSERT_EQ(VL_xmlindexinfo_create(&index), 0);
  int32_t type = 0;
  ASSERT_EQ(VL_xmlindexinfo_get_type(index, &type), 0);
  EXPECT_EQ(type, 3);
  EXPECT_EQ(VL_xmlindexinfo_set_type(index, 0), -349);
  EXPECT_EQ(VL_xmlindexinfo_set_type(index, 5), -349);
  ASSERT_EQ(VL_xmlindexinfo_set_type(index, 1), 0);

  EXPECT_EQ(VL_xmlindexinfo_set_name(index, ""), -66);
  EXPECT_EQ(VL_xmlindexinfo_set_name(index, std::string(32, 'i').c_str()), -66);
  ASSERT_EQ(VL_xmlindexinfo_set_name(index, "PRICES"), 0);
  char name[64] = "";
  ASSERT_EQ(VL_xmlindexinfo_get_name(index, name), 0);
  EXPECT_STREQ(name, "PRICES");
  std::strcpy(index->owner, "GIS");
  ASSERT_EQ(VL_xmlindexinfo_get_name(index, name), 0);
  EXPECT_STREQ(name, "GIS.PRICES");

  VL_XMLTAGINFO *b = new_tag("/a/b", 2);
  VL_XMLTAGINFO *c = new_tag("/a/c");
  ASSERT_EQ(VL_xmlindexinfo_add_tag(index, b), 0);
  ASSERT_EQ(VL_xmlindexinfo_add_tag(index, c), 0);
  ASSERT_EQ(VL_xmltaginfo_set_alias(b, 9), 0);
  ASSERT_EQ(VL_xmlindexinfo_add_tag(index, b), 0);
  ASSERT_EQ(index->num_tags, 2);
  EXPECT_EQ(index->tags[0].alias, 9); // the second copy replaced the first
  VL_XMLTAGINFO nameless{};
  VLS_initialize_xmltag(&nameless);
  EXPECT_EQ(VL_xmlindexinfo_add_tag(index, &nameless), -66);
  EXPECT_EQ(VL_xmlindexinfo_add_tag(index, reinterpret_cast<VL_XMLTAGINFO *>(index)), -348);

  int32_t count = 0;
  VL_XMLTAGINFO **tags = nullptr;
  EXPECT_EQ(VL_xmlindexinfo_get_tags(index, &count, nullptr), -65);
  ASSERT_EQ(VL_xmlindexinfo_get_tags(index, &count, &tags), 0);
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(tags[1]->tag, "XaG");
  EXPECT_STREQ(tags[1]->tag_name, "/a/c");
  tags[1]->tag_name[0] = 'X';
  EXPECT_STREQ(index->tags[1].tag_name, "/a/c");
  VL_xmltaginfo_free_array(count, tags);

  ASSERT_EQ(VL_xmlindexinfo_delete_tags(index), 0);
  ASSERT_EQ(VL_xmlindexinfo_get_tags(index, &count, &tags), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(tags, nullptr);
  VL_xmltaginfo_free(b);
  VL_xmltaginfo_free(c);
  VL_xmlindexinfo_free(index);
}

TEST(XmlRecords, AColumnOwnsACopyOfItsTemplate)
{
  ListedConnection listed;
  VL_XMLCOLUMNINFO *column = nullptr;
  ASSERT_EQ(VL_xmlcolumninfo_create(&column), 0);
  int32_t minimum = 0;
  ASSERT_EQ(VL_xmlcolumninfo_get_minimum_id(column, &minimum), 0);
  EXPECT_EQ(minimum, 1);
  EXPECT_EQ(column->flags, 0);
  EXPECT_EQ(VL_xmlcolumninfo_has_index(column), 0);
  EXPECT_EQ(VL_xmlcolumninfo_set_minimum_id(column, 0), -66);

  struct Names {
    std::string table, column;
    VL_ERROR_CODE status;
  };
  for (const Names &n : {Names{std::string(225, 't'), std::string(31, 'c'), 0},
                         Names{std::string(226, 't'), "DOC", -66}, Names{"", "DOC", -66},
                         Names{"PARTS", std::string(32, 'c'), -66}, Names{"PARTS", "", -66}}) {
    EXPECT_EQ(VL_xmlcolumninfo_set_xml_column(column, n.table.c_str(), n.column.c_str()), n.status)
        << n.table.size() << "," << n.column.size();
  }
  EXPECT_EQ(VL_xmlcolumninfo_set_creation_keyword(column, ""), -66);

  VL_XMLINDEXINFO *index = nullptr;
  ASSERT_EQ(VL_xmlindexinfo_create(&index), 0);
  VL_XMLTAGINFO *b = new_tag("/a/b");
  ASSERT_EQ(VL_xmlindexinfo_add_tag(index, b), 0);
  ASSERT_EQ(VL_xmlcolumninfo_set_index(column, index), 0);
  // Later changes to the caller's template leave the record's copy alone.
  ASSERT_EQ(VL_xmlindexinfo_delete_tags(index), 0);
  ASSERT_EQ(VL_xmlindexinfo_set_name(index, "OTHER"), 0);
  ASSERT_EQ(column->index->num_tags, 1);

  VL_XMLCOLUMNINFO *copy = nullptr;
  ASSERT_EQ(VL_xmlcolumninfo_create(&copy), 0);
  ASSERT_EQ(VLS_xmlcolumninfo_duplicate(column, copy), 0);
  ASSERT_NE(copy->index, column->index);
  ASSERT_NE(copy->index->tags, column->index->tags);
  EXPECT_STREQ(copy->index->tag, "XiN");

  ASSERT_EQ(VL_xmlcolumninfo_get_index(column, index), 0);
  EXPECT_EQ(index->num_tags, 1);
  EXPECT_STREQ(index->tags[0].tag_name, "/a/b");
  EXPECT_NE(index->tags, column->index->tags);
  EXPECT_EQ(VL_xmlcolumninfo_get_index(column, reinterpret_cast<VL_XMLINDEXINFO *>(b)), -330);

  ASSERT_EQ(VL_xmlcolumninfo_set_index(column, nullptr), 0);
  EXPECT_EQ(VL_xmlcolumninfo_has_index(column), 0);

  ASSERT_EQ(VL_xmlcolumninfo_set_load_mode(column, 1), 0);
  EXPECT_EQ(VL_xmlcolumninfo_set_load_mode(column, 2), -66);
  ASSERT_EQ(VL_xmlcolumninfo_set_uncompress_mode(column), 0);
  EXPECT_EQ(column->flags, 3);
  ASSERT_EQ(VL_xmlcolumninfo_set_load_mode(column, 0), 0);
  EXPECT_EQ(VL_xmlcolumninfo_is_in_load_mode(column), 0);
  EXPECT_EQ(VL_xmlcolumninfo_is_in_uncompress_mode(column), 1);
  EXPECT_EQ(VL_xmlcolumninfo_is_in_uncompress_mode(reinterpret_cast<VL_XMLCOLUMNINFO *>(b)), 0);

  VL_xmltaginfo_free(b);
  VL_xmlindexinfo_free(index);
  VL_xmlcolumninfo_free(copy);
  VL_xmlcolumninfo_free(column);
}

} // namespace xml_records_test

// XML index template and XML column requests with scripted operations.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "main/handlers/tests/handler_harness.h"
#include "main/handlers/xml/xml_operations.h"
#include "vlm_channel_composite.h"
#include "vlm_channel_records.h"

namespace
{

using handler_test::Harness;

VL_XMLTAGINFO tag(const char *name, int32_t data_type)
{
  VL_XMLTAGINFO t{};
  std::memcpy(t.tag, "XaG", 4);
  std::strcpy(t.tag_name, name);
  t.data_type = data_type;
  return t;
}

// A tag name as the DBMS layer keeps it: UTF-16 in the name's field.
void widen(VL_XMLTAGINFO &t, const char *name)
{
  std::memset(t.tag_name, 0, sizeof t.tag_name);
  for (size_t i = 0; name[i] != '\0'; ++i)
    t.tag_name[2 * i] = name[i];
}

std::string narrowed(const VL_XMLTAGINFO &t)
{
  std::string name;
  for (size_t i = 0; i + 1 < sizeof t.tag_name && t.tag_name[i] != '\0'; i += 2) {
    if (t.tag_name[i + 1] != '\0')
      return "not UTF-16";
    name += t.tag_name[i];
  }
  return name;
}

// What a scripted operation saw.
struct Seen {
  int calls = 0;
  std::string name;
  std::vector<std::string> tags;
  std::string document;
};
Seen seen;

class XmlRequests : public ::testing::Test
{
protected:
  void SetUp() override
  {
    seen = Seen{};
    h.conn.error.vlm_error = -51;
  }
  void TearDown() override
  {
    SV_xml_operations = SV_xml_operations_default;
  }
  void send_index(const char *name, std::vector<VL_XMLTAGINFO> tags)
  {
    VL_XMLINDEXINFO index{};
    std::memcpy(index.tag, "XiN", 4);
    index.index_type = 1;
    std::strcpy(index.index_name, name);
    index.num_tags = static_cast<int32_t>(tags.size());
    index.tags = tags.data();
    ASSERT_EQ(CH_write_xml_index(h.client, &index), 0);
  }
  void send_document(const std::string &text)
  {
    std::string copy = text;
    VL_XMLDOC document{};
    std::memcpy(document.tag, "XdN", 4);
    document.length = static_cast<int32_t>(copy.size());
    document.text = copy.data();
    ASSERT_EQ(CH_write_xmldoc(h.client, &document), 0);
  }
  VL_XMLINDEXINFO read_index()
  {
    VL_XMLINDEXINFO index{};
    EXPECT_EQ(CH_read_xml_index(h.client, &index), 0);
    return index;
  }
  Harness h;
};

TEST_F(XmlRequests, CreatingATemplateClearsTheErrorChecksTheNameAndHandsTheIndexOn)
{
  SV_xml_operations.index_create = [](Server_Connection *, VL_XMLINDEXINFO *index) {
    ++seen.calls;
    seen.name = index->index_name;
    for (int32_t i = 0; i < index->num_tags; ++i)
      seen.tags.emplace_back(index->tags[i].tag_name);
    return VL_ERROR_CODE{0};
  };
  send_index("PARTS", {tag("/part/name", 1), tag("/part/@id", 2)});
  ASSERT_EQ(CH_write_command(h.client, 43), 0);
  EXPECT_EQ(h.run(220), 0);
  EXPECT_EQ(h.read_long(), 0);
  h.expect_next_command(43);
  EXPECT_EQ(h.conn.error.vlm_error, 0);
  EXPECT_EQ(seen.name, "PARTS");
  EXPECT_EQ(seen.tags, (std::vector<std::string>{"/part/name", "/part/@id"}));

  send_index("2PARTS", {});
  ASSERT_EQ(CH_write_command(h.client, 43), 0);
  EXPECT_EQ(h.run(220), -322);
  EXPECT_EQ(h.read_long(), -322);
  h.expect_next_command(43);
  EXPECT_EQ(seen.calls, 1);
}

TEST_F(XmlRequests, RequestsAreReadWholeAndAnswerTheirOperationsStatus)
{
  // Each operation answers as for a missing XML column.
  SV_XML_OPERATIONS &x = SV_xml_operations;
  x.index_create = [](Server_Connection *, VL_XMLINDEXINFO *) { return VL_ERROR_CODE{-343}; };
  x.index_alter = x.index_create;
  x.index_delete = [](Server_Connection *, const char *) { return VL_ERROR_CODE{-343}; };
  x.index_get_info = [](Server_Connection *, const char *, VL_XMLINDEXINFO *) {
    return VL_ERROR_CODE{-343};
  };
  x.index_get_list = [](Server_Connection *, int32_t *count, VL_XMLINDEXINFO **list) {
    *count = 0;
    *list = nullptr;
    return VL_ERROR_CODE{-343};
  };
  x.index_update_text_index = [](Server_Connection *, const char *, const char *) {
    return VL_ERROR_CODE{-343};
  };
  x.column_create = [](Server_Connection *, VL_XMLCOLUMNINFO *) { return VL_ERROR_CODE{-343}; };
  x.column_alter = x.column_create;
  x.column_delete = [](Server_Connection *, const char *, const char *) {
    return VL_ERROR_CODE{-343};
  };
  x.column_get_info = [](Server_Connection *, const char *, const char *, VL_XMLCOLUMNINFO *) {
    return VL_ERROR_CODE{-343};
  };
  VL_XMLCOLUMNINFO column{};
  std::strcpy(column.table, "PARTS");
  std::strcpy(column.column, "DOC");
  const struct {
    int32_t code;
    std::function<void(Harness &)> write;
  } cases[] = {
      {219,
       [](Harness &t) {
         const VL_XMLINDEXINFO index{};
         CH_write_xml_index(t.client, &index);
       }},
      {221, [](Harness &t) { CH_write_string(t.client, "VLM.PARTS"); }},
      {222, [](Harness &t) { CH_write_string(t.client, "PARTS"); }},
      {223, [](Harness &) {}},
      {225, [&column](Harness &t) { CH_write_xml_column(t.client, &column); }},
      {226, [&column](Harness &t) { CH_write_xml_column(t.client, &column); }},
      {227,
       [](Harness &t) {
         CH_write_string(t.client, "PARTS");
         CH_write_string(t.client, "DOC");
       }},
      {228,
       [](Harness &t) {
         CH_write_string(t.client, "PARTS");
         CH_write_string(t.client, "DOC");
       }},
      {257,
       [](Harness &t) {
         CH_write_string(t.client, "PARTS");
         CH_write_string(t.client, "DOC");
       }},
  };
  for (const auto &c : cases) {
    Harness t;
    c.write(t);
    ASSERT_EQ(CH_write_command(t.client, 43), 0);
    EXPECT_EQ(t.run(c.code), -343) << c.code;
    EXPECT_EQ(t.read_long(), -343) << c.code;
    t.expect_next_command(43);
    EXPECT_EQ(t.waiting(), 0) << c.code;
  }
}

TEST_F(XmlRequests, TemplateFromADocumentTravelsWideAndComesBackInTheClientsText)
{
  SV_xml_operations.index_from_doc = [](Server_Connection *, VL_XMLDOC *document,
                                        VL_XMLINDEXINFO *index) {
    seen.document.assign(document->text, static_cast<size_t>(document->length));
    for (int32_t i = 0; i < index->num_tags; ++i)
      seen.tags.push_back(narrowed(index->tags[i]));
    widen(index->tags[0], "/part/price");
    index->tags[0].data_type = 2;
    return VL_ERROR_CODE{0};
  };
  send_document("<part><price>3</price></part>");
  send_index("PARTS", {tag("/part", 1)});
  ASSERT_EQ(CH_write_command(h.client, 43), 0);
  EXPECT_EQ(h.run(224), 0);
  EXPECT_EQ(h.read_long(), 0);
  VL_XMLINDEXINFO index = read_index();
  ASSERT_EQ(index.num_tags, 1);
  EXPECT_STREQ(index.tags[0].tag_name, "/part/price");
  EXPECT_EQ(index.tags[0].data_type, 2);
  std::free(index.tags);
  h.expect_next_command(43);
  EXPECT_EQ(seen.document, "<part><price>3</price></part>");
  EXPECT_EQ(seen.tags, (std::vector<std::string>{"/part"}));
  EXPECT_EQ(h.conn.error.vlm_error, -51); // 224 leaves the error record alone
}

TEST_F(XmlRequests, TagConflictsAnswerTheCountAndTheTagsOnlyWhenThereAreSome)
{
  for (int32_t conflicts : {0, 2}) {
    static int32_t wanted;
    wanted = conflicts;
    SV_xml_operations.tag_conflicts = [](Server_Connection *, VL_XMLDOC *, VL_XMLINDEXINFO *,
                                         int32_t *count, VL_XMLTAGINFO **tags) {
      *count = wanted;
      *tags =
          wanted ? static_cast<VL_XMLTAGINFO *>(std::calloc(2, sizeof(VL_XMLTAGINFO))) : nullptr;
      if (wanted) {
        (*tags)[0] = tag("/a", 2);
        (*tags)[1] = tag("/b", 1);
      }
      return VL_ERROR_CODE{0};
    };
    send_document("<a>x</a>");
    send_index("PARTS", {tag("/a", 1)});
    ASSERT_EQ(CH_write_command(h.client, 43), 0);
    EXPECT_EQ(h.run(258), 0);
    EXPECT_EQ(h.read_long(), 0);
    EXPECT_EQ(h.read_long(), conflicts);
    if (conflicts > 0) {
      VL_XMLTAGINFO got[2]{};
      ASSERT_EQ(CH_read_xml_tag_array(h.client, got, 2), 0);
      EXPECT_STREQ(got[0].tag_name, "/a");
      EXPECT_EQ(got[0].data_type, 2);
      EXPECT_STREQ(got[1].tag_name, "/b");
    }
    h.expect_next_command(43);
    EXPECT_EQ(h.waiting(), 0);
  }
}

TEST_F(XmlRequests, TagConflictsOfARequestThatDidNotArriveAreNotAnswered)
{
  const char bytes[8] = "<a/>";
  ASSERT_EQ(CH_write_blob_seg(h.client, bytes, 4, 0), 0);
  ASSERT_EQ(CH_flush(h.client), 0);
  // The client is gone before the document's last segment.
  ASSERT_EQ(shutdown(h.fds[0], SHUT_WR), 0);
  EXPECT_EQ(h.run(258), -10);
  EXPECT_EQ(h.waiting(), 0);
}

TEST_F(XmlRequests, AnnouncedSizesAreCheckedBeforeTheySizeMemory)
{
  // MAXARRAYBYTES holds two tags; MAXBLOBSIZE 100 bytes.
  h.conn.max_array_bytes = 2 * static_cast<int32_t>(sizeof(VL_XMLTAGINFO));
  h.conn.max_blob_size = 100;
  SV_xml_operations.index_from_doc = [](Server_Connection *, VL_XMLDOC *, VL_XMLINDEXINFO *) {
    ++seen.calls;
    return VL_ERROR_CODE{0};
  };
  SV_xml_operations.index_create = [](Server_Connection *, VL_XMLINDEXINFO *) {
    ++seen.calls;
    return VL_ERROR_CODE{0};
  };
  const struct {
    const char *what;
    int32_t code;
    std::string document;
    int32_t tags;
    VL_ERROR_CODE answer;
  } cases[] = {
      {"two tags", 220, "", 2, 0},
      {"three tags", 220, "", 3, -12},
      {"a negative tag count", 220, "", -1, -66},
      {"a document of 100 bytes", 224, std::string(100, 'x'), 1, 0},
      {"a document of 101 bytes", 224, std::string(101, 'x'), 1, -12},
      {"too long a document and too many tags", 224, std::string(150, 'x'), 3, -12},
  };
  for (const auto &c : cases) {
    seen = Seen{};
    if (c.code == 224)
      send_document(c.document);
    // The index head, then the announced count and as many tags.
    ASSERT_EQ(CH_write_long(h.client, 1), 0);
    ASSERT_EQ(CH_write_string(h.client, ""), 0);
    ASSERT_EQ(CH_write_string(h.client, "PARTS"), 0);
    ASSERT_EQ(CH_write_string(h.client, ""), 0);
    ASSERT_EQ(CH_write_long(h.client, c.tags), 0);
    std::vector<VL_XMLTAGINFO> tags(c.tags > 0 ? static_cast<size_t>(c.tags) : 0, tag("/part", 1));
    if (c.tags > 0) {
      ASSERT_EQ(CH_write_xml_tag_array(h.client, tags.data(), c.tags), 0);
    }
    ASSERT_EQ(CH_write_command(h.client, 43), 0);
    EXPECT_EQ(h.run(c.code), c.answer) << c.what;
    EXPECT_EQ(h.read_long(), c.answer) << c.what;
    if (c.code == 224 && c.answer == 0)
      std::free(read_index().tags);
    h.expect_next_command(43);
    EXPECT_EQ(seen.calls, c.answer == 0 ? 1 : 0) << c.what;
  }
}

TEST_F(XmlRequests, TagsDroppedFromAnXdrPeerKeepTheChannelInStep)
{
  Harness x(CH_KIND_XDR);
  x.conn.max_array_bytes = 2 * static_cast<int32_t>(sizeof(VL_XMLTAGINFO));
  VL_XMLTAGINFO tags[3] = {tag("/a", 1), tag("/b", 1), tag("/c", 1)};
  VL_XMLINDEXINFO index{};
  std::strcpy(index.index_name, "PARTS");
  index.num_tags = 3;
  index.tags = tags;
  ASSERT_EQ(CH_write_xml_index(x.client, &index), 0);
  ASSERT_EQ(CH_write_command(x.client, 43), 0);
  EXPECT_EQ(x.run(220), -12);
  EXPECT_EQ(x.read_long(), -12);
  x.expect_next_command(43);
}

TEST_F(XmlRequests, ListedTemplatesAndAColumnsTemplateGoOutInTheClientsText)
{
  SV_xml_operations.index_get_list = [](Server_Connection *, int32_t *count,
                                        VL_XMLINDEXINFO **list) {
    *count = 2;
    *list = static_cast<VL_XMLINDEXINFO *>(std::calloc(2, sizeof(VL_XMLINDEXINFO)));
    for (int32_t i = 0; i < 2; ++i) {
      std::strcpy((*list)[i].index_name, i == 0 ? "PARTS" : "ORDERS");
      (*list)[i].num_tags = 1;
      (*list)[i].tags = static_cast<VL_XMLTAGINFO *>(std::calloc(1, sizeof(VL_XMLTAGINFO)));
      widen((*list)[i].tags[0], i == 0 ? "/part" : "/order");
    }
    return VL_ERROR_CODE{0};
  };
  EXPECT_EQ(h.run(223), 0);
  EXPECT_EQ(h.read_long(), 0);
  EXPECT_EQ(h.read_long(), 2);
  for (const char *name : {"/part", "/order"}) {
    VL_XMLINDEXINFO index = read_index();
    ASSERT_EQ(index.num_tags, 1);
    EXPECT_STREQ(index.tags[0].tag_name, name);
    std::free(index.tags);
  }
  EXPECT_EQ(h.waiting(), 0);

  SV_xml_operations.column_get_info = [](Server_Connection *, const char *table, const char *column,
                                         VL_XMLCOLUMNINFO *found) {
    std::strcpy(found->table, table);
    std::strcpy(found->column, column);
    found->index = static_cast<VL_XMLINDEXINFO *>(std::calloc(1, sizeof(VL_XMLINDEXINFO)));
    found->index->num_tags = 1;
    found->index->tags = static_cast<VL_XMLTAGINFO *>(std::calloc(1, sizeof(VL_XMLTAGINFO)));
    widen(found->index->tags[0], "/part/name");
    return VL_ERROR_CODE{0};
  };
  ASSERT_EQ(CH_write_string(h.client, "PARTS"), 0);
  ASSERT_EQ(CH_write_string(h.client, "DOC"), 0);
  EXPECT_EQ(h.run(228), 0);
  EXPECT_EQ(h.read_long(), 0);
  VL_XMLCOLUMNINFO column{};
  ASSERT_EQ(CH_read_xml_column(h.client, &column), 0);
  EXPECT_STREQ(column.table, "PARTS");
  ASSERT_NE(column.index, nullptr);
  EXPECT_STREQ(column.index->tags[0].tag_name, "/part/name");
  std::free(column.index->tags);
  std::free(column.index);
}

TEST_F(XmlRequests, ColumnsArriveWithTheirTemplate)
{
  SV_xml_operations.column_create = [](Server_Connection *, VL_XMLCOLUMNINFO *column) {
    seen.name = std::string(column->table) + "." + column->column;
    for (int32_t i = 0; column->index && i < column->index->num_tags; ++i)
      seen.tags.emplace_back(column->index->tags[i].tag_name);
    return VL_ERROR_CODE{0};
  };
  std::vector<VL_XMLTAGINFO> tags = {tag("/part/name", 1)};
  VL_XMLINDEXINFO index{};
  index.index_type = 2;
  index.num_tags = 1;
  index.tags = tags.data();
  VL_XMLCOLUMNINFO column{};
  std::strcpy(column.table, "VLM.PARTS");
  std::strcpy(column.column, "DOC");
  column.minimum_id = 1;
  column.index = &index;
  ASSERT_EQ(CH_write_xml_column(h.client, &column), 0);
  ASSERT_EQ(CH_write_command(h.client, 43), 0);
  EXPECT_EQ(h.run(226), 0);
  EXPECT_EQ(h.read_long(), 0);
  h.expect_next_command(43);
  EXPECT_EQ(seen.name, "VLM.PARTS.DOC");
  EXPECT_EQ(seen.tags, (std::vector<std::string>{"/part/name"}));
  EXPECT_EQ(h.conn.error.vlm_error, 0);
}

} // namespace

#include "vlm_channel_composite.h"
#include "vlm_channel_values.h"
#include "vlm_query_values.h"

#include "channel_pair.h"
#include "vlm_growth.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace channel_composite_test
{

namespace
{

// A query with two XPath entries and one document-property request; the
// record does not own its texts.
struct Query {
  char expr0[16] = "/a";
  char expr1[16] = "/b";
  char table0[16] = "T0";
  char table1[16] = "T1";
  char column0[16] = "C0";
  char column1[16] = "C1";
  char prop_table[16] = "PT";
  char prop_column[16] = "PC";
  char *exprs[2] = {expr0, expr1};
  char *tables[2] = {table0, table1};
  char *columns[2] = {column0, column1};
  int32_t props[1] = {1};
  char *prop_tables[1] = {prop_table};
  char *prop_columns[1] = {prop_column};
  VL_QUERYINFO info{};

  Query()
  {
    info.num_xpath_exprs = 2;
    info.xpath_exprs = exprs;
    info.xpath_tables = tables;
    info.xpath_columns = columns;
    info.num_doc_props = 1;
    info.doc_props = props;
    info.doc_prop_tables = prop_tables;
    info.doc_prop_columns = prop_columns;
  }
};

void free_doc_props(VL_QUERYINFO &info)
{
  for (int32_t j = 0; j < info.num_doc_props; ++j) {
    free(info.doc_prop_tables[j]);
    free(info.doc_prop_columns[j]);
  }
  free(info.doc_props);
  free(info.doc_prop_tables);
  free(info.doc_prop_columns);
}

TEST(ChannelQueryInfo, DocumentPropertiesTravelAsXpathEntriesFrom89000)
{
  for (CH_KIND kind : kCarryingKinds) {
    for (int32_t release : {88999, 89000, 91003}) {
      SCOPED_TRACE(std::string(kind_name(kind)) + " " + std::to_string(release));
      ChannelPair pair(kind, release);
      Query query;
      const VL_QUERYINFO before = query.info;
      pair.round_trip([&](CHANLSYS *w) { return CH_write_query_info(w, &query.info); },
                      [&](CHANLSYS *r) {
                        VL_QUERYINFO got{};
                        ASSERT_EQ(CH_read_query_info(r, &got), 0);
                        if (release < 89000) { // neither list reaches so old a peer
                          EXPECT_EQ(got.num_xpath_exprs, 0);
                          EXPECT_EQ(got.num_doc_props, 0);
                        } else {
                          ASSERT_EQ(got.num_xpath_exprs, 2);
                          EXPECT_STREQ(got.xpath_exprs[1], "/b");
                          ASSERT_EQ(got.num_doc_props, 1);
                          EXPECT_EQ(got.doc_props[0], 1);
                          EXPECT_STREQ(got.doc_prop_tables[0], "PT");
                          EXPECT_STREQ(got.doc_prop_columns[0], "PC");
                        }
                        free_doc_props(got);
                        VLS_free_queryinfo_wire_fields(&got);
                      });
      // The caller's record is untouched.
      EXPECT_EQ(memcmp(&before, &query.info, sizeof before), 0);
      EXPECT_STREQ(query.exprs[1], "/b");
    }
  }
}

TEST(ChannelQueryInfo, WireCarriesTheMarkedEntry)
{
  ChannelPair pair(CH_KIND_SOCKET, 89000);
  Query query;
  query.props[0] = 27;
  ASSERT_EQ(CH_write_query_info(pair.writer, &query.info), 0);
  ASSERT_EQ(CH_flush(pair.writer), 0);
  VL_QUERYINFO raw{};
  ASSERT_EQ(SO_read_query_info(pair.reader->so_io, 89000, &raw), 0);
  ASSERT_EQ(raw.num_xpath_exprs, 3);
  EXPECT_STREQ(raw.xpath_exprs[2], "DOC PROP:27");
  EXPECT_STREQ(raw.xpath_tables[2], "PT");
  VLS_free_queryinfo_wire_fields(&raw);
}

TEST(ChannelQueryInfo, UnmarkedEntriesStayXpaths)
{
  ChannelPair pair(CH_KIND_XDR, 91003);
  Query query;
  query.info.num_doc_props = 0;
  pair.round_trip([&](CHANLSYS *w) { return CH_write_query_info(w, &query.info); },
                  [&](CHANLSYS *r) {
                    VL_QUERYINFO got{};
                    ASSERT_EQ(CH_read_query_info(r, &got), 0);
                    EXPECT_EQ(got.num_xpath_exprs, 2);
                    EXPECT_EQ(got.num_doc_props, 0);
                    EXPECT_EQ(got.doc_props, nullptr);
                    VLS_free_queryinfo_wire_fields(&got);
                  });
}

std::string pattern_text(size_t count)
{
  std::string text(count, '\0');
  for (size_t i = 0; i < count; ++i)
    text[i] = static_cast<char>('a' + i % 26);
  return text;
}

// A document owning a copy of `text` in a buffer of `capacity` bytes.
VL_XMLDOC make_doc(const std::string &text, size_t capacity)
{
  VL_XMLDOC doc{};
  doc.length = static_cast<int32_t>(text.size());
  doc.capacity = static_cast<int32_t>(capacity);
  doc.text = static_cast<char *>(calloc(1, capacity > 0 ? capacity : 1));
  memcpy(doc.text, text.data(), text.size());
  return doc;
}

TEST(ChannelXmlDoc, SegmentsBySize)
{
  struct Case {
    size_t length;
    std::vector<int32_t> segments;
  } cases[] = {
      {0, {0}},
      {59999, {59999}},
      {60000, {60000, 0}},
      {60001, {60000, 1}},
      {120001, {60000, 60000, 1}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.length);
    const std::string text = pattern_text(c.length);
    VL_XMLDOC doc = make_doc(text, c.length);
    ChannelPair pair(CH_KIND_SOCKET);
    pair.round_trip(
        [&](CHANLSYS *w) { return CH_write_xmldoc(w, &doc); },
        [&](CHANLSYS *r) {
          std::vector<char> buffer(CH_XMLDOC_SEGMENT);
          for (size_t i = 0; i < c.segments.size(); ++i) {
            int32_t length = -1, last = -1;
            ASSERT_EQ(CH_read_blob_seg(r, buffer.data(), CH_XMLDOC_SEGMENT, &length, &last), 0);
            EXPECT_EQ(length, c.segments[i]);
            EXPECT_EQ(last, i + 1 == c.segments.size() ? 1 : 0);
          }
        });
    free(doc.text);
  }
}

TEST(ChannelXmlDoc, RoundTripOnEveryKind)
{
  for (CH_KIND kind : kCarryingKinds) {
    for (size_t length : {size_t{0}, size_t{59999}, size_t{60000}, size_t{60001}}) {
      SCOPED_TRACE(std::string(kind_name(kind)) + " " + std::to_string(length));
      const std::string text = pattern_text(length);
      VL_XMLDOC doc = make_doc(text, length);
      VL_XMLDOC got = make_doc("old text", 9);
      ChannelPair pair(kind);
      pair.round_trip([&](CHANLSYS *w) { return CH_write_xmldoc(w, &doc); },
                      [&](CHANLSYS *r) { ASSERT_EQ(CH_read_xmldoc(r, &got), 0); });
      ASSERT_EQ(got.length, static_cast<int32_t>(length));
      EXPECT_EQ(std::string(got.text, length), text);
      EXPECT_GE(got.capacity, got.length + 1); // always room beyond the text
      free(doc.text);
      free(got.text);
    }
  }
}

// A buffer grown beyond the text never adds its leftover bytes, whatever
// the text's sixth byte holds.
TEST(ChannelXmlDoc, ADocumentTravelsExactlyItsLength)
{
  std::string text = "abcde" + std::string(1, '\x02') + "fg";
  for (size_t capacity : {text.size() + 8, text.size() + 7}) {
    SCOPED_TRACE(capacity);
    VL_XMLDOC doc = make_doc(text, capacity);
    ChannelPair pair(CH_KIND_SOCKET);
    VL_XMLDOC got{};
    pair.round_trip([&](CHANLSYS *w) { return CH_write_xmldoc(w, &doc); },
                    [&](CHANLSYS *r) { ASSERT_EQ(CH_read_xmldoc(r, &got), 0); });
    EXPECT_EQ(std::string(got.text, static_cast<size_t>(got.length)), text);
    free(doc.text);
    free(got.text);
  }
}

TEST(ChannelXmlDoc, MissingDocumentAndOversizedSegment)
{
  ChannelPair pair(CH_KIND_SOCKET);
  EXPECT_EQ(CH_write_xmldoc(pair.writer, nullptr), -338);
  EXPECT_EQ(CH_read_xmldoc(pair.reader, nullptr), -338);

  const std::string big(CH_XMLDOC_SEGMENT + 1, 'x');
  VL_XMLDOC got{};
  pair.round_trip(
      [&](CHANLSYS *w) { return CH_write_blob_seg(w, big.data(), CH_XMLDOC_SEGMENT + 1, 1); },
      [&](CHANLSYS *r) { EXPECT_EQ(CH_read_xmldoc(r, &got), -10); });
  EXPECT_EQ(got.length, 0);
  EXPECT_EQ(got.capacity, CH_XMLDOC_SEGMENT);
  free(got.text);
}

// A peer may cut a document into many short segments, empty ones among
// them: the document is read whole without a copy of it per segment (20000
// segments cost seconds that way).
TEST(ChannelXmlDoc, ManyShortSegmentsAreReadInLinearTime)
{
  for (int32_t size : {0, 1, 7}) {
    SCOPED_TRACE(size);
    const std::string piece(static_cast<size_t>(size), 'x');
    const auto run = [&](int segments) {
      ChannelPair pair(CH_KIND_SOCKET);
      VL_XMLDOC got{};
      pair.round_trip([&](CHANLSYS *w) { return write_short_segments(w, piece, segments); },
                      [&](CHANLSYS *r) { ASSERT_EQ(CH_read_xmldoc(r, &got), 0); });
      ASSERT_EQ(got.length, segments * size);
      EXPECT_GE(got.capacity, got.length + 1);
      EXPECT_EQ(std::string(got.text, static_cast<size_t>(got.length)),
                std::string(static_cast<size_t>(segments * size), 'x'));
      free(got.text);
    };
    EXPECT_LT(vlm_growth_ratio(run, 10000, 8), 24.0);
  }
}

VL_XMLINDEXINFO make_index(int32_t tags)
{
  VL_XMLINDEXINFO index{};
  index.index_type = VL_XML_INDEX_TEMPLATE;
  strcpy(index.owner, "OWNER");
  strcpy(index.index_name, "IDX");
  strcpy(index.description, "words");
  index.num_tags = tags;
  if (tags > 0) {
    index.tags =
        static_cast<VL_XMLTAGINFO *>(calloc(static_cast<size_t>(tags), sizeof(VL_XMLTAGINFO)));
    for (int32_t i = 0; i < tags; ++i) {
      strcpy(index.tags[i].tag_name, "/doc/a");
      index.tags[i].data_type = 1 + i % 2;
    }
  }
  return index;
}

TEST(ChannelXmlIndex, TagsTravelWhenThereAreAny)
{
  for (CH_KIND kind : kCarryingKinds) {
    for (int32_t tags : {0, 2}) {
      SCOPED_TRACE(std::string(kind_name(kind)) + " " + std::to_string(tags));
      VL_XMLINDEXINFO index = make_index(tags);
      VL_XMLINDEXINFO got{};
      got.tags = reinterpret_cast<VL_XMLTAGINFO *>(&got); // overwritten, not freed
      ChannelPair pair(kind);
      pair.round_trip([&](CHANLSYS *w) { return CH_write_xml_index(w, &index); },
                      [&](CHANLSYS *r) { ASSERT_EQ(CH_read_xml_index(r, &got), 0); });
      EXPECT_EQ(got.index_type, VL_XML_INDEX_TEMPLATE);
      EXPECT_STREQ(got.owner, "OWNER");
      EXPECT_STREQ(got.description, "words");
      ASSERT_EQ(got.num_tags, tags);
      if (tags == 0)
        EXPECT_EQ(got.tags, nullptr);
      else
        EXPECT_EQ(got.tags[1].data_type, 2);
      free(index.tags);
      if (tags > 0)
        free(got.tags);
    }
  }
}

TEST(ChannelXmlIndex, PeerTextsAndCountsAreBounded)
{
  struct Case {
    const char *name;
    std::string owner;
    int32_t count;
  } cases[] = {{"owner longer than its field", std::string(32, 'o'), 0},
               {"negative tag count", "OWNER", -1},
               {"tag count beyond the limit", "OWNER", CH_XML_MAX_TAGS + 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ChannelPair pair(CH_KIND_SOCKET);
    pair.round_trip(
        [&](CHANLSYS *w) {
          int rc = CH_write_long(w, 1);
          rc = rc ? rc : CH_write_string(w, c.owner.c_str());
          rc = rc ? rc : CH_write_string(w, "IDX");
          rc = rc ? rc : CH_write_string(w, "");
          return rc ? rc : CH_write_long(w, c.count);
        },
        [&](CHANLSYS *r) {
          VL_XMLINDEXINFO got{};
          EXPECT_EQ(CH_read_xml_index(r, &got), -1);
          EXPECT_EQ(got.tags, nullptr);
        });
  }
}

// What the reader would refuse is not sent at all, alone or inside a
// column, so the stream never holds half a description.
TEST(ChannelXmlIndex, WriterRefusesWhatTheReaderWould)
{
  struct Case {
    const char *name;
    bool in_index;
    void (*spoil)(VL_XMLCOLUMNINFO &);
  } cases[] = {
      {"negative tag count", true, [](VL_XMLCOLUMNINFO &c) { c.index->num_tags = -1; }},
      {"tag count beyond the limit", true,
       [](VL_XMLCOLUMNINFO &c) { c.index->num_tags = CH_XML_MAX_TAGS + 1; }},
      {"tags missing", true, [](VL_XMLCOLUMNINFO &c) { c.index->num_tags = 1; }},
      {"owner filling its field", true,
       [](VL_XMLCOLUMNINFO &c) { memset(c.index->owner, 'o', sizeof c.index->owner); }},
      {"table filling its field", false,
       [](VL_XMLCOLUMNINFO &c) { memset(c.table, 't', sizeof c.table); }},
  };
  for (CH_KIND kind : {CH_KIND_SOCKET, CH_KIND_XDR}) {
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(kind_name(kind)) + " " + c.name);
      VL_XMLINDEXINFO index = make_index(0);
      VL_XMLCOLUMNINFO column{};
      column.index = &index;
      c.spoil(column);
      ChannelPair pair(kind, 91003);
      EXPECT_EQ(CH_write_xml_column(pair.writer, &column), -1);
      if (c.in_index) {
        EXPECT_EQ(CH_write_xml_index(pair.writer, &index), -1);
      }
      ASSERT_EQ(CH_flush(pair.writer), 0);
      EXPECT_EQ(CH_data_waiting(pair.reader), 0);
    }
  }
}

TEST(ChannelXmlColumn, FlagsTravelToPeersThatKnowThem)
{
  struct Case {
    int32_t client;
    int32_t release;
    bool flags;
  } cases[] = {
      {1, 91003, true}, {1, 91002, false}, {0, 89003, true}, {0, 89002, false}, {1, 0, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.client) + " " + std::to_string(c.release));
    VL_XMLCOLUMNINFO column{};
    column.column_id = 5;
    strcpy(column.table, "OWNER.DOCS");
    strcpy(column.column, "BODY");
    column.minimum_id = 1;
    column.flags = VL_XML_COLUMN_LOAD_ONLY | VL_XML_COLUMN_UNCOMPRESSED;
    VL_XMLCOLUMNINFO got{};
    got.flags = -7;
    ChannelPair pair(CH_KIND_XDR, c.release);
    CH_set_client_or_server(pair.writer, c.client);
    CH_set_client_or_server(pair.reader, c.client);
    pair.round_trip([&](CHANLSYS *w) { return CH_write_xml_column(w, &column); },
                    [&](CHANLSYS *r) {
                      ASSERT_EQ(CH_read_xml_column(r, &got), 0);
                      EXPECT_EQ(CH_data_waiting(r), 0); // nothing was left unread
                    });
    EXPECT_EQ(got.column_id, 5);
    EXPECT_STREQ(got.table, "OWNER.DOCS");
    EXPECT_EQ(got.flags, c.flags ? 3 : -7);
    EXPECT_EQ(got.index, nullptr);
  }
}

TEST(ChannelXmlColumn, IndexCreatedKeptOrRemoved)
{
  VL_XMLCOLUMNINFO with{};
  with.index = static_cast<VL_XMLINDEXINFO *>(calloc(1, sizeof(VL_XMLINDEXINFO)));
  *with.index = make_index(1);
  VL_XMLCOLUMNINFO without{};

  for (CH_KIND kind : kCarryingKinds) {
    SCOPED_TRACE(kind_name(kind));
    ChannelPair pair(kind, 91003);
    VL_XMLCOLUMNINFO got{};
    // No index yet: one is made; then an index replaces the old one's
    // tags; then none removes it.
    for (const VL_XMLCOLUMNINFO *sent : {&with, &with, &without}) {
      pair.round_trip([&](CHANLSYS *w) { return CH_write_xml_column(w, sent); },
                      [&](CHANLSYS *r) { ASSERT_EQ(CH_read_xml_column(r, &got), 0); });
      if (sent->index == nullptr) {
        EXPECT_EQ(got.index, nullptr);
      } else {
        ASSERT_NE(got.index, nullptr);
        EXPECT_STREQ(got.index->index_name, "IDX");
        EXPECT_EQ(got.index->num_tags, 1);
      }
    }
  }
  free(with.index->tags);
  free(with.index);
}

} // namespace

} // namespace channel_composite_test

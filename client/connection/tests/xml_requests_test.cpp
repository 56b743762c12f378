// XML template and column requests against the fake worker, and what
// their traced entry points write.
#include "test_connection.h"
#include "trace_capture.h"

#include "vlm_channel_composite.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_xml_api.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace xml_requests_test
{

namespace
{

using fake::Long;
using fake::String;

VL_XMLTAGINFO tag_record(const char *name, int32_t data_type)
{
  VL_XMLTAGINFO tag{};
  VLS_initialize_xmltag(&tag);
  std::strncpy(tag.tag_name, name, sizeof tag.tag_name - 1);
  tag.data_type = data_type;
  return tag;
}

// A template of `type` named `name` with the tags /a/b (2) and /a/c (1).
struct Template {
  VL_XMLINDEXINFO record{};
  std::vector<VL_XMLTAGINFO> tags{tag_record("/a/b", 2), tag_record("/a/c", 1)};
  explicit Template(const char *name, int32_t type = 1)
  {
    VLS_initialize_xmlindex(&record);
    record.index_type = type;
    std::strncpy(record.index_name, name, sizeof record.index_name - 1);
    std::strcpy(record.description, "parts");
    record.num_tags = static_cast<int32_t>(tags.size());
    record.tags = tags.data();
  }
};

fake::Hook send_template(const char *name)
{
  return [name](CHANLSYS *channel) {
    Template t(name);
    std::strcpy(t.record.owner, "GIS");
    return CH_write_xml_index(channel, &t.record);
  };
}

// Reads the template a request carries: its name and tag names.
fake::Hook expect_template(std::string name, std::vector<std::string> tags)
{
  return [=](CHANLSYS *channel) {
    VL_XMLINDEXINFO sent{};
    int rc = CH_read_xml_index(channel, &sent);
    if (rc == 0 && (name != sent.index_name || sent.num_tags != static_cast<int32_t>(tags.size())))
      rc = -1;
    for (int32_t i = 0; rc == 0 && i < sent.num_tags; ++i)
      if (tags[i] != sent.tags[i].tag_name)
        rc = -1;
    std::free(sent.tags);
    return rc;
  };
}

fake::Hook expect_document(std::string text)
{
  return [text](CHANLSYS *channel) {
    VL_XMLDOC sent{};
    int rc = CH_read_xmldoc(channel, &sent);
    if (rc == 0 && std::string(sent.text, sent.length) != text)
      rc = -1;
    std::free(sent.text);
    return rc;
  };
}

struct Doc {
  VL_XMLDOC record{};
  std::string text;
  explicit Doc(std::string body) : text(std::move(body))
  {
    VLS_initialize_xmldoc(&record);
    record.length = static_cast<int32_t>(text.size());
    record.text = text.data();
  }
};

constexpr char kDoc[] = "<a><b>1</b><c>x</c></a>";

} // namespace

TEST(XmlRequests, AWorkerBelowTheFirstXmlReleaseGetsNothing)
{
  fake::Options old;
  old.release = 89001;
  TestConnection c(CH_KIND_SOCKET, {}, old);
  c->release.release = 89001;
  Template t("PRICES");
  Doc doc(kDoc);
  VL_XMLCOLUMNINFO column{};
  VLS_initialize_xmlcolumn(&column);
  VL_XMLINDEXINFO **list = nullptr;
  int32_t count = 0;
  VL_XMLTAGINFO **tags = nullptr;
  const std::vector<std::function<VL_ERROR_CODE()>> calls = {
      [&] { return VL_xmlindex_create_template(c.get(), &t.record); },
      [&] { return VL_xmlindex_alter_template(c.get(), &t.record); },
      [&] { return VL_xmlindex_delete_template(c.get(), "PRICES"); },
      [&] { return VL_xmlindex_get_info(c.get(), "PRICES", &t.record); },
      [&] { return VL_xmlindex_get_info_list(c.get(), &list, &count); },
      [&] { return VL_xmlindex_update_text_index(c.get(), "PARTS", "DOC"); },
      [&] { return VL_xmlindexinfo_generate_from_doc(c.get(), &t.record, &doc.record); },
      [&] { return VL_xmldoc_get_tag_conflicts(c.get(), &doc.record, &t.record, &count, &tags); },
      [&] { return VL_xmlcolumn_create(c.get(), &column); },
      [&] { return VL_xmlcolumn_alter(c.get(), &column); },
      [&] { return VL_xmlcolumn_delete(c.get(), "PARTS", "DOC"); },
      [&] { return VL_xmlcolumn_get_info(c.get(), "PARTS", "DOC", &column); },
  };
  for (size_t i = 0; i < calls.size(); ++i)
    EXPECT_EQ(calls[i](), -88) << i;
  EXPECT_EQ(c->error.vlm_error, -88);
  EXPECT_TRUE(c.worker->requests().empty());
}

TEST(XmlRequests, ArgumentsAreCheckedBeforeAnythingIsSent)
{
  TestConnection c(CH_KIND_SOCKET, {});
  Template automatic("PRICES", 3);
  Doc doc(kDoc);
  VL_XMLCOLUMNINFO column{};
  VL_XMLINDEXINFO untagged{};
  int32_t count = 5;
  VL_XMLTAGINFO **tags = nullptr;
  const std::string table(227, 't');
  struct Case {
    std::function<VL_ERROR_CODE()> call;
    VL_ERROR_CODE status;
  };
  const Case cases[] = {
      {[&] { return VL_xmlindex_create_template(c.get(), &automatic.record); }, -349},
      {[&] { return VL_xmlindex_alter_template(c.get(), &untagged); }, -330},
      {[&] { return VL_xmlindex_delete_template(c.get(), nullptr); }, -65},
      {[&] { return VL_xmlindex_delete_template(c.get(), ""); }, -66},
      {[&] { return VL_xmlindex_delete_template(c.get(), std::string(66, 'n').c_str()); }, -66},
      {[&] { return VL_xmlindex_update_text_index(c.get(), table.c_str(), "DOC"); }, -66},
      {[&] { return VL_xmlindex_update_text_index(c.get(), "PARTS", nullptr); }, -65},
      {[&] { return VL_xmlcolumn_delete(c.get(), "PARTS", std::string(33, 'c').c_str()); }, -66},
      {[&] { return VL_xmlcolumn_create(c.get(), &column); }, -364},
      {[&] { return VL_xmlindexinfo_generate_from_doc(c.get(), nullptr, &doc.record); }, -65},
      {[&] {
         VL_XMLDOC stale = doc.record;
         stale.tag[0] = 'n';
         return VL_xmlindexinfo_generate_from_doc(c.get(), &automatic.record, &stale);
       },
       -338},
      {[&] { return VL_xmldoc_get_tag_conflicts(c.get(), &doc.record, &untagged, &count, &tags); },
       -330},
  };
  for (const Case &k : cases)
    EXPECT_EQ(k.call(), k.status);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(c.worker->requests().empty());
}

TEST(XmlRequests, TemplatesTravelBothWays)
{
  fake::Step create = fake::request(XmlIndexCreate, {}, {Long(0)});
  create.read_more = expect_template("PRICES", {"/a/b", "/a/c"});
  fake::Step get = fake::request(XmlIndexGetByName, {String("GIS.PRICES")}, {Long(0)});
  get.answer_more = send_template("PRICES");
  fake::Step list = fake::request(XmlIndexGetList, {}, {Long(0), Long(2)});
  list.answer_more = [](CHANLSYS *channel) {
    const int rc = send_template("ONE")(channel);
    return rc != 0 ? rc : send_template("TWO")(channel);
  };
  fake::Step remove = fake::request(XmlIndexDelete, {String("GIS.PRICES")}, {Long(0)});
  TestConnection c(CH_KIND_XDR, {create, get, list, remove});

  Template t("PRICES");
  ASSERT_EQ(VL_xmlindex_create_template(c.get(), &t.record), 0);
  VL_XMLINDEXINFO *read = nullptr;
  ASSERT_EQ(VL_xmlindexinfo_create(&read), 0);
  VL_XMLTAGINFO *old = nullptr;
  ASSERT_EQ(VL_xmltaginfo_create(&old), 0);
  ASSERT_EQ(VL_xmltaginfo_set_name(old, "/old"), 0);
  ASSERT_EQ(VL_xmlindexinfo_add_tag(read, old), 0);
  ASSERT_EQ(VL_xmlindex_get_info(c.get(), "GIS.PRICES", read), 0)
      << (c.worker->failures().empty() ? "" : c.worker->failures()[0]);
  EXPECT_STREQ(read->tag, "XiN");
  EXPECT_STREQ(read->owner, "GIS");
  ASSERT_EQ(read->num_tags, 2);
  EXPECT_STREQ(read->tags[1].tag_name, "/a/c");

  VL_XMLINDEXINFO **templates = nullptr;
  int32_t count = 0;
  ASSERT_EQ(VL_xmlindex_get_info_list(c.get(), &templates, &count), 0);
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(templates[1]->index_name, "TWO");
  EXPECT_STREQ(templates[1]->tag, "XiN");
  EXPECT_EQ(templates[1]->num_tags, 2);
  VL_xmlindex_free_info_list(count, templates);
  ASSERT_EQ(VL_xmlindex_delete_template(c.get(), "GIS.PRICES"), 0);
  EXPECT_TRUE(c.worker->failures().empty()) << c.worker->failures()[0];
  VL_xmltaginfo_free(old);
  VL_xmlindexinfo_free(read);
}

TEST(XmlRequests, ATemplateDerivedFromADocumentKeepsItsOwnerAndName)
{
  fake::Step generate = fake::request(GenerateXmlIndexFromDoc, {}, {Long(0)});
  generate.read_more = [](CHANLSYS *channel) {
    const int rc = expect_document(kDoc)(channel);
    return rc != 0 ? rc : expect_template("MINE", {})(channel);
  };
  generate.answer_more = send_template("FOUND");
  TestConnection c(CH_KIND_SOCKET, {generate});
  VL_XMLINDEXINFO mine{};
  VLS_initialize_xmlindex(&mine);
  std::strcpy(mine.index_name, "MINE");
  Doc empty("");
  ASSERT_EQ(VL_xmlindexinfo_generate_from_doc(c.get(), &mine, &empty.record), 0);
  EXPECT_EQ(mine.num_tags, 0);
  EXPECT_TRUE(c.worker->requests().empty());

  Doc doc(kDoc);
  ASSERT_EQ(VL_xmlindexinfo_generate_from_doc(c.get(), &mine, &doc.record), 0);
  EXPECT_STREQ(mine.index_name, "MINE");
  EXPECT_STREQ(mine.owner, "");
  EXPECT_STREQ(mine.description, "parts");
  ASSERT_EQ(mine.num_tags, 2);
  EXPECT_STREQ(mine.tags[0].tag_name, "/a/b");
  VLS_xmlindexinfo_release_tags(&mine);
  EXPECT_TRUE(c.worker->failures().empty()) << c.worker->failures()[0];
}

TEST(XmlRequests, TagConflictCountsAreBoundedBeforeAllocation)
{
  struct Case {
    int32_t count;
    bool send_tags;
    VL_ERROR_CODE status;
  };
  for (const Case &k : {Case{1, true, 0}, Case{0, false, 0}, Case{-1, false, -10},
                        Case{CH_XML_MAX_TAGS + 1, false, -10}}) {
    fake::Step conflicts = fake::request(XmlGetTagConflicts, {}, {Long(0), Long(k.count)});
    conflicts.read_more = [](CHANLSYS *channel) {
      const int rc = expect_document(kDoc)(channel);
      return rc != 0 ? rc : expect_template("PRICES", {"/a/b", "/a/c"})(channel);
    };
    if (k.send_tags)
      conflicts.answer_more = [](CHANLSYS *channel) {
        const VL_XMLTAGINFO tag = tag_record("/a/b", 2);
        return CH_write_xml_tag_array(channel, &tag, 1);
      };
    TestConnection c(CH_KIND_SOCKET, {conflicts});
    Template t("PRICES");
    Doc doc(kDoc);
    int32_t count = 9;
    VL_XMLTAGINFO **tags = nullptr;
    EXPECT_EQ(VL_xmldoc_get_tag_conflicts(c.get(), &doc.record, &t.record, &count, &tags), k.status)
        << k.count;
    EXPECT_EQ(count, k.status == 0 ? k.count : 0);
    if (k.count == 1 && k.status == 0) {
      ASSERT_NE(tags, nullptr);
      EXPECT_STREQ(tags[0]->tag, "XaG");
      EXPECT_STREQ(tags[0]->tag_name, "/a/b");
    } else {
      EXPECT_EQ(tags, nullptr);
    }
    VL_xmltaginfo_free_array(count, tags);
  }
}

TEST(XmlRequests, AColumnDescriptionIsReadLiveWithItsTemplate)
{
  fake::Step create = fake::request(XmlColumnCreate, {}, {Long(0)});
  create.read_more = [](CHANLSYS *channel) {
    VL_XMLCOLUMNINFO sent{};
    int rc = CH_read_xml_column(channel, &sent);
    if (rc == 0 && (std::strcmp(sent.table, "PARTS") != 0 || sent.flags != 2 || !sent.index))
      rc = -1;
    if (sent.index)
      std::free(sent.index->tags);
    std::free(sent.index);
    return rc;
  };
  fake::Step get = fake::request(XmlColumnGetInfo, {String("PARTS"), String("DOC")}, {Long(0)});
  get.answer_more = [](CHANLSYS *channel) {
    Template t("PRICES");
    VL_XMLCOLUMNINFO column{};
    column.column_id = 4;
    std::strcpy(column.table, "GIS.PARTS");
    std::strcpy(column.column, "DOC");
    column.minimum_id = 1;
    column.flags = 1;
    column.index = &t.record;
    return CH_write_xml_column(channel, &column);
  };
  fake::Step remove = fake::request(XmlColumnDelete, {String("PARTS"), String("DOC")}, {Long(-37)});
  // Both ends speak the client's release; the worker's own is 91003, so
  // the column's flags travel both ways.
  fake::Options link;
  link.release = 89003;
  TestConnection c(CH_KIND_SOCKET, {create, get, remove}, link);
  c->release.release = 91003;
  VL_XMLCOLUMNINFO *column = nullptr;
  ASSERT_EQ(VL_xmlcolumninfo_create(&column), 0);
  ASSERT_EQ(VL_xmlcolumninfo_set_xml_column(column, "PARTS", "DOC"), 0);
  ASSERT_EQ(VL_xmlcolumninfo_set_uncompress_mode(column), 0);
  Template t("PRICES");
  ASSERT_EQ(VL_xmlcolumninfo_set_index(column, &t.record), 0);
  ASSERT_EQ(VL_xmlcolumn_create(c.get(), column), 0);

  VL_XMLCOLUMNINFO *read = nullptr;
  ASSERT_EQ(VL_xmlcolumninfo_create(&read), 0);
  ASSERT_EQ(VL_xmlcolumn_get_info(c.get(), "PARTS", "DOC", read), 0);
  int32_t id = 0;
  ASSERT_EQ(VL_xmlcolumninfo_get_id(read, &id), 0);
  EXPECT_EQ(id, 4);
  EXPECT_EQ(VL_xmlcolumninfo_is_in_load_mode(read), 1);
  ASSERT_EQ(VL_xmlcolumninfo_has_index(read), 1);
  EXPECT_STREQ(read->index->tag, "XiN");
  EXPECT_EQ(read->index->num_tags, 2);
  EXPECT_EQ(VL_xmlcolumn_delete(c.get(), "PARTS", "DOC"), -37);
  EXPECT_EQ(c->error.vlm_error, -37);
  EXPECT_TRUE(c.worker->failures().empty()) << c.worker->failures()[0];
  VL_xmlcolumninfo_free(read);
  VL_xmlcolumninfo_free(column);
}

using XmlTrace = TraceCapture;

// The lines of `text` that name `label` (one of their words).
int lines_naming(const std::string &text, const std::string &label)
{
  int found = 0;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos)
      end = text.size();
    const std::string line = " " + text.substr(at, end - at) + " ";
    if (line.find(" " + label + " ") != std::string::npos)
      ++found;
    at = end + 1;
  }
  return found;
}

TEST_F(XmlTrace, NewHandlesAreWrittenAsTheirEntryPointsSay)
{
  TestConnection c(CH_KIND_SOCKET, {});
  VL_XMLTAGINFO *tag = nullptr;
  VL_XMLDOC *doc = nullptr;
  ASSERT_EQ(VL_xmltaginfo_create(&tag), 0);
  ASSERT_EQ(VL_xmldoc_create(&doc), 0);
  EXPECT_EQ(VL_xmldoc_create(nullptr), -65);
  VL_XMLTAGINFO **three = nullptr;
  ASSERT_EQ(VL_xmlindexinfo_get_tags(nullptr, nullptr, nullptr), -330);
  Template t("PRICES");
  t.tags.push_back(tag_record("/a/d", 1));
  t.record.tags = t.tags.data();
  t.record.num_tags = 3;
  int32_t count = 0;
  ASSERT_EQ(VL_xmlindexinfo_get_tags(&t.record, &count, &three), 0);
  VL_xmltaginfo_free_array(count, three);
  VL_xmltaginfo_free(tag);
  VL_xmldoc_free(doc);
  const std::string text = trace_off();
  const size_t tag_call = text.find("~~Function: VL_xmltaginfo_create");
  const size_t doc_call = text.find("~~Function: VL_xmldoc_create");
  ASSERT_NE(tag_call, std::string::npos) << text;
  ASSERT_NE(doc_call, std::string::npos) << text;
  const std::string tag_part = text.substr(tag_call, doc_call - tag_call);
  EXPECT_EQ(lines_naming(tag_part, "*tag"), 1) << tag_part;
  const size_t null_call = text.find("~~Function: VL_xmldoc_create", doc_call + 1);
  const std::string doc_part = text.substr(doc_call, null_call - doc_call);
  EXPECT_EQ(lines_naming(doc_part, "*xml_doc"), 2) << doc_part;
  const std::string null_part =
      text.substr(null_call, text.find("~~Function", null_call + 1) - null_call);
  EXPECT_EQ(lines_naming(null_part, "*xml_doc"), 0) << null_part;
  const size_t free_call = text.find("~~Function: VL_xmltaginfo_free_array");
  const std::string free_part =
      text.substr(free_call, text.find("~~Function", free_call + 1) - free_call);
  EXPECT_EQ(lines_naming(free_part, "tags"), 3) << free_part;
  EXPECT_EQ(free_part.find("Return:"), std::string::npos) << free_part;
}

// The part of `text` from the call of `function` (the n-th, from 0) to
// the next call.
std::string call_of(const std::string &text, const std::string &function, int n = 0)
{
  size_t at = std::string::npos;
  for (int i = 0; i <= n; ++i)
    at = text.find("~~Function: " + function + "\n", at == std::string::npos ? 0 : at + 1);
  if (at == std::string::npos)
    return "";
  const size_t end = text.find("~~Function: ", at + 1);
  return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

TEST_F(XmlTrace, ConflictsExclusionsAndTagListsWriteTheirElementsAndResults)
{
  fake::Step none = fake::request(XmlGetTagConflicts, {}, {Long(0), Long(0)});
  fake::Step two = fake::request(XmlGetTagConflicts, {}, {Long(0), Long(2)});
  for (fake::Step *step : {&none, &two})
    step->read_more = [](CHANLSYS *channel) {
      const int rc = expect_document(kDoc)(channel);
      return rc != 0 ? rc : expect_template("PRICES", {"/a/b", "/a/c"})(channel);
    };
  two.answer_more = [](CHANLSYS *channel) {
    const VL_XMLTAGINFO tags[] = {tag_record("/a/b", 2), tag_record("/a/c", 1)};
    return CH_write_xml_tag_array(channel, tags, 2);
  };
  TestConnection c(CH_KIND_SOCKET, {none, two});
  Template t("PRICES");
  Doc doc(kDoc);
  int32_t count = 0;
  VL_XMLTAGINFO **tags = nullptr;
  ASSERT_EQ(VL_xmldoc_get_tag_conflicts(c.get(), &doc.record, &t.record, &count, &tags), 0);
  ASSERT_EQ(VL_xmldoc_get_tag_conflicts(c.get(), &doc.record, &t.record, &count, &tags), 0);
  VL_xmltaginfo_free_array(count, tags);
  t.tags[0].is_excluded = 1;
  EXPECT_EQ(VL_xmltaginfo_is_excluded(&t.tags[0]), 1);
  EXPECT_EQ(VL_xmltaginfo_is_excluded(nullptr), -348);
  EXPECT_EQ(VL_xmlindexinfo_get_tags(&t.record, &count, nullptr), -65);
  const std::string text = trace_off();

  const std::string found_none = call_of(text, "VL_xmldoc_get_tag_conflicts");
  EXPECT_EQ(lines_naming(found_none, "num_tag_conflicts"), 2) << found_none;
  EXPECT_EQ(lines_naming(found_none, "tags"), 0) << found_none;
  const std::string found_two = call_of(text, "VL_xmldoc_get_tag_conflicts", 1);
  EXPECT_EQ(lines_naming(found_two, "tags"), 2) << found_two;
  EXPECT_NE(found_two.find("/a/c"), std::string::npos) << found_two;
  const std::string excluded = call_of(text, "VL_xmltaginfo_is_excluded");
  EXPECT_NE(excluded.find("Return:                 1"), std::string::npos) << excluded;
  const std::string null_tag = call_of(text, "VL_xmltaginfo_is_excluded", 1);
  EXPECT_NE(null_tag.find("NULL"), std::string::npos) << null_tag;
  EXPECT_NE(null_tag.find("Return:                 -348"), std::string::npos) << null_tag;
  const std::string listed = call_of(text, "VL_xmlindexinfo_get_tags");
  EXPECT_EQ(lines_naming(listed, "num_tags"), 2) << listed;
  EXPECT_EQ(lines_naming(listed, "tags"), 0) << listed;
  EXPECT_NE(listed.find("Return:                 -65"), std::string::npos) << listed;
}

TEST_F(XmlTrace, TheTemplateListCountIsZeroAfterAFailureTracedOrNot)
{
  fake::Step refused = fake::request(XmlIndexGetList, {}, {Long(-330)});
  fake::Step listed = fake::request(XmlIndexGetList, {}, {Long(0), Long(2)});
  listed.answer_more = [](CHANLSYS *channel) {
    const int rc = send_template("ONE")(channel);
    return rc != 0 ? rc : send_template("TWO")(channel);
  };
  TestConnection c(CH_KIND_SOCKET, {refused, listed, refused});
  VL_XMLINDEXINFO **list = nullptr;
  int32_t count = 7;
  EXPECT_EQ(VL_xmlindex_get_info_list(c.get(), &list, &count), -330);
  EXPECT_EQ(count, 0);
  ASSERT_EQ(VL_xmlindex_get_info_list(c.get(), &list, &count), 0);
  VL_xmlindex_free_info_list(count, list);
  const std::string text = trace_off();
  EXPECT_EQ(lines_naming(text, "*xml_index_list[0]"), 1) << text;
  EXPECT_EQ(lines_naming(text, "*xml_index_list[1]"), 1) << text;
  count = 7;
  EXPECT_EQ(VL_xmlindex_get_info_list(c.get(), &list, &count), -330);
  EXPECT_EQ(count, 0);
}

} // namespace xml_requests_test

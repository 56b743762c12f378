#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/instance.h"
#include "vlm_dbxml_parse.h"

namespace
{

VL_XMLTAGINFO tag(const std::u16string &name, int32_t type, int32_t excluded = 0)
{
  VL_XMLTAGINFO t{};
  std::memcpy(t.tag, "XaG", 4);
  std::memcpy(t.tag_name, name.data(), 2 * name.size());
  t.data_type = type;
  t.is_excluded = excluded;
  return t;
}

std::u16string units(const uint16_t *text)
{
  std::u16string out;
  for (; text && *text; ++text)
    out += static_cast<char16_t>(*text);
  return out;
}

struct Value {
  std::u16string path;
  int32_t kind;
  double number;
  std::u16string text;
  bool operator==(const Value &) const = default;
};

std::vector<Value> listed(const XMLTAG_INFO &list)
{
  std::vector<Value> out;
  const XmlTagValue *node = list.first;
  for (int32_t i = 0; i < list.count; ++i, node = node->next)
    out.push_back({units(node->path), node->kind, node->number, units(node->text)});
  return out;
}

// One parse with its lists and full text, freed at the end.
struct Parse {
  DB_INSTANCE instance{};
  XMLTAG_INFO values{};
  XMLTAG_INFO conflicts{};
  uint16_t *text = nullptr;
  int32_t capacity = 0;
  int32_t status = 0;

  Parse(const std::string &document, std::vector<VL_XMLTAGINFO> tags, bool with_conflicts,
        int32_t index_type = VL_XML_INDEX_DEFINITION, int32_t case_sensitive = 1)
  {
    VL_XMLINDEXINFO index{};
    index.index_type = index_type;
    index.num_tags = static_cast<int32_t>(tags.size());
    index.tags = tags.empty() ? nullptr : tags.data();
    VL_XMLDOC doc{};
    doc.length = static_cast<int32_t>(document.size());
    doc.text = const_cast<char *>(document.data());
    status = DB_xml_parse_doc(&instance, &doc, tags.empty() ? nullptr : &index, case_sensitive,
                              &values, with_conflicts ? &conflicts : nullptr, &text, &capacity);
  }
  ~Parse()
  {
    DB_xml_free_tag_values(values.first, values.count);
    DB_xml_free_tag_values(conflicts.first, conflicts.count);
    std::free(text);
  }
  std::u16string full_text() const { return units(text); }
};

constexpr int32_t kText = DB_XML_VALUE_TEXT;
constexpr int32_t kNumber = DB_XML_VALUE_NUMBER;

TEST(XmlParse, TagValuesByDataType)
{
  struct Case {
    const char *document;
    std::vector<VL_XMLTAGINFO> tags;
    std::vector<Value> values;
    std::u16string full_text;
  };
  const Case cases[] = {
      {"<a>x</a>", {tag(u"/a", kText)}, {{u"/a", kText, 0, u"x"}}, u" ; x"},
      {"<a id=\"7\">y</a>",
       {tag(u"/a/@id", kNumber)},
       {{u"/a/@id", kNumber, 7, u""}},
       u" ; 7 ; y"},
      {"<r><n>0</n><n>0.5</n><n> </n></r>",
       {tag(u"/r/n", kNumber)},
       {{u"/r/n", kNumber, 0, u""}, {u"/r/n", kNumber, 0.5, u""}},
       u" ; 0 ; 0.5"},
      {"<r><t>12</t></r>", {tag(u"/r/t", kText)}, {{u"/r/t", kText, 0, u"12"}}, u" ; 12"},
      {"<r><x>1</x><y>2</y></r>", {tag(u"/r/x", kNumber, 1), tag(u"/r/y", kNumber)},
       {{u"/r/y", kNumber, 2, u""}}, u" ; 1 ; 2"},
      {"<r><a>a &lt; b &amp; c</a></r>", {tag(u"/r/a", kText)},
       {{u"/r/a", kText, 0, u"a < b & c"}}, u" ; a < b & c"},
      {"<r><a><![CDATA[one]]>two</a></r>", {tag(u"/r/a", kText)},
       {{u"/r/a", kText, 0, u"onetwo"}}, u" ; onetwo"},
      {"<r><a>nan</a><a>1e400</a></r>", {tag(u"/r/a", kText)},
       {{u"/r/a", kText, 0, u"nan"}, {u"/r/a", kText, 0, u"1e400"}}, u" ; nan ; 1e400"},
      {"<A><B>v</B></A>", {tag(u"/a/b", kText)}, {}, u" ; v"},
  };
  for (const Case &c : cases) {
    Parse parse(c.document, c.tags, false);
    ASSERT_EQ(parse.status, 0) << c.document;
    EXPECT_EQ(listed(parse.values), c.values) << c.document;
    EXPECT_EQ(parse.full_text(), c.full_text) << c.document;
  }
}

TEST(XmlParse, TagNamesCompareWithoutCaseWhenAsked)
{
  Parse parse("<A><B>v</B></A>", {tag(u"/a/b", kText)}, false, VL_XML_INDEX_DEFINITION, 0);
  ASSERT_EQ(parse.status, 0);
  EXPECT_EQ(listed(parse.values), (std::vector<Value>{{u"/A/B", kText, 0, u"v"}}));
}

TEST(XmlParse, ConflictFailsOrIsListed)
{
  const std::string document = "<r><n>abc</n><n>4</n></r>";
  {
    Parse parse(document, {tag(u"/r/n", kNumber)}, false);
    EXPECT_EQ(parse.status, -340);
    EXPECT_EQ(parse.instance.error.vlm_error, -340);
    EXPECT_EQ(parse.instance.error.ext_error, -332);
    EXPECT_EQ(parse.values.count, 0);
    EXPECT_EQ(parse.values.first, nullptr);
  }
  Parse parse(document, {tag(u"/r/n", kNumber)}, true);
  ASSERT_EQ(parse.status, 0);
  EXPECT_EQ(listed(parse.conflicts), (std::vector<Value>{{u"/r/n", kText, 0, u"abc"}}));
  EXPECT_EQ(listed(parse.values), (std::vector<Value>{{u"/r/n", kNumber, 4, u""}}));
}

// An index of type 4 passes over its number tags: their values are
// neither kept nor conflicts, unless a later tag of the path takes them;
// an excluded tag still drops its values.
TEST(XmlParse, IndexTypeFourSkipsNumberTags)
{
  constexpr int32_t kTextTagsOnly = 4;
  const std::string document = "<r><n>abc</n><n>4</n><m>5</m><x>6</x></r>";
  Parse parse(document,
              {tag(u"/r/n", kNumber), tag(u"/r/m", kNumber), tag(u"/r/m", kText),
               tag(u"/r/x", kNumber, 1), tag(u"/r/x", kText)},
              true, kTextTagsOnly);
  ASSERT_EQ(parse.status, 0);
  EXPECT_EQ(listed(parse.values), (std::vector<Value>{{u"/r/m", kText, 0, u"5"}}));
  EXPECT_EQ(parse.conflicts.count, 0);
  EXPECT_EQ(parse.full_text(), u" ; abc ; 4 ; 5 ; 6");
}

TEST(XmlParse, WithoutIndexListsEveryPathTextWinning)
{
  Parse parse("<r><a>1</a><a>x</a><b k=\"2\"/></r>", {}, false);
  ASSERT_EQ(parse.status, 0);
  EXPECT_EQ(listed(parse.values), (std::vector<Value>{{u"/r/a", kText, 0, u"1"},
                                                      {u"/r/a", kText, 0, u"x"},
                                                      {u"/r/b/@k", kNumber, 2, u""}}));
}

TEST(XmlParse, MalformedAndRefusedDocuments)
{
  struct Case {
    std::string document;
    int32_t ext_error;
    const char *message_start;
  };
  const Case cases[] = {
      {"<a><b></a>", -340, "XML Parse Fatal Error:"},
      {"", -340, "XML Parse Fatal Error:"},
      {"<a>x</a><b/>", -340, "XML Parse Fatal Error:"},
      {"<a " + std::string(256, 'n') + "=\"1\"/>", -66, "XML Parse Error:"},
      {"<!DOCTYPE r SYSTEM \"x\">]><r>&e;</r>", -340, "XML Parse Fatal Error:"},
  };
  for (const Case &c : cases) {
    Parse parse(c.document, {tag(u"/a", kText)}, true);
    EXPECT_EQ(parse.status, -340) << c.document;
    EXPECT_EQ(parse.instance.error.ext_error, c.ext_error) << c.document;
    EXPECT_EQ(std::string(parse.instance.error.err_msg2).rfind(c.message_start, 0), 0u)
        << parse.instance.error.err_msg2;
    EXPECT_EQ(parse.values.count, 0);
    EXPECT_EQ(parse.conflicts.count, 0);
  }
}

TEST(XmlParse, AttributeNameOfTheLongestLengthIsKept)
{
  const std::string name(255, 'n');
  Parse parse("<a " + name + "=\"1\"/>", {}, false);
  ASSERT_EQ(parse.status, 0);
  ASSERT_EQ(parse.values.count, 0) << "its path passes 256 bytes: dropped";
  EXPECT_EQ(parse.full_text(), u" ; 1");
}

TEST(XmlParse, OverlongPathsSkipTheirSubtreeAndKeepTheParentPath)
{
  // /r/<130 units> passes 256 bytes: that element and its children are
  // skipped, and the sibling after it still reads /r/s.
  const std::string longname(130, 'l');
  const std::string document =
      "<r><" + longname + "><c>in</c></" + longname + "><s>after</s></r>";
  Parse parse(document, {}, false);
  ASSERT_EQ(parse.status, 0);
  EXPECT_EQ(listed(parse.values), (std::vector<Value>{{u"/r/s", kText, 0, u"after"}}));
  EXPECT_EQ(parse.full_text(), u" ; in ; after");
}

TEST(XmlParse, DeepNestingKeepsEveryPath)
{
  std::string document;
  std::u16string path;
  constexpr int kDepth = 50;
  for (int d = 0; d < kDepth; ++d) {
    document += "<e" + std::to_string(d % 10) + ">";
    path += u"/e" + std::u16string(1, static_cast<char16_t>(u'0' + d % 10));
  }
  document += "v";
  for (int d = kDepth - 1; d >= 0; --d)
    document += "</e" + std::to_string(d % 10) + "><t" + std::to_string(d % 10) + ">" +
                std::to_string(d) + "</t" + std::to_string(d % 10) + ">";
  // Elements past 128 units of path are skipped; every other one is listed
  // under its full path.
  Parse parse("<root>" + document + "</root>", {}, false);
  ASSERT_EQ(parse.status, 0);
  const std::vector<Value> values = listed(parse.values);
  ASSERT_FALSE(values.empty());
  for (const Value &value : values) {
    ASSERT_LE(value.path.size(), 128u);
    if (value.kind == kNumber) {
      const int d = static_cast<int>(value.number);
      const std::u16string expected =
          u"/root" + path.substr(0, 3 * d) + u"/t" + std::u16string(1, u'0' + d % 10);
      EXPECT_EQ(value.path, expected);
    }
  }
  EXPECT_EQ(values.back().path, u"/root/t0");
}

TEST(XmlParse, EntitiesAreBoundedAndExternalOnesNeverRead)
{
  std::string laughs =
      "<?xml version=\"1.0\"?><!DOCTYPE r [<!ELEMENT r (#PCDATA)><!ENTITY a \"aaaaaaaaaa\">";
  for (char level = 'b'; level <= 'j'; ++level) {
    laughs += std::string("<!ENTITY ") + level + " \"";
    for (int i = 0; i < 10; ++i)
      laughs += std::string("&") + static_cast<char>(level - 1) + ";";
    laughs += "\">";
  }
  laughs += "]><r>&j;</r>";
  Parse expansion(laughs, {}, false);
  EXPECT_EQ(expansion.status, -340);

  std::string escaped = "<r>";
  for (int i = 0; i < 1000; ++i)
    escaped += "&lt;&amp;";
  Parse predefined(escaped + "</r>", {}, false);
  EXPECT_EQ(predefined.status, 0);
  ASSERT_EQ(predefined.values.count, 1);
  EXPECT_EQ(units(predefined.values.first->text).size(), 2000u);

  Parse external(
      "<!DOCTYPE r [<!ELEMENT r (#PCDATA)><!ENTITY e SYSTEM \"/etc/passwd\">]><r>&e;</r>", {},
      false);
  EXPECT_EQ(external.status, 0);
  EXPECT_EQ(external.values.count, 0);
  EXPECT_EQ(external.full_text(), u"");

  // The external subset reads as empty (and the parser's entity for it is
  // freed with the parse).
  Parse subset("<!DOCTYPE r SYSTEM \"/etc/passwd\" [<!ELEMENT r (#PCDATA)>]><r>v</r>", {},
               false);
  EXPECT_EQ(subset.status, 0);
  ASSERT_EQ(subset.values.count, 1);
  EXPECT_EQ(units(subset.values.first->text), u"v");
}

TEST(XmlParse, FullTextBufferGrowsAndIsReused)
{
  DB_INSTANCE instance{};
  uint16_t *text = nullptr;
  int32_t capacity = 0;
  const std::string big = "<a>" + std::string(5000, 'w') + "</a>";
  const std::string small = "<a>s</a>";
  for (const std::string &document : {big, small}) {
    VL_XMLDOC doc{};
    doc.length = static_cast<int32_t>(document.size());
    doc.text = const_cast<char *>(document.data());
    XMLTAG_INFO values{};
    ASSERT_EQ(DB_xml_parse_doc(&instance, &doc, nullptr, 1, &values, nullptr, &text, &capacity), 0);
    DB_xml_free_tag_values(values.first, values.count);
  }
  EXPECT_GE(capacity, 2 * 5004);
  EXPECT_EQ(units(text), u" ; s");
  std::free(text);
}

TEST(XmlParse, ProposalAddsDistinctPathsWithTextWinning)
{
  Parse parse("<r><a>1</a><b>x</b><a>2</a></r>", {}, false);
  ASSERT_EQ(parse.status, 0);
  VL_XMLINDEXINFO index{};
  auto *tags = static_cast<VL_XMLTAGINFO *>(std::malloc(sizeof(VL_XMLTAGINFO)));
  tags[0] = tag(u"/r/b", kNumber);
  index.tags = tags;
  index.num_tags = 1;
  ASSERT_EQ(DB_xml_copy_xmlindexinfo_from_tags(&index, 1, &parse.values), 0);
  ASSERT_EQ(index.num_tags, 2);
  EXPECT_EQ(index.tags[0].data_type, kText);
  EXPECT_EQ(units(reinterpret_cast<const uint16_t *>(index.tags[1].tag_name)), u"/r/a");
  EXPECT_EQ(index.tags[1].data_type, kNumber);
  std::free(index.tags);
}

} // namespace

// Objects to and from PostgreSQL's record and array text.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "client/object_text.h"
#include "mdsys_types.h"

namespace vlmoci {
namespace {

const ObjectType& type_named(const char* name) {
  const ObjectType* type = find_object_type(name);
  EXPECT_NE(type, nullptr) << name;
  return *type;
}

std::optional<std::string> text_of(ObjectCache& cache, const ObjectType& type, const void* value) {
  std::optional<std::string> text;
  EXPECT_TRUE(object_text(cache, type, value, cache.find(value)->indicator, text).ok());
  return text;
}

// Text as the server writes it, read into an object and written back.
TEST(ObjectText, ServerTextReadsAndWritesBack) {
  struct Case {
    const char* type;
    const char* server;  // the server's output
    const char* sent;    // what goes back
  } cases[] = {
      {"SDO_GEOMETRY", "(2003,8307,,\"{1,1003,1}\",\"{0,-1.5,NULL,2.25}\")",
       "(2003,8307,,\"{1,1003,1}\",\"{0,-1.5,NULL,2.25}\")"},
      {"SDO_GEOMETRY", "(2001,,\"(1,2,)\",,)", "(2001,,\"(1,2,)\",,)"},
      {"SDO_GEOMETRY", "(,,\"(,,)\",{},{})", "(,,\"(,,)\",\"{}\",\"{}\")"},
      {"SDO_DIM_ELEMENT", "(\"a\"\"b\\\\c,d (e)\",-180,180,0.005)", "(\"a\\\"b\\\\c,d (e)\",-180,180,0.005)"},
      {"SDO_DIM_ELEMENT", "(\"\",1,2,3)", "(\"\",1,2,3)"},
      {"SDO_DIM_ELEMENT", "(,1,2,3)", "(,1,2,3)"},
      {"SDO_DIM_ARRAY", "{\"(\\\"x \\\"\\\"y\\\"\\\"\\\",1,2,0.5)\",NULL,\"(,,,)\"}",
       "{\"(\\\"x \\\\\\\"y\\\\\\\"\\\",1,2,0.5)\",NULL,\"(,,,)\"}"},
      {"SDO_ORDINATE_ARRAY", "[0:1]={7,8}", "{7,8}"},
  };
  for (const Case& c : cases) {
    ObjectCache cache;
    const ObjectType& type = type_named(c.type);
    void* value = cache.create(type);
    ASSERT_TRUE(read_object_text(cache, type, c.server, value, cache.find(value)->indicator).ok()) << c.server;
    EXPECT_EQ(text_of(cache, type, value), c.sent) << c.server;
  }
}

// Text the server would not write is refused, never read past.
TEST(ObjectText, MalformedTextIsRefused) {
  struct Case {
    const char* type;
    const char* text;
    int code;
  } cases[] = {
      {"SDO_DIM_ELEMENT", "(\"abc,1,2,3)", 932},
      {"SDO_DIM_ELEMENT", "(\"abc\\", 932},
      {"SDO_DIM_ELEMENT", "(x,1,2)", 932},
      {"SDO_DIM_ELEMENT", "(x,1,2,3,4)", 932},
      {"SDO_DIM_ELEMENT", "(x,one,2,3)", 1722},
      {"SDO_DIM_ELEMENT", "", 932},
      {"SDO_ORDINATE_ARRAY", "{1,\"2}", 932},
      {"SDO_ORDINATE_ARRAY", "{1,\"2\\}", 932},
      {"SDO_ORDINATE_ARRAY", "{1,,2}", 932},
      {"SDO_ORDINATE_ARRAY", "{{1,2},{3,4}}", 932},
      {"SDO_ORDINATE_ARRAY", "{1,x}", 1722},
      {"SDO_ORDINATE_ARRAY", "[0:1]", 932},
      {"SDO_DIM_ARRAY", "{\"(a,1,2,3)\",\"(b,1,2,3)\",\"(c,1,2,3)\",\"(d,1,2,3)\",\"(e,1,2,3)\"}", 22165},
      {"SDO_GEOMETRY", "(2001,,\"(1,2)\",,)", 932},
  };
  for (const Case& c : cases) {
    ObjectCache cache;
    const ObjectType& type = type_named(c.type);
    void* value = cache.create(type);
    EXPECT_EQ(read_object_text(cache, type, c.text, value, cache.find(value)->indicator).code, c.code) << c.text;
  }
}

// Null parts: the object's own indicator, an embedded object's, a
// collection's and an element's.
TEST(ObjectText, NullsReachTheIndicators) {
  ObjectCache cache;
  const ObjectType& type = type_named("MDSYS.SDO_GEOMETRY");
  auto* g = static_cast<SDO_GEOMETRY*>(cache.create(type));
  auto* ind = static_cast<SDO_GEOMETRY_ind*>(cache.find(g)->indicator);
  ASSERT_TRUE(read_object_text(cache, type, "(2001,,\"(1,,3)\",,\"{NULL}\")", g, ind).ok());
  EXPECT_EQ(ind->_atomic, OCI_IND_NOTNULL);
  EXPECT_EQ(ind->sdo_srid, OCI_IND_NULL);
  EXPECT_EQ(ind->sdo_point._atomic, OCI_IND_NOTNULL);
  EXPECT_EQ(ind->sdo_point.y, OCI_IND_NULL);
  EXPECT_EQ(ind->sdo_elem_info, OCI_IND_NULL);
  EXPECT_EQ(ind->sdo_ordinates, OCI_IND_NOTNULL);
  const OCIColl* ordinates = cache.collection(g->sdo_ordinates);
  ASSERT_EQ(ordinates->elements.size(), 1U);
  EXPECT_EQ(*static_cast<const OCIInd*>(ordinates->elements[0]->indicator), OCI_IND_NULL);
  ASSERT_TRUE(read_object_text(cache, type, "(1,2,,,)", g, ind).ok());
  EXPECT_EQ(ind->sdo_point._atomic, OCI_IND_NULL);
  EXPECT_EQ(ind->sdo_point.x, OCI_IND_NULL);
  set_object_null(type, ind);
  std::optional<std::string> text = "stale";
  EXPECT_TRUE(object_text(cache, type, g, ind, text).ok());
  EXPECT_FALSE(text);
}

}  // namespace
}  // namespace vlmoci

// Collections of objects: elements appended as copies of what the
// environment made.
#include <gtest/gtest.h>

#include <cstring>

#include "client/object_types.h"
#include "mdsys_types.h"

namespace vlmoci {
namespace {

class Collections : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(OCIEnvCreate(&env, OCI_OBJECT, nullptr, nullptr, nullptr, nullptr, 0, nullptr), OCI_SUCCESS);
    ASSERT_EQ(OCIHandleAlloc(env, reinterpret_cast<void**>(&err), OCI_HTYPE_ERROR, 0, nullptr), OCI_SUCCESS);
  }
  void TearDown() override {
    OCIHandleFree(err, OCI_HTYPE_ERROR);
    OCIHandleFree(env, OCI_HTYPE_ENV);
  }

  void* make(const char* type, OCITypeCode code) {
    void* object = nullptr;
    EXPECT_EQ(OCIObjectNew(env, err, nullptr, code, type_descriptor(*find_object_type(type)), nullptr,
                           OCI_DURATION_SESSION, 1, &object),
              OCI_SUCCESS);
    return object;
  }

  sb4 error_code() {
    sb4 code = 0;
    OraText text[256];
    OCIErrorGet(err, 1, nullptr, &code, text, sizeof text, OCI_HTYPE_ERROR);
    return code;
  }

  OCIEnv* env = nullptr;
  OCIError* err = nullptr;
};

// The element is copied: its name stays with the collection after the
// caller's element changes or goes.
TEST_F(Collections, AppendedElementIsACopy) {
  auto* dims = static_cast<OCIArray*>(make("SDO_DIM_ARRAY", OCI_TYPECODE_VARRAY));
  auto* x = static_cast<SDO_DIM_ELEMENT*>(make("SDO_DIM_ELEMENT", OCI_TYPECODE_OBJECT));
  void* x_indicator = nullptr;
  ASSERT_EQ(OCIObjectGetInd(env, err, x, &x_indicator), OCI_SUCCESS);
  static_cast<SDO_DIM_ELEMENT_ind*>(x_indicator)->sdo_dimname = OCI_IND_NOTNULL;
  ASSERT_EQ(OCIStringAssignText(env, err, reinterpret_cast<const OraText*>("X"), 1, &x->sdo_dimname), OCI_SUCCESS);
  ASSERT_EQ(OCICollAppend(env, err, x, x_indicator, dims), OCI_SUCCESS);
  ASSERT_EQ(OCIObjectFree(env, err, x, OCI_OBJECTFREE_FORCE), OCI_SUCCESS);
  boolean exists = 0;
  void* element = nullptr;
  void* indicator = nullptr;
  ASSERT_EQ(OCICollGetElem(env, err, dims, 0, &exists, &element, &indicator), OCI_SUCCESS);
  ASSERT_TRUE(exists);
  EXPECT_STREQ(reinterpret_cast<const char*>(OCIStringPtr(env, static_cast<SDO_DIM_ELEMENT*>(element)->sdo_dimname)),
               "X");
  EXPECT_EQ(static_cast<SDO_DIM_ELEMENT_ind*>(indicator)->sdo_dimname, OCI_IND_NOTNULL);
  EXPECT_EQ(OCIObjectFree(env, err, dims, OCI_OBJECTFREE_FORCE), OCI_SUCCESS);
}

// An element whose string the environment did not make is refused, not
// appended with its name lost.
TEST_F(Collections, ElementWithAForeignStringIsRefused) {
  auto* dims = static_cast<OCIArray*>(make("SDO_DIM_ARRAY", OCI_TYPECODE_VARRAY));
  SDO_DIM_ELEMENT element{};
  char not_a_string[16] = "Y";
  element.sdo_dimname = reinterpret_cast<OCIString*>(not_a_string);
  EXPECT_EQ(OCICollAppend(env, err, &element, nullptr, dims), OCI_ERROR);
  EXPECT_EQ(error_code(), 21710);
  sb4 size = -1;
  ASSERT_EQ(OCICollSize(env, err, dims, &size), OCI_SUCCESS);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(OCIObjectFree(env, err, dims, OCI_OBJECTFREE_FORCE), OCI_SUCCESS);
}

}  // namespace
}  // namespace vlmoci

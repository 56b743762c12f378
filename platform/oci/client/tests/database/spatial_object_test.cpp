// SDO_GEOMETRY objects bound and defined through the object calls, the
// window filter and the geometry metadata.
#include <string>
#include <vector>

#include "mdsys_types.h"
#include "oci_session.h"

namespace vlmoci::test::spatial_object_test {
namespace {

class SpatialObjects : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    a.execute("DROP TABLE parcels");
    ASSERT_EQ(a.execute("CREATE TABLE parcels (fid INTEGER NOT NULL, shape MDSYS.SDO_GEOMETRY)"), OCI_SUCCESS)
        << a.error_text();
    geometry_type = type("MDSYS.SDO_GEOMETRY");
    elem_info_type = type("MDSYS.SDO_ELEM_INFO_ARRAY");
    ordinates_type = type("MDSYS.SDO_ORDINATE_ARRAY");
  }

  // The pinned descriptor of a named type.
  OCIType* type(const std::string& name) {
    OCIDescribe* describe = nullptr;
    OCIHandleAlloc(a.env, reinterpret_cast<void**>(&describe), OCI_HTYPE_DESCRIBE, 0, nullptr);
    OCIType* tdo = nullptr;
    EXPECT_EQ(OCIDescribeAny(a.svc, a.err, const_cast<char*>(name.c_str()), static_cast<ub4>(name.size()),
                             OCI_OTYPE_NAME, OCI_DEFAULT, OCI_PTYPE_TYPE, describe),
              OCI_SUCCESS)
        << a.error_text();
    OCIParam* param = nullptr;
    OCIRef* ref = nullptr;
    OCIAttrGet(describe, OCI_HTYPE_DESCRIBE, &param, nullptr, OCI_ATTR_PARAM, a.err);
    EXPECT_EQ(OCIAttrGet(param, OCI_DTYPE_PARAM, &ref, nullptr, OCI_ATTR_REF_TDO, a.err), OCI_SUCCESS);
    EXPECT_EQ(OCIObjectPin(a.env, a.err, ref, nullptr, OCI_PIN_ANY, OCI_DURATION_SESSION, OCI_LOCK_NONE,
                           reinterpret_cast<void**>(&tdo)),
              OCI_SUCCESS);
    OCIHandleFree(describe, OCI_HTYPE_DESCRIBE);
    return tdo;
  }

  OCINumber number(double v) {
    OCINumber n;
    EXPECT_EQ(OCINumberFromReal(a.err, &v, sizeof v, &n), OCI_SUCCESS);
    return n;
  }

  double real(const OCINumber& n) {
    double v = 0;
    EXPECT_EQ(OCINumberToReal(a.err, &n, sizeof v, &v), OCI_SUCCESS);
    return v;
  }

  void fill(OCIArray* collection, const std::vector<double>& values) {
    for (double v : values) {
      OCINumber n = number(v);
      ASSERT_EQ(OCICollAppend(a.env, a.err, &n, nullptr, collection), OCI_SUCCESS) << a.error_text();
    }
  }

  std::vector<double> elements(OCIArray* collection) {
    sb4 size = -1;
    EXPECT_EQ(OCICollSize(a.env, a.err, collection, &size), OCI_SUCCESS);
    std::vector<double> out;
    for (sb4 k = 0; k < size; ++k) {
      boolean exists = 0;
      void* element = nullptr;
      void* indicator = nullptr;
      OCICollGetElem(a.env, a.err, collection, k, &exists, &element, &indicator);
      EXPECT_TRUE(exists);
      EXPECT_EQ(*static_cast<OCIInd*>(indicator), OCI_IND_NOTNULL);
      out.push_back(real(*static_cast<OCINumber*>(element)));
    }
    return out;
  }

  void prepare(const std::string& sql) {
    ASSERT_EQ(OCIStmtPrepare(a.stmt, a.err, reinterpret_cast<const OraText*>(sql.c_str()),
                             static_cast<ub4>(sql.size()), OCI_NTV_SYNTAX, OCI_DEFAULT),
              OCI_SUCCESS)
        << a.error_text();
  }

  void bind_object(const char* name, OCIType* tdo, void** object, void** indicator) {
    OCIBind* bind = nullptr;
    ASSERT_EQ(OCIBindByName(a.stmt, &bind, a.err, reinterpret_cast<const OraText*>(name), -1, nullptr, 0,
                            SQLT_NTY, nullptr, nullptr, nullptr, 0, nullptr, OCI_DEFAULT),
              OCI_SUCCESS)
        << a.error_text();
    ASSERT_EQ(OCIBindObject(bind, a.err, tdo, object, nullptr, indicator, nullptr), OCI_SUCCESS) << a.error_text();
  }

  void bind_int(const char* name, int32_t* value, sb2* indicator) {
    OCIBind* bind = nullptr;
    ASSERT_EQ(OCIBindByName(a.stmt, &bind, a.err, reinterpret_cast<const OraText*>(name), -1, value,
                            sizeof *value, SQLT_INT, indicator, nullptr, nullptr, 0, nullptr, OCI_DEFAULT),
              OCI_SUCCESS);
  }

  // Selects the geometry of one row into a new object.
  void select_shape(int fid, SDO_GEOMETRY*& shape, SDO_GEOMETRY_ind*& indicator) {
    prepare("SELECT shape FROM parcels WHERE fid = " + std::to_string(fid));
    OCIDefine* define = nullptr;
    ASSERT_EQ(OCIDefineByPos(a.stmt, &define, a.err, 1, nullptr, 0, SQLT_NTY, nullptr, nullptr, nullptr,
                             OCI_DEFAULT),
              OCI_SUCCESS);
    ASSERT_EQ(OCIDefineObject(define, a.err, geometry_type, reinterpret_cast<void**>(&shape), nullptr,
                              reinterpret_cast<void**>(&indicator), nullptr),
              OCI_SUCCESS);
    ASSERT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, 1, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS)
        << a.error_text();
  }

  OCIType* geometry_type = nullptr;
  OCIType* elem_info_type = nullptr;
  OCIType* ordinates_type = nullptr;
};

// A polygon with a hole sent through the constructor's collection binds
// comes back the same through an object define.
TEST_F(SpatialObjects, PolygonBoundAsCollectionsComesBackThroughAnObjectDefine) {
  const std::vector<double> info{1, 1003, 1, 11, 2003, 1};
  const std::vector<double> ordinates{0, 0, 10.5, 0, 10.5, -7.25, 0, -7.25, 0, 0, 1, -1, 2, -1, 2, -2, 1, -1};
  OCIArray* elem_info = nullptr;
  OCIArray* ords = nullptr;
  ASSERT_EQ(OCIObjectNew(a.env, a.err, a.svc, OCI_TYPECODE_VARRAY, elem_info_type, nullptr, OCI_DURATION_SESSION,
                         1, reinterpret_cast<void**>(&elem_info)),
            OCI_SUCCESS);
  ASSERT_EQ(OCIObjectNew(a.env, a.err, a.svc, OCI_TYPECODE_VARRAY, ordinates_type, nullptr, OCI_DURATION_SESSION,
                         1, reinterpret_cast<void**>(&ords)),
            OCI_SUCCESS);
  fill(elem_info, info);
  fill(ords, ordinates);

  prepare("INSERT INTO parcels (fid, shape) VALUES (:fid, "
          "MDSYS.SDO_GEOMETRY(:gtype1,:srid1,NULL,:elem_info1,:ordinates1))");
  int32_t fid = 7, gtype = 2003, srid = 0;
  sb2 present = 0, null = -1;
  OCIInd collection_present = OCI_IND_NOTNULL;
  void* info_indicator = &collection_present;
  void* ords_indicator = &collection_present;
  bind_int(":fid", &fid, &present);
  bind_int(":gtype1", &gtype, &present);
  bind_int(":srid1", &srid, &null);
  bind_object(":elem_info1", elem_info_type, reinterpret_cast<void**>(&elem_info), &info_indicator);
  bind_object(":ordinates1", ordinates_type, reinterpret_cast<void**>(&ords), &ords_indicator);
  ASSERT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, 1, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS)
      << a.error_text();

  SDO_GEOMETRY* shape = nullptr;
  SDO_GEOMETRY_ind* indicator = nullptr;
  select_shape(7, shape, indicator);
  ASSERT_NE(shape, nullptr);
  ASSERT_NE(indicator, nullptr);
  EXPECT_EQ(indicator->_atomic, OCI_IND_NOTNULL);
  EXPECT_EQ(indicator->sdo_srid, OCI_IND_NULL);
  EXPECT_EQ(indicator->sdo_point._atomic, OCI_IND_NULL);
  int32_t read_gtype = 0;
  ASSERT_EQ(OCINumberToInt(a.err, &shape->sdo_gtype, sizeof read_gtype, OCI_NUMBER_SIGNED, &read_gtype), OCI_SUCCESS);
  EXPECT_EQ(read_gtype, 2003);
  EXPECT_EQ(elements(shape->sdo_elem_info), info);
  EXPECT_EQ(elements(shape->sdo_ordinates), ordinates);

  // The fetched object goes back whole and comes back the same again.
  prepare("INSERT INTO parcels (fid, shape) VALUES (8, :geom)");
  bind_object(":geom", geometry_type, reinterpret_cast<void**>(&shape), reinterpret_cast<void**>(&indicator));
  ASSERT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, 1, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS)
      << a.error_text();
  SDO_GEOMETRY* again = nullptr;
  SDO_GEOMETRY_ind* again_indicator = nullptr;
  select_shape(8, again, again_indicator);
  EXPECT_EQ(again_indicator->sdo_srid, OCI_IND_NULL);
  EXPECT_EQ(elements(again->sdo_elem_info), info);
  EXPECT_EQ(elements(again->sdo_ordinates), ordinates);

  EXPECT_EQ(OCIObjectFree(a.env, a.err, shape, OCI_OBJECTFREE_FORCE), OCI_SUCCESS);
  EXPECT_EQ(OCIObjectFree(a.env, a.err, again, OCI_OBJECTFREE_FORCE), OCI_SUCCESS);
  EXPECT_EQ(OCIObjectFree(a.env, a.err, elem_info, OCI_OBJECTFREE_FORCE), OCI_SUCCESS);
  EXPECT_EQ(OCIObjectFree(a.env, a.err, ords, OCI_OBJECTFREE_FORCE), OCI_SUCCESS);
  EXPECT_EQ(OCIObjectFree(a.env, a.err, ords, OCI_OBJECTFREE_FORCE), OCI_ERROR);
  EXPECT_EQ(a.error_code(), 21710);
}

// The point form of the constructor with an SDO_POINT_TYPE object bind.
TEST_F(SpatialObjects, PointObjectBoundInThePointForm) {
  OCIType* point_type = type("MDSYS.SDO_POINT_TYPE");
  sdo_point_type* point = nullptr;
  sdo_point_type_ind* point_indicator = nullptr;
  ASSERT_EQ(OCIObjectNew(a.env, a.err, a.svc, OCI_TYPECODE_OBJECT, point_type, nullptr, OCI_DURATION_SESSION, 1,
                         reinterpret_cast<void**>(&point)),
            OCI_SUCCESS);
  OCIObjectGetInd(a.env, a.err, point, reinterpret_cast<void**>(&point_indicator));
  EXPECT_EQ(point_indicator->x, OCI_IND_NULL);  // a new object's attributes are null
  point->x = number(2.5);
  point->y = number(-7);
  point_indicator->x = point_indicator->y = OCI_IND_NOTNULL;
  prepare("INSERT INTO parcels (fid, shape) VALUES (4, MDSYS.SDO_GEOMETRY(:gtype1,:srid1,:point,NULL,NULL))");
  int32_t gtype = 2001, srid = 8307;
  sb2 present = 0;
  bind_int(":gtype1", &gtype, &present);
  bind_int(":srid1", &srid, &present);
  bind_object(":point", point_type, reinterpret_cast<void**>(&point), reinterpret_cast<void**>(&point_indicator));
  ASSERT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, 1, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS)
      << a.error_text();
  EXPECT_EQ(a.query("SELECT p.shape.sdo_point.x, p.shape.sdo_point.y, p.shape.sdo_point.z FROM parcels p"),
            (std::vector<std::vector<std::string>>{{"2.5", "-7", ""}}));
  OCIObjectFree(a.env, a.err, point, OCI_OBJECTFREE_FORCE);
}

// A geometry whose collection is none of the environment's is refused,
// not sent without it.
TEST_F(SpatialObjects, ForeignCollectionIsRefused) {
  SDO_GEOMETRY* shape = nullptr;
  SDO_GEOMETRY_ind* indicator = nullptr;
  OCIObjectNew(a.env, a.err, a.svc, OCI_TYPECODE_OBJECT, geometry_type, nullptr, OCI_DURATION_SESSION, 1,
               reinterpret_cast<void**>(&shape));
  OCIObjectGetInd(a.env, a.err, shape, reinterpret_cast<void**>(&indicator));
  OCIArray* own = shape->sdo_ordinates;
  int not_a_collection = 0;
  shape->sdo_ordinates = reinterpret_cast<OCIArray*>(&not_a_collection);
  indicator->sdo_ordinates = OCI_IND_NOTNULL;
  prepare("INSERT INTO parcels (fid, shape) VALUES (9, :geom)");
  bind_object(":geom", geometry_type, reinterpret_cast<void**>(&shape), reinterpret_cast<void**>(&indicator));
  EXPECT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, 1, 0, nullptr, nullptr, OCI_DEFAULT), OCI_ERROR);
  EXPECT_EQ(a.error_code(), 21710);
  shape->sdo_ordinates = own;
  EXPECT_EQ(OCIObjectFree(a.env, a.err, shape, OCI_OBJECTFREE_FORCE), OCI_SUCCESS);
}

// A point kept in SDO_POINT, a null geometry and a null srid, each as the
// indicators tell.
TEST_F(SpatialObjects, PointAndNullGeometriesShowInTheIndicators) {
  ASSERT_EQ(a.execute("INSERT INTO parcels (fid, shape) VALUES (1, MDSYS.SDO_GEOMETRY(2001, 8307, "
                      "MDSYS.SDO_POINT_TYPE(-71.5, 42.25, NULL), NULL, NULL))"),
            OCI_SUCCESS)
      << a.error_text();
  ASSERT_EQ(a.execute("INSERT INTO parcels (fid, shape) VALUES (2, NULL)"), OCI_SUCCESS) << a.error_text();
  SDO_GEOMETRY* point = nullptr;
  SDO_GEOMETRY_ind* point_indicator = nullptr;
  select_shape(1, point, point_indicator);
  EXPECT_EQ(point_indicator->sdo_point._atomic, OCI_IND_NOTNULL);
  EXPECT_EQ(point_indicator->sdo_point.z, OCI_IND_NULL);
  EXPECT_EQ(point_indicator->sdo_elem_info, OCI_IND_NULL);
  EXPECT_EQ(real(point->sdo_point.x), -71.5);
  EXPECT_EQ(real(point->sdo_point.y), 42.25);
  uint32_t srid = 0;
  EXPECT_EQ(OCINumberToInt(a.err, &point->sdo_srid, sizeof srid, OCI_NUMBER_UNSIGNED, &srid), OCI_SUCCESS);
  EXPECT_EQ(srid, 8307u);

  SDO_GEOMETRY* nothing = nullptr;
  SDO_GEOMETRY_ind* nothing_indicator = nullptr;
  select_shape(2, nothing, nothing_indicator);
  EXPECT_EQ(nothing_indicator->_atomic, OCI_IND_NULL);
}

// An array fetch makes one object per row in the array of addresses.
TEST_F(SpatialObjects, ArrayFetchFillsOneObjectPerRow) {
  ASSERT_EQ(a.execute("INSERT INTO parcels (fid, shape) SELECT g, MDSYS.SDO_GEOMETRY(2001, NULL, "
                      "MDSYS.SDO_POINT_TYPE(g, -g, NULL), NULL, NULL) FROM generate_series(1, 3) g"),
            OCI_SUCCESS)
      << a.error_text();
  ASSERT_EQ(a.execute("UPDATE parcels SET shape = NULL WHERE fid = 2"), OCI_SUCCESS) << a.error_text();
  prepare("SELECT shape FROM parcels ORDER BY fid");
  SDO_GEOMETRY* shapes[3] = {};
  SDO_GEOMETRY_ind* indicators[3] = {};
  OCIDefine* define = nullptr;
  OCIDefineByPos(a.stmt, &define, a.err, 1, nullptr, 0, SQLT_NTY, nullptr, nullptr, nullptr, OCI_DEFAULT);
  ASSERT_EQ(OCIDefineObject(define, a.err, geometry_type, reinterpret_cast<void**>(shapes), nullptr,
                            reinterpret_cast<void**>(indicators), nullptr),
            OCI_SUCCESS);
  ASSERT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, 3, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS)
      << a.error_text();
  for (int k = 0; k < 3; ++k) {
    ASSERT_NE(shapes[k], nullptr);
    ASSERT_NE(indicators[k], nullptr);
  }
  EXPECT_NE(shapes[0], shapes[2]);
  EXPECT_EQ(indicators[1]->_atomic, OCI_IND_NULL);
  EXPECT_EQ(real(shapes[0]->sdo_point.x), 1);
  EXPECT_EQ(real(shapes[2]->sdo_point.y), -3);
  for (SDO_GEOMETRY* shape : shapes) EXPECT_EQ(OCIObjectFree(a.env, a.err, shape, OCI_OBJECTFREE_FORCE), OCI_SUCCESS);
}

// A window sdo_filter finds exactly the rows whose boxes meet the window,
// touching ones included.
TEST_F(SpatialObjects, WindowFilterFindsTheRowsWhoseBoxesMeetTheWindow) {
  ASSERT_EQ(a.execute("CREATE INDEX parcels_sx ON parcels(shape) INDEXTYPE IS MDSYS.SPATIAL_INDEX"), OCI_SUCCESS)
      << a.error_text();
  // Unit squares at (i, j) for i, j in 0..4; a line and a point.
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 5; ++j) {
      const std::string lo = std::to_string(i * 2) + "," + std::to_string(j * 2);
      const std::string hi = std::to_string(i * 2 + 1) + "," + std::to_string(j * 2 + 1);
      ASSERT_EQ(a.execute("INSERT INTO parcels (fid, shape) VALUES (" + std::to_string(i * 10 + j) +
                          ", MDSYS.SDO_GEOMETRY(2003, NULL, NULL, MDSYS.SDO_ELEM_INFO_ARRAY(1,1003,3), "
                          "MDSYS.SDO_ORDINATE_ARRAY(" + lo + "," + hi + ")))"),
                OCI_SUCCESS)
          << a.error_text();
    }
  }
  ASSERT_EQ(a.execute("INSERT INTO parcels (fid, shape) VALUES (100, MDSYS.SDO_GEOMETRY(2002, NULL, NULL, "
                      "MDSYS.SDO_ELEM_INFO_ARRAY(1,2,1), MDSYS.SDO_ORDINATE_ARRAY(-5,3.5,20,3.6)))"),
            OCI_SUCCESS);
  ASSERT_EQ(a.execute("INSERT INTO parcels (fid, shape) VALUES (101, MDSYS.SDO_GEOMETRY(2001, NULL, "
                      "MDSYS.SDO_POINT_TYPE(5.5, 2.5, NULL), NULL, NULL))"),
            OCI_SUCCESS);

  OCIArray* elem_info = nullptr;
  OCIArray* ords = nullptr;
  OCIObjectNew(a.env, a.err, a.svc, OCI_TYPECODE_VARRAY, elem_info_type, nullptr, OCI_DURATION_SESSION, 1,
               reinterpret_cast<void**>(&elem_info));
  OCIObjectNew(a.env, a.err, a.svc, OCI_TYPECODE_VARRAY, ordinates_type, nullptr, OCI_DURATION_SESSION, 1,
               reinterpret_cast<void**>(&ords));
  fill(elem_info, {1, 1003, 3});
  fill(ords, {3, 2.5, 6, 4});  // meets x 2..3 (touching 3) .. 6..7, y 2..3 .. 4..5
  prepare("SELECT fid FROM parcels WHERE mdsys.sdo_filter(parcels.shape, "
          "MDSYS.SDO_GEOMETRY(:gtype1,:srid1,NULL,:elem_info1,:ordinates1), 'querytype=window') = 'TRUE' "
          "ORDER BY fid");
  int32_t gtype = 2003, srid = 0, fid = 0;
  sb2 present = 0, null = -1;
  OCIInd collection_present = OCI_IND_NOTNULL;
  void* indicator = &collection_present;
  bind_int(":gtype1", &gtype, &present);
  bind_int(":srid1", &srid, &null);
  bind_object(":elem_info1", elem_info_type, reinterpret_cast<void**>(&elem_info), &indicator);
  bind_object(":ordinates1", ordinates_type, reinterpret_cast<void**>(&ords), &indicator);
  OCIDefine* define = nullptr;
  OCIDefineByPos(a.stmt, &define, a.err, 1, &fid, sizeof fid, SQLT_INT, nullptr, nullptr, nullptr, OCI_DEFAULT);
  ASSERT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, 0, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS)
      << a.error_text();
  std::vector<int> found;
  while (OCIStmtFetch(a.stmt, a.err, 1, OCI_FETCH_NEXT, OCI_DEFAULT) == OCI_SUCCESS) found.push_back(fid);
  // Columns i = 1..3 (x 2..7) meet x 3..6; rows j = 1, 2 (y 2..5) meet y 2.5..4.
  EXPECT_EQ(found, (std::vector<int>{11, 12, 21, 22, 31, 32, 100, 101}));
  OCIObjectFree(a.env, a.err, elem_info, OCI_OBJECTFREE_FORCE);
  OCIObjectFree(a.env, a.err, ords, OCI_OBJECTFREE_FORCE);
}

// A geometry column describes as a named type of MDSYS.
TEST_F(SpatialObjects, GeometryColumnDescribesAsNamedType) {
  ASSERT_EQ(a.execute("SELECT fid, shape FROM parcels", 0, OCI_DESCRIBE_ONLY), OCI_SUCCESS) << a.error_text();
  OCIParam* column = nullptr;
  ASSERT_EQ(OCIParamGet(a.stmt, OCI_HTYPE_STMT, a.err, reinterpret_cast<void**>(&column), 2), OCI_SUCCESS);
  ub2 data_type = 0;
  OCIAttrGet(column, OCI_DTYPE_PARAM, &data_type, nullptr, OCI_ATTR_DATA_TYPE, a.err);
  EXPECT_EQ(data_type, SQLT_NTY);
  const OraText* text = nullptr;
  ub4 length = 0;
  OCIAttrGet(column, OCI_DTYPE_PARAM, &text, &length, OCI_ATTR_TYPE_NAME, a.err);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(text), length), "SDO_GEOMETRY");
  OCIAttrGet(column, OCI_DTYPE_PARAM, &text, &length, OCI_ATTR_SCHEMA_NAME, a.err);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(text), length), "MDSYS");
  // Expressions of the types describe the same way.
  const struct {
    const char* expression;
    const char* type;
  } expressions[] = {
      {"MDSYS.SDO_TUNE.extent_of('PARCELS', 'SHAPE')", "SDO_GEOMETRY"},
      {"SDO_POINT_TYPE(1, 2, NULL)", "SDO_POINT_TYPE"},
      {"MDSYS.SDO_DIM_ARRAY(MDSYS.SDO_DIM_ELEMENT('X', 0, 1, 0.5))", "SDO_DIM_ARRAY"},
  };
  for (const auto& e : expressions) {
    ASSERT_EQ(a.execute(std::string("SELECT ") + e.expression + " FROM DUAL", 0, OCI_DESCRIBE_ONLY), OCI_SUCCESS)
        << a.error_text();
    ASSERT_EQ(OCIParamGet(a.stmt, OCI_HTYPE_STMT, a.err, reinterpret_cast<void**>(&column), 1), OCI_SUCCESS);
    OCIAttrGet(column, OCI_DTYPE_PARAM, &data_type, nullptr, OCI_ATTR_DATA_TYPE, a.err);
    EXPECT_EQ(data_type, SQLT_NTY) << e.expression;
    OCIAttrGet(column, OCI_DTYPE_PARAM, &text, &length, OCI_ATTR_TYPE_NAME, a.err);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text), length), e.type);
  }
  EXPECT_EQ(a.query("SELECT data_type FROM user_tab_columns WHERE table_name = 'PARCELS' AND column_name = 'SHAPE'"),
            (std::vector<std::vector<std::string>>{{"SDO_GEOMETRY"}}));

  OCIDescribe* describe = nullptr;
  OCIHandleAlloc(a.env, reinterpret_cast<void**>(&describe), OCI_HTYPE_DESCRIBE, 0, nullptr);
  const char* unknown = "MDSYS.SDO_TOPO_THING";
  EXPECT_EQ(OCIDescribeAny(a.svc, a.err, const_cast<char*>(unknown), 20, OCI_OTYPE_NAME, OCI_DEFAULT,
                           OCI_PTYPE_TYPE, describe),
            OCI_ERROR);
  EXPECT_EQ(a.error_code(), 4043);
  OCIHandleFree(describe, OCI_HTYPE_DESCRIBE);
}

// The column's extent through a procedure's OUT geometry bound as an object.
TEST_F(SpatialObjects, ExtentComesBackThroughAnObjectOutBind) {
  ASSERT_EQ(a.execute("INSERT INTO parcels (fid, shape) SELECT 1, MDSYS.SDO_GEOMETRY(2003, NULL, NULL, "
                      "MDSYS.SDO_ELEM_INFO_ARRAY(1,1003,3), MDSYS.SDO_ORDINATE_ARRAY(-1,2,3,4)) FROM DUAL UNION ALL "
                      "SELECT 2, MDSYS.SDO_GEOMETRY(2001, NULL, MDSYS.SDO_POINT_TYPE(7, -3, NULL), NULL, NULL) FROM DUAL"),
            OCI_SUCCESS)
      << a.error_text();
  ASSERT_EQ(a.execute("CREATE  PROCEDURE                 vlm_sdo_get_layer_extent_1 (envp OUT mdsys.SDO_GEOMETRY)"
                      "                  AS BEGIN  /* Velmor plsql */ envp := mdsys.SDO_TUNE.EXTENT_OF('PARCELS','SHAPE'); "
                      "END;"),
            OCI_SUCCESS)
      << a.error_text();
  prepare("BEGIN /* Velmor plsql */ vlm_sdo_get_layer_extent_1 (:envp_geom); End;");
  SDO_GEOMETRY* extent = nullptr;
  SDO_GEOMETRY_ind* indicator = nullptr;
  ASSERT_EQ(OCIObjectNew(a.env, a.err, a.svc, OCI_TYPECODE_OBJECT, geometry_type, nullptr, OCI_DURATION_SESSION, 1,
                         reinterpret_cast<void**>(&extent)),
            OCI_SUCCESS);
  ASSERT_EQ(OCIObjectGetInd(a.env, a.err, extent, reinterpret_cast<void**>(&indicator)), OCI_SUCCESS);
  bind_object(":envp_geom", geometry_type, reinterpret_cast<void**>(&extent), reinterpret_cast<void**>(&indicator));
  ASSERT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, 1, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS)
      << a.error_text();
  EXPECT_EQ(indicator->_atomic, OCI_IND_NOTNULL);
  EXPECT_EQ(elements(extent->sdo_ordinates), (std::vector<double>{-1, -3, 7, 4}));
  EXPECT_EQ(a.execute("drop PROCEDURE vlm_sdo_get_layer_extent_1"), OCI_SUCCESS) << a.error_text();
  OCIObjectFree(a.env, a.err, extent, OCI_OBJECTFREE_FORCE);
}

// DIMINFO read into a new SDO_DIM_ARRAY: elements with names and bounds.
TEST_F(SpatialObjects, DimensionInformationIsReadIntoACollectionOfObjects) {
  a.execute("DELETE FROM USER_SDO_GEOM_METADATA WHERE table_name = 'PARCELS'");
  ASSERT_EQ(a.execute("INSERT INTO USER_SDO_GEOM_METADATA (table_name,column_name,srid,diminfo) VALUES "
                      "('PARCELS','SHAPE',NULL,MDSYS.SDO_DIM_ARRAY(MDSYS.SDO_DIM_ELEMENT('X',-180,180,0.0005),"
                      "MDSYS.SDO_DIM_ELEMENT('Y',-90,90,0.0005)))"),
            OCI_SUCCESS)
      << a.error_text();
  OCIType* dim_array_type = type("MDSYS.SDO_DIM_ARRAY");
  OCIArray* diminfo = nullptr;
  ASSERT_EQ(OCIObjectNew(a.env, a.err, a.svc, OCI_TYPECODE_VARRAY, dim_array_type, nullptr, OCI_DURATION_SESSION,
                         1, reinterpret_cast<void**>(&diminfo)),
            OCI_SUCCESS);
  prepare("SELECT diminfo FROM USER_SDO_GEOM_METADATA WHERE TABLE_NAME = 'PARCELS'");
  OCIDefine* define = nullptr;
  OCIInd* indicator = nullptr;
  OCIDefineByPos(a.stmt, &define, a.err, 1, nullptr, 0, SQLT_NTY, nullptr, nullptr, nullptr, OCI_DEFAULT);
  ASSERT_EQ(OCIDefineObject(define, a.err, dim_array_type, reinterpret_cast<void**>(&diminfo), nullptr,
                            reinterpret_cast<void**>(&indicator), nullptr),
            OCI_SUCCESS);
  ASSERT_EQ(OCIStmtExecute(a.svc, a.stmt, a.err, 1, 0, nullptr, nullptr, OCI_DEFAULT), OCI_SUCCESS)
      << a.error_text();
  EXPECT_EQ(*indicator, OCI_IND_NOTNULL);
  sb4 size = 0;
  OCICollSize(a.env, a.err, diminfo, &size);
  ASSERT_EQ(size, 2);
  boolean exists = 0;
  void* element = nullptr;
  void* element_indicator = nullptr;
  OCICollGetElem(a.env, a.err, diminfo, 1, &exists, &element, &element_indicator);
  auto* y = static_cast<SDO_DIM_ELEMENT*>(element);
  EXPECT_STREQ(reinterpret_cast<const char*>(OCIStringPtr(a.env, y->sdo_dimname)), "Y");
  EXPECT_EQ(real(y->sdo_lb), -90);
  EXPECT_EQ(real(y->sdo_tolerance), 0.0005);
  EXPECT_EQ(OCICollTrim(a.env, a.err, 3, diminfo), OCI_ERROR);
  EXPECT_EQ(OCICollTrim(a.env, a.err, size, diminfo), OCI_SUCCESS);
  EXPECT_EQ(OCICollTrim(a.env, a.err, 0, diminfo), OCI_SUCCESS);
  EXPECT_EQ(OCIObjectFree(a.env, a.err, diminfo, OCI_OBJECTFREE_FORCE), OCI_SUCCESS);
  EXPECT_EQ(OCIObjectFree(a.env, a.err, dim_array_type, OCI_OBJECTFREE_FORCE), OCI_SUCCESS);
  a.execute("DELETE FROM USER_SDO_GEOM_METADATA WHERE table_name = 'PARCELS'");
}

// Conversions between OCINumber and C numbers; out-of-range integers fail.
TEST(ObjectNumbers, ConvertBothWaysAndRefuseOverflow) {
  OCIEnv* env = nullptr;
  OCIError* err = nullptr;
  OCIEnvCreate(&env, OCI_OBJECT, nullptr, nullptr, nullptr, nullptr, 0, nullptr);
  OCIHandleAlloc(env, reinterpret_cast<void**>(&err), OCI_HTYPE_ERROR, 0, nullptr);
  const int32_t values[] = {0, -1, 2003, 2147483647, -2147483647 - 1};
  for (int32_t v : values) {
    OCINumber n;
    int32_t back = 1;
    ASSERT_EQ(OCINumberFromInt(err, &v, sizeof v, OCI_NUMBER_SIGNED, &n), OCI_SUCCESS);
    ASSERT_EQ(OCINumberToInt(err, &n, sizeof back, OCI_NUMBER_SIGNED, &back), OCI_SUCCESS);
    EXPECT_EQ(back, v);
  }
  const double reals[] = {0.1, -1234.5678, 1e-30, 6.02214076e23};
  for (double v : reals) {
    OCINumber n;
    double back = 0;
    ASSERT_EQ(OCINumberFromReal(err, &v, sizeof v, &n), OCI_SUCCESS);
    ASSERT_EQ(OCINumberToReal(err, &n, sizeof back, &back), OCI_SUCCESS);
    EXPECT_EQ(back, v);
  }
  int32_t big = -5;
  OCINumber n;
  uint16_t small = 0;
  OCINumberFromInt(err, &big, sizeof big, OCI_NUMBER_SIGNED, &n);
  EXPECT_EQ(OCINumberToInt(err, &n, sizeof small, OCI_NUMBER_UNSIGNED, &small), OCI_ERROR);
  OCIHandleFree(err, OCI_HTYPE_ERROR);
  OCIHandleFree(env, OCI_HTYPE_ENV);
}

}  // namespace
}  // namespace vlmoci::test::spatial_object_test

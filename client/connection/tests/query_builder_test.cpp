// The query builder's objects: handle checks, the join state machine of
// from objects, constraints and shape sources, where objects, and the
// copies a query information record keeps of the three parts.
#include "test_connection.h"

#include "gk_coordref.h"
#include "gk_generate.h"
#include "vlm_query_builder_api.h"
#include "vlm_queryinfo_api.h"
#include "vlm_shape_api.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace query_builder_test
{

namespace
{

// Builder operations need a listed connection.
class QueryBuilder : public ::testing::Test
{
protected:
  TestConnection connection{CH_KIND_SOCKET, {}};
};

VL_QUERYTABLE *table(const char *name)
{
  VL_QUERYTABLE *t = nullptr;
  EXPECT_EQ(VL_querytable_create(&t), 0);
  EXPECT_EQ(VL_querytable_set_name(t, name), 0);
  return t;
}

// Tables named for the test, freed with it.
struct Tables {
  VL_QUERYTABLE *parcels = table("PARCELS");
  VL_QUERYTABLE *owners = table("OWNERS");
  VL_QUERYTABLE *streets = table("STREETS");
  ~Tables()
  {
    for (VL_QUERYTABLE *t : {parcels, owners, streets})
      VL_querytable_free(t);
  }
};

std::string text(size_t length)
{
  return std::string(length, 'n');
}

TEST(QueryBuilderStart, NothingWithoutAConnection)
{
  VL_QUERYCOLUMN *column = nullptr;
  EXPECT_EQ(VL_querycolumn_create(&column), -5);
  EXPECT_EQ(column, nullptr);
  VL_QUERYFROM from{};
  std::memcpy(from.tag, VL_QUERYFROM_TAG, 4);
  EXPECT_EQ(VL_queryfrom_add_join_type(&from, 1), -5);
}

TEST_F(QueryBuilder, EveryHandleIsCheckedByItsTag)
{
  VL_QUERYTABLE *t = table("PARCELS");
  VL_QUERYWHERE *where = nullptr;
  ASSERT_EQ(VL_querywhere_create(&where), 0);
  VL_XMLCONSTRAINT *freed = nullptr;
  ASSERT_EQ(VL_xmlconstraint_create(&freed), 0);
  const std::string freed_tag(reinterpret_cast<const char *>(freed), 3);
  EXPECT_EQ(freed_tag, VL_XMLCONSTRAINT_TAG);
  VL_xmlconstraint_free(freed);
  VL_XMLCONSTRAINT stale{};
  std::memcpy(stale.tag, VL_XMLCONSTRAINT_FREED_TAG, 4);

  auto *wrong = reinterpret_cast<void *>(t); // a live object of another type
  struct Case {
    const char *what;
    std::function<VL_ERROR_CODE()> call;
    VL_ERROR_CODE expected;
  };
  const std::vector<Case> cases = {
      {"column", [&] { return VL_querycolumn_set_name(static_cast<VL_QUERYCOLUMN *>(wrong), "A"); },
       -379},
      {"select",
       [&] { return VL_queryselect_add_column(static_cast<VL_QUERYSELECT *>(wrong), nullptr); },
       -381},
      {"shape source",
       [&] { return VL_shapesource_set_envelope(static_cast<VL_SHAPESOURCE *>(wrong), nullptr); },
       -382},
      {"spatial",
       [&] {
         return VL_spatialconstraint_set_entity_type(static_cast<VL_SPATIALCONSTRAINT *>(wrong), 8);
       },
       -383},
      {"table",
       [&] {
         return VL_querytable_set_name(static_cast<VL_QUERYTABLE *>(static_cast<void *>(where)),
                                       "A");
       },
       -387},
      {"from", [&] { return VL_queryfrom_add_table(static_cast<VL_QUERYFROM *>(wrong), t); }, -388},
      {"xml", [&] { return VL_xmlconstraint_set_xpath_constraint(&stale, "/a"); }, -389},
      {"attribute",
       [&] {
         return VL_attributeconstraint_set_where_clause(
             static_cast<VL_ATTRIBUTECONSTRAINT *>(wrong), "A = 1");
       },
       -390},
      {"where",
       [&] {
         return VL_querywhere_set_xml_constraint(static_cast<VL_QUERYWHERE *>(wrong), nullptr);
       },
       -391},
      {"where then constraint", [&] { return VL_querywhere_set_xml_constraint(where, &stale); },
       -389},
      {"null select", [] { return VL_queryselect_add_column(nullptr, nullptr); }, -381},
      {"null out pointer", [] { return VL_querywhere_create(nullptr); }, -65},
  };
  for (const Case &test : cases)
    EXPECT_EQ(test.call(), test.expected) << test.what;
  // Frees of objects that fail their check do nothing.
  VL_querywhere_free(static_cast<VL_QUERYWHERE *>(wrong));
  VL_xmlconstraint_free(&stale);
  EXPECT_STREQ(t->name, "PARCELS");
  VL_querywhere_free(where);
  VL_querytable_free(t);
}

TEST_F(QueryBuilder, PlainTableListsAndJoinsDoNotMix)
{
  Tables tables;
  VL_QUERYFROM *list = nullptr;
  ASSERT_EQ(VL_queryfrom_create(&list), 0);
  EXPECT_EQ(VL_queryfrom_add_table(list, tables.parcels), 0);
  EXPECT_EQ(VL_queryfrom_add_table(list, tables.owners), 0);
  ASSERT_EQ(list->num_elements, 2);
  EXPECT_EQ(list->join_mode, 2);
  EXPECT_STREQ(list->elements[1].left_table->name, "OWNERS");
  EXPECT_EQ(list->elements[1].right_table, nullptr);
  EXPECT_EQ(VL_queryfrom_add_join_type(list, 1), -385);
  EXPECT_EQ(VL_queryfrom_add_attribute_join_constraint(list, 1, "A = B"), -385);

  VL_QUERYFROM *join = nullptr;
  ASSERT_EQ(VL_queryfrom_create(&join), 0);
  EXPECT_EQ(VL_queryfrom_add_join_type(join, 1), -386);
  EXPECT_EQ(VL_queryfrom_add_join_type(join, 2), -66);
  EXPECT_EQ(VL_queryfrom_add_table(join, tables.parcels), 0);
  EXPECT_EQ(VL_queryfrom_add_attribute_join_constraint(join, 1, "A = B"), -386);
  EXPECT_EQ(VL_queryfrom_add_join_type(join, 1), 0);
  EXPECT_EQ(VL_queryfrom_add_join_type(join, 1), -386); // the second table is due
  EXPECT_EQ(VL_queryfrom_add_table(join, tables.owners), 0);
  EXPECT_EQ(VL_queryfrom_add_table(join, tables.streets), -384);
  EXPECT_EQ(VL_queryfrom_add_attribute_join_constraint(join, 2, "A = B"), -66);
  EXPECT_EQ(VL_queryfrom_add_attribute_join_constraint(join, 1, nullptr), -65);
  EXPECT_EQ(VL_queryfrom_add_attribute_join_constraint(join, 1, ""), -66);
  EXPECT_EQ(VL_queryfrom_add_attribute_join_constraint(join, 1, "PARCELS.OWNER = OWNERS.ID"), 0);
  EXPECT_EQ(VL_queryfrom_add_attribute_join_constraint(join, 1, "A = B"), -386);
  ASSERT_EQ(join->num_elements, 1);
  EXPECT_EQ(join->join_mode, 1);
  const VL_QUERYJOIN &element = join->elements[0];
  EXPECT_STREQ(element.left_table->name, "PARCELS");
  EXPECT_STREQ(element.right_table->name, "OWNERS");
  EXPECT_EQ(element.join_type, 1);
  EXPECT_EQ(element.constraint_type, 1);
  EXPECT_STREQ(element.constraint_spec, "PARCELS.OWNER = OWNERS.ID");
  EXPECT_EQ(VL_queryfrom_add_table(join, tables.streets), 0);
  ASSERT_EQ(join->num_elements, 2);
  EXPECT_STREQ(join->elements[1].left_table->name, "STREETS");
  // The elements hold copies: the caller's tables may go.
  VL_querytable_free(tables.owners);
  tables.owners = nullptr;
  EXPECT_STREQ(join->elements[0].right_table->name, "OWNERS");
  VL_queryfrom_free(list);
  VL_queryfrom_free(join);
}

TEST_F(QueryBuilder, TextsLongerThanTheirFieldsAreRefused)
{
  VL_QUERYTABLE *t = nullptr;
  ASSERT_EQ(VL_querytable_create(&t), 0);
  VL_XMLCONSTRAINT *xml = nullptr;
  ASSERT_EQ(VL_xmlconstraint_create(&xml), 0);
  VL_SHAPESOURCE *source = nullptr;
  ASSERT_EQ(VL_shapesource_create(&source), 0);
  struct Case {
    const char *what;
    std::function<VL_ERROR_CODE()> call;
    VL_ERROR_CODE expected;
  };
  const std::vector<Case> cases = {
      {"table 225", [&] { return VL_querytable_set_name(t, text(225).c_str()); }, 0},
      {"table 226", [&] { return VL_querytable_set_name(t, text(226).c_str()); }, -66},
      {"table empty", [&] { return VL_querytable_set_name(t, ""); }, -66},
      {"table null", [&] { return VL_querytable_set_name(t, nullptr); }, -65},
      {"alias 31", [&] { return VL_querytable_set_alias(t, text(31).c_str()); }, 0},
      {"alias 32", [&] { return VL_querytable_set_alias(t, text(32).c_str()); }, -66},
      {"alias empty", [&] { return VL_querytable_set_alias(t, ""); }, -66},
      {"xml 225 and 31",
       [&] { return VL_xmlconstraint_set_xml_column(xml, text(225).c_str(), text(31).c_str()); },
       0},
      {"xml table 226",
       [&] { return VL_xmlconstraint_set_xml_column(xml, text(226).c_str(), "DOC"); }, -66},
      {"xml column 32", [&] { return VL_xmlconstraint_set_xml_column(xml, "T", text(32).c_str()); },
       -66},
      {"xml column empty", [&] { return VL_xmlconstraint_set_xml_column(xml, "T", ""); }, -66},
      {"xml column null", [&] { return VL_xmlconstraint_set_xml_column(xml, "T", nullptr); }, -65},
      {"source 159 and 31",
       [&] { return VL_shapesource_set_column(source, text(159).c_str(), text(31).c_str()); }, 0},
      {"source empty texts", [&] { return VL_shapesource_set_column(source, "", ""); }, 0},
      {"source table 160",
       [&] { return VL_shapesource_set_column(source, text(160).c_str(), "S"); }, -66},
      {"source column 32", [&] { return VL_shapesource_set_id(source, "T", text(32).c_str(), 3); },
       -66},
      {"source negative id", [&] { return VL_shapesource_set_id(source, "T", "S", -1); }, -66},
  };
  for (const Case &test : cases)
    EXPECT_EQ(test.call(), test.expected) << test.what;
  EXPECT_EQ(std::strlen(t->name), 225u);
  EXPECT_EQ(std::strlen(t->alias), 31u);
  EXPECT_EQ(VL_querytable_set_alias(t, nullptr), 0);
  EXPECT_STREQ(t->alias, "");
  EXPECT_EQ(std::strlen(xml->table), 225u);
  EXPECT_EQ(source->source_type, 0);
  VL_querytable_free(t);
  VL_xmlconstraint_free(xml);
  VL_shapesource_free(source);
}

TEST_F(QueryBuilder, SelectObjectsKeepCopiesOfNamedColumns)
{
  VL_QUERYCOLUMN *column = nullptr;
  ASSERT_EQ(VL_querycolumn_create(&column), 0);
  VL_QUERYSELECT *select = nullptr;
  ASSERT_EQ(VL_queryselect_create(&select), 0);
  EXPECT_EQ(VL_queryselect_add_column(select, column), -66); // no name yet
  EXPECT_EQ(VL_querycolumn_set_name(column, nullptr), -65);
  ASSERT_EQ(VL_querycolumn_set_name(column, "OWNER"), 0);
  EXPECT_EQ(VL_queryselect_add_column(select, column), 0);
  EXPECT_EQ(VL_queryselect_add_column(select, column), 0);
  VL_querycolumn_free(column);
  ASSERT_EQ(select->num_columns, 2);
  EXPECT_STREQ(select->columns[1].name, "OWNER");
  EXPECT_EQ(std::string(select->columns[1].tag), VL_QUERYCOLUMN_TAG);
  VL_queryselect_free(select);
}

TEST_F(QueryBuilder, AttributeConstraintBindsGrowToTheirPosition)
{
  VL_ATTRIBUTECONSTRAINT *attribute = nullptr;
  ASSERT_EQ(VL_attributeconstraint_create(&attribute), 0);
  int32_t value = 4;
  int16_t indicator = 2;
  EXPECT_EQ(VL_attributeconstraint_set_dynamic_bind(attribute, 0, 2, 4, &value, &indicator), -66);
  EXPECT_EQ(VL_attributeconstraint_set_dynamic_bind(attribute, 1, 2, 4, &value, nullptr), -65);
  for (int32_t type : {0, 6, 8, 13, 15})
    EXPECT_EQ(VL_attributeconstraint_set_dynamic_bind(attribute, 1, type, 4, &value, &indicator),
              -53)
        << type;
  EXPECT_EQ(VL_attributeconstraint_set_dynamic_bind(attribute, 3, 12, 40, &value, &indicator), 0);
  EXPECT_EQ(VL_attributeconstraint_set_dynamic_bind(attribute, 1, 2, 4, &value, &indicator), 0);
  ASSERT_EQ(attribute->num_parameters, 3);
  EXPECT_EQ(attribute->param_descs[1].vlm_type, 0); // not bound yet
  EXPECT_EQ(attribute->param_descs[2].vlm_type, 12);
  EXPECT_EQ(attribute->param_values[0].indicator, &indicator);
  EXPECT_EQ(VL_attributeconstraint_set_where_clause(attribute, ""), -66);
  EXPECT_EQ(VL_attributeconstraint_set_where_clause(attribute, nullptr), -65);
  VL_attributeconstraint_free(attribute);
}

// A point shape on a default reference.
struct Point {
  VL_SHAPE *shape = nullptr;
  Point(double x, double y)
  {
    EXPECT_EQ(VL_shape_create(nullptr, &shape), 0);
    const VL_POINT point{x, y};
    EXPECT_EQ(GkShapeGeneratePoint(1, &point, nullptr, nullptr, &shape->geometry), GK_SUCCESS);
  }
  ~Point()
  {
    VL_shape_free(shape);
  }
};

TEST_F(QueryBuilder, SpatialConstraintChecksAndTheirShapeSources)
{
  VL_SPATIALCONSTRAINT *spatial = nullptr;
  ASSERT_EQ(VL_spatialconstraint_create(&spatial), 0);
  EXPECT_EQ(VL_spatialconstraint_set_entity_type(spatial, 0x40008), 0);
  EXPECT_EQ(VL_spatialconstraint_set_entity_type(spatial, 0x40000), -31);
  EXPECT_EQ(VL_spatialconstraint_set_entity_type(spatial, 0x80008), -31);
  EXPECT_EQ(spatial->entity_type, 0x40008);

  VL_SHAPESOURCE *source = nullptr;
  ASSERT_EQ(VL_shapesource_create(&source), 0);
  EXPECT_EQ(source->envelope.minx, 9.999e35);
  EXPECT_EQ(source->envelope.maxy, -9.999e35);
  EXPECT_EQ(VL_spatialconstraint_set_predicate(spatial, 14, nullptr, source), -30);
  EXPECT_EQ(VL_spatialconstraint_set_predicate(spatial, 16, nullptr, source), -65);
  EXPECT_EQ(VL_spatialconstraint_set_predicate(spatial, 16, "G1 IN G2", nullptr), -382);
  EXPECT_EQ(VL_spatialconstraint_set_predicate(spatial, 16, "G1 IN G2", source), 0);
  EXPECT_EQ(VL_spatialconstraint_set_predicate(spatial, 13, "", source), 0);
  EXPECT_STREQ(spatial->optional_filter, "G1 IN G2");
  EXPECT_EQ(spatial->predicate, 13);

  // A source whose envelope is still the empty one leaves the primary
  // filter's envelope; a kept shape makes its type 3.
  ASSERT_EQ(VL_shapesource_set_column(source, "PARCELS", "SHAPE"), 0);
  EXPECT_EQ(VL_spatialconstraint_set_shapesource(spatial, source), 0);
  EXPECT_EQ(spatial->primary_filter->source_type, 0);
  EXPECT_EQ(spatial->primary_filter->envelope.minx, 9.999e35);
  EXPECT_STREQ(spatial->primary_filter->table, "PARCELS");

  Point point(3, 4);
  const VL_ENVELOPE box{0, 0, 10, 10};
  ASSERT_EQ(VL_shapesource_set_envelope(source, &box), 0);
  EXPECT_EQ(VL_shapesource_set_shape(source, nullptr), -65);
  ASSERT_EQ(VL_shapesource_set_shape(source, point.shape), 0);
  EXPECT_EQ(VL_shapesource_set_shape(source, point.shape), -380);
  EXPECT_EQ(source->source_type, 3);
  ASSERT_EQ(source->num_shapes, 1);
  EXPECT_NE(source->shapes[0]->compressed, nullptr);
  EXPECT_NE(source->shapes[0]->geometry.coordRef->text, nullptr);
  EXPECT_EQ(VL_spatialconstraint_set_shapesource(spatial, source), 0);
  EXPECT_EQ(spatial->primary_filter->source_type, 3);
  EXPECT_EQ(spatial->primary_filter->envelope.maxx, 10);
  ASSERT_EQ(spatial->primary_filter->num_shapes, 1);
  EXPECT_EQ(spatial->primary_filter->shapes[0]->geometry.numPoints, 1);
  VL_shapesource_free(source);
  VL_spatialconstraint_free(spatial);
}

TEST_F(QueryBuilder, WhereObjectsKeepOneConstraintOfEachKindAndOnePerXmlColumn)
{
  VL_QUERYWHERE *where = nullptr;
  ASSERT_EQ(VL_querywhere_create(&where), 0);
  VL_ATTRIBUTECONSTRAINT *first = nullptr;
  VL_ATTRIBUTECONSTRAINT *second = nullptr;
  ASSERT_EQ(VL_attributeconstraint_create(&first), 0);
  ASSERT_EQ(VL_attributeconstraint_create(&second), 0);
  int16_t indicator = 2;
  ASSERT_EQ(VL_attributeconstraint_set_where_clause(first, "A = ?"), 0);
  ASSERT_EQ(VL_attributeconstraint_set_dynamic_bind(first, 1, 2, 4, nullptr, &indicator), 0);
  ASSERT_EQ(VL_attributeconstraint_set_where_clause(second, "B = 2"), 0);
  EXPECT_EQ(VL_querywhere_set_attribute_constraint(where, first), 0);
  EXPECT_EQ(VL_querywhere_set_attribute_constraint(where, second), 0);
  ASSERT_EQ(where->num_constraints, 1);
  EXPECT_STREQ(where->constraints[0].constraint.attribute.where_clause, "B = 2");
  EXPECT_EQ(where->constraints[0].constraint.attribute.num_parameters, 0);

  VL_XMLCONSTRAINT *xml = nullptr;
  ASSERT_EQ(VL_xmlconstraint_create(&xml), 0);
  ASSERT_EQ(VL_xmlconstraint_set_xml_column(xml, "DOCS", "BODY"), 0);
  EXPECT_EQ(VL_querywhere_set_xml_constraint(where, xml), -66); // no expression
  ASSERT_EQ(VL_xmlconstraint_set_xpath_constraint(xml, "/a"), 0);
  EXPECT_EQ(VL_querywhere_set_xml_constraint(where, xml), 0);
  ASSERT_EQ(VL_xmlconstraint_set_xpath_constraint(xml, "/b"), 0);
  EXPECT_EQ(VL_querywhere_set_xml_constraint(where, xml), 0);
  ASSERT_EQ(VL_xmlconstraint_set_xml_column(xml, "DOCS", "TITLE"), 0);
  EXPECT_EQ(VL_querywhere_set_xml_constraint(where, xml), 0);
  ASSERT_EQ(where->num_constraints, 3);
  EXPECT_STREQ(where->constraints[1].constraint.xml.xpath_expr, "/b");
  EXPECT_STREQ(where->constraints[2].constraint.xml.column, "TITLE");

  EXPECT_EQ(VL_querywhere_set_raster_constraint(where, nullptr), -83);
  EXPECT_EQ(VL_querywhere_set_raster_constraint(nullptr, nullptr), -83);
  EXPECT_EQ(where->num_constraints, 3);
  VL_attributeconstraint_free(first);
  VL_attributeconstraint_free(second);
  VL_xmlconstraint_free(xml);
  VL_querywhere_free(where);
}

TEST_F(QueryBuilder, QueryInformationKeepsWholeCopiesOfTheParts)
{
  VL_QUERYINFO *info = nullptr;
  ASSERT_EQ(VL_queryinfo_create(&info), 0);
  Tables tables;
  VL_QUERYFROM *from = nullptr;
  ASSERT_EQ(VL_queryfrom_create(&from), 0);
  ASSERT_EQ(VL_queryfrom_add_table(from, tables.parcels), 0);
  ASSERT_EQ(VL_queryfrom_add_join_type(from, 1), 0);
  ASSERT_EQ(VL_queryfrom_add_table(from, tables.owners), 0);
  ASSERT_EQ(VL_queryfrom_add_attribute_join_constraint(from, 1, "P.O = O.ID"), 0);
  VL_QUERYSELECT *select = nullptr;
  VL_QUERYCOLUMN *column = nullptr;
  ASSERT_EQ(VL_queryselect_create(&select), 0);
  ASSERT_EQ(VL_querycolumn_create(&column), 0);
  ASSERT_EQ(VL_querycolumn_set_name(column, "AREA"), 0);
  ASSERT_EQ(VL_queryselect_add_column(select, column), 0);

  VL_QUERYWHERE *where = nullptr;
  ASSERT_EQ(VL_querywhere_create(&where), 0);
  VL_SPATIALCONSTRAINT *spatial = nullptr;
  VL_SHAPESOURCE *source = nullptr;
  ASSERT_EQ(VL_spatialconstraint_create(&spatial), 0);
  ASSERT_EQ(VL_shapesource_create(&source), 0);
  {
    Point point(1, 2);
    ASSERT_EQ(VL_shapesource_set_shape(source, point.shape), 0);
  }
  ASSERT_EQ(VL_spatialconstraint_set_predicate(spatial, 16, "G1 IN G2", source), 0);
  ASSERT_EQ(VL_querywhere_set_spatial_constraint(where, spatial), 0);
  VL_ATTRIBUTECONSTRAINT *attribute = nullptr;
  ASSERT_EQ(VL_attributeconstraint_create(&attribute), 0);
  int16_t indicator = 2;
  ASSERT_EQ(VL_attributeconstraint_set_where_clause(attribute, "AREA > ?"), 0);
  ASSERT_EQ(VL_attributeconstraint_set_dynamic_bind(attribute, 1, 4, 8, nullptr, &indicator), 0);
  ASSERT_EQ(VL_querywhere_set_attribute_constraint(where, attribute), 0);

  EXPECT_EQ(VL_queryinfo_set_select(info, reinterpret_cast<VL_QUERYSELECT *>(from)), -381);
  EXPECT_EQ(VL_queryinfo_set_where(nullptr, where), -259);
  ASSERT_EQ(VL_queryinfo_set_select(info, select), 0);
  ASSERT_EQ(VL_queryinfo_set_from(info, from), 0);
  ASSERT_EQ(VL_queryinfo_set_where(info, where), 0);
  // Everything the caller made may go now.
  VL_queryselect_free(select);
  VL_querycolumn_free(column);
  VL_queryfrom_free(from);
  VL_querywhere_free(where);
  VL_spatialconstraint_free(spatial);
  VL_shapesource_free(source);
  VL_attributeconstraint_free(attribute);

  ASSERT_EQ(info->select_info.num_columns, 1);
  EXPECT_STREQ(info->select_info.columns[0].name, "AREA");
  ASSERT_EQ(info->from_info.num_elements, 1);
  EXPECT_EQ(info->from_info.join_mode, 1);
  EXPECT_STREQ(info->from_info.elements[0].right_table->name, "OWNERS");
  EXPECT_STREQ(info->from_info.elements[0].constraint_spec, "P.O = O.ID");
  ASSERT_EQ(info->where_info.num_constraints, 2);
  const VL_SPATIALCONSTRAINT &kept = info->where_info.constraints[0].constraint.spatial;
  EXPECT_STREQ(kept.optional_filter, "G1 IN G2");
  ASSERT_NE(kept.secondary_filter, nullptr);
  ASSERT_EQ(kept.secondary_filter->num_shapes, 1);
  EXPECT_EQ(kept.secondary_filter->shapes[0]->geometry.numPoints, 1);
  EXPECT_NE(kept.secondary_filter->shapes[0]->compressed, nullptr);
  const VL_ATTRIBUTECONSTRAINT &kept_attribute =
      info->where_info.constraints[1].constraint.attribute;
  EXPECT_STREQ(kept_attribute.where_clause, "AREA > ?");
  ASSERT_EQ(kept_attribute.num_parameters, 1);
  EXPECT_EQ(kept_attribute.param_values[0].indicator, &indicator);

  // NULL empties a part.
  EXPECT_EQ(VL_queryinfo_set_from(info, nullptr), 0);
  EXPECT_EQ(info->from_info.num_elements, 0);
  EXPECT_EQ(info->from_info.elements, nullptr);
  VL_queryinfo_free(info);
}

} // namespace

} // namespace query_builder_test

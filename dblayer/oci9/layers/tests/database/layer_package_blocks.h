// The block the layer definition writers send to insert a layer, and the
// values of a block's placeholders bound by kind, for tests that write
// layers through the server package.
#pragma once

#include <string>
#include <vector>

#include "core/db_sda.h"
#include "core/package_call.h"

namespace vlmdb::test
{

inline constexpr const char *kEnd = " :sql_code := vlm.vlm_util.VL_SUCCESS; EXCEPTION WHEN OTHERS THEN "
                             ":sql_code := SQLCODE; :error_string := SQLERRM; END;";

inline const std::string kInsertBlock =
    std::string("DECLARE layer  vlm.layers_util.layer_record_t; gcol   "
                "vlm.layers_util.geocol_record_t;BEGIN /* Velmor plsql */ layer.layer_id           "
                ":= :layer_id; layer.description        := :description; layer.database_name      "
                ":= :database_name; layer.table_name         := :table_name; layer.owner          "
                "    := :owner; layer.spatial_column     := :spatial_column; layer.eflags         "
                "    := :eflags; layer.layer_mask         := :layer_mask; layer.gsize1            "
                " := :gsize1; layer.gsize2             := :gsize2; layer.gsize3             := "
                ":gsize3; layer.minx               := :minx; layer.miny               := :miny; "
                "layer.maxx               := :maxx; layer.maxy               := :maxy; layer.cdate "
                "             := :cdate; layer.layer_config       := :layer_config; "
                "layer.optimal_array_size := :optimal_array_size; layer.stats_date         := "
                ":stats_date; layer.minimum_id         := :minimum_id; layer.srid               := "
                ":srid; layer.base_layer_id      := :base_layer_id; layer.minz               := "
                ":minz; layer.minm               := :minm; layer.maxz               := :maxz; "
                "layer.maxm               := :maxm; gcol.f_table_catalog     := "
                ":f_table_catalog;gcol.f_table_schema      := :f_table_schema;gcol.f_table_name    "
                "    := :f_table_name;gcol.f_geometry_column   := :f_geometry_column;gcol.g_table_"
                "catalog     := :g_table_catalog;gcol.g_table_schema      := "
                ":g_table_schema;gcol.g_table_name        := :gcol_table_name;gcol.storage_type    "
                "    := :storage_type;gcol.geometry_type       := :geometry_type;gcol.coord_"
                "dimension     := :coord_dimension;gcol.max_ppr             := "
                ":max_ppr;gcol.srid                := :gcol_srid;vlm.layers_util.insert_layer "
                "(layer,gcol,:g_table_name);") +
    kEnd;

// Values of a block's placeholders, bound as their kinds; a name without a
// value is bound NULL.
class Block
{
public:
  Block &integer(const char *name, int32_t value)
  {
    values_.push_back({name, SQLT_INT, std::to_string(value), value, 0, false});
    return *this;
  }
  Block &number(const char *name, double value)
  {
    values_.push_back({name, SQLT_FLT, "", 0, value, false});
    return *this;
  }
  Block &text(const char *name, const std::string &value)
  {
    values_.push_back({name, SQLT_CHR, value, 0, 0, false});
    return *this;
  }
  Block &null(const char *name, uint16_t type = SQLT_INT)
  {
    values_.push_back({name, type, "", 0, 0, true});
    return *this;
  }
  VL_ERROR_CODE call(DB_INSTANCE *instance, const std::string &block)
  {
    std::vector<DB_PACKAGE_BIND> binds;
    for (Value &v : values_) {
      void *at = v.type == SQLT_INT   ? static_cast<void *>(&v.integer)
                 : v.type == SQLT_FLT ? static_cast<void *>(&v.number)
                                      : static_cast<void *>(v.text.data());
      const int32_t size = v.type == SQLT_INT   ? 4
                           : v.type == SQLT_FLT ? 8
                                                : static_cast<int32_t>(v.text.size());
      v.indicator = v.is_null ? -1 : 0;
      binds.push_back({v.name, at, size, v.type, nullptr, &v.indicator});
    }
    return db_package_call(instance, block.c_str(), binds.data(),
                           static_cast<int32_t>(binds.size()), "Error executing stored procedure");
  }

private:
  struct Value {
    const char *name;
    uint16_t type;
    std::string text;
    int32_t integer;
    double number;
    bool is_null;
    int16_t indicator = 0;
  };
  std::vector<Value> values_;
};

// A layer of `owner`.`table` with its spatial column SHAPE in the feature
// table F<id> and srid 1.
inline Block insert_values(int32_t id, const std::string &owner, const std::string &table)
{
  Block b;
  b.integer(":layer_id", id).text(":description", "roads").null(":database_name", SQLT_CHR);
  b.text(":table_name", table).text(":owner", owner).text(":spatial_column", "SHAPE");
  b.integer(":eflags", 0x01000012).integer(":layer_mask", 0);
  b.number(":gsize1", 100).number(":gsize2", 0).number(":gsize3", 0);
  b.number(":minx", 0).number(":miny", 0).number(":maxx", 10).number(":maxy", 10);
  b.integer(":cdate", 1000).null(":layer_config", SQLT_CHR).null(":optimal_array_size");
  b.null(":stats_date").integer(":minimum_id", 1).integer(":srid", 1);
  b.integer(":base_layer_id", 0).null(":minz", SQLT_FLT).null(":minm", SQLT_FLT);
  b.null(":maxz", SQLT_FLT).null(":maxm", SQLT_FLT).null(":f_table_catalog", SQLT_CHR);
  b.text(":f_table_schema", owner).text(":f_table_name", table);
  b.text(":f_geometry_column", "SHAPE").null(":g_table_catalog", SQLT_CHR);
  b.text(":g_table_schema", owner).text(":gcol_table_name", "F" + std::to_string(id));
  b.integer(":storage_type", 2).integer(":geometry_type", 5).integer(":coord_dimension", 2);
  b.null(":max_ppr").integer(":gcol_srid", 1).text(":g_table_name", "F" + std::to_string(id));
  return b;
}

} // namespace vlmdb::test

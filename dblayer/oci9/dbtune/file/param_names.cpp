// The table of parameter names.
#include "dbtune/file/param_names.h"

#include <cstddef>
#include <cstring>
#include <strings.h>

#include "dbtune/layer_config.h"
#include "dbtune/logfile_config.h"
#include "dbtune/readers/raster_config.h"

namespace vlmdb::dbtune
{
namespace
{

using enum ValueClass;
using enum Target;

constexpr int32_t kAny = INT32_MAX;

#define LAYER(field) offsetof(DB_LAYER_CONFIG, field), sizeof(DB_LAYER_CONFIG::field)
#define LOGFILE(field) offsetof(DB_LOGFILE_CONFIG, field), sizeof(DB_LOGFILE_CONFIG::field)
#define RASTER(field) offsetof(DB_RASTER_CONFIG, field), sizeof(DB_RASTER_CONFIG::field)
#define CLAUSE(record, field) {#field, ConfigString, record, record##_FIELD(field), 0, 0, 0, 0, true}
#define Layer_FIELD(field) LAYER(field)
#define Logfile_FIELD(field) LOGFILE(field)
#define Raster_FIELD(field) RASTER(field)
#define SystemTable_FIELD(field) LAYER(field)
#define TEXT(name) {name, ConfigString, None, 0, 0, 0, 0, 0, 0, true}
#define NUMBER(field, second, low, high) {#field, Integer, Layer, LAYER(field), second, low, high, 0, true}
#define REAL(name) {name, Real, Layer, 0, 0, 0, 0, 0, 0, true}
#define WORD(name, cls) {name, cls, Layer, 0, 0, 0, 0, 0, 0, true}
#define OLD_WORD(record, field) {#field, OldWord, record, record##_FIELD(field), 0, 0, 0, 0, true}
#define OLD_NUMBER(record, field, low, high, prefix)                                              \
  {#field, OldInteger, record, record##_FIELD(field), 0, low, high, prefix, true}
#define OLD_MAXX(record, field) {#field, OldMaxExtents, record, record##_FIELD(field), 0, 0, 0, 0, true}

// One old per-table group: the values every group has.
#define OLD_GROUP(record, g, pctfre_prefix)                                                        \
  OLD_WORD(record, g##_TBLSP), OLD_WORD(record, g##_INIT), OLD_WORD(record, g##_NEXT),             \
      OLD_NUMBER(record, g##_MINX, 1, kAny, 0), OLD_MAXX(record, g##_MAXX),                        \
      OLD_NUMBER(record, g##_PCTI, 0, kAny, 0), OLD_NUMBER(record, g##_ITRANS, 1, 255, 0),         \
      OLD_NUMBER(record, g##_MAXTRS, 1, 255, 0),                                                   \
      OLD_NUMBER(record, g##_PCTFRE, 0, 99, pctfre_prefix),                                        \
      OLD_NUMBER(record, g##_PCTUSD, 0, 99, 0)

constexpr ParamName kNames[] = {
    CLAUSE(Layer, F_STORAGE), CLAUSE(Layer, F_INDEX_FID), CLAUSE(Layer, F_INDEX_AREA),
    CLAUSE(Layer, F_INDEX_LEN), CLAUSE(Layer, F_INDEX_1), CLAUSE(Layer, S_STORAGE),
    CLAUSE(Layer, S_INDEX_ALL), CLAUSE(Layer, S_INDEX_SP_FID), CLAUSE(Layer, S_INDEX_1),
    CLAUSE(Layer, S_INDEX_2), CLAUSE(Layer, B_STORAGE), CLAUSE(Layer, B_INDEX_ROWID),
    CLAUSE(Layer, B_INDEX_SHAPE), CLAUSE(Layer, B_INDEX_USER), CLAUSE(Layer, B_INDEX_XML),
    {"B_INDEX_RASTER", ConfigString, Layer, LAYER(B_INDEX_RASTER), 0, 0, 0, 0, false},
    CLAUSE(Layer, B_INDEX_1), CLAUSE(Layer, A_STORAGE), CLAUSE(Layer, A_INDEX_ROWID),
    CLAUSE(Layer, A_INDEX_SHAPE), CLAUSE(Layer, A_INDEX_STATEID), CLAUSE(Layer, A_INDEX_USER),
    CLAUSE(Layer, A_INDEX_XML),
    {"A_INDEX_RASTER", ConfigString, Layer, LAYER(A_INDEX_RASTER), 0, 0, 0, 0, false},
    CLAUSE(Layer, A_INDEX_1), CLAUSE(Layer, A_INDEX_2), CLAUSE(Layer, D_STORAGE),
    CLAUSE(Layer, D_INDEX_STATE_ROWID), CLAUSE(Layer, D_INDEX_DELETED_AT), CLAUSE(Layer, D_INDEX_1),
    CLAUSE(Layer, D_INDEX_2), CLAUSE(Layer, SDO_INDEX_SHAPE), CLAUSE(Layer, SDO_INDEX_1),
    CLAUSE(Layer, XML_DOC_INDEX), CLAUSE(Layer, XML_DOC_STORAGE),
    CLAUSE(Layer, XML_DOC_UNCOMPRESSED_TYPE), CLAUSE(Layer, XML_DOC_TEXT_TYPE),
    CLAUSE(Layer, XML_DOC_MODE), CLAUSE(Layer, XML_DOC_LOB_STORAGE),
    CLAUSE(Layer, XML_DOC_VAL_LOB_STORAGE), CLAUSE(Layer, XML_IDX_STORAGE),
    CLAUSE(Layer, XML_IDX_INDEX_PK), CLAUSE(Layer, XML_IDX_INDEX_ID),
    CLAUSE(Layer, XML_IDX_INDEX_TAG), CLAUSE(Layer, XML_IDX_INDEX_DOUBLE),
    CLAUSE(Layer, XML_IDX_INDEX_TEXT), CLAUSE(Layer, XML_IDX_TEXT_UPDATE_METHOD),
    CLAUSE(Layer, XML_IDX_TEXT_UPDATE_MEMORY), CLAUSE(Layer, XML_IDX_TEXT_TAG_STORAGE),
    CLAUSE(SystemTable, STATES_TABLE), CLAUSE(SystemTable, STATES_INDEX),
    CLAUSE(SystemTable, STATE_LINEAGES_TABLE), CLAUSE(SystemTable, STATE_LINEAGES_INDEX),
    CLAUSE(SystemTable, VERSIONS_TABLE), CLAUSE(SystemTable, VERSIONS_INDEX),
    CLAUSE(SystemTable, MVTABLES_MODIFIED_TABLE), CLAUSE(SystemTable, MVTABLES_MODIFIED_INDEX),
    CLAUSE(SystemTable, XML_INDEX_TAGS_TABLE), CLAUSE(SystemTable, XML_INDEX_TAGS_INDEX),
    CLAUSE(Logfile, LF_STORAGE), CLAUSE(Logfile, LF_INDEXES), CLAUSE(Logfile, LD_STORAGE),
    CLAUSE(Logfile, LD_INDEX_DATA_ID), CLAUSE(Logfile, LD_INDEX_ROWID), CLAUSE(Logfile, LD_INDEX_1),
    CLAUSE(Logfile, LD_INDEX_2),
    {"SESSION_TEMP_TABLE", ConfigString, SessionTempTable, 0, 0, 0, 0, 0, 0, true},
    CLAUSE(Logfile, SESSION_STORAGE), CLAUSE(Logfile, SESSION_INDEX), CLAUSE(Raster, RAS_STORAGE),
    CLAUSE(Raster, RAS_INDEX_ID), CLAUSE(Raster, RAS_INDEX_1), CLAUSE(Raster, BND_STORAGE),
    CLAUSE(Raster, BND_INDEX_ID), CLAUSE(Raster, BND_INDEX_COMPOSITE), CLAUSE(Raster, BND_INDEX_1),
    CLAUSE(Raster, BND_INDEX_2), CLAUSE(Raster, AUX_STORAGE), CLAUSE(Raster, AUX_INDEX_COMPOSITE),
    CLAUSE(Raster, AUX_INDEX_1), CLAUSE(Raster, BLK_STORAGE), CLAUSE(Raster, BLK_INDEX_COMPOSITE),
    CLAUSE(Raster, BLK_INDEX_1), CLAUSE(Raster, RASTER_BINARY_TYPE), TEXT("COMMENT"),
    TEXT("UI_TEXT"), TEXT("UI_NETWORK_TEXT"),
    {"UI_TOPOLOGY_TEXT", ConfigString, None, 0, 0, 0, 0, 0, 0, false},
    TEXT("COMPRESS_ROLLBACK_SEGMENT"),

    WORD("GEOMETRY_STORAGE", Word), WORD("ATTRIBUTE_BINARY", Word), WORD("SDO_DIMNAME_1", Word),
    WORD("SDO_DIMNAME_2", Word), WORD("SDO_DIMNAME_3", Word), WORD("SDO_DIMNAME_4", Word),
    WORD("SDO_TABLESPACE", Word), WORD("SDO_VERIFY", KeywordSet),
    WORD("VERIFY_GEOMETRY", KeywordSet), WORD("SDO_INDEX", KeywordSet),
    WORD("SDO_LAYER_GTYPE", KeywordSet),

    NUMBER(SDO_ORDCNT, offsetof(DB_LAYER_CONFIG, ORDCNT), 1, kAny),
    NUMBER(SDO_SRID, 0, 1, kAny), NUMBER(ORDCNT, 0, 1, kAny), NUMBER(TESSELLATION, 0, 1, kAny),
    NUMBER(SDO_PCTINCREASE, 0, 0, 99), NUMBER(SDO_BTREE_PCTINCREASE, 0, 0, 99),
    NUMBER(SDO_LEVEL, 0, INT32_MIN, kAny), NUMBER(SDO_VLMGRID_LEVEL1, 0, INT32_MIN, kAny),
    NUMBER(SDO_VLMGRID_LEVEL2, 0, INT32_MIN, kAny), NUMBER(SDO_VLMGRID_LEVEL3, 0, INT32_MIN, kAny),
    NUMBER(SDO_NUMTILES, offsetof(DB_LAYER_CONFIG, TESSELLATION), INT32_MIN, kAny),
    NUMBER(SDO_MAXLEVEL, 0, INT32_MIN, kAny), NUMBER(SDO_COMMIT_INTERVAL, 0, INT32_MIN, kAny),
    NUMBER(SDO_INITIAL, 0, INT32_MIN, kAny), NUMBER(SDO_NEXT, 0, INT32_MIN, kAny),
    NUMBER(SDO_MINEXTENTS, 0, INT32_MIN, kAny), NUMBER(SDO_MAXEXTENTS, 0, INT32_MIN, kAny),
    NUMBER(SDO_BTREE_INITIAL, 0, INT32_MIN, kAny), NUMBER(SDO_BTREE_NEXT, 0, INT32_MIN, kAny),

    REAL("SDO_LB_1"), REAL("SDO_LB_2"), REAL("SDO_LB_3"), REAL("SDO_LB_4"), REAL("SDO_UB_1"),
    REAL("SDO_UB_2"), REAL("SDO_UB_3"), REAL("SDO_UB_4"), REAL("SDO_TOLERANCE_1"),
    REAL("SDO_TOLERANCE_2"), REAL("SDO_TOLERANCE_3"), REAL("SDO_TOLERANCE_4"), REAL("DIM_X_LOWER"),
    REAL("DIM_X_UPPER"), REAL("DIM_Y_LOWER"), REAL("DIM_Y_UPPER"), REAL("DIM_TOLERANCE"),

    OLD_GROUP(Layer, F, 8), OLD_WORD(Layer, F_IX1_INIT), OLD_WORD(Layer, F_IX1_NEXT),
    OLD_NUMBER(Layer, F_IX1_PCTFRE, 0, 99, 12), OLD_GROUP(Layer, A, 8),
    OLD_WORD(Layer, A_IX1_INIT), OLD_WORD(Layer, A_IX1_NEXT), OLD_GROUP(Layer, S, 8),
    OLD_WORD(Layer, S_IX1_INIT), OLD_WORD(Layer, S_IX1_NEXT), OLD_WORD(Layer, S_IX2_INIT),
    OLD_WORD(Layer, S_IX2_NEXT), OLD_WORD(Layer, N_TBLSP), OLD_WORD(Layer, N_INIT),
    OLD_WORD(Layer, N_NEXT), OLD_NUMBER(Layer, N_MINX, 1, kAny, 0),
    OLD_NUMBER(Layer, N_MAXX, 1, kAny, 0), OLD_NUMBER(Layer, N_PCTI, 0, kAny, 0),
    OLD_NUMBER(Layer, N_ITRANS, 1, 255, 0), OLD_NUMBER(Layer, N_MAXTRS, 1, 255, 0),
    OLD_NUMBER(Layer, N_PCTFRE, 0, 99, 8), OLD_NUMBER(Layer, N_PCTUSD, 0, 99, 0),
    OLD_WORD(Layer, N_IX1_INIT), OLD_WORD(Layer, N_IX1_NEXT), OLD_GROUP(Logfile, LF, 9),
    OLD_GROUP(Logfile, LD, 9), OLD_WORD(Logfile, LD_IX1_INIT), OLD_WORD(Logfile, LD_IX1_NEXT),
    OLD_WORD(Logfile, LD_IX2_INIT), OLD_WORD(Logfile, LD_IX2_NEXT),
    OLD_WORD(Layer, DSET_TABLESPACE), OLD_WORD(Layer, TEMP_TABLESPACE), OLD_WORD(Layer, F_CLSTR),
    {"INDEX_TABLESPACE", OldWord, IndexTablespace, 0, 0, 0, 0, 0, 0, true},
};

#undef LAYER
#undef LOGFILE
#undef RASTER
#undef CLAUSE
#undef Layer_FIELD
#undef Logfile_FIELD
#undef Raster_FIELD
#undef SystemTable_FIELD
#undef TEXT
#undef NUMBER
#undef REAL
#undef WORD
#undef OLD_WORD
#undef OLD_NUMBER
#undef OLD_MAXX
#undef OLD_GROUP

bool matches(const ParamName &entry, const char *name)
{
  if (entry.prefix_length != 0)
    return strncasecmp(entry.name, name, entry.prefix_length) == 0 &&
           std::strlen(name) >= entry.prefix_length;
  return strcasecmp(entry.name, name) == 0;
}

} // namespace

std::span<const ParamName> param_names()
{
  return kNames;
}

const ParamName *find_param_name(const char *name)
{
  for (const ParamName &entry : kNames) {
    if (matches(entry, name))
      return &entry;
  }
  return nullptr;
}

} // namespace vlmdb::dbtune

int32_t S_is_dbtune_param_name(const char *name)
{
  if (strcasecmp(name, "END") == 0)
    return 1;
  const vlmdb::dbtune::ParamName *entry = vlmdb::dbtune::find_param_name(name);
  return entry && entry->ends_string ? 1 : 0;
}

int32_t S_is_quoted_dbtune_param(const char *name)
{
  using vlmdb::dbtune::ValueClass;
  const vlmdb::dbtune::ParamName *entry = vlmdb::dbtune::find_param_name(name);
  if (!entry || entry->prefix_length != 0)
    return 0;
  switch (entry->value_class) {
  case ValueClass::ConfigString:
    return strcasecmp(name, "B_INDEX_RASTER") != 0 && strcasecmp(name, "A_INDEX_RASTER") != 0 &&
           strcasecmp(name, "SESSION_TEMP_TABLE") != 0;
  case ValueClass::Word:
    return strcasecmp(name, "SDO_TABLESPACE") != 0;
  case ValueClass::KeywordSet:
    return 1;
  default:
    return 0;
  }
}

// The reader of the layer storage record.
#include "dbtune/layer_config.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <strings.h>

#include "dbtune/layer_config_values.h"
#include "dbtune/readers/keyword_rows.h"

namespace
{

using vlmdb::dbtune::attribute_binary_type;
using vlmdb::dbtune::first_word;
using vlmdb::dbtune::integer_in;
using vlmdb::dbtune::real_in;
using vlmdb::dbtune::truth_in;

constexpr const char *kDefaults = "DEFAULTS";
constexpr const char *kDataDictionary = "DATA_DICTIONARY";
constexpr double kUnsetReal = -1.0;
constexpr int32_t kUnsetInteger = -1;

struct Field {
  const char *name;
  std::size_t offset;
  std::size_t size;
};

#define VLM_LAYER_CONFIG_FIELD(field)                                                              \
  Field                                                                                            \
  {                                                                                                \
#field, offsetof(DB_LAYER_CONFIG, field), sizeof(DB_LAYER_CONFIG::field)                       \
  }

// Parameters whose configuration string is copied as it stands.
constexpr Field kCopied[] = {
    VLM_LAYER_CONFIG_FIELD(F_STORAGE),
    VLM_LAYER_CONFIG_FIELD(F_INDEX_FID),
    VLM_LAYER_CONFIG_FIELD(F_INDEX_AREA),
    VLM_LAYER_CONFIG_FIELD(F_INDEX_LEN),
    VLM_LAYER_CONFIG_FIELD(S_STORAGE),
    VLM_LAYER_CONFIG_FIELD(S_INDEX_ALL),
    VLM_LAYER_CONFIG_FIELD(S_INDEX_SP_FID),
    VLM_LAYER_CONFIG_FIELD(B_STORAGE),
    VLM_LAYER_CONFIG_FIELD(B_INDEX_ROWID),
    VLM_LAYER_CONFIG_FIELD(B_INDEX_SHAPE),
    VLM_LAYER_CONFIG_FIELD(B_INDEX_USER),
    VLM_LAYER_CONFIG_FIELD(B_INDEX_XML),
    VLM_LAYER_CONFIG_FIELD(B_INDEX_RASTER),
    VLM_LAYER_CONFIG_FIELD(A_STORAGE),
    VLM_LAYER_CONFIG_FIELD(A_INDEX_ROWID),
    VLM_LAYER_CONFIG_FIELD(A_INDEX_SHAPE),
    VLM_LAYER_CONFIG_FIELD(A_INDEX_STATEID),
    VLM_LAYER_CONFIG_FIELD(A_INDEX_USER),
    VLM_LAYER_CONFIG_FIELD(A_INDEX_XML),
    VLM_LAYER_CONFIG_FIELD(A_INDEX_RASTER),
    VLM_LAYER_CONFIG_FIELD(D_STORAGE),
    VLM_LAYER_CONFIG_FIELD(D_INDEX_STATE_ROWID),
    VLM_LAYER_CONFIG_FIELD(D_INDEX_DELETED_AT),
    VLM_LAYER_CONFIG_FIELD(XML_DOC_INDEX),
    VLM_LAYER_CONFIG_FIELD(XML_DOC_STORAGE),
    VLM_LAYER_CONFIG_FIELD(XML_DOC_TEXT_TYPE),
    VLM_LAYER_CONFIG_FIELD(XML_DOC_MODE),
    VLM_LAYER_CONFIG_FIELD(XML_DOC_LOB_STORAGE),
    VLM_LAYER_CONFIG_FIELD(XML_DOC_VAL_LOB_STORAGE),
    VLM_LAYER_CONFIG_FIELD(XML_IDX_STORAGE),
    VLM_LAYER_CONFIG_FIELD(XML_IDX_INDEX_PK),
    VLM_LAYER_CONFIG_FIELD(XML_IDX_INDEX_ID),
    VLM_LAYER_CONFIG_FIELD(XML_IDX_INDEX_TAG),
    VLM_LAYER_CONFIG_FIELD(XML_IDX_INDEX_DOUBLE),
    VLM_LAYER_CONFIG_FIELD(XML_IDX_INDEX_TEXT),
    VLM_LAYER_CONFIG_FIELD(XML_IDX_TEXT_UPDATE_METHOD),
    VLM_LAYER_CONFIG_FIELD(XML_IDX_TEXT_UPDATE_MEMORY),
    VLM_LAYER_CONFIG_FIELD(XML_IDX_TEXT_TAG_STORAGE),
    VLM_LAYER_CONFIG_FIELD(SDO_INDEX_SHAPE),
};

// Words set by their own rules, merged like the copied strings.
constexpr Field kWords[] = {
    VLM_LAYER_CONFIG_FIELD(XML_DOC_UNCOMPRESSED_TYPE), VLM_LAYER_CONFIG_FIELD(GEOMETRY_STORAGE),
    VLM_LAYER_CONFIG_FIELD(ATTRIBUTE_BINARY),          VLM_LAYER_CONFIG_FIELD(SDO_INDEX),
    VLM_LAYER_CONFIG_FIELD(SDO_LAYER_GTYPE),
};

// The system tables' clauses, read from DATA_DICTIONARY rows only.
constexpr Field kSystemTables[] = {
    VLM_LAYER_CONFIG_FIELD(STATE_LINEAGES_TABLE),
    VLM_LAYER_CONFIG_FIELD(STATE_LINEAGES_INDEX),
    VLM_LAYER_CONFIG_FIELD(STATES_TABLE),
    VLM_LAYER_CONFIG_FIELD(STATES_INDEX),
    VLM_LAYER_CONFIG_FIELD(VERSIONS_TABLE),
    VLM_LAYER_CONFIG_FIELD(VERSIONS_INDEX),
    VLM_LAYER_CONFIG_FIELD(MVTABLES_MODIFIED_TABLE),
    VLM_LAYER_CONFIG_FIELD(MVTABLES_MODIFIED_INDEX),
    VLM_LAYER_CONFIG_FIELD(XML_INDEX_TAGS_TABLE),
    VLM_LAYER_CONFIG_FIELD(XML_INDEX_TAGS_INDEX),
};

// Integers unset at -1 (SDO_SRID is unset at 0 and merged apart).
constexpr Field kIntegers[] = {
    VLM_LAYER_CONFIG_FIELD(ORDCNT),
    VLM_LAYER_CONFIG_FIELD(TESSELLATION),
    VLM_LAYER_CONFIG_FIELD(VERIFY_GEOMETRY),
    VLM_LAYER_CONFIG_FIELD(SDO_ORDCNT),
    VLM_LAYER_CONFIG_FIELD(SDO_VERIFY),
    VLM_LAYER_CONFIG_FIELD(SDO_LEVEL),
    VLM_LAYER_CONFIG_FIELD(SDO_VLMGRID_LEVEL1),
    VLM_LAYER_CONFIG_FIELD(SDO_VLMGRID_LEVEL2),
    VLM_LAYER_CONFIG_FIELD(SDO_VLMGRID_LEVEL3),
    VLM_LAYER_CONFIG_FIELD(SDO_NUMTILES),
    VLM_LAYER_CONFIG_FIELD(SDO_MAXLEVEL),
    VLM_LAYER_CONFIG_FIELD(SDO_COMMIT_INTERVAL),
};

// Index parameters that store any number the integer rule finds.
constexpr Field kIndexNumbers[] = {
    VLM_LAYER_CONFIG_FIELD(SDO_LEVEL),          VLM_LAYER_CONFIG_FIELD(SDO_VLMGRID_LEVEL1),
    VLM_LAYER_CONFIG_FIELD(SDO_VLMGRID_LEVEL2), VLM_LAYER_CONFIG_FIELD(SDO_VLMGRID_LEVEL3),
    VLM_LAYER_CONFIG_FIELD(SDO_MAXLEVEL),       VLM_LAYER_CONFIG_FIELD(SDO_COMMIT_INTERVAL),
};

// Old-format numbers, filled only by the keyword file's parser.
constexpr Field kOldIntegers[] = {
    VLM_LAYER_CONFIG_FIELD(F_MINX),          VLM_LAYER_CONFIG_FIELD(F_PCTI),
    VLM_LAYER_CONFIG_FIELD(F_ITRANS),        VLM_LAYER_CONFIG_FIELD(F_MAXTRS),
    VLM_LAYER_CONFIG_FIELD(F_PCTFRE),        VLM_LAYER_CONFIG_FIELD(F_PCTUSD),
    VLM_LAYER_CONFIG_FIELD(F_IX1_PCTFRE),    VLM_LAYER_CONFIG_FIELD(A_MINX),
    VLM_LAYER_CONFIG_FIELD(A_PCTI),          VLM_LAYER_CONFIG_FIELD(A_ITRANS),
    VLM_LAYER_CONFIG_FIELD(A_MAXTRS),        VLM_LAYER_CONFIG_FIELD(A_PCTFRE),
    VLM_LAYER_CONFIG_FIELD(A_PCTUSD),        VLM_LAYER_CONFIG_FIELD(S_MINX),
    VLM_LAYER_CONFIG_FIELD(S_PCTI),          VLM_LAYER_CONFIG_FIELD(S_ITRANS),
    VLM_LAYER_CONFIG_FIELD(S_MAXTRS),        VLM_LAYER_CONFIG_FIELD(S_PCTFRE),
    VLM_LAYER_CONFIG_FIELD(S_PCTUSD),        VLM_LAYER_CONFIG_FIELD(N_MINX),
    VLM_LAYER_CONFIG_FIELD(N_MAXX),          VLM_LAYER_CONFIG_FIELD(N_PCTI),
    VLM_LAYER_CONFIG_FIELD(N_ITRANS),        VLM_LAYER_CONFIG_FIELD(N_MAXTRS),
    VLM_LAYER_CONFIG_FIELD(N_PCTFRE),        VLM_LAYER_CONFIG_FIELD(N_PCTUSD),
    VLM_LAYER_CONFIG_FIELD(SDO_INITIAL),     VLM_LAYER_CONFIG_FIELD(SDO_NEXT),
    VLM_LAYER_CONFIG_FIELD(SDO_MINEXTENTS),  VLM_LAYER_CONFIG_FIELD(SDO_MAXEXTENTS),
    VLM_LAYER_CONFIG_FIELD(SDO_PCTINCREASE), VLM_LAYER_CONFIG_FIELD(SDO_BTREE_INITIAL),
    VLM_LAYER_CONFIG_FIELD(SDO_BTREE_NEXT),  VLM_LAYER_CONFIG_FIELD(SDO_BTREE_PCTINCREASE),
};

#undef VLM_LAYER_CONFIG_FIELD

// The shared extent and tolerance, in the order of dim_given.
enum SharedDimension : int32_t { kXLower, kXUpper, kYLower, kYUpper, kTolerance };

char *text_of(DB_LAYER_CONFIG *config, const Field &field)
{
  return reinterpret_cast<char *>(config) + field.offset;
}

int32_t *integer_of(DB_LAYER_CONFIG *config, const Field &field)
{
  return reinterpret_cast<int32_t *>(reinterpret_cast<char *>(config) + field.offset);
}

double *shared_of(DB_LAYER_CONFIG *config, SharedDimension which)
{
  double *shared[] = {&config->DIM_X_LOWER, &config->DIM_X_UPPER, &config->DIM_Y_LOWER,
                      &config->DIM_Y_UPPER, &config->DIM_TOLERANCE};
  return shared[which];
}

void copy_text(char *target, std::size_t size, const char *value)
{
  std::snprintf(target, size, "%s", value);
}

const Field *find(std::span<const Field> fields, const char *name)
{
  for (const Field &field : fields) {
    if (strcasecmp(field.name, name) == 0)
      return &field;
  }
  return nullptr;
}

void clear(DB_LAYER_CONFIG *config)
{
  std::memset(config, 0, sizeof *config);
  for (std::span<const Field> fields :
       {std::span<const Field>(kIntegers), std::span<const Field>(kOldIntegers)}) {
    for (const Field &field : fields)
      *integer_of(config, field) = kUnsetInteger;
  }
  for (int32_t i = kXLower; i <= kTolerance; ++i) {
    *shared_of(config, static_cast<SharedDimension>(i)) = kUnsetReal;
    config->dim_given[i] = -1;
  }
  config->dim_status = DB_LAYER_CONFIG_DIMENSIONS_MISSING;
  for (DB_LAYER_CONFIG_SDO_DIM &dimension : config->SDO_DIM)
    dimension.SDO_LB = dimension.SDO_UB = dimension.SDO_TOLERANCE = kUnsetReal;
}

void set_shared(DB_LAYER_CONFIG *target, DB_LAYER_CONFIG *config, SharedDimension which,
                double value)
{
  *shared_of(target, which) = value;
  config->dim_given[which] = 0;
}

// SDO_DIMNAME_n, SDO_LB_n, SDO_UB_n, SDO_TOLERANCE_n; false for other names.
bool take_sdo_dimension(DB_LAYER_CONFIG *target, DB_LAYER_CONFIG *config, const char *parameter,
                        const char *value)
{
  static constexpr const char *kPrefixes[] = {"SDO_DIMNAME_", "SDO_LB_", "SDO_UB_",
                                              "SDO_TOLERANCE_"};
  for (int32_t part = 0; part < 4; ++part) {
    const std::size_t length = std::strlen(kPrefixes[part]);
    if (strncasecmp(parameter, kPrefixes[part], length) != 0)
      continue;
    const char *digit = parameter + length;
    if (digit[0] < '1' || digit[0] > '4' || digit[1] != '\0')
      return false;
    const int32_t n = digit[0] - '1';
    DB_LAYER_CONFIG_SDO_DIM &dimension = target->SDO_DIM[n];
    if (part == 0) {
      copy_text(dimension.SDO_DIMNAME, sizeof dimension.SDO_DIMNAME, value);
      return true;
    }
    const std::optional<double> number = real_in(value);
    if (!number)
      return true;
    double *fields[] = {nullptr, &dimension.SDO_LB, &dimension.SDO_UB, &dimension.SDO_TOLERANCE};
    *fields[part] = *number;
    if (n < 2) {
      static constexpr SharedDimension kShared[2][3] = {{kXLower, kXUpper, kTolerance},
                                                        {kYLower, kYUpper, kTolerance}};
      set_shared(target, config, kShared[n][part - 1], *number);
    }
    return true;
  }
  return false;
}

void take_word(char *field, const char *value, std::span<const char *const> accepted,
               const char *otherwise)
{
  for (const char *word : accepted) {
    if (strcasecmp(value, word) == 0) {
      copy_text(field, DB_LAYER_CONFIG_WORD_SIZE, value);
      return;
    }
  }
  if (otherwise)
    copy_text(field, DB_LAYER_CONFIG_WORD_SIZE, otherwise);
}

// One row into target (the caller's record or the defaults record); the
// dimensions given are always marked in the caller's record.
void take_row(DB_LAYER_CONFIG *target, DB_LAYER_CONFIG *config, const char *keyword,
              const char *parameter, const char *value)
{
  if (std::strstr(parameter, "XML_DOC_UNCOMPRESSED_TYPE")) {
    copy_text(target->XML_DOC_UNCOMPRESSED_TYPE, sizeof target->XML_DOC_UNCOMPRESSED_TYPE, value);
    return;
  }
  if (const Field *field = find(kCopied, parameter)) {
    copy_text(text_of(target, *field), field->size, value);
    return;
  }
  if (strncasecmp(keyword, kDataDictionary, std::strlen(kDataDictionary)) == 0) {
    if (const Field *field = find(kSystemTables, parameter)) {
      copy_text(text_of(config, *field), field->size, value);
      return;
    }
  }
  if (take_sdo_dimension(target, config, parameter, value))
    return;
  if (const Field *field = find(kIndexNumbers, parameter)) {
    if (const auto number = integer_in(value))
      *integer_of(target, *field) = *number;
    return;
  }
  auto is = [parameter](const char *name) { return strcasecmp(parameter, name) == 0; };
  if (is("GEOMETRY_STORAGE")) {
    static constexpr const char *kKinds[] = {"VLMBINARY", "VLMLOB", "SDO_GEOMETRY", "OGCWKB"};
    take_word(target->GEOMETRY_STORAGE, value, kKinds, "VLMBINARY");
  } else if (is("ATTRIBUTE_BINARY")) {
    copy_text(target->ATTRIBUTE_BINARY, sizeof target->ATTRIBUTE_BINARY,
              attribute_binary_type(value));
  } else if (is("SDO_INDEX")) {
    static constexpr const char *kIndexes[] = {"FIXED", "HYBRID", "RTREE", "VLMGRID"};
    for (const char *kind : kIndexes) {
      if (strcasecmp(value, kind) == 0)
        copy_text(target->SDO_INDEX, sizeof target->SDO_INDEX, kind);
    }
  } else if (is("SDO_LAYER_GTYPE")) {
    if (strcasecmp(first_word(value).c_str(), "POINT") == 0)
      copy_text(target->SDO_LAYER_GTYPE, sizeof target->SDO_LAYER_GTYPE, "POINT");
  } else if (is("SDO_ORDCNT") || is("ORDCNT")) {
    if (const auto number = integer_in(value); number && *number > 0) {
      target->ORDCNT = *number;
      if (is("SDO_ORDCNT"))
        target->SDO_ORDCNT = *number;
    }
  } else if (is("SDO_NUMTILES")) {
    if (const auto number = integer_in(value))
      target->SDO_NUMTILES = target->TESSELLATION = *number;
  } else if (is("TESSELLATION")) {
    if (const auto number = integer_in(value); number && *number > 0)
      target->TESSELLATION = *number;
  } else if (is("SDO_SRID")) {
    if (const auto number = integer_in(value); number && *number > 0)
      target->SDO_SRID = *number;
  } else if (is("SDO_VERIFY") || is("VERIFY_GEOMETRY")) {
    if (const auto truth = truth_in(value)) {
      target->VERIFY_GEOMETRY = *truth;
      if (is("SDO_VERIFY"))
        target->SDO_VERIFY = *truth;
    }
  } else {
    static constexpr const char *kShared[] = {"DIM_X_LOWER", "DIM_X_UPPER", "DIM_Y_LOWER",
                                              "DIM_Y_UPPER", "DIM_TOLERANCE"};
    for (int32_t which = kXLower; which <= kTolerance; ++which) {
      if (!is(kShared[which]))
        continue;
      if (const auto number = real_in(value, which != kTolerance))
        set_shared(target, config, static_cast<SharedDimension>(which), *number);
    }
  }
}

void merge(DB_LAYER_CONFIG *config, DB_LAYER_CONFIG *defaults)
{
  for (std::span<const Field> fields :
       {std::span<const Field>(kCopied), std::span<const Field>(kWords)}) {
    for (const Field &field : fields) {
      if (text_of(config, field)[0] == '\0')
        std::memcpy(text_of(config, field), text_of(defaults, field), field.size);
    }
  }
  for (const Field &field : kIntegers) {
    if (*integer_of(config, field) == kUnsetInteger)
      *integer_of(config, field) = *integer_of(defaults, field);
  }
  if (config->SDO_SRID == 0)
    config->SDO_SRID = defaults->SDO_SRID;
  for (int32_t i = kXLower; i <= kTolerance; ++i) {
    double *mine = shared_of(config, static_cast<SharedDimension>(i));
    if (*mine == kUnsetReal)
      *mine = *shared_of(defaults, static_cast<SharedDimension>(i));
  }
  for (int32_t n = 0; n < DB_LAYER_CONFIG_DIMENSIONS; ++n) {
    DB_LAYER_CONFIG_SDO_DIM &mine = config->SDO_DIM[n];
    const DB_LAYER_CONFIG_SDO_DIM &theirs = defaults->SDO_DIM[n];
    if (mine.SDO_DIMNAME[0] == '\0')
      std::memcpy(mine.SDO_DIMNAME, theirs.SDO_DIMNAME, sizeof mine.SDO_DIMNAME);
    for (auto member : {&DB_LAYER_CONFIG_SDO_DIM::SDO_LB, &DB_LAYER_CONFIG_SDO_DIM::SDO_UB,
                        &DB_LAYER_CONFIG_SDO_DIM::SDO_TOLERANCE}) {
      if (mine.*member == kUnsetReal)
        mine.*member = theirs.*member;
    }
  }
}

void apply_fallbacks(DB_LAYER_CONFIG *config)
{
  if (config->SDO_LAYER_GTYPE[0] == '\0')
    copy_text(config->SDO_LAYER_GTYPE, sizeof config->SDO_LAYER_GTYPE, "POINT");
  if (config->SDO_INDEX[0] == '\0')
    copy_text(config->SDO_INDEX, sizeof config->SDO_INDEX, "FIXED");
  for (auto [field, fallback] :
       {std::pair{&config->SDO_LEVEL, 6}, std::pair{&config->SDO_MAXLEVEL, 32},
        std::pair{&config->SDO_COMMIT_INTERVAL, 1000}}) {
    if (*field == kUnsetInteger)
      *field = fallback;
  }
}

} // namespace

void db_layer_config_take_rows(DB_LAYER_CONFIG *config, const DB_DBTUNE_ROW_LIST *rows,
                               const char *keyword)
{
  clear(config);
  if (rows->count == 0)
    return;
  auto defaults = std::make_unique_for_overwrite<DB_LAYER_CONFIG>();
  clear(defaults.get());
  copy_text(defaults->XML_DOC_UNCOMPRESSED_TYPE, sizeof defaults->XML_DOC_UNCOMPRESSED_TYPE,
            "BLOB");
  defaults->SDO_VLMGRID_LEVEL1 = defaults->SDO_VLMGRID_LEVEL2 = defaults->SDO_VLMGRID_LEVEL3 = 0;

  int32_t found = 0;
  for (int32_t i = 0; i < rows->count; ++i) {
    const bool own = db_dbtune_row_is_keyword(rows->keyword[i], keyword);
    found += own ? DB_LAYER_CONFIG_KEYWORD_FOUND : 1;
    take_row(own ? config : defaults.get(), config, rows->keyword[i], rows->parameter_name[i],
             rows->config_string[i]);
  }
  config->found_count = static_cast<uint16_t>(std::min<int32_t>(found, UINT16_MAX));

  merge(config, defaults.get());
  if (std::all_of(std::begin(config->dim_given), std::end(config->dim_given),
                  [](int32_t given) { return given == 0; })) {
    config->dim_status = 0;
  }
  apply_fallbacks(config);
}

void S_init_layer_config(DB_LAYER_CONFIG *config)
{
  clear(config);
}

int32_t db_read_layer_config(DB_INSTANCE *instance, DB_LAYER_CONFIG *config, const char *keyword)
{
  clear(config);
  const char *wanted = keyword && keyword[0] ? keyword : kDefaults;
  return db_read_keyword_rows(instance, wanted, kDefaults, [&](const DB_DBTUNE_ROW_LIST &rows) {
    db_layer_config_take_rows(config, &rows, keyword);
  });
}

const char *db_layer_config_clause(const DB_LAYER_CONFIG *config, const char *clause)
{
  if (!config || config->found_count < 1 || !clause || clause[0] == '\0')
    return nullptr;
  return clause;
}

// XML index definitions read with their tags: by owner and name, by id,
// and the list of templates.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/copy_text.h"
#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "tables/xml_columns/xml_index_read.h"
#include "vlm_dbxml.h"

namespace
{

constexpr int32_t kTagBatch = 100;
constexpr int32_t kTagNameBytes = 2 * DB_XML_TAG_NAME_UNITS + 4; // one unit more than a field holds

constexpr const char *kSelect = "SELECT index_id, owner, index_name, index_type, description";

std::string indexes_table(DB_INSTANCE *instance)
{
  char name[DB_QUALIFIED_NAME_SIZE];
  db_make_xmlindexes_table_name(instance, name);
  return name;
}

// A statement over the definitions with its binds' values and the row
// its five columns are defined onto.
struct DefinitionQuery {
  DB_SDA statement;
  char owner[DB_OWNER_NAME_SIZE] = "";
  char name[DB_TABLE_NAME_SIZE] = "";
  int32_t index_id = 0;
  struct {
    int32_t index_id;
    char owner[DB_OWNER_NAME_SIZE + 1];
    char name[DB_OWNER_NAME_SIZE + 1];
    int32_t type;
    char description[66];
    int16_t description_null;
  } row{};

  explicit DefinitionQuery(DB_INSTANCE *instance)
  {
    db_sda_init(instance, &statement);
    statement.binds_requested = 2;
    statement.defines_requested = 5;
  }
  ~DefinitionQuery()
  {
    db_sda_free(&statement);
  }
  DefinitionQuery(const DefinitionQuery &) = delete;
  DefinitionQuery &operator=(const DefinitionQuery &) = delete;

  int32_t prepare(const std::string &sql)
  {
    if (int32_t status = db_sda_prepare_stmt(&statement, sql.c_str()); status != 0)
      return status;
    int32_t status = define(1, &row.index_id, sizeof row.index_id, SQLT_INT, nullptr);
    if (status == 0)
      status = define(2, row.owner, sizeof row.owner, SQLT_STR, nullptr);
    if (status == 0)
      status = define(3, row.name, sizeof row.name, SQLT_STR, nullptr);
    if (status == 0)
      status = define(4, &row.type, sizeof row.type, SQLT_INT, nullptr);
    if (status == 0)
      status = define(5, row.description, sizeof row.description, SQLT_STR, &row.description_null);
    return status == 0 ? 0 : failed();
  }
  int32_t define(int32_t position, void *buffer, int32_t size, uint16_t type, int16_t *indicator)
  {
    return db_sda_define_by_pos(&statement, position, buffer, size, type, indicator, nullptr,
                                nullptr);
  }
  int32_t bind_text(const char *placeholder, char *value)
  {
    return db_sda_bind_by_name(&statement, placeholder, value,
                               static_cast<int32_t>(std::strlen(value)), SQLT_CHR, nullptr,
                               nullptr);
  }
  int32_t failed()
  {
    dberr(statement.instance, db_sda_oci_error(&statement));
    return -51;
  }
};

// The tags of the definition, in tag id order, into the record.
int32_t S_xmlindex_get_tags(DB_INSTANCE *instance, int32_t index_id, VL_XMLINDEXINFO *index)
{
  index->num_tags = 0;
  index->tags = nullptr;
  char tags_table[DB_QUALIFIED_NAME_SIZE];
  db_make_xmlindextags_table_name(instance, tags_table);
  const std::string sql = std::string("SELECT tag_id, tag_name, data_type, tag_alias, "
                                      "description, is_excluded     FROM ") +
                          tags_table + "     WHERE index_id = :index_id ORDER BY tag_id";
  struct Batch {
    int32_t tag_id[kTagBatch];
    char name[kTagBatch][kTagNameBytes];
    uint16_t name_length[kTagBatch];
    int32_t data_type[kTagBatch];
    int32_t alias[kTagBatch];
    int16_t alias_null[kTagBatch];
    char description[kTagBatch][66];
    int16_t description_null[kTagBatch];
    int32_t is_excluded[kTagBatch];
  };
  auto *batch = static_cast<Batch *>(std::calloc(1, sizeof(Batch)));
  if (!batch)
    return -12;
  DB_SDA statement;
  db_sda_init(instance, &statement);
  statement.binds_requested = 1;
  statement.defines_requested = 6;
  int32_t status = db_sda_prepare_stmt(&statement, sql.c_str());
  if (status == 0) {
    auto array = [&](int32_t position, void *buffer, int32_t size, uint16_t type,
                     int16_t *indicators, uint16_t *lengths) {
      return db_sda_define_array_by_pos(&statement, position, buffer, size, type, indicators,
                                        lengths, static_cast<uint32_t>(size), nullptr);
    };
    status = db_sda_bind_by_name(&statement, ":index_id", &index_id, sizeof index_id, SQLT_INT,
                                 nullptr, nullptr);
    if (status == 0)
      status = array(1, batch->tag_id, sizeof(int32_t), SQLT_INT, nullptr, nullptr);
    if (status == 0)
      status = array(2, batch->name, kTagNameBytes, SQLT_CHR, nullptr, batch->name_length);
    if (status == 0)
      status = db_sda_set_define_unicode_attrs(instance, &statement, 2);
    if (status == 0)
      status = array(3, batch->data_type, sizeof(int32_t), SQLT_INT, nullptr, nullptr);
    if (status == 0)
      status = array(4, batch->alias, sizeof(int32_t), SQLT_INT, batch->alias_null, nullptr);
    if (status == 0)
      status = array(5, batch->description, 66, SQLT_STR, batch->description_null, nullptr);
    if (status == 0)
      status = array(6, batch->is_excluded, sizeof(int32_t), SQLT_INT, nullptr, nullptr);
    if (status == 0)
      status = db_sda_execute_and_fetch(&statement, kTagBatch);
  }
  int32_t seen = 0;
  for (bool last = false; !last && (status == 0 || status == 1403);) {
    last = status == 1403;
    const int32_t rows = db_sda_get_rpc(&statement) - seen;
    seen += rows;
    if (rows > 0) {
      auto *grown = static_cast<VL_XMLTAGINFO *>(
          std::realloc(index->tags, sizeof(VL_XMLTAGINFO) * static_cast<size_t>(seen)));
      if (!grown) {
        status = -12;
        break;
      }
      index->tags = grown;
    }
    for (int32_t r = 0; r < rows; ++r) {
      VL_XMLTAGINFO &tag = index->tags[index->num_tags];
      std::memset(&tag, 0, sizeof tag);
      if (batch->name_length[r] > 2 * DB_XML_TAG_NAME_UNITS) {
        status = -66; // a tag the record cannot hold
        break;
      }
      std::memcpy(tag.tag_name, batch->name[r], batch->name_length[r]);
      tag.data_type = batch->data_type[r];
      tag.alias = batch->alias_null[r] == -1 ? 0 : batch->alias[r];
      if (batch->description_null[r] != -1)
        std::snprintf(tag.description, sizeof tag.description, "%s", batch->description[r]);
      tag.is_excluded = batch->is_excluded[r];
      tag.tag_id = batch->tag_id[r];
      ++index->num_tags;
    }
    if (status == 0 && !last)
      status = db_sda_fetch(&statement, kTagBatch);
  }
  if (status == 1403) {
    status = 0;
  } else if (status > 0) {
    dberr(instance, db_sda_oci_error(&statement));
    status = -51;
  }
  db_sda_free(&statement);
  std::free(batch);
  if (status != 0)
    DB_xmlindex_free_tags(index);
  return status;
}

// The first (executing) or next definition of the query into the cleared
// record, with its tags. -334 when there is none.
int32_t S_xmlindex_fetch(DefinitionQuery &query, bool first, VL_XMLINDEXINFO *index)
{
  std::memset(index, 0, sizeof *index);
  query.row = {};
  const int32_t status =
      first ? db_sda_execute_and_fetch(&query.statement, 1) : db_sda_fetch(&query.statement, 1);
  if (status == 1403)
    return -334;
  if (status != 0)
    return query.failed();
  index->index_id = query.row.index_id;
  index->index_type = query.row.type;
  db_copy_text(index->owner, sizeof index->owner, query.row.owner);
  db_copy_text(index->index_name, sizeof index->index_name, query.row.name);
  if (query.row.description_null != -1)
    db_copy_text(index->description, sizeof index->description, query.row.description);
  return S_xmlindex_get_tags(query.statement.instance, index->index_id, index);
}

} // namespace

int32_t db_xmlindex_get_info_by_id(DB_INSTANCE *instance, int32_t index_id, VL_XMLINDEXINFO *index)
{
  DefinitionQuery query(instance);
  query.index_id = index_id;
  if (int32_t status = query.prepare(std::string(kSelect) + " FROM " + indexes_table(instance) +
                                     " WHERE index_id = :index_id");
      status != 0) {
    return status;
  }
  if (db_sda_bind_by_name(&query.statement, ":index_id", &query.index_id, sizeof query.index_id,
                          SQLT_INT, nullptr, nullptr) != 0) {
    return query.failed();
  }
  return S_xmlindex_fetch(query, true, index);
}

extern "C" VL_ERROR_CODE DB_xmlindex_get_info(DB_INSTANCE *instance, const char *qualified,
                                              VL_XMLINDEXINFO *index)
{
  db_clear_vlm_error(instance);
  if (!qualified || !*qualified || !index)
    return -65;
  DefinitionQuery query(instance);
  db_parse_table_name(instance, qualified, instance->user_name, nullptr, query.owner, query.name);
  if (int32_t status = query.prepare(std::string(kSelect) + " FROM " + indexes_table(instance) +
                                     " WHERE owner = :owner and index_name = :index_name");
      status != 0) {
    return status;
  }
  if (query.bind_text(":owner", query.owner) != 0 ||
      query.bind_text(":index_name", query.name) != 0) {
    return query.failed();
  }
  return S_xmlindex_fetch(query, true, index);
}

extern "C" VL_ERROR_CODE DB_xmlindex_get_list(DB_INSTANCE *instance, int32_t *count,
                                              VL_XMLINDEXINFO **list)
{
  db_clear_vlm_error(instance);
  if (!count || !list)
    return -65;
  *count = 0;
  *list = nullptr;
  DefinitionQuery query(instance);
  if (int32_t status =
          query.prepare(std::string(kSelect) + " FROM " + indexes_table(instance) +
                        " WHERE index_type = " + std::to_string(VL_XML_INDEX_TEMPLATE));
      status != 0) {
    return status;
  }
  int32_t status = 0;
  for (bool first = true; status == 0; first = false) {
    auto *grown = static_cast<VL_XMLINDEXINFO *>(
        std::realloc(*list, sizeof(VL_XMLINDEXINFO) * static_cast<size_t>(*count + 1)));
    if (!grown) {
      status = -12;
      break;
    }
    *list = grown;
    status = S_xmlindex_fetch(query, first, &(*list)[*count]);
    if (status == 0)
      ++*count;
  }
  if (status == -334)
    status = 0;
  if (status != 0) {
    for (int32_t i = 0; i < *count; ++i)
      DB_xmlindex_free_tags(&(*list)[i]);
    *count = 0;
  }
  if (*count == 0) {
    std::free(*list);
    *list = nullptr;
  }
  return status;
}

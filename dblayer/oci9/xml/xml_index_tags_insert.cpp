// The tags of an XML index definition inserted through vlm.xml_util, one
// block prepared once and executed per tag.
#include <cstring>

#include "core/instance.h"
#include "core/ora_errors.h"
#include "vlm_channel_composite.h"
#include "vlm_dbsequence.h"
#include "xml/xml_index_defs.h"
#include "xml/xml_package_call.h"

namespace
{

constexpr const char *kTagBlock =
    "DECLARE indexIdVal   vlm.xml_util.xml_index_tags_index_id_t; index_tag   "
    "vlm.xml_util.xml_index_tags_record_t; BEGIN /* Velmor plsql */ indexIdVal              := "
    ":index_id; index_tag.tag_id        := :tag_id; index_tag.tag_name      := :tag_name; "
    "index_tag.data_type     := :data_type; index_tag.tag_alias         := :alias; "
    "index_tag.description   := :description; index_tag.is_excluded   := :is_excluded; "
    "vlm.xml_util.xml_index_tags_def_insert(indexIdVal, index_tag); EXCEPTION WHEN OTHERS THEN "
    ":sql_code := SQLCODE; :error_string := SQLERRM; END;";
constexpr const char *kProcedure = "vlm.xml_util.xml_tags_def_insert";

// The code units of a UTF-16 name before its terminator, or -1 when the
// field holds none.
int32_t name_units(const char *field, size_t size)
{
  for (size_t unit = 0; unit + 1 < size; unit += 2) {
    if (field[unit] == '\0' && field[unit + 1] == '\0')
      return static_cast<int32_t>(unit / 2);
  }
  return -1;
}

// The values of one tag as the block binds them.
struct TagBinds {
  int32_t index_id = 0;
  uint32_t tag_id = 0;
  char name[2 * DB_XML_TAG_NAME_UNITS + 2] = {};
  int32_t data_type = 0;
  int32_t alias = 0;
  int16_t alias_null = 0;
  char description[64] = "";
  int16_t description_null = 0;
  int32_t is_excluded = 0;
  int32_t name_bytes = 0;
};

int32_t bind_tag(DB_INSTANCE *instance, DB_SDA *statement, TagBinds *b)
{
  auto integer = [&](const char *name, void *value, int16_t *indicator = nullptr) {
    return db_sda_bind_by_name(statement, name, value, sizeof(int32_t), SQLT_INT, indicator,
                               nullptr);
  };
  int32_t status = integer(":index_id", &b->index_id);
  if (status == 0)
    status = integer(":tag_id", &b->tag_id);
  if (status == 0)
    status = db_sda_bind_by_name(statement, ":tag_name", b->name, b->name_bytes, SQLT_CHR, nullptr,
                                 nullptr);
  if (status == 0)
    status = db_sda_set_bind_unicode_attrs(instance, statement, b->name_bytes, 0, ":tag_name", 0,
                                           SQLCS_NCHAR);
  if (status == 0)
    status = integer(":data_type", &b->data_type);
  if (status == 0)
    status = integer(":alias", &b->alias, &b->alias_null);
  if (status == 0) {
    const auto length = static_cast<int32_t>(std::strlen(b->description));
    status = db_sda_bind_by_name(statement, ":description", b->description, length > 0 ? length : 1,
                                 SQLT_CHR, &b->description_null, nullptr);
  }
  if (status == 0)
    status = integer(":is_excluded", &b->is_excluded);
  return status;
}

} // namespace

int32_t db_xml_tags_check(int32_t count, const VL_XMLTAGINFO *tags)
{
  if (count < 0 || count > CH_XML_MAX_TAGS || (count > 0 && !tags))
    return -66;
  for (int32_t i = 0; i < count; ++i) {
    const VL_XMLTAGINFO &tag = tags[i];
    if (name_units(tag.tag_name, sizeof tag.tag_name) < 1 ||
        (tag.data_type != 1 && tag.data_type != 2) ||
        std::memchr(tag.description, '\0', sizeof tag.description) == nullptr) {
      return -66;
    }
  }
  return 0;
}

int32_t S_xml_tags_def_insert(DB_INSTANCE *instance, int32_t count, VL_XMLTAGINFO *tags,
                              int32_t index_id)
{
  if (int32_t status = db_xml_tags_check(count, tags); status != 0 || count == 0)
    return status;
  DB_SDA statement;
  db_sda_init(instance, &statement);
  statement.binds_requested = 9;
  if (int32_t status = db_sda_prepare_stmt(&statement, kTagBlock); status != 0) {
    db_sda_free(&statement);
    return status;
  }
  TagBinds binds;
  DB_PACKAGE_OUTPUTS outputs{};
  int32_t status = 0;
  for (int32_t i = 0; i < count && status == 0; ++i) {
    VL_XMLTAGINFO &tag = tags[i];
    binds = TagBinds{};
    binds.index_id = index_id;
    binds.name_bytes = 2 * name_units(tag.tag_name, sizeof tag.tag_name);
    std::memcpy(binds.name, tag.tag_name, static_cast<size_t>(binds.name_bytes));
    binds.data_type = tag.data_type;
    binds.alias = tag.alias;
    binds.alias_null = tag.alias == 0 ? -1 : 0;
    std::memcpy(binds.description, tag.description, sizeof binds.description);
    binds.description_null = binds.description[0] == '\0' ? -1 : 0;
    binds.is_excluded = tag.is_excluded;
    if (DBS_sequence_get_nextval(instance, "VLM.XML_TAG_ID_GENERATOR", &binds.tag_id) != 0) {
      status = -51;
      break;
    }
    tag.tag_id = static_cast<int32_t>(binds.tag_id);
    status = bind_tag(instance, &statement, &binds);
    if (status == 0)
      status = db_package_bind_outputs(&statement, &outputs);
    if (status != 0) {
      dberr(instance, db_sda_oci_error(&statement));
      status = -51;
      break;
    }
    status = db_xml_package_execute(&statement, &outputs, kProcedure);
  }
  db_sda_free(&statement);
  return status;
}

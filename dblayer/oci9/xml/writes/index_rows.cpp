#include "xml/writes/index_rows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "core/instance.h"
#include "core/names/object_names.h"
#include "core/ora_errors.h"
#include "vlm_dbms.h"
#include "vlm_dbnames.h"
#include "vlm_dbsequence.h"
#include "vlm_errlog.h"
#include "vlm_ustring.h"
#include "xml/columns/document_table.h"

namespace
{

constexpr int32_t kKeysPerDraw = 10;
constexpr int32_t kMostRows = 100;
constexpr int32_t kTextArea = 100000;
constexpr int32_t kPiecewiseText = 65536;
constexpr int32_t kPiece = 100000;
constexpr int32_t kTagConflict = -332;

int32_t wide_units(const uint16_t *text)
{
  int32_t units = 0;
  while (text[units] != 0)
    ++units;
  return units;
}

// A tag's name as aligned UTF-16 with its 0.
std::vector<uint16_t> tag_name(const VL_XMLTAGINFO &tag)
{
  std::vector<uint16_t> name(sizeof tag.tag_name / 2 + 1, 0);
  std::memcpy(name.data(), tag.tag_name, sizeof tag.tag_name);
  return name;
}

// One batch of rows as the INSERT binds them.
struct RowBatch {
  std::vector<int32_t> keys, doc_ids, tag_ids;
  std::vector<double> numbers;
  std::vector<int16_t> number_nulls, text_nulls;
  std::vector<uint16_t> text_lengths;
  std::vector<unsigned char> texts; // slot bytes per row
  int32_t slot = 0;
  int32_t rows = 0;

  RowBatch(int32_t capacity, int32_t slot_bytes) : slot(slot_bytes)
  {
    const auto n = static_cast<size_t>(capacity);
    keys.resize(n);
    doc_ids.resize(n);
    tag_ids.resize(n);
    numbers.resize(n);
    number_nulls.resize(n);
    text_nulls.resize(n);
    text_lengths.resize(n);
    texts.resize(n * static_cast<size_t>(std::max(slot_bytes, 2)));
  }
};

class IndexRowWriter
{
public:
  IndexRowWriter(DB_INSTANCE *instance, const char *owner, int32_t doc_id,
                 const VL_XMLINDEXINFO &index, int32_t column_id, DB_SDA *statement)
      : instance_(instance), owner_(owner), doc_id_(doc_id), column_id_(column_id),
        statement_(statement), case_sensitive_(DB_dbms_is_case_sensitive() != 0)
  {
    for (int32_t t = 0; t < index.num_tags && index.tags; ++t)
      tags_.push_back({tag_name(index.tags[t]), index.tags[t].tag_id, index.tags[t].data_type});
  }

  int32_t write(const XMLTAG_INFO &values);

private:
  struct Tag {
    std::vector<uint16_t> name;
    int32_t id;
    int32_t data_type;
  };
  const Tag *find_tag(const uint16_t *path) const;
  int32_t mark_conflict(const XmlTagValue &value);
  int32_t bind_batch(RowBatch &batch);
  int32_t execute_batch(RowBatch &batch);
  int32_t write_piecewise(const XmlTagValue &value, const Tag *tag, int32_t key);
  int32_t failure();

  DB_INSTANCE *instance_;
  const char *owner_;
  int32_t doc_id_;
  int32_t column_id_;
  DB_SDA *statement_;
  bool case_sensitive_;
  std::vector<Tag> tags_;
  bool conflict_ = false;
};

const IndexRowWriter::Tag *IndexRowWriter::find_tag(const uint16_t *path) const
{
  for (const Tag &tag : tags_) {
    const bool equal = case_sensitive_
                           ? std::u16string_view(reinterpret_cast<const char16_t *>(path)) ==
                                 std::u16string_view(
                                     reinterpret_cast<const char16_t *>(tag.name.data()))
                           : db_compare_wnames(instance_, path, tag.name.data()) == 0;
    if (equal)
      return &tag;
  }
  return nullptr;
}

int32_t IndexRowWriter::mark_conflict(const XmlTagValue &value)
{
  char path[DB_QUALIFIED_NAME_SIZE * 4] = "";
  for (size_t k = 0; value.path[k] != 0 && k + 1 < sizeof path; ++k)
    path[k] = value.path[k] < 0x80 ? static_cast<char>(value.path[k]) : '?';
  std::snprintf(instance_->error.err_msg1, sizeof instance_->error.err_msg1,
                "VL_XML_TAG_CONFLICT Error: %s\n\n", path);
  instance_->error.vlm_error = 0;
  VLS_print_vlmerr(instance_->log, 1, "VL_XML_TAG_CONFLICT Warning: %s\n\n", path);
  conflict_ = true;
  return S_xml_set_doc_property(instance_, owner_, column_id_, doc_id_, 1);
}

int32_t IndexRowWriter::failure()
{
  dberr(instance_, db_sda_oci_error(statement_));
  return -51;
}

int32_t IndexRowWriter::bind_batch(RowBatch &b)
{
  auto integers = [&](const char *name, int32_t *array) {
    return db_sda_bind_array_by_name(statement_, name, array, sizeof(int32_t), SQLT_INT, nullptr,
                                     nullptr, 0, nullptr, 0, nullptr);
  };
  int32_t status = integers(":xml_key_col", b.keys.data());
  if (status == 0)
    status = integers(":xml_id", b.doc_ids.data());
  if (status == 0)
    status = integers(":tag_id", b.tag_ids.data());
  if (status == 0)
    status = db_sda_bind_array_by_name(statement_, ":double_val", b.numbers.data(), sizeof(double),
                                       SQLT_FLT, b.number_nulls.data(), nullptr, 0, nullptr, 0,
                                       nullptr);
  const int32_t slot = std::max(b.slot, 2);
  if (status == 0)
    status = db_sda_bind_array_by_name(statement_, ":string_val", b.texts.data(), slot, SQLT_STR,
                                       b.text_nulls.data(), b.text_lengths.data(), 0, nullptr, 0,
                                       nullptr);
  if (status == 0)
    status = db_sda_set_bind_unicode_attrs(instance_, statement_, slot, 0, ":string_val", 0,
                                           SQLCS_IMPLICIT);
  return status == 0 ? 0 : failure();
}

int32_t IndexRowWriter::execute_batch(RowBatch &b)
{
  if (b.rows == 0)
    return 0;
  if (int32_t status = bind_batch(b); status != 0)
    return status;
  if (db_sda_execute_stmt(statement_, b.rows, DB_EXEC_DEFAULT) != 0)
    return failure();
  b.rows = 0;
  return 0;
}

// One row whose text is sent in pieces at execute time.
int32_t IndexRowWriter::write_piecewise(const XmlTagValue &value, const Tag *tag, int32_t key)
{
  int32_t tag_id = tag ? tag->id : 0;
  int32_t doc_id = doc_id_;
  double number = 0;
  int16_t number_null = -1;
  const auto *bytes = reinterpret_cast<const unsigned char *>(value.text);
  const int32_t total = wide_units(value.text) * 2 + 2;
  auto integer = [&](const char *name, int32_t *v) {
    return db_sda_bind_by_name(statement_, name, v, sizeof *v, SQLT_INT, nullptr, nullptr);
  };
  int32_t status = integer(":xml_key_col", &key);
  if (status == 0)
    status = integer(":xml_id", &doc_id);
  if (status == 0)
    status = integer(":tag_id", &tag_id);
  if (status == 0)
    status = db_sda_bind_by_name(statement_, ":double_val", &number, sizeof number, SQLT_FLT,
                                 &number_null, nullptr);
  if (status == 0)
    status = db_sda_bind_at_execute(statement_, ":string_val", INT32_MAX, SQLT_LNG, 0, 0, nullptr,
                                    nullptr);
  if (status == 0)
    status = db_sda_set_bind_unicode_attrs(instance_, statement_, INT32_MAX, 0, ":string_val", 0,
                                           SQLCS_IMPLICIT);
  if (status != 0)
    return failure();
  const std::vector<int32_t> pieces = db_xml_text_pieces(total);
  int32_t sent = 0;
  status = db_sda_execute_stmt(statement_, 1, DB_EXEC_DEFAULT);
  for (size_t p = 0; status == 99 && p < pieces.size(); ++p) {
    uint32_t length = static_cast<uint32_t>(pieces[p]);
    void *piece = const_cast<unsigned char *>(bytes + sent);
    const int32_t handed =
        p + 1 == pieces.size()
            ? db_sda_set_piecewise_last_segment(statement_, piece, length, nullptr, &length,
                                                nullptr)
            : db_sda_set_piecewise_info(statement_, piece, length, nullptr, &length, nullptr);
    if (handed != 0)
      return failure();
    sent += pieces[p];
    status = db_sda_execute_stmt(statement_, 1, DB_EXEC_DEFAULT);
  }
  return status == 0 ? 0 : failure();
}

int32_t IndexRowWriter::write(const XMLTAG_INFO &values)
{
  std::vector<int32_t> keys(static_cast<size_t>(values.count));
  if (int32_t status =
          S_get_xml_idxid_range(instance_, owner_, column_id_, values.count, keys.data());
      status != 0) {
    return status;
  }
  int32_t max_text = 0;
  const XmlTagValue *value = values.first;
  for (int32_t k = 0; k < values.count && value; ++k, value = value->next) {
    if (value->kind == DB_XML_VALUE_TEXT && value->text)
      max_text = std::max(max_text, wide_units(value->text) * 2 + 2);
  }
  const bool piecewise = max_text >= kPiecewiseText;
  const int32_t capacity = db_xml_index_batch_rows(max_text);
  RowBatch batch(capacity, piecewise ? kPiecewiseText : max_text);
  size_t next_key = 0;
  value = values.first;
  for (int32_t k = 0; k < values.count && value; ++k, value = value->next) {
    const Tag *tag = find_tag(value->path);
    if (tag && tag->data_type != value->kind) {
      if (int32_t status = mark_conflict(*value); status != 0)
        return status;
      continue;
    }
    const int32_t key = keys[next_key++];
    const bool text = value->kind == DB_XML_VALUE_TEXT && value->text;
    const int32_t text_bytes = text ? wide_units(value->text) * 2 + 2 : 0;
    if (text && text_bytes >= kPiecewiseText) {
      if (int32_t status = execute_batch(batch); status != 0)
        return status;
      if (int32_t status = write_piecewise(*value, tag, key); status != 0)
        return status;
      continue;
    }
    const auto r = static_cast<size_t>(batch.rows);
    batch.keys[r] = key;
    batch.doc_ids[r] = doc_id_;
    batch.tag_ids[r] = tag ? tag->id : 0;
    batch.numbers[r] = text ? 0 : value->number;
    batch.number_nulls[r] = text ? -1 : 0;
    batch.text_nulls[r] = text ? 0 : -1;
    batch.text_lengths[r] = static_cast<uint16_t>(text_bytes);
    if (text)
      std::memcpy(&batch.texts[r * static_cast<size_t>(std::max(batch.slot, 2))], value->text,
                  static_cast<size_t>(text_bytes));
    if (++batch.rows == capacity) {
      if (int32_t status = execute_batch(batch); status != 0)
        return status;
    }
  }
  if (int32_t status = execute_batch(batch); status != 0)
    return status;
  return conflict_ ? kTagConflict : 0;
}

} // namespace

int32_t db_xml_prepare_index_insert(DB_INSTANCE *instance, DB_SDA *statement, const char *owner,
                                    int32_t column_id)
{
  char table[DB_QUALIFIED_NAME_SIZE];
  db_make_xmlidx_table_name(column_id, owner && owner[0] ? owner : nullptr, table);
  const std::string sql = std::string("INSERT INTO ") + table +
                          " ( xml_key_column, VLM_XML_ID, tag_id, double_tag, text_tag) VALUES "
                          "(:xml_key_col, :xml_id, :tag_id, :double_val, :string_val)";
  db_sda_init(instance, statement);
  statement->binds_requested = 5;
  return db_sda_prepare_stmt(statement, sql.c_str());
}

int32_t db_xml_index_batch_rows(int32_t max_text)
{
  if (max_text >= kPiecewiseText)
    return 1;
  if (max_text <= 0)
    return kMostRows;
  return std::max(1, std::min(kMostRows, kTextArea / max_text));
}

std::vector<int32_t> db_xml_text_pieces(int32_t bytes)
{
  std::vector<int32_t> pieces;
  for (int32_t left = bytes; left > 0; left -= kPiece)
    pieces.push_back(std::min(left, kPiece));
  return pieces;
}

int32_t S_get_xml_idxid_range(DB_INSTANCE *instance, const char *owner, int32_t column_id,
                              int32_t count, int32_t *keys)
{
  char sequence[DB_QUALIFIED_NAME_SIZE];
  db_make_xmlidx_sequence_name(column_id, owner && owner[0] ? owner : nullptr, sequence);
  for (int32_t k = 0; k < count; k += kKeysPerDraw) {
    uint32_t drawn = 0;
    if (DBS_sequence_get_nextval(instance, sequence, &drawn) != 0) {
      VLS_print_vlmerr(instance->log, 0, "S_get_xml_idxid_range: Error getting xml_idx id.\n");
      keys[0] = -1;
      return -51;
    }
    for (int32_t i = 0; i < kKeysPerDraw && k + i < count; ++i)
      keys[k + i] = static_cast<int32_t>(drawn) + i;
  }
  return 0;
}

int32_t S_insert_indexed_tags(DB_INSTANCE *instance, const char *owner, const XMLTAG_INFO &values,
                              int32_t doc_id, const VL_XMLINDEXINFO &index, int32_t column_id,
                              DB_SDA *statement)
{
  if (values.count <= 0)
    return 0;
  try {
    IndexRowWriter writer(instance, owner, doc_id, index, column_id, statement);
    return writer.write(values);
  } catch (const std::bad_alloc &) {
    return -12;
  }
}

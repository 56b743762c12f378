#include "vlm_query_values.h"

#include "wire/construct_io.h"
#include "wire/discard_sink.h"
#include "wire/xdr_value_io.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{

using vlm::construct::slot_block;

/* Items of the native form over one transport. */
template <typename Io, int (*W)(Io *, const void *, int), int (*R)(Io *, void *, int)>
struct NativeCodec {
  using Values = vlm::native::Values<Io, W, R>;
  using Construct = vlm::construct::Native<Io, W, R>;
  static constexpr int32_t table_slot = VLS_CONSTRUCT_TABLE_SLOT;
  Io *io;

  bool put_i32(int32_t v)
  {
    return Values::put_value(io, v) == 0;
  }
  bool put_i16(int16_t v)
  {
    return Values::put_value(io, v) == 0;
  }
  bool put_string(const char *text, int32_t room)
  {
    return (!text || std::strlen(text) < static_cast<size_t>(room)) &&
           Values::put_string(io, text) == 0;
  }
  bool put_text(const char *text)
  {
    return Construct::put_text(io, text) == 0;
  }
  bool put_construct(const VL_SQL_CONSTRUCT *c)
  {
    return Construct::write(io, c) == 0;
  }
  bool put_descs(int16_t count, const VL_INPUT_DESC *array)
  {
    return Construct::put_descs(io, count, array) == 0;
  }

  bool get_i32(int32_t *v)
  {
    return Values::get_value(io, v) == 0;
  }
  bool get_i16(int16_t *v)
  {
    return Values::get_value(io, v) == 0;
  }
  bool get_string(char *slot, int32_t room)
  {
    return Values::get_string(io, slot, room) == 0;
  }
  int get_text(char **text, int failure)
  {
    return Construct::get_text(io, text, failure);
  }
  int get_construct(VL_SQL_CONSTRUCT *c)
  {
    return Construct::read(io, c, table_slot);
  }
  int get_descs(int16_t *count, VL_INPUT_DESC **array)
  {
    return Construct::get_descs(io, count, array);
  }
};

/* Items of the XDR form; strings of at most room - 1 characters. */
struct XdrCodec {
  XDR *io;

  bool put_i32(int32_t v)
  {
    return xdr_int32_t(io, &v);
  }
  bool put_i16(int16_t v)
  {
    return xdr_int16_t(io, &v);
  }
  bool put_string(const char *text, int32_t room)
  {
    char empty[] = "";
    char *t = text ? const_cast<char *>(text) : empty;
    return xdr_string(io, &t, static_cast<u_int>(room - 1));
  }
  bool put_text(const char *text)
  {
    return vlm::construct::xdr_put_text(io, text);
  }
  bool put_construct(const VL_SQL_CONSTRUCT *c)
  {
    return vlm::construct::xdr_write(io, c, VLS_QUERYINFO_XDR_TABLE_SLOT) == 0;
  }
  bool put_descs(int16_t count, const VL_INPUT_DESC *array)
  {
    return vlm::construct::xdr_put_descs(io, count, array);
  }

  bool get_i32(int32_t *v)
  {
    return xdr_int32_t(io, v);
  }
  bool get_i16(int16_t *v)
  {
    return xdr_int16_t(io, v);
  }
  bool get_string(char *slot, int32_t room)
  {
    return xdr_string(io, &slot, static_cast<u_int>(room - 1));
  }
  int get_text(char **text, int failure)
  {
    return vlm::construct::xdr_get_text(io, text, failure);
  }
  int get_construct(VL_SQL_CONSTRUCT *c)
  {
    return vlm::construct::xdr_read(io, c, VLS_QUERYINFO_XDR_TABLE_SLOT);
  }
  int get_descs(int16_t *count, VL_INPUT_DESC **array)
  {
    return vlm::construct::xdr_get_descs(io, count, array);
  }
};

void free_index_def(VL_INDEX_DEF &def)
{
  std::free(def.column_names);
  std::free(def.ascending);
  def.column_names = nullptr;
  def.ascending = nullptr;
}

template <typename Codec> int write_index_defs(Codec c, int16_t count, const VL_INDEX_DEF *array)
{
  if ((count > 0 && !array) || !c.put_i16(count))
    return -1;
  for (int16_t i = 0; i < count; ++i) {
    const VL_INDEX_DEF &def = array[i];
    if ((def.num_columns > 0 && (!def.column_names || !def.ascending)) ||
        !c.put_i16(def.num_columns))
      return -1;
    for (int16_t k = 0; k < def.num_columns; ++k)
      if (!c.put_string(def.column_names[k], VL_INDEX_COLUMN_NAME_SIZE) ||
          !c.put_i32(def.ascending[k]))
        return -1;
    char name[sizeof def.index_name + 1] = {};
    std::memcpy(name, def.index_name, strnlen(def.index_name, sizeof def.index_name));
    if (!c.put_string(name, sizeof def.index_name) || !c.put_i32(def.unique))
      return -1;
  }
  return 0;
}

template <typename Codec> int read_index_def(Codec c, VL_INDEX_DEF &def)
{
  if (!c.get_i16(&def.num_columns))
    return -1;
  if (def.num_columns < 0)
    def.num_columns = 0;
  int16_t n = def.num_columns;
  if (n > 0) {
    def.column_names = slot_block(n, VL_INDEX_COLUMN_NAME_SIZE);
    def.ascending = static_cast<int32_t *>(std::calloc(static_cast<size_t>(n), sizeof(int32_t)));
    if (!def.column_names || !def.ascending)
      return -999;
    for (int16_t k = 0; k < n; ++k)
      if (!c.get_string(def.column_names[k], VL_INDEX_COLUMN_NAME_SIZE) ||
          !c.get_i32(&def.ascending[k]))
        return -1;
  }
  return c.get_string(def.index_name, sizeof def.index_name) && c.get_i32(&def.unique) ? 0 : -1;
}

template <typename Codec> int read_index_defs(Codec c, int16_t *count, VL_INDEX_DEF **array)
{
  *array = nullptr;
  if (!c.get_i16(count))
    return -1;
  if (*count < 1)
    return 0;
  auto *defs =
      static_cast<VL_INDEX_DEF *>(std::calloc(static_cast<size_t>(*count), sizeof(VL_INDEX_DEF)));
  if (!defs)
    return -999;
  for (int16_t i = 0; i < *count; ++i)
    if (int rc = read_index_def(c, defs[i]); rc != 0) {
      VLS_free_index_defs(static_cast<int16_t>(i + 1), defs);
      *count = 0;
      return rc;
    }
  *array = defs;
  return 0;
}

/* An owned list of count strings, NULL entries allowed. */
void free_string_list(char **list, int32_t count)
{
  if (list)
    for (int32_t i = 0; i < count; ++i)
      std::free(list[i]);
  std::free(list);
}

template <typename Codec> int write_query_info(Codec c, int32_t release, const VL_QUERYINFO *given)
{
  const VL_QUERYINFO empty{};
  const VL_QUERYINFO &info = given ? *given : empty;
  const int32_t columns = info.num_columns > 0 ? info.num_columns : 0;
  const int32_t hints = info.num_hints > 0 ? info.num_hints : 0;
  if ((columns > 0 && !info.columns) || (hints > 0 && !info.hints) || !c.put_i32(columns))
    return -1;
  for (int32_t i = 0; i < columns; ++i)
    if (!c.put_string(info.columns[i], VL_QUERYINFO_COLUMN_SIZE))
      return -1;
  if (!c.put_construct(info.construct) || !c.put_i32(info.query_type) ||
      !c.put_text(info.by_clause) || !c.put_i32(hints))
    return -1;
  for (int32_t i = 0; i < hints; ++i)
    if (!c.put_string(info.hints[i], VL_QUERYINFO_HINT_SIZE))
      return -1;
  if (!c.put_text(info.logfile) || !c.put_i32(info.entity_type))
    return -1;
  if (release >= VLS_QUERYINFO_XPATH_RELEASE) {
    const int32_t xpaths = info.num_xpath_exprs > 0 ? info.num_xpath_exprs : 0;
    if ((xpaths > 0 && (!info.xpath_exprs || !info.xpath_tables || !info.xpath_columns)) ||
        !c.put_i32(xpaths))
      return -1;
    for (int32_t i = 0; i < xpaths; ++i)
      if (!c.put_text(info.xpath_exprs[i]) ||
          !c.put_string(info.xpath_tables[i], VLS_QUERYINFO_XPATH_TABLE_SIZE) ||
          !c.put_string(info.xpath_columns[i], VLS_QUERYINFO_XPATH_COLUMN_SIZE))
        return -1;
  }
  if (release >= VLS_QUERYINFO_PARAMS_RELEASE) {
    const int16_t params = info.num_params > 0 ? info.num_params : 0;
    if (!c.put_descs(params, info.param_descs))
      return -1;
  }
  return 0;
}

int string_rows(char ***cell, int32_t count, int32_t width)
{
  *cell = nullptr;
  if (count < 1)
    return 0;
  *cell = slot_block(count, width);
  return *cell ? 0 : -12;
}

template <typename Codec> int read_xpaths(Codec c, VL_QUERYINFO &got)
{
  int32_t count = 0;
  if (!c.get_i32(&count) || count > VLS_QUERYINFO_MAX_XPATHS)
    return -1;
  if (count < 1)
    return 0;
  got.xpath_exprs = static_cast<char **>(std::calloc(static_cast<size_t>(count), sizeof(char *)));
  got.xpath_tables = static_cast<char **>(std::calloc(static_cast<size_t>(count), sizeof(char *)));
  got.xpath_columns = static_cast<char **>(std::calloc(static_cast<size_t>(count), sizeof(char *)));
  got.num_xpath_exprs = count;
  if (!got.xpath_exprs || !got.xpath_tables || !got.xpath_columns)
    return -12;
  for (int32_t i = 0; i < count; ++i) {
    if (int rc = c.get_text(&got.xpath_exprs[i], -12); rc != 0)
      return rc;
    got.xpath_tables[i] = static_cast<char *>(std::calloc(1, VLS_QUERYINFO_XPATH_TABLE_SIZE));
    got.xpath_columns[i] = static_cast<char *>(std::calloc(1, VLS_QUERYINFO_XPATH_COLUMN_SIZE));
    if (!got.xpath_tables[i] || !got.xpath_columns[i])
      return -12;
    if (!c.get_string(got.xpath_tables[i], VLS_QUERYINFO_XPATH_TABLE_SIZE) ||
        !c.get_string(got.xpath_columns[i], VLS_QUERYINFO_XPATH_COLUMN_SIZE))
      return -1;
  }
  return 0;
}

template <typename Codec> int read_wire_fields(Codec c, int32_t release, VL_QUERYINFO &got)
{
  int32_t count = 0;
  if (!c.get_i32(&count) || count > VLS_QUERYINFO_MAX_COLUMNS)
    return -1;
  if (int rc = string_rows(&got.columns, count, VL_QUERYINFO_COLUMN_SIZE); rc != 0)
    return rc;
  got.num_columns = count > 0 ? count : 0;
  for (int32_t i = 0; i < got.num_columns; ++i)
    if (!c.get_string(got.columns[i], VL_QUERYINFO_COLUMN_SIZE))
      return -1;
  got.construct = static_cast<VL_SQL_CONSTRUCT *>(std::calloc(1, sizeof(VL_SQL_CONSTRUCT)));
  if (!got.construct)
    return -12;
  if (int rc = c.get_construct(got.construct); rc != 0)
    return rc;
  if (!c.get_i32(&got.query_type))
    return -1;
  if (int rc = c.get_text(&got.by_clause, -12); rc != 0)
    return rc;
  if (!c.get_i32(&count) || count > VLS_QUERYINFO_MAX_HINTS)
    return -1;
  if (int rc = string_rows(&got.hints, count, VL_QUERYINFO_HINT_SIZE); rc != 0)
    return rc;
  got.num_hints = count > 0 ? count : 0;
  for (int32_t i = 0; i < got.num_hints; ++i)
    if (!c.get_string(got.hints[i], VL_QUERYINFO_HINT_SIZE))
      return -1;
  if (int rc = c.get_text(&got.logfile, -12); rc != 0)
    return rc;
  if (!c.get_i32(&got.entity_type))
    return -1;
  if (release >= VLS_QUERYINFO_XPATH_RELEASE)
    if (int rc = read_xpaths(c, got); rc != 0)
      return rc;
  if (release >= VLS_QUERYINFO_PARAMS_RELEASE) {
    int rc = c.get_descs(&got.num_params, &got.param_descs);
    if (rc != 0)
      return rc == -999 ? -12 : rc;
    if (got.num_params < 0)
      got.num_params = 0;
  }
  return 0;
}

/* The travelling fields of `from` moved into `to`. */
void move_wire_fields(VL_QUERYINFO &from, VL_QUERYINFO &to)
{
  to.logfile = from.logfile;
  to.num_columns = from.num_columns;
  to.columns = from.columns;
  to.construct = from.construct;
  to.query_type = from.query_type;
  to.by_clause = from.by_clause;
  to.num_hints = from.num_hints;
  to.hints = from.hints;
  to.entity_type = from.entity_type;
  to.num_params = from.num_params;
  to.param_descs = from.param_descs;
  to.num_xpath_exprs = from.num_xpath_exprs;
  to.xpath_exprs = from.xpath_exprs;
  to.xpath_tables = from.xpath_tables;
  to.xpath_columns = from.xpath_columns;
  from = VL_QUERYINFO{};
}

template <typename Codec> int read_query_info(Codec c, int32_t release, VL_QUERYINFO *info)
{
  VL_QUERYINFO got{};
  int rc = read_wire_fields(c, release, got);
  if (rc != 0)
    VLS_free_queryinfo_wire_fields(&got);
  move_wire_fields(got, *info);
  return rc;
}

} // namespace

#define NATIVE_QUERY_VALUES(P, IO, WRITEN, READN)                                                  \
  int P##write_index_def(IO *io, int16_t n, const VL_INDEX_DEF *a)                                 \
  {                                                                                                \
    return write_index_defs(NativeCodec<IO, WRITEN, READN>{io}, n, a);                             \
  }                                                                                                \
  int P##read_index_def(IO *io, int16_t *n, VL_INDEX_DEF **a)                                      \
  {                                                                                                \
    return n && a ? read_index_defs(NativeCodec<IO, WRITEN, READN>{io}, n, a) : -1;                \
  }                                                                                                \
  int P##write_query_info(IO *io, int32_t release, const VL_QUERYINFO *info)                       \
  {                                                                                                \
    return write_query_info(NativeCodec<IO, WRITEN, READN>{io}, release, info);                    \
  }                                                                                                \
  int P##read_query_info(IO *io, int32_t release, VL_QUERYINFO *info)                              \
  {                                                                                                \
    return info ? read_query_info(NativeCodec<IO, WRITEN, READN>{io}, release, info) : -259;       \
  }

extern "C" {

NATIVE_QUERY_VALUES(SO_, SO_IO, SO_writen, SO_readn)
NATIVE_QUERY_VALUES(CMEM_, CMEM_IO, CMEM_writen, CMEM_readn)
NATIVE_QUERY_VALUES(SHM_, SHM_IO, SHM_writen, SHM_readn)

int XDR_write_index_def(XDR *xdrs, int16_t count, const VL_INDEX_DEF *array)
{
  return vlm::xdrio::start_write(xdrs) ? write_index_defs(XdrCodec{xdrs}, count, array) : -1;
}

int XDR_read_index_def(XDR *xdrs, int16_t *count, VL_INDEX_DEF **array)
{
  if (!count || !array)
    return -1;
  *array = nullptr;
  if (!vlm::xdrio::start_read(xdrs))
    return -1;
  VL_INDEX_DEF *got = nullptr;
  if (int rc = read_index_defs(XdrCodec{xdrs}, count, &got); rc != 0)
    return rc;
  if (vlm::xdrio::finish_read(xdrs, true) != 0) {
    VLS_free_index_defs(*count, got);
    *count = 0;
    return -1;
  }
  *array = got;
  return 0;
}

int VLS_query_info_fits(int32_t release, const VL_QUERYINFO *info, int xdr)
{
  if (xdr != 0) {
    XDR sink;
    vlm::discard::open_xdr(&sink);
    return write_query_info(XdrCodec{&sink}, release, info) == 0 ? 1 : 0;
  }
  vlm::discard::Native sink;
  using Codec = NativeCodec<vlm::discard::Native, vlm::discard::write, vlm::discard::read>;
  return write_query_info(Codec{&sink}, release, info) == 0 ? 1 : 0;
}

int XDR_write_query_info(XDR *xdrs, int32_t release, const VL_QUERYINFO *info)
{
  return vlm::xdrio::start_write(xdrs) ? write_query_info(XdrCodec{xdrs}, release, info) : -1;
}

int XDR_read_query_info(XDR *xdrs, int32_t release, VL_QUERYINFO *info)
{
  if (!info)
    return -259;
  if (!vlm::xdrio::start_read(xdrs))
    return -1;
  if (int rc = read_query_info(XdrCodec{xdrs}, release, info); rc != 0)
    return rc;
  if (vlm::xdrio::finish_read(xdrs, true) != 0) {
    VLS_free_queryinfo_wire_fields(info);
    return -1;
  }
  return 0;
}

void VLS_free_index_defs(int16_t count, VL_INDEX_DEF *array)
{
  if (!array)
    return;
  for (int16_t i = 0; i < count; ++i)
    free_index_def(array[i]);
  std::free(array);
}

void VLS_free_queryinfo_wire_fields(VL_QUERYINFO *info)
{
  if (!info)
    return;
  std::free(info->logfile);
  std::free(info->columns);
  if (info->construct) {
    std::free(info->construct->tables);
    std::free(info->construct->where);
    std::free(info->construct);
  }
  std::free(info->by_clause);
  std::free(info->hints);
  std::free(info->param_descs);
  free_string_list(info->xpath_exprs, info->num_xpath_exprs);
  free_string_list(info->xpath_tables, info->num_xpath_exprs);
  free_string_list(info->xpath_columns, info->num_xpath_exprs);
  VL_QUERYINFO empty{};
  empty.query_type = info->query_type;
  empty.entity_type = info->entity_type;
  move_wire_fields(empty, *info);
}

} // extern "C"

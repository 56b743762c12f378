#include "vlm_construct_values.h"

#include "channel/native_values.h"
#include "channel/xdr_value_io.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{

using Block = std::unique_ptr<char, decltype(&std::free)>;

Block allocate(size_t bytes)
{
  return Block(static_cast<char *>(std::calloc(1, bytes)), std::free);
}

/* Table pointers followed by their slots, each pointer set to its slot. */
char **table_block(int32_t count)
{
  size_t pointers = static_cast<size_t>(count) * sizeof(char *);
  auto *block = static_cast<char **>(
      std::calloc(1, pointers + static_cast<size_t>(count) * VLS_CONSTRUCT_TABLE_SLOT));
  if (block)
    for (int32_t i = 0; i < count; ++i)
      block[i] = reinterpret_cast<char *>(block) + pointers +
                 static_cast<size_t>(i) * VLS_CONSTRUCT_TABLE_SLOT;
  return block;
}

int32_t where_length(const VL_SQL_CONSTRUCT *construct)
{
  return construct && construct->where ? static_cast<int32_t>(std::strlen(construct->where)) + 1
                                       : 0;
}

template <typename Io, int (*W)(Io *, const void *, int), int (*R)(Io *, void *, int)>
struct NativeConstruct {
  using Native = vlm::native::Values<Io, W, R>;

  static int write(Io *io, const VL_SQL_CONSTRUCT *construct)
  {
    int32_t count = construct ? construct->num_tables : 0;
    if (count > 0 && !construct->tables)
      return -1;
    if (Native::put_value(io, count < 0 ? 0 : count) != 0)
      return -1;
    for (int32_t i = 0; i < count; ++i)
      if (Native::put_string(io, construct->tables[i]) != 0)
        return -1;
    int32_t length = where_length(construct);
    if (Native::put_value(io, length) != 0)
      return -1;
    return length > 0 ? Native::put(io, construct->where, length) : 0;
  }

  static int read(Io *io, VL_SQL_CONSTRUCT *construct)
  {
    if (!construct)
      return -1;
    *construct = VL_SQL_CONSTRUCT{};
    int32_t count = 0;
    if (Native::get_value(io, &count) != 0 || count > VLS_CONSTRUCT_MAX_TABLES)
      return -1;
    std::unique_ptr<char *, decltype(&std::free)> tables(nullptr, std::free);
    if (count > 0) {
      tables.reset(table_block(count));
      if (!tables)
        return -12;
      for (int32_t i = 0; i < count; ++i)
        if (Native::get_string(io, tables.get()[i], VLS_CONSTRUCT_TABLE_SLOT) != 0)
          return -1;
    }
    int32_t length = 0;
    if (Native::get_value(io, &length) != 0 || length < 0 || length > VLS_CONSTRUCT_MAX_WHERE)
      return -1;
    Block where(nullptr, std::free);
    if (length > 0) {
      where = allocate(static_cast<size_t>(length));
      if (!where)
        return -12;
      if (Native::get(io, where.get(), length) != 0)
        return -1;
      where.get()[length - 1] = '\0';
    }
    construct->num_tables = count > 0 ? count : 0;
    construct->tables = tables.release();
    construct->where = where.release();
    return 0;
  }

  static int write_desc(Io *io, int16_t count, const VL_INPUT_DESC *array)
  {
    if ((count > 0 && !array) || Native::put_value(io, count) != 0)
      return -1;
    return count > 0 ? Native::put(io, array, count * 8) : 0;
  }

  static int read_desc(Io *io, int16_t *count, VL_INPUT_DESC **array)
  {
    if (!count || !array)
      return -1;
    *array = nullptr;
    if (Native::get_value(io, count) != 0)
      return -1;
    if (*count < 1)
      return 0;
    Block block = allocate(static_cast<size_t>(*count) * sizeof(VL_INPUT_DESC));
    if (!block)
      return -999;
    if (Native::get(io, block.get(), *count * 8) != 0)
      return -1;
    *array = reinterpret_cast<VL_INPUT_DESC *>(block.release());
    return 0;
  }
};

} // namespace

#define NATIVE_CONSTRUCTS(P, IO, WRITEN, READN)                                                     \
  int P##write_construct(IO *io, const VL_SQL_CONSTRUCT *c)                                        \
  {                                                                                                \
    return NativeConstruct<IO, WRITEN, READN>::write(io, c);                                       \
  }                                                                                                \
  int P##read_construct(IO *io, VL_SQL_CONSTRUCT *c)                                               \
  {                                                                                                \
    return NativeConstruct<IO, WRITEN, READN>::read(io, c);                                        \
  }                                                                                                \
  int P##write_input_desc(IO *io, int16_t n, const VL_INPUT_DESC *a)                               \
  {                                                                                                \
    return NativeConstruct<IO, WRITEN, READN>::write_desc(io, n, a);                               \
  }                                                                                                \
  int P##read_input_desc(IO *io, int16_t *n, VL_INPUT_DESC **a)                                    \
  {                                                                                                \
    return NativeConstruct<IO, WRITEN, READN>::read_desc(io, n, a);                                \
  }

extern "C" {

NATIVE_CONSTRUCTS(SO_, SO_IO, SO_writen, SO_readn)
NATIVE_CONSTRUCTS(CMEM_, CMEM_IO, CMEM_writen, CMEM_readn)
NATIVE_CONSTRUCTS(SHM_, SHM_IO, SHM_writen, SHM_readn)

int XDR_write_construct(XDR *xdrs, const VL_SQL_CONSTRUCT *construct)
{
  int32_t count = construct && construct->num_tables > 0 ? construct->num_tables : 0;
  if ((count > 0 && !construct->tables) || !vlm::xdrio::start_write(xdrs) ||
      !xdr_int32_t(xdrs, &count))
    return -1;
  for (int32_t i = 0; i < count; ++i)
    if (!xdr_string(xdrs, &construct->tables[i], VLS_CONSTRUCT_TABLE_SLOT - 1))
      return -1;
  int32_t length = where_length(construct);
  if (!xdr_int32_t(xdrs, &length))
    return -1;
  return length == 0 || xdr_opaque(xdrs, construct->where, static_cast<u_int>(length)) ? 0 : -1;
}

int XDR_read_construct(XDR *xdrs, VL_SQL_CONSTRUCT *construct)
{
  if (!construct || !vlm::xdrio::start_read(xdrs))
    return -1;
  *construct = VL_SQL_CONSTRUCT{};
  int32_t count = 0;
  if (!xdr_int32_t(xdrs, &count) || count > VLS_CONSTRUCT_MAX_TABLES)
    return -1;
  std::unique_ptr<char *, decltype(&std::free)> tables(nullptr, std::free);
  if (count > 0) {
    tables.reset(table_block(count));
    if (!tables)
      return -12;
    for (int32_t i = 0; i < count; ++i)
      if (!xdr_string(xdrs, &tables.get()[i], VLS_CONSTRUCT_TABLE_SLOT - 1))
        return -1;
  }
  int32_t length = 0;
  if (!xdr_int32_t(xdrs, &length) || length < 0 || length > VLS_CONSTRUCT_MAX_WHERE)
    return -1;
  Block where(nullptr, std::free);
  if (length > 0) {
    where = allocate(static_cast<size_t>(length));
    if (!where)
      return -12;
    if (!xdr_opaque(xdrs, where.get(), static_cast<u_int>(length)))
      return -1;
    where.get()[length - 1] = '\0';
  }
  if (vlm::xdrio::finish_read(xdrs, true) != 0)
    return -1;
  construct->num_tables = count > 0 ? count : 0;
  construct->tables = tables.release();
  construct->where = where.release();
  return 0;
}

int XDR_write_input_desc(XDR *xdrs, int16_t count, const VL_INPUT_DESC *array)
{
  if ((count > 0 && !array) || !vlm::xdrio::start_write(xdrs) || !xdr_int16_t(xdrs, &count))
    return -1;
  for (int16_t i = 0; i < count; ++i) {
    VL_INPUT_DESC d = array[i];
    if (!xdr_int32_t(xdrs, &d.vlm_type) || !xdr_int32_t(xdrs, &d.size))
      return -1;
  }
  return 0;
}

int XDR_read_input_desc(XDR *xdrs, int16_t *count, VL_INPUT_DESC **array)
{
  if (!count || !array || !vlm::xdrio::start_read(xdrs))
    return -1;
  *array = nullptr;
  if (!xdr_int16_t(xdrs, count))
    return -1;
  if (*count < 1)
    return vlm::xdrio::finish_read(xdrs, true);
  std::unique_ptr<VL_INPUT_DESC, decltype(&std::free)> descs(
      static_cast<VL_INPUT_DESC *>(std::calloc(*count, sizeof(VL_INPUT_DESC))), std::free);
  if (!descs)
    return -999;
  for (int16_t i = 0; i < *count; ++i)
    if (!xdr_int32_t(xdrs, &descs.get()[i].vlm_type) || !xdr_int32_t(xdrs, &descs.get()[i].size))
      return -1;
  if (vlm::xdrio::finish_read(xdrs, true) != 0)
    return -1;
  *array = descs.release();
  return 0;
}

} // extern "C"

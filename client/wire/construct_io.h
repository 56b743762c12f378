/* SQL construct items without a record frame, shared by the construct and
 * query-information operations; the table-name slot size is a parameter.
 * Results: 0, -1 for a failed item or an out-of-bounds peer value, -12 when
 * an allocation fails. A failed read allocates nothing. */
#ifndef VLM_WIRE_CONSTRUCT_IO_H
#define VLM_WIRE_CONSTRUCT_IO_H

#include "vlm_construct_values.h"
#include "wire/native_values.h"

#include <rpc/xdr.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace vlm::construct
{

using Block = std::unique_ptr<char, decltype(&std::free)>;
using Names = std::unique_ptr<char *, decltype(&std::free)>;

/* count pointers followed by count zeroed slots, each pointer at its slot. */
inline char **slot_block(int32_t count, int32_t slot)
{
  size_t pointers = static_cast<size_t>(count) * sizeof(char *);
  auto *block = static_cast<char **>(
      std::calloc(1, pointers + static_cast<size_t>(count) * static_cast<size_t>(slot)));
  if (block)
    for (int32_t i = 0; i < count; ++i)
      block[i] = reinterpret_cast<char *>(block) + pointers + static_cast<size_t>(i) * slot;
  return block;
}

/* Text length + 1, or 0 for NULL. */
inline int32_t text_length(const char *text)
{
  return text ? static_cast<int32_t>(std::strlen(text)) + 1 : 0;
}

template <typename Io, int (*W)(Io *, const void *, int), int (*R)(Io *, void *, int)>
struct Native {
  using Values = vlm::native::Values<Io, W, R>;

  /* A 4-byte length (text length + 1, 0 for NULL) and the bytes. */
  static int put_text(Io *io, const char *text)
  {
    int32_t length = text_length(text);
    if (length > VLS_CONSTRUCT_MAX_WHERE || Values::put_value(io, length) != 0)
      return -1;
    return Values::put(io, text, length);
  }
  /* NULL for length 0; otherwise a block of the length, ended by a NUL. */
  static int get_text(Io *io, char **text, int failure)
  {
    *text = nullptr;
    int32_t length = 0;
    if (Values::get_value(io, &length) != 0 || length < 0 || length > VLS_CONSTRUCT_MAX_WHERE)
      return -1;
    if (length == 0)
      return 0;
    Block block(static_cast<char *>(std::calloc(1, static_cast<size_t>(length))), std::free);
    if (!block)
      return failure;
    if (Values::get(io, block.get(), length) != 0)
      return -1;
    block.get()[length - 1] = '\0';
    *text = block.release();
    return 0;
  }

  static int write(Io *io, const VL_SQL_CONSTRUCT *construct)
  {
    int32_t count = construct && construct->num_tables > 0 ? construct->num_tables : 0;
    if ((count > 0 && !construct->tables) || Values::put_value(io, count) != 0)
      return -1;
    for (int32_t i = 0; i < count; ++i) {
      const char *table = construct->tables[i];
      if ((table && std::strlen(table) >= VLS_CONSTRUCT_TABLE_SLOT) ||
          Values::put_string(io, table) != 0)
        return -1;
    }
    return put_text(io, construct ? construct->where : nullptr);
  }

  static int read(Io *io, VL_SQL_CONSTRUCT *construct, int32_t slot)
  {
    if (!construct)
      return -1;
    *construct = VL_SQL_CONSTRUCT{};
    int32_t count = 0;
    if (Values::get_value(io, &count) != 0 || count > VLS_CONSTRUCT_MAX_TABLES)
      return -1;
    Names tables(nullptr, std::free);
    if (count > 0) {
      tables.reset(slot_block(count, slot));
      if (!tables)
        return -12;
      for (int32_t i = 0; i < count; ++i)
        if (Values::get_string(io, tables.get()[i], slot) != 0)
          return -1;
    }
    char *where = nullptr;
    if (int rc = get_text(io, &where, -12); rc != 0)
      return rc;
    construct->num_tables = count > 0 ? count : 0;
    construct->tables = tables.release();
    construct->where = where;
    return 0;
  }

  /* A 2-byte count, then type and size of each descriptor. */
  static int put_descs(Io *io, int16_t count, const VL_INPUT_DESC *array)
  {
    if ((count > 0 && !array) || Values::put_value(io, count) != 0)
      return -1;
    for (int16_t i = 0; i < count; ++i)
      if (Values::put_value(io, array[i].vlm_type) != 0 ||
          Values::put_value(io, array[i].size) != 0)
        return -1;
    return 0;
  }
  /* NULL for a count below 1; -999 when the array cannot be allocated. */
  static int get_descs(Io *io, int16_t *count, VL_INPUT_DESC **array)
  {
    if (!count || !array)
      return -1;
    *array = nullptr;
    if (Values::get_value(io, count) != 0)
      return -1;
    if (*count < 1)
      return 0;
    std::unique_ptr<VL_INPUT_DESC, decltype(&std::free)> descs(
        static_cast<VL_INPUT_DESC *>(
            std::calloc(static_cast<size_t>(*count), sizeof(VL_INPUT_DESC))),
        std::free);
    if (!descs)
      return -999;
    for (int16_t i = 0; i < *count; ++i)
      if (Values::get_value(io, &descs.get()[i].vlm_type) != 0 ||
          Values::get_value(io, &descs.get()[i].size) != 0)
        return -1;
    *array = descs.release();
    return 0;
  }
};

/* A long length (text length + 1, 0 for NULL), then the bytes as opaque,
 * or with `chars` each byte as a 4-byte integer. */
bool xdr_put_text(XDR *xdrs, const char *text, bool chars = false);
/* NULL for length 0; otherwise a block of the length ended by a NUL. */
int xdr_get_text(XDR *xdrs, char **text, int failure, bool chars = false);
/* Table names at most slot - 1 characters on both sides; `chars`: the
 * where clause as 4-byte characters. */
int xdr_write(XDR *xdrs, const VL_SQL_CONSTRUCT *construct, int32_t slot, bool chars = false);
int xdr_read(XDR *xdrs, VL_SQL_CONSTRUCT *construct, int32_t slot, bool chars = false);
/* Short count, then type and size of each descriptor as longs; the read
 * allocates (-999 when it cannot), NULL for a count below 1. */
bool xdr_put_descs(XDR *xdrs, int16_t count, const VL_INPUT_DESC *array);
int xdr_get_descs(XDR *xdrs, int16_t *count, VL_INPUT_DESC **array);

} // namespace vlm::construct

#endif

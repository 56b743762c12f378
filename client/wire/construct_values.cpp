#include "vlm_construct_values.h"

#include "wire/construct_io.h"
#include "wire/discard_sink.h"
#include "wire/xdr_value_io.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace vlm::construct
{

namespace
{

/* Each byte as a 4-byte integer; the low byte is kept when decoding. */
bool xdr_chars(XDR *xdrs, char *bytes, int32_t length)
{
  for (int32_t i = 0; i < length; ++i) {
    int32_t character = static_cast<unsigned char>(bytes[i]);
    if (!xdr_int32_t(xdrs, &character))
      return false;
    bytes[i] = static_cast<char>(character);
  }
  return true;
}

} // namespace

bool xdr_put_text(XDR *xdrs, const char *text, bool chars)
{
  int32_t length = text_length(text);
  if (length > VLS_CONSTRUCT_MAX_WHERE || !xdr_int32_t(xdrs, &length))
    return false;
  if (length == 0)
    return true;
  char *bytes = const_cast<char *>(text); // encoding reads only
  return chars ? xdr_chars(xdrs, bytes, length)
               : xdr_opaque(xdrs, bytes, static_cast<u_int>(length));
}

int xdr_get_text(XDR *xdrs, char **text, int failure, bool chars)
{
  *text = nullptr;
  int32_t length = 0;
  if (!xdr_int32_t(xdrs, &length) || length < 0 || length > VLS_CONSTRUCT_MAX_WHERE)
    return -1;
  if (length == 0)
    return 0;
  Block block(static_cast<char *>(std::calloc(1, static_cast<size_t>(length))), std::free);
  if (!block)
    return failure;
  if (chars ? !xdr_chars(xdrs, block.get(), length)
            : !xdr_opaque(xdrs, block.get(), static_cast<u_int>(length)))
    return -1;
  block.get()[length - 1] = '\0';
  *text = block.release();
  return 0;
}

int xdr_write(XDR *xdrs, const VL_SQL_CONSTRUCT *construct, int32_t slot, bool chars)
{
  int32_t count = construct && construct->num_tables > 0 ? construct->num_tables : 0;
  if ((count > 0 && !construct->tables) || !xdr_int32_t(xdrs, &count))
    return -1;
  for (int32_t i = 0; i < count; ++i)
    if (!construct->tables[i] || !xdr_string(xdrs, &construct->tables[i], slot - 1))
      return -1;
  return xdr_put_text(xdrs, construct ? construct->where : nullptr, chars) ? 0 : -1;
}

int xdr_read(XDR *xdrs, VL_SQL_CONSTRUCT *construct, int32_t slot, bool chars)
{
  *construct = VL_SQL_CONSTRUCT{};
  int32_t count = 0;
  if (!xdr_int32_t(xdrs, &count) || count > VLS_CONSTRUCT_MAX_TABLES)
    return -1;
  Names tables(nullptr, std::free);
  if (count > 0) {
    tables.reset(slot_block(count, slot));
    if (!tables)
      return -12;
    for (int32_t i = 0; i < count; ++i)
      if (!xdr_string(xdrs, &tables.get()[i], slot - 1))
        return -1;
  }
  char *where = nullptr;
  if (int rc = xdr_get_text(xdrs, &where, -12, chars); rc != 0)
    return rc;
  construct->num_tables = count > 0 ? count : 0;
  construct->tables = tables.release();
  construct->where = where;
  return 0;
}

bool xdr_put_descs(XDR *xdrs, int16_t count, const VL_INPUT_DESC *array)
{
  if ((count > 0 && !array) || !xdr_int16_t(xdrs, &count))
    return false;
  for (int16_t i = 0; i < count; ++i) {
    VL_INPUT_DESC d = array[i];
    if (!xdr_int32_t(xdrs, &d.vlm_type) || !xdr_int32_t(xdrs, &d.size))
      return false;
  }
  return true;
}

int xdr_get_descs(XDR *xdrs, int16_t *count, VL_INPUT_DESC **array)
{
  *array = nullptr;
  if (!xdr_int16_t(xdrs, count))
    return -1;
  if (*count < 1)
    return 0;
  std::unique_ptr<VL_INPUT_DESC, decltype(&std::free)> descs(
      static_cast<VL_INPUT_DESC *>(std::calloc(*count, sizeof(VL_INPUT_DESC))), std::free);
  if (!descs)
    return -999;
  for (int16_t i = 0; i < *count; ++i)
    if (!xdr_int32_t(xdrs, &descs.get()[i].vlm_type) || !xdr_int32_t(xdrs, &descs.get()[i].size))
      return -1;
  *array = descs.release();
  return 0;
}

} // namespace vlm::construct

#define NATIVE_CONSTRUCTS(P, IO, WRITEN, READN)                                                    \
  int P##write_construct(IO *io, const VL_SQL_CONSTRUCT *c)                                        \
  {                                                                                                \
    return vlm::construct::Native<IO, WRITEN, READN>::write(io, c);                                \
  }                                                                                                \
  int P##read_construct(IO *io, VL_SQL_CONSTRUCT *c)                                               \
  {                                                                                                \
    return vlm::construct::Native<IO, WRITEN, READN>::read(io, c, VLS_CONSTRUCT_TABLE_SLOT);       \
  }                                                                                                \
  int P##write_input_desc(IO *io, int16_t n, const VL_INPUT_DESC *a)                               \
  {                                                                                                \
    return vlm::construct::Native<IO, WRITEN, READN>::put_descs(io, n, a);                         \
  }                                                                                                \
  int P##read_input_desc(IO *io, int16_t *n, VL_INPUT_DESC **a)                                    \
  {                                                                                                \
    return vlm::construct::Native<IO, WRITEN, READN>::get_descs(io, n, a);                         \
  }

extern "C" {

NATIVE_CONSTRUCTS(SO_, SO_IO, SO_writen, SO_readn)
NATIVE_CONSTRUCTS(CMEM_, CMEM_IO, CMEM_writen, CMEM_readn)
NATIVE_CONSTRUCTS(SHM_, SHM_IO, SHM_writen, SHM_readn)

static int write_construct(XDR *xdrs, const VL_SQL_CONSTRUCT *construct, bool chars)
{
  if (!vlm::xdrio::start_write(xdrs))
    return -1;
  return vlm::construct::xdr_write(xdrs, construct, VLS_CONSTRUCT_TABLE_SLOT, chars);
}

static int read_construct(XDR *xdrs, VL_SQL_CONSTRUCT *construct, bool chars)
{
  if (!construct || !vlm::xdrio::start_read(xdrs))
    return -1;
  VL_SQL_CONSTRUCT got{};
  if (int rc = vlm::construct::xdr_read(xdrs, &got, VLS_CONSTRUCT_TABLE_SLOT, chars); rc != 0)
    return rc;
  if (vlm::xdrio::finish_read(xdrs, true) != 0) {
    std::free(got.tables);
    std::free(got.where);
    return -1;
  }
  *construct = got;
  return 0;
}

int XDR_write_construct(XDR *xdrs, const VL_SQL_CONSTRUCT *construct)
{
  return write_construct(xdrs, construct, false);
}

int XDR_read_construct(XDR *xdrs, VL_SQL_CONSTRUCT *construct)
{
  return read_construct(xdrs, construct, false);
}

int XDR_write_construct_30(XDR *xdrs, const VL_SQL_CONSTRUCT *construct)
{
  return write_construct(xdrs, construct, true);
}

int XDR_read_construct_30(XDR *xdrs, VL_SQL_CONSTRUCT *construct)
{
  return read_construct(xdrs, construct, true);
}

int VLS_construct_fits(const VL_SQL_CONSTRUCT *construct, int xdr, int form30)
{
  if (xdr != 0) {
    XDR sink;
    vlm::discard::open_xdr(&sink);
    return vlm::construct::xdr_write(&sink, construct, VLS_CONSTRUCT_TABLE_SLOT, form30 != 0) == 0
               ? 1
               : 0;
  }
  vlm::discard::Native sink;
  using Form = vlm::construct::Native<vlm::discard::Native, vlm::discard::write, vlm::discard::read>;
  return Form::write(&sink, construct) == 0 ? 1 : 0;
}

int XDR_write_input_desc(XDR *xdrs, int16_t count, const VL_INPUT_DESC *array)
{
  if (!vlm::xdrio::start_write(xdrs))
    return -1;
  return vlm::construct::xdr_put_descs(xdrs, count, array) ? 0 : -1;
}

int XDR_read_input_desc(XDR *xdrs, int16_t *count, VL_INPUT_DESC **array)
{
  if (!count || !array)
    return -1;
  *array = nullptr;
  if (!vlm::xdrio::start_read(xdrs))
    return -1;
  VL_INPUT_DESC *got = nullptr;
  if (int rc = vlm::construct::xdr_get_descs(xdrs, count, &got); rc != 0)
    return rc;
  if (vlm::xdrio::finish_read(xdrs, true) != 0) {
    std::free(got);
    return -1;
  }
  *array = got;
  return 0;
}

} // extern "C"

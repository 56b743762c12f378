#include "vlm_column_def_values.h"

#include "vlm_wire.h"
#include "vlm_wire_tables.h"
#include "wire/native_values.h"
#include "wire/xdr_value_io.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{

using ColumnArray = std::unique_ptr<VL_COLUMN_DEF, decltype(&std::free)>;

ColumnArray allocate(int16_t count)
{
  return ColumnArray(static_cast<VL_COLUMN_DEF *>(std::calloc(count, sizeof(VL_COLUMN_DEF))),
                     std::free);
}

int32_t image_size(int32_t form)
{
  return form == VLS_FORM_30 ? VLS_COLUMN_DEF_30_IMAGE_SIZE : VLS_COLUMN_DEF_IMAGE_SIZE;
}

template <typename Io, int (*W)(Io *, const void *, int), int (*R)(Io *, void *, int)>
int write_native(Io *io, int16_t count, const VL_COLUMN_DEF *array, int32_t form)
{
  using Native = vlm::native::Values<Io, W, R>;
  if ((count > 0 && !array) || Native::put_value(io, count) != 0)
    return -1;
  if (count < 1)
    return 0;
  int32_t size = image_size(form);
  std::vector<unsigned char> images(static_cast<size_t>(count) * VLS_COLUMN_DEF_IMAGE_SIZE);
  for (int16_t i = 0; i < count; ++i) {
    unsigned char full[VLS_COLUMN_DEF_IMAGE_SIZE];
    VLS_put_column_def_image(&array[i], full);
    std::memcpy(images.data() + static_cast<size_t>(i) * size, full, size);
  }
  return Native::put(io, images.data(), count * size);
}

template <typename Io, int (*W)(Io *, const void *, int), int (*R)(Io *, void *, int)>
int read_native(Io *io, int16_t *count, VL_COLUMN_DEF **array, int32_t form)
{
  using Native = vlm::native::Values<Io, W, R>;
  if (!count || !array)
    return -1;
  *array = nullptr;
  if (Native::get_value(io, count) != 0)
    return -1;
  if (*count < 1)
    return 0;
  int32_t size = image_size(form);
  std::vector<unsigned char> images(static_cast<size_t>(*count) * size);
  if (Native::get(io, images.data(), *count * size) != 0)
    return -1;
  ColumnArray columns = allocate(*count);
  if (!columns)
    return -999;
  for (int16_t i = 0; i < *count; ++i)
    VLS_get_column_def_image(images.data() + static_cast<size_t>(i) * size, form,
                             &columns.get()[i]);
  *array = columns.release();
  return 0;
}

int write_xdr(XDR *xdrs, int16_t count, const VL_COLUMN_DEF *array,
              bool_t (*filter)(XDR *, VL_COLUMN_DEF *))
{
  if ((count > 0 && !array) || !vlm::xdrio::start_write(xdrs) || !xdr_int16_t(xdrs, &count))
    return -1;
  for (int16_t i = 0; i < count; ++i) {
    VL_COLUMN_DEF copy = array[i];
    if (!filter(xdrs, &copy))
      return -1;
  }
  return 0;
}

int read_xdr(XDR *xdrs, int16_t *count, VL_COLUMN_DEF **array,
             bool_t (*filter)(XDR *, VL_COLUMN_DEF *))
{
  if (!count || !array || !vlm::xdrio::start_read(xdrs))
    return -1;
  *array = nullptr;
  if (!xdr_int16_t(xdrs, count))
    return -1;
  if (*count < 1)
    return vlm::xdrio::finish_read(xdrs, true);
  ColumnArray columns = allocate(*count);
  if (!columns)
    return -999;
  for (int16_t i = 0; i < *count; ++i)
    if (!filter(xdrs, &columns.get()[i]))
      return -1;
  if (vlm::xdrio::finish_read(xdrs, true) != 0)
    return -1;
  *array = columns.release();
  return 0;
}

} // namespace

#define NATIVE_COLUMN_DEFS(P, IO, WRITEN, READN)                                                    \
  int P##write_column_def(IO *io, int16_t count, const VL_COLUMN_DEF *array)                       \
  {                                                                                                \
    return write_native<IO, WRITEN, READN>(io, count, array, VLS_FORM_CURRENT);                    \
  }                                                                                                \
  int P##read_column_def(IO *io, int16_t *count, VL_COLUMN_DEF **array)                            \
  {                                                                                                \
    return read_native<IO, WRITEN, READN>(io, count, array, VLS_FORM_CURRENT);                     \
  }                                                                                                \
  int P##write_column_def_30(IO *io, int16_t count, const VL_COLUMN_DEF *array)                    \
  {                                                                                                \
    return write_native<IO, WRITEN, READN>(io, count, array, VLS_FORM_30);                         \
  }                                                                                                \
  int P##read_column_def_30(IO *io, int16_t *count, VL_COLUMN_DEF **array)                         \
  {                                                                                                \
    return read_native<IO, WRITEN, READN>(io, count, array, VLS_FORM_30);                          \
  }

extern "C" {

NATIVE_COLUMN_DEFS(SO_, SO_IO, SO_writen, SO_readn)
NATIVE_COLUMN_DEFS(CMEM_, CMEM_IO, CMEM_writen, CMEM_readn)
NATIVE_COLUMN_DEFS(SHM_, SHM_IO, SHM_writen, SHM_readn)

int XDR_write_column_def(XDR *xdrs, int16_t count, const VL_COLUMN_DEF *array)
{
  return write_xdr(xdrs, count, array, xdr_COLUMN_DEF);
}

int XDR_read_column_def(XDR *xdrs, int16_t *count, VL_COLUMN_DEF **array)
{
  return read_xdr(xdrs, count, array, xdr_COLUMN_DEF);
}

int XDR_write_column_def_30(XDR *xdrs, int16_t count, const VL_COLUMN_DEF *array)
{
  return write_xdr(xdrs, count, array, xdr_COLUMN_DEF_30);
}

int XDR_read_column_def_30(XDR *xdrs, int16_t *count, VL_COLUMN_DEF **array)
{
  return read_xdr(xdrs, count, array, xdr_COLUMN_DEF_30);
}

} // extern "C"

#include "vlm_xdr_coordref.h"

#include "vlm_wire.h"
#include "wire/xdr_value_io.h"

#include <cstring>

namespace
{

enum class Form { current, v83, v30 };

int read_form(XDR *xdrs, VL_COORDREF *coordref, bool_t (*filter)(XDR *, VL_COORDREF *), Form form)
{
  if (!coordref || !vlm::xdrio::start_read(xdrs) || !filter(xdrs, coordref))
    return -1;
  std::memcpy(coordref->tag, "CrS", 4);
  coordref->rangeFlags = 0;
  if (form != Form::current)
    coordref->precisionFlags = 0;
  if (form == Form::v30)
    coordref->srid = 0;
  return vlm::xdrio::finish_read(xdrs, true);
}

/* The filters never change a record they encode, so the caller's record
 * goes to them as it is: a copy would share its owned text. */
int write_form(XDR *xdrs, const VL_COORDREF *coordref, bool_t (*filter)(XDR *, VL_COORDREF *))
{
  if (!coordref || !vlm::xdrio::start_write(xdrs))
    return -1;
  return filter(xdrs, const_cast<VL_COORDREF *>(coordref)) ? 0 : -1;
}

} // namespace

extern "C" {

int XDR_read_coordref(XDR *xdrs, VL_COORDREF *coordref)
{
  return read_form(xdrs, coordref, xdr_COORDREF, Form::current);
}

int XDR_write_coordref(XDR *xdrs, const VL_COORDREF *coordref)
{
  return write_form(xdrs, coordref, xdr_COORDREF);
}

int XDR_read_coordref_83(XDR *xdrs, VL_COORDREF *coordref)
{
  return read_form(xdrs, coordref, xdr_COORDREF_83, Form::v83);
}

int XDR_write_coordref_83(XDR *xdrs, const VL_COORDREF *coordref)
{
  return write_form(xdrs, coordref, xdr_COORDREF_83);
}

int XDR_read_coordref_30(XDR *xdrs, VL_COORDREF *coordref)
{
  return read_form(xdrs, coordref, xdr_COORDREF_30, Form::v30);
}

int XDR_write_coordref_30(XDR *xdrs, const VL_COORDREF *coordref)
{
  return write_form(xdrs, coordref, xdr_COORDREF_30);
}

} // extern "C"

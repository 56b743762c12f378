#include "vlm_xdr_table_values.h"

#include "vlm_compressed_feature.h"
#include "vlm_native_records.h"
#include "vlm_wire.h"
#include "vlm_wire_tables.h"
#include "vlm_xdr_record_lists.h"
#include "wire/construct_io.h"
#include "wire/lineage_block.h"
#include "wire/xdr_value_io.h"

#include <climits>
#include <cstdlib>

namespace
{

constexpr int32_t kMaxProperties = 10000;

int write_states(XDR *xdrs, int32_t count, const VL_STATEINFO *array, bool old)
{
  if (count < 0 || (old && count > XDR_MAX_RECORD_LIST) || (count > 0 && !array) ||
      !vlm::xdrio::start_write(xdrs) || !xdr_int32_t(xdrs, &count))
    return -1;
  for (int32_t i = 0; i < count; ++i) {
    VL_STATEINFO copy = array[i];
    if (!(old ? xdr_STATE_811 : xdr_STATE)(xdrs, &copy))
      return -1;
  }
  for (int32_t i = 0; i < count; ++i) {
    int32_t length = vlm::lineage::wire_length(array[i]);
    if (length < 0 || !xdr_int32_t(xdrs, &length) ||
        (length > 0 &&
         !xdr_opaque(xdrs, reinterpret_cast<char *>(array[i].lineage), static_cast<u_int>(length))))
      return -1;
  }
  return 0;
}

int read_lineages(XDR *xdrs, int32_t count, VL_STATEINFO *array)
{
  for (int32_t i = 0; i < count; ++i)
    array[i].lineage = nullptr;
  for (int32_t i = 0; i < count; ++i) {
    int32_t length = 0;
    int rc = xdr_int32_t(xdrs, &length) && length <= VLS_NATIVE_MAX_LINEAGE ? 0 : -1;
    if (rc == 0 && length > 0) {
      array[i].lineage = static_cast<unsigned char *>(std::calloc(1, length));
      if (!array[i].lineage)
        rc = -999;
      else if (!xdr_opaque(xdrs, reinterpret_cast<char *>(array[i].lineage),
                           static_cast<u_int>(length)) ||
               !vlm::lineage::holds_its_count(array[i].lineage, length))
        rc = -1;
    }
    if (rc != 0) {
      vlm::lineage::free_all(array, i + 1);
      return rc;
    }
  }
  return 0;
}

int read_states(XDR *xdrs, int32_t *count, VL_STATEINFO *array, bool old)
{
  if (!count || *count < 0 || (*count > 0 && !array) || !vlm::xdrio::start_read(xdrs))
    return -1;
  int32_t received = 0;
  if (!xdr_int32_t(xdrs, &received) || received < 0 || received > *count ||
      (old && received > XDR_MAX_RECORD_LIST))
    return -1;
  for (int32_t i = 0; i < received; ++i)
    if (!(old ? xdr_STATE_811 : xdr_STATE)(xdrs, &array[i]))
      return -1;
  if (int rc = read_lineages(xdrs, received, array); rc != 0)
    return rc;
  if (vlm::xdrio::finish_read(xdrs, true) != 0) {
    vlm::lineage::free_all(array, received);
    return -1;
  }
  *count = received;
  return 0;
}

bool_t locator_fields(XDR *xdrs, VL_LOCATORINFO *l)
{
  return xdr_int32_t(xdrs, &l->locator_id) && VLS_xdr_text(xdrs, l->name, 32, 32) &&
         VLS_xdr_text(xdrs, l->owner, 32, 32) && VLS_xdr_text(xdrs, l->category, 32, 32) &&
         xdr_int32_t(xdrs, &l->type) && VLS_xdr_text(xdrs, l->description, 64, 64) &&
         xdr_int32_t(xdrs, &l->num_properties);
}

bool put_text(XDR *xdrs, const char *text, u_int slot)
{
  char *t = const_cast<char *>(text ? text : "");
  return xdr_string(xdrs, &t, slot - 1);
}

int write_locators(XDR *xdrs, int32_t count, const VL_LOCATORINFO *array)
{
  if (count < 0 || (count > 0 && !array) || !vlm::xdrio::start_write(xdrs) ||
      !xdr_int32_t(xdrs, &count))
    return -1;
  for (int32_t i = 0; i < count; ++i) {
    VL_LOCATORINFO l = array[i];
    if (l.num_properties < 0 ||
        (l.num_properties > 0 && (!l.property_names || !l.property_values)) ||
        !locator_fields(xdrs, &l))
      return -1;
    for (int32_t k = 0; k < l.num_properties; ++k)
      if (!put_text(xdrs, l.property_names[k], VL_LOCATOR_PROPERTY_NAME_SIZE) ||
          !put_text(xdrs, l.property_values[k], VL_LOCATOR_PROPERTY_VALUE_SIZE))
        return -1;
  }
  return 0;
}

int read_properties(XDR *xdrs, VL_LOCATORINFO &l)
{
  l.property_names = nullptr;
  l.property_values = nullptr;
  if (l.num_properties <= 0) {
    l.num_properties = 0;
    return 0;
  }
  if (l.num_properties > kMaxProperties)
    return -1;
  l.property_names = vlm::construct::slot_block(l.num_properties, VL_LOCATOR_PROPERTY_NAME_SIZE);
  l.property_values = vlm::construct::slot_block(l.num_properties, VL_LOCATOR_PROPERTY_VALUE_SIZE);
  if (!l.property_names || !l.property_values)
    return -999;
  for (int32_t k = 0; k < l.num_properties; ++k)
    if (!xdr_string(xdrs, &l.property_names[k], VL_LOCATOR_PROPERTY_NAME_SIZE - 1) ||
        !xdr_string(xdrs, &l.property_values[k], VL_LOCATOR_PROPERTY_VALUE_SIZE - 1))
      return -1;
  return 0;
}

int read_locators(XDR *xdrs, int32_t *count, VL_LOCATORINFO *array)
{
  if (!count || *count < 0 || (*count > 0 && !array) || !vlm::xdrio::start_read(xdrs))
    return -1;
  int32_t received = 0;
  if (!xdr_int32_t(xdrs, &received) || received < 0 || received > *count)
    return -1;
  int rc = 0;
  int32_t done = 0;
  for (; rc == 0 && done < received; ++done) {
    if (!locator_fields(xdrs, &array[done])) {
      array[done].property_names = array[done].property_values = nullptr;
      rc = -1;
    } else {
      rc = read_properties(xdrs, array[done]);
    }
  }
  if (rc == 0)
    rc = vlm::xdrio::finish_read(xdrs, true);
  if (rc != 0) {
    for (int32_t k = 0; k < done; ++k) {
      std::free(array[k].property_names);
      std::free(array[k].property_values);
      array[k].property_names = array[k].property_values = nullptr;
    }
    return rc;
  }
  *count = received;
  return 0;
}

} // namespace

extern "C" {

int XDR_write_state_list(XDR *xdrs, int32_t n, const VL_STATEINFO *a)
{
  return write_states(xdrs, n, a, false);
}
int XDR_read_state_list(XDR *xdrs, int32_t *n, VL_STATEINFO *a)
{
  return read_states(xdrs, n, a, false);
}
int XDR_write_state_list_811(XDR *xdrs, int32_t n, const VL_STATEINFO *a)
{
  return write_states(xdrs, n, a, true);
}
int XDR_read_state_list_811(XDR *xdrs, int32_t *n, VL_STATEINFO *a)
{
  return read_states(xdrs, n, a, true);
}
int XDR_write_state(XDR *xdrs, const VL_STATEINFO *s)
{
  return s ? write_states(xdrs, 1, s, false) : -1;
}
int XDR_read_state(XDR *xdrs, VL_STATEINFO *s)
{
  int32_t one = 1;
  return s ? read_states(xdrs, &one, s, false) : -1;
}
int XDR_write_state_811(XDR *xdrs, const VL_STATEINFO *s)
{
  return s ? write_states(xdrs, 1, s, true) : -1;
}
int XDR_read_state_811(XDR *xdrs, VL_STATEINFO *s)
{
  int32_t one = 1;
  return s ? read_states(xdrs, &one, s, true) : -1;
}

int XDR_write_version(XDR *xdrs, const VL_VERSIONINFO *v)
{
  return v ? XDR_write_version_list(xdrs, 1, v) : -1;
}
int XDR_read_version(XDR *xdrs, VL_VERSIONINFO *v)
{
  int32_t one = 1;
  return v ? XDR_read_version_list(xdrs, &one, v) : -1;
}

int XDR_write_locator_list(XDR *xdrs, int32_t n, const VL_LOCATORINFO *a)
{
  return write_locators(xdrs, n, a);
}
int XDR_read_locator_list(XDR *xdrs, int32_t *n, VL_LOCATORINFO *a)
{
  return read_locators(xdrs, n, a);
}
int XDR_write_locator(XDR *xdrs, const VL_LOCATORINFO *l)
{
  return l ? write_locators(xdrs, 1, l) : -1;
}
int XDR_read_locator(XDR *xdrs, VL_LOCATORINFO *l)
{
  int32_t one = 1;
  return l ? read_locators(xdrs, &one, l) : -1;
}

} // extern "C"

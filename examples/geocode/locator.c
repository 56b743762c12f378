#include "locator.h"

#include <stdio.h>
#include <string.h>

#include "streets.h"

enum { MAX_PROPERTIES = 64, VALUE_SIZE = 256 };

typedef struct {
  int count;
  int refused; /* a property that did not fit: the locator is not made */
  char names[MAX_PROPERTIES][40];
  char values[MAX_PROPERTIES][VALUE_SIZE];
} Properties;

static void add(Properties *p, const char *name, const char *value)
{
  if (p->count >= MAX_PROPERTIES) {
    p->refused = 1;
    return;
  }
  const int name_length = snprintf(p->names[p->count], sizeof p->names[0], "%s", name);
  const int value_length = snprintf(p->values[p->count], sizeof p->values[0], "%s", value);
  if (name_length < 0 || (size_t)name_length >= sizeof p->names[0] || value_length < 0 ||
      (size_t)value_length >= sizeof p->values[0])
    p->refused = 1;
  ++p->count;
}

/* The locator's properties in order: the matching library's classes (the
 * geocoder, the candidates from a table, the database access), its rule
 * files, its one input field, and the reference table: the street table as
 * table S, its columns, the candidates a query Q of the typed street name
 * selects, and the fields the matcher reads from them. */
static void fill(Properties *p, const char *geocode_path)
{
  static const char *const classes[][2] = {
      {"Locator.Library", "korageo"}, {"Locator.CLSID", "{D9052385-AB46-11D2-AADA-00C04FA379E3}"},
      {"Query.Library", "korageo"},   {"Query.CLSID", "{1845B140-FC3B-11D2-AAFA-00C04FA379E3}"},
      {"DBEnv.Library", "korageo"},   {"DBEnv.CLSID", "{78E9FDDC-001A-11D4-AB58-00C04FA379E3}"},
  };
  for (size_t i = 0; i < sizeof classes / sizeof classes[0]; ++i)
    add(p, classes[i][0], classes[i][1]);
  add(p, "GeocodePath", geocode_path);
  add(p, "FileMAT", "us_addr.mat");
  add(p, "FileSTN", "us_addr.stn");
  add(p, "Fields", "Address");
  add(p, "FieldsRequired", "TRUE");
  add(p, "FieldSizes", "60");
  add(p, "MKeyField", "XX");
  add(p, "Interpolate", "TRUE");
  add(p, "WriteReferenceIDField", "TRUE");
  add(p, "ReverseDistance", "20");
  add(p, "RD.Table", "S,\"Street segments\"");
  add(p, "RD.VAL.S", STREETS_TABLE);
  add(p, "RD.Query", "Q");
  add(p, "RD.Q.Where", "$S.STNAME = '%SN%'");
  add(p, "RD.Q.MF", "Shape,S.SHAPE");
  add(p, "RD.Q.MF", "ID,S.OBJECTID");
  char text[VALUE_SIZE];
  for (int i = 0; i < street_column_count; ++i) {
    snprintf(text, sizeof text, "%s,text,,TRUE", street_columns[i]);
    add(p, "RD.S.Column", text);
    snprintf(text, sizeof text, "RD.VAL.S.%s", street_columns[i]);
    add(p, text, street_columns[i]);
  }
  add(p, "RD.S.Column", "SHAPE,text,,TRUE");
  add(p, "RD.VAL.S.SHAPE", "SHAPE");
  for (int i = 1; i < street_column_count; ++i) {
    snprintf(text, sizeof text, "%s,S.%s", street_columns[i], street_columns[i]);
    add(p, "RD.Q.MF", text);
  }
}

VL_ERROR_CODE streets_locator(const char *geocode_path, VL_LOCATORINFO **locator)
{
  static Properties p; /* large: kept off the stack */
  memset(&p, 0, sizeof p);
  fill(&p, geocode_path);
  if (p.refused)
    return -66; /* a path or name longer than its property */
  char *names[MAX_PROPERTIES], *values[MAX_PROPERTIES];
  for (int i = 0; i < p.count; ++i) {
    names[i] = p.names[i];
    values[i] = p.values[i];
  }
  VL_ERROR_CODE status = VL_locatorinfo_create(locator);
  if (status == VL_SUCCESS)
    status = VL_locatorinfo_set_name(*locator, STREETS_LOCATOR);
  if (status == VL_SUCCESS)
    status = VL_locatorinfo_set_category(*locator, "Address");
  if (status == VL_SUCCESS)
    status = VL_locatorinfo_set_description(*locator, "the example's streets");
  if (status == VL_SUCCESS)
    status = VL_locatorinfo_set_property_values(*locator, p.count, names, values);
  return status;
}

VL_ERROR_CODE locator_property_string(const VL_LOCATORINFO *locator, char *text, size_t size)
{
  size_t used = 0;
  text[0] = '\0';
  for (int32_t i = 0; i < locator->num_properties; ++i) {
    const char *value = locator->property_values[i];
    const size_t length = strlen(value);
    if (length > 255)
      return -66;
    const int written = snprintf(text + used, size - used, "%s=%02X\"%s\";",
                                 locator->property_names[i], (unsigned)length, value);
    if (written < 0 || (size_t)written >= size - used)
      return -66;
    used += (size_t)written;
  }
  return VL_SUCCESS;
}

#include "core/ora_errors.h"

#include <cstdio>
#include <cstring>

#include "core/instance.h"

namespace {

struct Mapping {
  int32_t ora;
  int32_t execute;  // inside a statement execution; 0: success
  int32_t table;    // db_oracle_to_vlm_error
};

constexpr Mapping kMappings[] = {
    {0, 0, 0},          {28, -409, -409},    {904, -38, -42},     {920, -42, -42},
    {942, -37, -20},    {955, -62, -89},     {1012, -409, -409},  {1031, -25, -51},
    {1092, -409, -409}, {1403, 0, -4},       {1405, -51, -4},     {1406, 0, -51},
    {1418, -64, -64},   {1430, -51, -4},     {1453, -68, -51},    {2289, -37, -51},
    {3113, -409, -409}, {3114, -409, -409},  {8002, -62, -51},    {24347, 0, -51},
};

const Mapping *find(int32_t ora) {
  for (const Mapping &m : kMappings) {
    if (m.ora == ora) return &m;
  }
  return nullptr;
}

DB_ORA_ERROR read_error(OCIError *handle) {
  DB_ORA_ERROR error{};
  sb4 code = 0;
  if (!handle || OCIErrorGet(handle, 1, nullptr, &code, reinterpret_cast<OraText *>(error.text),
                             sizeof error.text, OCI_HTYPE_ERROR) != OCI_SUCCESS) {
    error = DB_ORA_ERROR{};
    error.code = -51;
    return error;
  }
  error.text[sizeof error.text - 1] = '\0';
  error.code = code;
  return error;
}

}  // namespace

DB_ORA_ERROR db_sda_oci_error(DB_SDA *sda) {
  DB_ORA_ERROR error{};
  if (sda->last_status == 1403 || sda->last_status == OCI_NO_DATA) {
    error.code = 1403;
    std::snprintf(error.text, sizeof error.text, "No Data Found");
    return error;
  }
  if (sda->last_status == 0) return error;
  return read_error(sda->err);
}

DB_ORA_ERROR db_oci_get_trans_error(DB_INSTANCE *instance) { return read_error(instance->err); }

void dberr(DB_INSTANCE *instance, DB_ORA_ERROR error) {
  VLS_print_vlmerr(instance ? instance->log : nullptr, 1, "VLM_Oracle Error: %d  %s\n", error.code,
                   error.text);
  if (!instance) return;
  instance->error.vlm_error = -51;
  instance->error.ext_error = error.code;
  std::snprintf(instance->error.err_msg1, sizeof instance->error.err_msg1, "%s", error.text);
  instance->error.err_msg2[0] = '\0';
}

int32_t dberr_append_msg(DB_INSTANCE *instance, const char *text) {
  char *message = instance->error.err_msg1;
  const std::size_t used = std::strlen(message);
  std::snprintf(message + used, sizeof instance->error.err_msg1 - used, "(%s)", text);
  return 0;
}

void db_clear_vlm_error(DB_INSTANCE *instance) {
  instance->error.vlm_error = 0;
  instance->error.ext_error = 0;
  instance->error.err_msg1[0] = '\0';
  instance->error.err_msg2[0] = '\0';
}

int32_t db_oracle_to_vlm_error(DB_INSTANCE *instance, int32_t ora) {
  if (ora < 0) ora = -ora;
  instance->error.ext_error = ora;
  const Mapping *m = find(ora);
  return m ? m->table : -51;
}

int32_t db_execute_error_to_vlm(int32_t ora) {
  const Mapping *m = find(ora);
  return m && ora != 0 ? m->execute : 0;
}

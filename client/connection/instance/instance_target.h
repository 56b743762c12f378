// What an instance operation talks to: the instance string resolved and
// taken apart, and the folders and DBMS id a direct-connect instance is
// answered with.
#ifndef VLM_CONNECTION_INSTANCE_INSTANCE_TARGET_H
#define VLM_CONNECTION_INSTANCE_INSTANCE_TARGET_H

#include "vlm_dbms_names.h"
#include "vlm_error.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace instance_admin
{

inline constexpr VL_ERROR_CODE network_error = -10;
inline constexpr VL_ERROR_CODE client_memory = -13;
inline constexpr VL_ERROR_CODE invalid_pointer = -65;
inline constexpr VL_ERROR_CODE invalid_value = -66;
inline constexpr VL_ERROR_CODE other_form = -88;
inline constexpr VL_ERROR_CODE hub_not_running = -101;
inline constexpr VL_ERROR_CODE library_not_loaded = -324;
inline constexpr VL_ERROR_CODE handshake_not_answered = -1006;

struct Target {
  char dbms_name[VLS_URL_NAME_SIZE] = {};
  char service[VLS_URL_NAME_SIZE] = {}; // the listener's service
  int32_t direct = 0;                   // a direct-connect instance: no listener
};

// Resolves `instance` (NULL or empty: VLMINSTANCE, else "ovra_vlm") and
// takes it apart; with `set_env` the DBMS settings of a direct string go
// into the environment. 0 or the parser's status.
VL_ERROR_CODE resolve(const char *instance, bool set_env, Target *target);

// VLMHOME, else KELHOME, else LMOHOME; empty when none is set.
std::string home_folder();
// VLMTMP, else "/tmp".
std::string temporary_folder();
// 1 for the Oracle names, 2 informix, 5 sqlserver, 8 db2, else -1.
int32_t dbms_id_of(const char *dbms_name);
// Copies `text` into a field of `size` bytes, cut to fit and ended inside.
void copy_text(char *field, size_t size, const std::string &text);

} // namespace instance_admin

#endif

// The instance status set for a client of a direct connection, over an
// administrator instance of its own.
#include <cstdio>
#include <cstring>
#include <string.h>
#include <vector>

#include "vlm_codepage.h"
#include "vlm_dbinstance.h"
#include "vlm_dbinstance_settings.h"
#include "vlm_dbrelease.h"
#include "vlm_password.h"

int32_t VLS_set_status(const char *scrambled_password, int32_t status)
{
  CODEPAGE codepage{};
  CODEPAGE_get(&codepage.native, 0);
  DB_INSTANCE_INIT init{};
  init.codepage = &codepage;
  init.lock_skip = 1;
  if (!scrambled_password)
    return 1;
  std::vector<char> password(std::strlen(scrambled_password) + 1, '\0');
  uint32_t stamp = 0;
  // The client scrambles for the release of the status it read from this
  // library, the current one.
  if (VLS_string_unpack(scrambled_password, VL_CURRENT_RELEASE, password.data(), &stamp) < 0) {
    explicit_bzero(password.data(), password.size());
    return 1;
  }
  DB_INSTANCE *instance = nullptr;
  const VL_ERROR_CODE opened =
      DB_instance_open_as_dba(nullptr, password.data(), &init, &instance, nullptr);
  explicit_bzero(password.data(), password.size());
  if (opened != 0) {
    std::fprintf(stderr, "init_DB DB_instance_open_as_dba: %d\n", opened);
    if (instance) {
      const VL_ERROR error = DB_instance_get_xerr(instance);
      if (error.ext_error != 0)
        std::fprintf(stderr, "DBMS error code: %d\n%s\n%s\n", error.ext_error, error.err_msg1,
                     error.err_msg2);
    }
    DB_instance_close(instance);
    return opened;
  }
  const VL_ERROR_CODE result = DB_instance_set_status(instance, status == 2 ? 2 : 1);
  DB_instance_close(instance);
  return result;
}

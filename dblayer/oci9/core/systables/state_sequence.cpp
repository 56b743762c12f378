#include "core/systables/state_sequence.h"

#include <string>

#include "core/instance.h"
#include "core/ora_errors.h"

int32_t S_instance_nc_sequence_exists(DB_INSTANCE *instance, int32_t *exists)
{
  *exists = 0;
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 1;
  uint32_t value = 0;
  int32_t status = db_sda_prepare_stmt(&sda, "SELECT VLM.state_id_generator_nc.currval FROM dual");
  const bool prepared = status == 0;
  if (prepared)
    status =
        db_sda_define_by_pos(&sda, 1, &value, sizeof value, SQLT_UIN, nullptr, nullptr, nullptr);
  if (status == 0)
    status = db_sda_execute_and_fetch(&sda, 1);
  const int32_t ora = status == 0 ? 0 : db_sda_oci_error(&sda).code;
  db_sda_free(&sda);
  if (status == 0 || ora == 8002) {
    *exists = 1;
    db_clear_vlm_error(instance);
    return 0;
  }
  if (ora == 2289) {
    db_clear_vlm_error(instance);
    return 0;
  }
  if (!prepared || status == -51)
    return status;
  *exists = 1;
  return status;
}

int32_t S_instance_state_id_nextval(DB_INSTANCE *instance, int32_t *value)
{
  DB_SDA sda;
  db_sda_init(instance, &sda);
  sda.defines_requested = 1;
  int32_t status = db_sda_prepare_stmt(&sda, "SELECT VLM.state_id_generator.NEXTVAL FROM dual");
  if (status == 0)
    status =
        db_sda_define_by_pos(&sda, 1, value, sizeof(int32_t), SQLT_INT, nullptr, nullptr, nullptr);
  if (status == 0)
    status = db_sda_execute_and_fetch(&sda, 1);
  if (status != 0) {
    const DB_ORA_ERROR error = db_sda_oci_error(&sda);
    status = error.code == 2289 ? -37 : -51;
    if (status == -51)
      dberr(instance, error);
  }
  db_sda_free(&sda);
  return status;
}

int32_t S_instance_nc_sequence_create(DB_INSTANCE *instance, int32_t start)
{
  if (!DB_instance_user_is_vlm_admin(instance, instance->user_name))
    return -37;
  int32_t older = 0;
  if (S_instance_state_id_nextval(instance, &older) == 0 && older > start)
    start = older;
  db_clear_vlm_error(instance);
  const std::string sql = "CREATE SEQUENCE state_id_generator_nc MAXVALUE 4294967295 START WITH " +
                          std::to_string(start) + " NOCACHE ORDER";
  return db_execute_ddlsql(instance, sql.c_str(), 1, DB_EXEC_RESET);
}

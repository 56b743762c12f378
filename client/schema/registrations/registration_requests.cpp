// Registration requests: create, alter, delete, look up and list
// registrations, the tables that depend on one, and turning a
// multiversioned table single-version.
#include "connection/list_drain.h"
#include "connection/record_list_read.h"
#include "connection/request_frame.h"
#include "vlm_channel_records.h"
#include "vlm_channel_values.h"
#include "vlm_command.h"
#include "vlm_record_checks.h"
#include "vlm_registration_api.h"

#include <cstdlib>
#include <cstring>

using request_frame::all_sent;
using request_frame::invalid_pointer;
using request_frame::network_error;
using request_frame::nothing;
using request_frame::run;
using request_frame::sent;

namespace
{

constexpr VL_ERROR_CODE table_not_found = -37;
constexpr VL_ERROR_CODE not_supported_by_release = -88;
constexpr VL_ERROR_CODE version_not_found = -126;
constexpr VL_ERROR_CODE invalid_version_name = -171;
constexpr VL_ERROR_CODE not_multiversion = -178;
constexpr VL_ERROR_CODE invalid_state = -181;
constexpr VL_ERROR_CODE invalid_registration = -219;
constexpr int32_t release_with_single_version = 90000;
constexpr size_t longest_table = 159;
constexpr size_t longest_version = 64;

VL_ERROR_CODE sendable(const VL_REGINFO *reginfo)
{
  if (const VL_ERROR_CODE status = VLS_registration_info_ok(reginfo); status != 0)
    return status;
  return VLS_verify_registration(reginfo);
}

// A table name: -65 for none, -37 for an empty, blank or too long one.
VL_ERROR_CODE table_name(const char *table)
{
  if (table == nullptr)
    return invalid_pointer;
  if (table[std::strspn(table, " ")] == '\0' || std::strlen(table) > longest_table)
    return table_not_found;
  return 0;
}

// The record a worker sent, live again whatever tag its image carried.
VL_ERROR_CODE read_record(CHANLSYS *channel, VL_REGINFO *reginfo)
{
  if (CH_read_registration(channel, reginfo) != 0)
    return network_error;
  std::memcpy(reginfo->tag, "ReG", 4);
  return 0;
}

VL_ERROR_CODE read_list(CHANLSYS *channel, VL_REGINFO ***list, int32_t *count)
{
  return record_list::read_announced(
      channel, VLS_initialize_reginfo,
      [channel](VL_REGINFO *records, int32_t *received) {
        return CH_read_registration_list(channel, records, received);
      },
      [channel](int32_t announced) {
        return list_drain::plain(channel, announced, CH_read_registration);
      },
      [](VL_REGINFO *record) { std::memcpy(record->tag, "ReG", 4); }, [](VL_REGINFO *) {}, list,
      count);
}

} // namespace

extern "C" VL_ERROR_CODE VL_registration_alter_API(VL_CONNECTION *handle, const VL_REGINFO *reginfo)
{
  return run(
      handle, RegistrationAlter,
      [&] {
        if (const VL_ERROR_CODE status = sendable(reginfo); status != 0)
          return status;
        return reginfo->reg_id < 1 ? invalid_registration : VL_ERROR_CODE{0};
      },
      [&](CHANLSYS *channel) { return sent(CH_write_registration(channel, reginfo)); }, nothing);
}

extern "C" VL_ERROR_CODE VL_registration_create_API(VL_CONNECTION *handle, VL_REGINFO *reginfo)
{
  return run(
      handle, RegistrationCreate, [&] { return sendable(reginfo); },
      [&](CHANLSYS *channel) { return sent(CH_write_registration(channel, reginfo)); }, nothing);
}

extern "C" VL_ERROR_CODE VL_registration_delete_API(VL_CONNECTION *handle,
                                                    const char *table_name_text)
{
  return run(
      handle, RegistrationDelete, [&] { return table_name(table_name_text); },
      [&](CHANLSYS *channel) { return sent(CH_write_string(channel, table_name_text)); }, nothing);
}

extern "C" VL_ERROR_CODE VL_registration_get_info_by_id_API(VL_CONNECTION *handle, int32_t reg_id,
                                                            VL_REGINFO *reginfo)
{
  return run(
      handle, RegistrationGetById,
      [&] {
        if (const VL_ERROR_CODE status = VLS_registration_info_ok(reginfo); status != 0)
          return status;
        return reg_id < 1 ? invalid_registration : VL_ERROR_CODE{0};
      },
      [&](CHANLSYS *channel) { return sent(CH_write_long(channel, reg_id)); },
      [&](CHANLSYS *channel) { return read_record(channel, reginfo); });
}

extern "C" VL_ERROR_CODE VL_registration_get_info_API(VL_CONNECTION *handle, const char *table,
                                                      VL_REGINFO *reginfo)
{
  return run(
      handle, RegistrationGetByName,
      [&] {
        if (const VL_ERROR_CODE status = VLS_registration_info_ok(reginfo); status != 0)
          return status;
        return table_name(table);
      },
      [&](CHANLSYS *channel) { return sent(CH_write_string(channel, table)); },
      [&](CHANLSYS *channel) { return read_record(channel, reginfo); });
}

extern "C" VL_ERROR_CODE
VL_registration_get_difference_list_API(VL_CONNECTION *handle, int32_t state1_id, int32_t state2_id,
                                        VL_REGINFO ***reg_list_addr, int32_t *count_addr)
{
  if (reg_list_addr != nullptr)
    *reg_list_addr = nullptr;
  if (count_addr != nullptr)
    *count_addr = 0;
  return run(
      handle, RegistrationGetDiffList,
      [&] {
        if (reg_list_addr == nullptr || count_addr == nullptr)
          return invalid_pointer;
        return state1_id < 0 || state2_id < 0 ? invalid_state : VL_ERROR_CODE{0};
      },
      [&](CHANLSYS *channel) {
        return all_sent(CH_write_long(channel, state1_id) == 0 &&
                        CH_write_long(channel, state2_id) == 0);
      },
      [&](CHANLSYS *channel) { return read_list(channel, reg_list_addr, count_addr); });
}

extern "C" VL_ERROR_CODE VL_registration_get_info_list_API(VL_CONNECTION *handle,
                                                           VL_REGINFO ***reg_list_addr,
                                                           int32_t *count_addr)
{
  if (reg_list_addr != nullptr)
    *reg_list_addr = nullptr;
  if (count_addr != nullptr)
    *count_addr = 0;
  return run(
      handle, RegistrationGetList,
      [&] {
        return reg_list_addr == nullptr || count_addr == nullptr ? invalid_pointer
                                                                 : VL_ERROR_CODE{0};
      },
      [](CHANLSYS *) { return VL_ERROR_CODE{0}; },
      [&](CHANLSYS *channel) { return read_list(channel, reg_list_addr, count_addr); });
}

extern "C" void VL_registration_free_info_list_API(int32_t count, VL_REGINFO **reg_list)
{
  if (count >= 1 && reg_list != nullptr)
    record_list::release(reg_list, count);
}

extern "C" VL_ERROR_CODE VL_registration_get_dependent_tables_API(VL_CONNECTION *handle,
                                                                  const char *table,
                                                                  char ***table_list,
                                                                  int32_t *table_count)
{
  if (table_list != nullptr)
    *table_list = nullptr;
  if (table_count != nullptr)
    *table_count = 0;
  return run(
      handle, RegistrationGetDependentTab,
      [&] {
        return table == nullptr || table_list == nullptr || table_count == nullptr
                   ? invalid_pointer
                   : VL_ERROR_CODE{0};
      },
      [&](CHANLSYS *channel) { return sent(CH_write_string(channel, table)); },
      [&](CHANLSYS *channel) -> VL_ERROR_CODE {
        int32_t count = 0;
        if (CH_read_long(channel, &count) != 0)
          return network_error;
        if (count <= 0)
          return 0;
        char **names =
            record_list::within_announced_bound(count, sizeof(char *))
                ? static_cast<char **>(std::calloc(static_cast<size_t>(count) + 1, sizeof(char *)))
                : nullptr;
        if (names == nullptr) {
          // Read and dropped, so that the connection stays in step.
          for (int32_t i = 0; i < count; ++i) {
            char *name = nullptr;
            const VL_ERROR_CODE status = CH_read_dynamic_string(channel, &name);
            std::free(name);
            if (status != 0 && status != request_frame::no_memory_internal)
              return network_error;
          }
          return request_frame::client_memory;
        }
        *table_list = names;
        *table_count = count;
        for (int32_t i = 0; i < count; ++i) {
          const VL_ERROR_CODE status = CH_read_dynamic_string(channel, &names[i]);
          if (status != 0)
            return status == request_frame::no_memory_internal ? request_frame::client_memory
                                                               : network_error;
        }
        return 0;
      });
}

extern "C" void VL_registration_free_dependent_tables_API(char **table_list, int32_t *table_count)
{
  if (table_count == nullptr)
    return;
  if (*table_count >= 1 && table_list != nullptr) {
    for (int32_t i = 0; i < *table_count; ++i) {
      std::free(table_list[i]);
      table_list[i] = nullptr;
    }
    std::free(table_list);
  }
  *table_count = 0;
}

extern "C" VL_ERROR_CODE VL_registration_make_single_version_API(VL_CONNECTION *handle,
                                                                 const char *version,
                                                                 const char *table)
{
  if (const VL_ERROR_CODE status = VLS_connection_ok(handle); status != 0)
    return status;
  VLS_clear_connection_error(handle);
  VL_ERROR_CODE status = 0;
  if (version == nullptr)
    status = invalid_version_name;
  else if (std::strlen(version) > longest_version)
    status = version_not_found;
  else if (table == nullptr || std::strlen(table) > longest_table + 1)
    status = table_not_found;
  else if (handle->release.release < release_with_single_version)
    status = not_supported_by_release;
  // The look-up and the alteration are requests of their own, each taking
  // the connection's lock.
  VLS_connection_return(handle, status, 1);
  if (status != 0)
    return status;
  VL_REGINFO *reginfo = nullptr;
  if ((status = VL_reginfo_create(&reginfo)) != 0)
    return status;
  status = VL_registration_get_info(handle, table, reginfo);
  if (status == 0)
    status = sendable(reginfo);
  if (status == 0 && reginfo->reg_id < 1)
    status = invalid_registration;
  if (status == 0) {
    status = run(
        handle, RegistrationMakeSingleVersion, request_frame::no_checks,
        [&](CHANLSYS *channel) {
          return all_sent(CH_write_string(channel, version) == 0 &&
                          CH_write_registration(channel, reginfo) == 0);
        },
        nothing);
  }
  if (status == 0)
    status = VL_reginfo_set_multiversion(reginfo, 0) == 0 ? 0 : not_multiversion;
  if (status == 0)
    status = VL_registration_alter(handle, reginfo);
  VL_reginfo_free(reginfo);
  return status;
}

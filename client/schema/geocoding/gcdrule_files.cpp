// Geocoding rule files kept as rows of the rule table: imported from a
// file, exported to one, deleted, and handed to a writer. A row is chosen
// by its style and type as bound values.
#include "schema/geocoding/gcdrule_names.h"
#include "vlm_column_values_api.h"
#include "vlm_connection_info.h"
#include "vlm_database_api.h"
#include "vlm_fetch_api.h"
#include "vlm_geocoding_api.h"
#include "vlm_query_api.h"
#include "vlm_queryinfo_api.h"
#include "vlm_row.h"
#include "vlm_stream_api.h"
#include "vlm_table_api.h"
#include "vlm_write_api.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace
{

constexpr VL_ERROR_CODE end_of_rows = -4;
constexpr VL_ERROR_CODE file_io_error = -79;
constexpr VL_ERROR_CODE bad_path = -269;
constexpr VL_ERROR_CODE rule_file_exists = -360;
constexpr VL_ERROR_CODE rule_file_not_found = -361;
constexpr VL_ERROR_CODE rule_not_found = -362;
constexpr VL_ERROR_CODE rule_exists = -363;
constexpr VL_ERROR_CODE no_rows_deleted = -1002;
constexpr char table_name[] = "GCDRULES";
constexpr char row_condition[] = "STYLE = ? AND TYPE = ?";
constexpr mode_t file_mode = 0644;

struct StreamFree {
  void operator()(VL_STREAM *stream) const
  {
    VL_stream_free(stream);
  }
};
using HeldStream = std::unique_ptr<VL_STREAM, StreamFree>;

// The key's two texts bound as the condition's parameters; they live as
// long as the key.
struct BoundKey {
  gcdrule::Key key;
  int16_t indicator = VL_IND_VALUE;
  template <typename Bind> VL_ERROR_CODE bind(Bind set)
  {
    VL_ERROR_CODE status = set(1, key.style);
    return status == 0 ? set(2, key.type) : status;
  }
};

VL_ERROR_CODE open_stream(VL_CONNECTION *handle, HeldStream *held)
{
  VL_STREAM *stream = nullptr;
  const VL_ERROR_CODE status = VL_stream_create(handle, &stream);
  held->reset(stream);
  return status;
}

size_t write_nothing(const void *, size_t, size_t count, FILE *)
{
  return count;
}

// Writes the rule into a new file at `path`; 0, or the failure with the
// file removed again.
VL_ERROR_CODE export_into(VL_CONNECTION *handle, const char *name, const std::string &path,
                          int flags)
{
  const int descriptor = open(path.c_str(), flags, file_mode);
  if (descriptor < 0)
    return errno == EEXIST ? rule_file_exists : file_io_error;
  FILE *file = fdopen(descriptor, "wb");
  if (file == nullptr) {
    close(descriptor);
    unlink(path.c_str());
    return file_io_error;
  }
  VL_ERROR_CODE status = VLS_connection_export_gcdrule_file_proc(handle, name, std::fwrite, file);
  if (std::fclose(file) != 0 && status == 0)
    status = file_io_error;
  if (status != 0)
    unlink(path.c_str());
  return status;
}

} // namespace

extern "C" {

VL_ERROR_CODE VLS_connection_get_gcdrule_table_name(VL_CONNECTION *handle, char *name_out)
{
  char database[VL_CONNECTION_DATABASE_SIZE] = "";
  char owner[VL_NAME_SIZE] = "";
  if (const VL_ERROR_CODE status = VL_connection_get_admin_database(handle, database); status != 0)
    return status;
  if (const VL_ERROR_CODE status = VL_connection_get_vlmdba_name(handle, owner); status != 0)
    return status;
  return VL_table_make_qualified_name(handle, database, owner, table_name, nullptr, name_out);
}

VL_ERROR_CODE VLS_connection_export_gcdrule_file_proc(VL_CONNECTION *handle,
                                                      const char *rule_file_name,
                                                      VL_GCDRULE_WRITER writer, FILE *file)
{
  if (rule_file_name == nullptr || writer == nullptr)
    return bad_path;
  char table[VL_QUALIFIED_NAME_SIZE] = "";
  if (const VL_ERROR_CODE status = VLS_connection_get_gcdrule_table_name(handle, table);
      status != 0)
    return status;
  VL_QUERYINFO *made = nullptr;
  if (const VL_ERROR_CODE status = VL_queryinfo_create(&made); status != 0)
    return status;
  const std::unique_ptr<VL_QUERYINFO, void (*)(VL_QUERYINFO *)> query(made, VL_queryinfo_free);
  BoundKey bound{gcdrule::key_of(rule_file_name)};
  char data_column[] = "DATA";
  char *tables[] = {table};
  char *columns[] = {data_column};
  VL_ERROR_CODE status = VL_queryinfo_set_tables(made, 1, tables, nullptr);
  if (status == 0)
    status = VL_queryinfo_set_columns(made, 1, columns);
  if (status == 0)
    status = VL_queryinfo_set_where_clause(made, row_condition);
  if (status == 0)
    status = bound.bind([&](int16_t position, std::string &text) {
      return VL_queryinfo_set_dynamic_bind(made, position, VL_STRING_TYPE,
                                           static_cast<int32_t>(text.size()), text.data(),
                                           &bound.indicator);
    });
  HeldStream stream(nullptr);
  if (status == 0)
    status = open_stream(handle, &stream);
  if (status == 0)
    status = VL_stream_query_with_info(stream.get(), made);
  if (status == 0)
    status = VL_stream_execute(stream.get());
  if (status == 0 && (status = VL_stream_fetch(stream.get())) == end_of_rows)
    status = rule_not_found;
  if (status != 0)
    return status;
  VL_BLOB_INFO blob{};
  status = VL_stream_get_blob(stream.get(), 1, &blob);
  const std::unique_ptr<unsigned char, void (*)(void *)> held_blob(blob.blob_buffer, std::free);
  if (status != 0)
    return status;
  // Only a rule that is the one row of its key is handed on.
  status = VL_stream_fetch(stream.get());
  if (status != end_of_rows)
    return status;
  const auto size = static_cast<size_t>(blob.blob_length > 0 ? blob.blob_length : 0);
  if (writer(blob.blob_buffer, 1, size, file) != size)
    return file_io_error;
  return 0;
}

VL_ERROR_CODE VL_connection_export_gcdrule_file(VL_CONNECTION *handle, const char *rule_file_name,
                                                const char *directory, int32_t force_overwrite)
{
  if (rule_file_name == nullptr)
    return bad_path;
  std::string path = directory != nullptr ? directory : "";
  if (!path.empty() && path.back() != '/')
    path += '/';
  path += rule_file_name;
  constexpr int create = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  if (force_overwrite == 0)
    return export_into(handle, rule_file_name, path, create);
  // Written beside the target and moved over it only when whole, so a
  // failure leaves an existing file as it was.
  std::string written;
  for (int attempt = 0; attempt < 100 && written.empty(); ++attempt) {
    std::string candidate =
        path + ".part" + std::to_string(getpid()) + "_" + std::to_string(attempt);
    const VL_ERROR_CODE status = export_into(handle, rule_file_name, candidate, create);
    if (status == 0)
      written = candidate;
    else if (status != rule_file_exists)
      return status;
  }
  if (written.empty())
    return file_io_error;
  if (std::rename(written.c_str(), path.c_str()) != 0) {
    unlink(written.c_str());
    return file_io_error;
  }
  return 0;
}

VL_ERROR_CODE VL_connection_delete_gcdrule_file(VL_CONNECTION *handle, const char *rule_file_name)
{
  if (rule_file_name == nullptr)
    return bad_path;
  char table[VL_QUALIFIED_NAME_SIZE] = "";
  if (const VL_ERROR_CODE status = VLS_connection_get_gcdrule_table_name(handle, table);
      status != 0)
    return status;
  HeldStream stream(nullptr);
  if (const VL_ERROR_CODE status = open_stream(handle, &stream); status != 0)
    return status;
  BoundKey bound{gcdrule::key_of(rule_file_name)};
  VL_ERROR_CODE status = VL_stream_delete_table(stream.get(), table, row_condition);
  if (status == 0)
    status = bound.bind([&](int16_t position, std::string &text) {
      return VL_stream_set_dynamic_bind(stream.get(), position, VL_STRING_TYPE,
                                        static_cast<int32_t>(text.size()), text.data(),
                                        &bound.indicator);
    });
  if (status == 0)
    status = VL_stream_execute(stream.get());
  return status == no_rows_deleted ? rule_not_found : status;
}

VL_ERROR_CODE VL_connection_import_gcdrule_file(VL_CONNECTION *handle, const char *path,
                                                int32_t force_overwrite)
{
  if (path == nullptr)
    return bad_path;
  const std::unique_ptr<FILE, int (*)(FILE *)> file(std::fopen(path, "rb"), std::fclose);
  if (file == nullptr)
    return rule_file_not_found;
  VL_ERROR_CODE status =
      VLS_connection_export_gcdrule_file_proc(handle, path, write_nothing, nullptr);
  if (status == 0) {
    if (force_overwrite == 0)
      return rule_exists;
    if ((status = VL_connection_delete_gcdrule_file(handle, path)) != 0)
      return status;
  } else if (status != rule_not_found) {
    return status;
  }
  std::vector<unsigned char> bytes;
  if ((status = gcdrule::read_whole(file.get(), &bytes)) != 0)
    return status;
  char table[VL_QUALIFIED_NAME_SIZE] = "";
  if ((status = VLS_connection_get_gcdrule_table_name(handle, table)) != 0)
    return status;
  HeldStream stream(nullptr);
  if ((status = open_stream(handle, &stream)) != 0)
    return status;
  const gcdrule::Key key = gcdrule::key_of(path);
  char style_column[] = "STYLE", type_column[] = "TYPE", data_column[] = "DATA";
  char *columns[] = {style_column, type_column, data_column};
  VL_BLOB_INFO blob{static_cast<int32_t>(bytes.size()), bytes.data()};
  status = VL_stream_insert_table(stream.get(), table, 3, columns);
  if (status == 0)
    status = VL_stream_set_string(stream.get(), 1, key.style.c_str());
  if (status == 0)
    status = VL_stream_set_string(stream.get(), 2, key.type.c_str());
  if (status == 0)
    status = VL_stream_set_blob(stream.get(), 3, &blob);
  if (status == 0)
    status = VL_stream_execute(stream.get());
  return status;
}

} // extern "C"

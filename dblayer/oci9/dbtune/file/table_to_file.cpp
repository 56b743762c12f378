// The export of VLM.DBTUNE into the storage keyword file.
#include "dbtune/file/table_to_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "core/instance.h"
#include "dbtune/dbtune_rows.h"
#include "dbtune/file/keyword_file.h"
#include "dbtune/file/param_names.h"

namespace
{

struct RowsHolder {
  DB_DBTUNE_ROW_LIST rows{};
  ~RowsHolder()
  {
    db_free_dbtune_rows(&rows);
  }
};

void set_error(DB_INSTANCE *instance, int32_t status, int32_t ext_error, const std::string &text,
               const std::string &detail)
{
  VL_ERROR &error = instance->error;
  error.vlm_error = status;
  error.ext_error = ext_error;
  std::snprintf(error.err_msg1, sizeof error.err_msg1, "%s", text.c_str());
  std::snprintf(error.err_msg2, sizeof error.err_msg2, "%s", detail.c_str());
}

// The first row whose value the parser would not read back as written; -1
// when every row can be written.
int32_t unwritable_row(const DB_DBTUNE_ROW_LIST &rows)
{
  for (int32_t i = 0; i < rows.count; ++i) {
    if (std::strpbrk(rows.config_string[i], "\"#\\\t\n\r"))
      return i;
  }
  return -1;
}

std::string file_text(const DB_DBTUNE_ROW_LIST &rows)
{
  std::string text;
  for (int32_t i = 0; i < rows.count; ++i) {
    if (i == 0 || strcasecmp(rows.keyword[i], rows.keyword[i - 1]) != 0) {
      if (i > 0)
        text += "END\n\n";
      text += std::string("##") + rows.keyword[i] + "\n";
    }
    const char *quote = S_is_quoted_dbtune_param(rows.parameter_name[i]) ? "\"" : "";
    text += std::string(rows.parameter_name[i]) + "\t" + quote + rows.config_string[i] + quote +
            "\n";
  }
  if (rows.count > 0)
    text += "END\n";
  return text;
}

} // namespace

int32_t db_copy_dbtune_TableToFile(DB_INSTANCE *instance, const char *file_name)
{
  const std::string home = db_dbtune_home(instance);
  if (home.empty()) {
    VLS_print_vlmerr(instance->log, 0, "db_copy_dbtune_TableToFile() EV_vlm_dir Read Error.\n");
    return DB_DBTUNE_FILE_MISSING;
  }
  if (!db_dbtune_plain_name(file_name))
    return DB_DBTUNE_FILE_MISSING;
  if (db_dbtune_export_refused(file_name)) {
    VLS_print_vlmerr(instance->log, 1, "db_copy_dbtune_TableToFile() Error: Opening DBTUNE file.\n");
    return DB_DBTUNE_FILE_INVALID;
  }
  // The rows are read and checked before the file is touched, so that a
  // failure leaves an existing file as it was.
  RowsHolder fetched;
  if (int32_t status = db_fetch_dbtune_rows(instance, "", "", &fetched.rows, DBTUNE_FETCH_ALL);
      status != 0) {
    return status;
  }
  if (const int32_t bad = unwritable_row(fetched.rows); bad >= 0) {
    set_error(instance, DB_DBTUNE_VALUE_UNWRITABLE, 0,
              "A DBTUNE value holds a double quote, '#', backslash, tab or line end",
              std::string(fetched.rows.keyword[bad]) + " " + fetched.rows.parameter_name[bad]);
    VLS_print_vlmerr(instance->log, 0,
                     "db_copy_dbtune_TableToFile() Error: the value of %s %s cannot be written.\n",
                     fetched.rows.keyword[bad], fetched.rows.parameter_name[bad]);
    return DB_DBTUNE_VALUE_UNWRITABLE;
  }
  const std::string path = db_dbtune_file_path(home, file_name);
  bool created = false;
  DbtuneFile file = db_dbtune_open_write(path, &created);
  if (!file) {
    VLS_print_vlmerr(instance->log, 1, "db_copy_dbtune_TableToFile() Error: Opening DBTUNE file.\n");
    return DB_DBTUNE_FILE_INVALID;
  }
  const std::string text = file_text(fetched.rows);
  const bool written = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
  const int write_errno = errno;
  const bool closed = std::fclose(file.release()) == 0;
  if (written && closed)
    return 0;
  const int failure = written ? errno : write_errno;
  if (created)
    unlink(path.c_str());
  set_error(instance, DB_DBTUNE_FILE_IO, failure, std::strerror(failure), path);
  VLS_print_vlmerr(instance->log, 0, "db_copy_dbtune_TableToFile() Error: Writing %s: %s\n",
                   path.c_str(), std::strerror(failure));
  return DB_DBTUNE_FILE_IO;
}

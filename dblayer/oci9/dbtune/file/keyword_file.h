// The storage keyword file <home>/etc/<name>: the home the instance was
// given, else VLMHOME; only a plain name inside the home folder's etc, opened without following a link and only as a
// regular file.
#pragma once

#include <stdint.h>

#include <cstdio>
#include <memory>
#include <string>

#include "vlm_dbinstance.h"

// "The DBTUNE configuration file is missing or unreadable"
constexpr int32_t DB_DBTUNE_FILE_MISSING = -287;
// "Invalid export file"
constexpr int32_t DB_DBTUNE_FILE_INVALID = -156;

struct DbtuneFileCloser {
  void operator()(FILE *file) const
  {
    std::fclose(file);
  }
};
using DbtuneFile = std::unique_ptr<FILE, DbtuneFileCloser>;

// The instance's keyword file home when it was given one, else the value
// of VLMHOME; empty when neither is set.
std::string db_dbtune_home(const DB_INSTANCE *instance);
// True for a name without "/", not empty, not "." or "..".
bool db_dbtune_plain_name(const char *name);
// <home>/etc/<name>.
std::string db_dbtune_file_path(const std::string &home, const char *name);
// True for the files of etc the export must not replace: the server's
// start-up files, allow-lists, connection settings and logs. Any other
// plain name is taken as it is given.
bool db_dbtune_export_refused(const char *name);

// The file for reading; null when it cannot be opened as a regular file.
DbtuneFile db_dbtune_open_read(const std::string &path);
// The file for writing, owner-only when made, emptied when it exists;
// null when it cannot be opened as a regular file. *created tells whether
// this call made it.
DbtuneFile db_dbtune_open_write(const std::string &path, bool *created);

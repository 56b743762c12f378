// The record behind an LE_INSTANCE handle.
#ifndef LE_INSTANCE_INSTANCE_RECORD_H
#define LE_INSTANCE_INSTANCE_RECORD_H

#include "le_instance.h"

// Characters of the log file's path with its NUL.
constexpr int32_t LE_LOG_FILE_NAME_SIZE = 4096;
constexpr char LE_INSTANCE_TAG[4] = "8-)";

struct LE_ERROR_ENTRY {
  int32_t code;
  char info[LE_ERROR_INFO_SIZE];
};

struct LE_INSTANCE {
  char tag[4];
  void *locators; // cached locator handles
  LE_ERROR_ENTRY errors[LE_ERROR_STACK_SIZE];
  int32_t error_count;
  int32_t verbose;
  int32_t log_started;
  char log_file_name[LE_LOG_FILE_NAME_SIZE];
  List *attributes; // of LE_ATTRIBUTE
  const void *property_package;
  const void *shape_package;
  const void *coordref_package;
  char error_info[LE_ERROR_INFO_SIZE];
};

// One attribute; the key comes first, so an entry compares as its key.
struct LE_ATTRIBUTE {
  GUID key;
  void *value;
  int32_t is_list; // the value is a List the instance owns
};

// The attribute list of a new instance.
List *le_new_attribute_list();

#endif

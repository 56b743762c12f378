// The stack of errors recorded on an instance.
#include "instance/instance_record.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{

void copy_info(char *target, const char *info)
{
  snprintf(target, LE_ERROR_INFO_SIZE, "%s", info != nullptr ? info : "");
}

// The last error: from the newest entry down while an entry repeats the
// code below it without an info text. -1 for an empty stack.
int32_t last_error_index(const LE_INSTANCE *instance)
{
  int32_t index = instance->error_count - 1;
  while (index > 0 && instance->errors[index].code == instance->errors[index - 1].code &&
         instance->errors[index].info[0] == '\0')
    --index;
  return index;
}

// The message of entry `index` (-1: the last error) and its code.
std::string message_of(LE_INSTANCE *instance, int32_t index, int32_t &code)
{
  char info[LE_ERROR_INFO_SIZE];
  LE_instance_get_error(instance, index, &code, info);
  char message[LE_ERROR_INFO_SIZE * 2];
  LE_instance_get_error_message(instance, code, info, message, sizeof message);
  return message;
}

} // namespace

extern "C" int32_t LE_instance_set_error(LE_INSTANCE *instance, int32_t code, const char *info)
{
  if (instance == nullptr)
    return -65;
  if (instance->error_count < LE_ERROR_STACK_SIZE)
    ++instance->error_count;
  LE_ERROR_ENTRY &entry = instance->errors[instance->error_count - 1];
  entry.code = code;
  copy_info(entry.info, info);
  return 0;
}

extern "C" int32_t LE_set_error(int32_t code, const char *info)
{
  LE_INSTANCE *instance = nullptr;
  if (LE_find_active_instance(&instance) != 0)
    return -1;
  return LE_instance_set_error(instance, code, info);
}

extern "C" int32_t LE_instance_clean_errors(LE_INSTANCE *instance)
{
  if (instance == nullptr)
    return -65;
  instance->error_count = 0;
  return 0;
}

extern "C" int32_t LE_clean_errors(void)
{
  LE_INSTANCE *instance = nullptr;
  if (LE_find_active_instance(&instance) != 0)
    return -1;
  return LE_instance_clean_errors(instance);
}

extern "C" int32_t LE_instance_get_error(LE_INSTANCE *instance, int32_t index, int32_t *code,
                                         char *info)
{
  if (code == nullptr || info == nullptr)
    return -65;
  *code = -1;
  info[0] = '\0';
  if (instance == nullptr)
    return -65;
  if (index == -1)
    index = last_error_index(instance);
  if (index < 0 || index >= instance->error_count)
    return -1;
  *code = instance->errors[index].code;
  copy_info(info, instance->errors[index].info);
  return 0;
}

extern "C" int32_t LE_instance_get_last_error(LE_INSTANCE *instance, char *buffer, int32_t length)
{
  if (instance == nullptr || buffer == nullptr || length < 1)
    return -65;
  buffer[0] = '\0';
  if (instance->error_count == 0)
    return -1;
  int32_t first_code = 0;
  int32_t last_code = 0;
  const std::string first = message_of(instance, 0, first_code);
  const std::string last = message_of(instance, -1, last_code);
  const std::string text = last_code == first_code ? first : last + ", reason: " + first;
  snprintf(buffer, static_cast<size_t>(length), "%s", text.c_str());
  return 0;
}

extern "C" const char *LE_instance_make_error_info(LE_INSTANCE *instance, const char *text, ...)
{
  if (instance == nullptr && LE_find_active_instance(&instance) != 0)
    return nullptr;
  std::string joined;
  va_list texts;
  va_start(texts, text);
  for (int32_t part = 0; text != nullptr && part < LE_ERROR_INFO_PARTS; ++part) {
    joined += text;
    text = va_arg(texts, const char *);
  }
  va_end(texts);
  copy_info(instance->error_info, joined.c_str());
  return instance->error_info;
}

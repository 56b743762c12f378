// Header handling shared by every object family.
#include "core/object_model.h"

namespace kp
{

bool name_acceptable(const char *name)
{
  return name != nullptr && std::strpbrk(name, "\"[]") == nullptr;
}

void store_name(KP_OBJECT_HEADER &header, const char *name)
{
  std::memset(header.name, 0, sizeof header.name);
  std::strncpy(header.name, name, sizeof header.name - 1);
}

void *new_record(size_t size, uint32_t tag, const char *name)
{
  if (!name_acceptable(name))
    return nullptr;
  auto *header = static_cast<KP_OBJECT_HEADER *>(kp_allocate(static_cast<int32_t>(size)));
  if (header == nullptr)
    return nullptr;
  header->type = tag;
  header->status = KP_STATUS_BUILT;
  store_name(*header, name);
  return header;
}

void copy_name(const void *object, uint32_t tag, char *name)
{
  if (name == nullptr)
    return;
  std::memset(name, 0, KP_NAME_SIZE);
  if (is_kind(object, tag))
    std::memcpy(name, header_of(object).name, KP_NAME_SIZE - 1);
}

uint8_t status_of(const void *object, uint32_t tag)
{
  return is_kind(object, tag) ? header_of(object).status : 0;
}

int set_status(void *object, uint32_t tag, uint8_t status)
{
  if (!is_kind(object, tag))
    return 0;
  static_cast<KP_OBJECT_HEADER *>(object)->status = status;
  return 1;
}

bool names_equal(const void *a, const void *b)
{
  return kp_strcmp_ci(header_of(a).name, header_of(b).name) == 0;
}

} // namespace kp

// UUID generators and lists of UUID texts for the program.
#include "connection/services/uuid_scratch.h"
#include "vlm_uuid_api.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

namespace
{

constexpr VL_ERROR_CODE no_memory = -13;
constexpr VL_ERROR_CODE invalid_pointer = -65;
constexpr VL_ERROR_CODE invalid_value = -66;
constexpr VL_ERROR_CODE no_memory_internal = -999;

std::atomic<int64_t> heap_scratch_taken{0};

VL_ERROR_CODE client_status(VL_ERROR_CODE status)
{
  return status == no_memory_internal ? no_memory : status;
}

// Fills `uuids` with `count` UUIDs; the generator may make fewer per call
// while its clock stands still.
VL_ERROR_CODE draw(VL_UUIDGENERATOR *generator, int32_t count, VL_UUID *uuids)
{
  for (int32_t made = 0; made < count;) {
    int32_t produced = 0;
    const VL_ERROR_CODE status =
        VLS_UUID_generate(generator, count - made, uuids + made, &produced);
    if (status != 0)
      return client_status(status);
    if (produced <= 0 || produced > count - made)
      return -1;
    made += produced;
  }
  return 0;
}

// One block: `count` pointers, then `count` text slots, each pointer at
// its slot. The slots follow the pointers, so the block is sized with the
// host's pointer size.
char **allocate_list(int32_t count)
{
  const size_t pointers = sizeof(char *) * static_cast<size_t>(count);
  auto *block =
      static_cast<char *>(std::malloc(pointers + VL_UUID_SLOT_SIZE * static_cast<size_t>(count)));
  if (block == nullptr)
    return nullptr;
  auto **list = reinterpret_cast<char **>(block);
  for (int32_t i = 0; i < count; ++i)
    list[i] = block + pointers + VL_UUID_SLOT_SIZE * static_cast<size_t>(i);
  return list;
}

} // namespace

int64_t VLS_uuid_heap_scratch_count()
{
  return heap_scratch_taken.load();
}

extern "C" VL_ERROR_CODE VL_uuidgenerator_create_API(VL_UUIDGENERATOR **uuid_generator)
{
  if (uuid_generator == nullptr)
    return invalid_pointer;
  return client_status(VLS_UUID_create_generator(uuid_generator));
}

extern "C" void VL_uuidgenerator_free_API(VL_UUIDGENERATOR *uuid_generator)
{
  if (uuid_generator != nullptr && VLS_UUID_generator_ok(uuid_generator))
    VLS_UUID_free_generator(uuid_generator);
}

extern "C" VL_ERROR_CODE VL_uuidgenerator_get_uuids_API(VL_UUIDGENERATOR *uuid_generator,
                                                        int32_t uuid_count, char ***uuid_list)
{
  if (uuid_generator == nullptr)
    return invalid_pointer;
  if (!VLS_UUID_generator_ok(uuid_generator))
    return invalid_value;
  if (uuid_list == nullptr)
    return invalid_pointer;
  if (uuid_count < 1)
    return invalid_value;

  VL_UUID stack_scratch[VLS_UUID_STACK_SCRATCH];
  std::unique_ptr<VL_UUID[]> heap_scratch;
  VL_UUID *scratch = stack_scratch;
  if (uuid_count > VLS_UUID_STACK_SCRATCH) {
    heap_scratch.reset(new (std::nothrow) VL_UUID[static_cast<size_t>(uuid_count)]);
    if (!heap_scratch)
      return no_memory;
    ++heap_scratch_taken;
    scratch = heap_scratch.get();
  }
  char **list = allocate_list(uuid_count);
  if (list == nullptr)
    return no_memory;
  VL_ERROR_CODE status = draw(uuid_generator, uuid_count, scratch);
  for (int32_t i = 0; status == 0 && i < uuid_count; ++i)
    status = VLS_UUID_to_string(&scratch[i], list[i]);
  if (status != 0) {
    std::free(list);
    list = nullptr;
  }
  *uuid_list = list;
  return status;
}

extern "C" void VL_uuidgenerator_free_uuids_API(char **uuid_list, int32_t /*uuid_count*/)
{
  std::free(uuid_list);
}

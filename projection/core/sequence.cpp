// Fixed-size vectors and a double-ended sequence on a growable ring.
#include "kpproj.h"

#include <cstring>

namespace
{

unsigned char *element(KP_VECTOR v, int32_t index)
{
  return static_cast<unsigned char *>(v->storage) +
         static_cast<size_t>(index) * static_cast<size_t>(v->elemsize);
}

int32_t ring_position(KP_SEQ s, int32_t index)
{
  const int64_t position = static_cast<int64_t>(s->head) + index;
  return static_cast<int32_t>(position % s->ring->length);
}

// Doubles the ring, moving the elements to positions 0 onwards.
bool grow(KP_SEQ s)
{
  const int32_t length = s->ring->length;
  if (length > INT32_MAX / 2)
    return false;
  KP_VECTOR bigger = kp_create_vector(2 * length, s->ring->elemsize);
  if (bigger == nullptr)
    return false;
  for (int32_t i = 0; i < s->count; ++i)
    std::memcpy(element(bigger, i), element(s->ring, ring_position(s, i)),
                static_cast<size_t>(s->ring->elemsize));
  kp_destroy_vector(s->ring);
  s->ring = bigger;
  s->head = 0;
  return true;
}

} // namespace

extern "C" KP_VECTOR kp_create_vector(int32_t length, int32_t elemsize)
{
  if (length < 1 || elemsize < 1)
    return nullptr;
  const int64_t bytes = static_cast<int64_t>(length) * elemsize;
  if (bytes > INT32_MAX)
    return nullptr;
  auto *v = static_cast<KP_VECTOR>(kp_allocate(sizeof(KP_VECTOR_RECORD)));
  if (v == nullptr)
    return nullptr;
  v->storage = kp_allocate(static_cast<int32_t>(bytes));
  if (v->storage == nullptr) {
    kp_deallocate(v);
    return nullptr;
  }
  v->length = length;
  v->elemsize = elemsize;
  return v;
}

extern "C" void kp_destroy_vector(KP_VECTOR v)
{
  if (v == nullptr)
    return;
  kp_deallocate(v->storage);
  kp_deallocate(v);
}

extern "C" int32_t kp_vector_length(KP_VECTOR v)
{
  return v == nullptr ? 0 : v->length;
}

extern "C" int32_t kp_vector_elemsize(KP_VECTOR v)
{
  return v == nullptr ? 0 : v->elemsize;
}

extern "C" int kp_vector_set(KP_VECTOR v, int32_t index, const void *source)
{
  if (v == nullptr || source == nullptr || index < 0 || index >= v->length)
    return 0;
  std::memcpy(element(v, index), source, static_cast<size_t>(v->elemsize));
  return 1;
}

extern "C" int kp_vector_get(KP_VECTOR v, int32_t index, void *target)
{
  if (v == nullptr || target == nullptr || index < 0 || index >= v->length)
    return 0;
  std::memcpy(target, element(v, index), static_cast<size_t>(v->elemsize));
  return 1;
}

extern "C" KP_SEQ kp_create_seq(int32_t capacity, int32_t elemsize)
{
  KP_VECTOR ring = kp_create_vector(capacity, elemsize);
  if (ring == nullptr)
    return nullptr;
  auto *s = static_cast<KP_SEQ>(kp_allocate(sizeof(KP_SEQ_RECORD)));
  if (s == nullptr) {
    kp_destroy_vector(ring);
    return nullptr;
  }
  s->ring = ring;
  return s;
}

extern "C" void kp_destroy_seq(KP_SEQ s)
{
  if (s == nullptr)
    return;
  kp_destroy_vector(s->ring);
  kp_deallocate(s);
}

extern "C" int32_t kp_seq_length(KP_SEQ s)
{
  return s == nullptr ? 0 : s->count;
}

extern "C" int32_t kp_seq_elemsize(KP_SEQ s)
{
  return s == nullptr ? 0 : kp_vector_elemsize(s->ring);
}

extern "C" int kp_seq_set(KP_SEQ s, int32_t index, const void *source)
{
  if (s == nullptr || source == nullptr || index < 0 || index >= s->count)
    return 0;
  return kp_vector_set(s->ring, ring_position(s, index), source);
}

extern "C" int kp_seq_get(KP_SEQ s, int32_t index, void *target)
{
  if (s == nullptr || target == nullptr || index < 0 || index >= s->count)
    return 0;
  return kp_vector_get(s->ring, ring_position(s, index), target);
}

extern "C" int kp_seq_apptail(KP_SEQ s, const void *source)
{
  if (s == nullptr || source == nullptr)
    return 0;
  if (s->count == s->ring->length && !grow(s))
    return 0;
  ++s->count;
  return kp_vector_set(s->ring, ring_position(s, s->count - 1), source);
}

extern "C" int kp_seq_apphead(KP_SEQ s, const void *source)
{
  if (s == nullptr || source == nullptr)
    return 0;
  if (s->count == s->ring->length && !grow(s))
    return 0;
  s->head = s->head == 0 ? s->ring->length - 1 : s->head - 1;
  ++s->count;
  return kp_vector_set(s->ring, s->head, source);
}

extern "C" int kp_seq_remtail(KP_SEQ s, void *target)
{
  if (s == nullptr || target == nullptr || s->count == 0)
    return 0;
  kp_vector_get(s->ring, ring_position(s, s->count - 1), target);
  --s->count;
  return 1;
}

extern "C" int kp_seq_remhead(KP_SEQ s, void *target)
{
  if (s == nullptr || target == nullptr || s->count == 0)
    return 0;
  kp_vector_get(s->ring, s->head, target);
  s->head = s->head + 1 == s->ring->length ? 0 : s->head + 1;
  --s->count;
  return 1;
}

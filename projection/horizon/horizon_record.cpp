// Horizon records and their release.
#include "horizon/horizon_record.h"

namespace kp
{

KP_HORIZON *new_horizon_record(int32_t flag, int32_t kind, int32_t code, int32_t vertex_count)
{
  auto *record = static_cast<KP_HORIZON *>(kp_allocate(sizeof(KP_HORIZON)));
  if (record == nullptr)
    return nullptr;
  auto *vertices =
      static_cast<double *>(kp_allocate(vertex_count * 2 * static_cast<int32_t>(sizeof(double))));
  if (vertices == nullptr) {
    kp_deallocate(record);
    return nullptr;
  }
  record->count = 1;
  record->flag = flag;
  record->kind = kind;
  record->code = code;
  record->vertex_count = vertex_count;
  record->vertices = vertices;
  return record;
}

KP_HORIZON *new_horizon_records(int32_t count, int32_t flag, int32_t kind,
                                const int32_t *vertex_counts)
{
  if (count < 1 || count > INT32_MAX / static_cast<int32_t>(sizeof(KP_HORIZON)))
    return nullptr;
  auto *records =
      static_cast<KP_HORIZON *>(kp_allocate(count * static_cast<int32_t>(sizeof(KP_HORIZON))));
  if (records == nullptr)
    return nullptr;
  // Every record counts the array first, so a failure part-way frees the
  // vertex arrays already made (the others are still null).
  for (int32_t i = 0; i < count; ++i)
    records[i].count = count;
  for (int32_t i = 0; i < count; ++i) {
    records[i].flag = flag;
    records[i].kind = kind;
    records[i].vertex_count = vertex_counts[i];
    records[i].vertices = static_cast<double *>(
        kp_allocate(vertex_counts[i] * 2 * static_cast<int32_t>(sizeof(double))));
    if (records[i].vertices == nullptr) {
      kp_horizon_del(records);
      return nullptr;
    }
  }
  return records;
}

KP_HORIZON *box_horizon(double west, double south, double east, double north, int32_t code)
{
  KP_HORIZON *record = new_horizon_record(0, 1, code, 2);
  if (record == nullptr)
    return nullptr;
  record->vertices[0] = west;
  record->vertices[1] = south;
  record->vertices[2] = east;
  record->vertices[3] = north;
  return record;
}

KP_HORIZON *polar_cap_box(bool south_pole, double r)
{
  if (south_pole)
    return box_horizon(-kWholeTurn, -kHorizonHalfPi, kWholeTurn, r - kHorizonHalfPi, 0);
  return box_horizon(-kWholeTurn, kHorizonHalfPi - r, kWholeTurn, kHorizonHalfPi, 0);
}

} // namespace kp

extern "C" void kp_horizon_del(KP_HORIZON *horizon)
{
  if (horizon == nullptr)
    return;
  for (int32_t i = 0; i < horizon[0].count; ++i)
    kp_deallocate(horizon[i].vertices);
  kp_deallocate(horizon);
}

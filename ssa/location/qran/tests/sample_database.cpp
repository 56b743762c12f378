#include "sample_database.h"

namespace qran_test
{

namespace
{

constexpr uint8_t kStreetTypeSt = 38;
constexpr uint8_t kStreetTypeAve = 2;
constexpr uint8_t kNorth = 1;

} // namespace

SamplePlaces SampleDatabasePlaces()
{
  const int32_t box = GridBox({-99950000, 39950000});
  const _ESIPoint corner = GridBoxCorner(box);
  return {box, corner, {corner.x + 16000, corner.y - 16000}, {corner.x + 1600, corner.y - 16000}};
}

DatabasePlan SampleDatabase()
{
  const SamplePlaces places = SampleDatabasePlaces();
  const _ESIPoint c = places.corner;
  const _ESIPoint crossing = places.crossing;
  BoxPlan box;
  box.box = places.box;
  box.zips = {kSampleZip};
  box.streets = {
      {.name = "MAIN",
       .type = kStreetTypeSt,
       .chains = {{101, 199, 100, 198, {places.main_west, crossing}, 0, 0},
                  {201, 299, 200, 298, {crossing, {c.x + 32000, c.y - 16000}}, 0, 0}}},
      {.name = "OAK",
       .type = kStreetTypeAve,
       .chains = {{1, 99, 2, 98, {{c.x + 16000, c.y - 1600}, crossing}, 0, 0}},
       .secondary = {{{c.x + 48000, c.y - 48000}, {c.x + 48000, c.y - 64000}}}},
      {.name = "ELM",
       .directions = kNorth,
       .type = kStreetTypeSt,
       .chains = {{1, 49, 2, 50,
                   {{c.x + 64000, c.y - 80000}, {c.x + 64000, c.y - 96000},
                    {c.x + 80000, c.y - 96000}},
                   kNoZip, 0}}},
  };
  DatabasePlan plan;
  plan.description = {.left = c.x - 10000,
                      .top = c.y + 10000,
                      .right = c.x + kBoxSide - 10000,
                      .bottom = c.y - kBoxSide + 10000,
                      .text = "Sample streets",
                      .state = kSampleState};
  plan.boxes = {box};
  plan.zones = {{"SPRINGFIELD", kSampleState, {static_cast<uint32_t>(places.box)}}};
  plan.zips = {{kSampleZip, {static_cast<uint32_t>(places.box)}}};
  return plan;
}

} // namespace qran_test

// Dumps of layer statistics, layer locks and spatial-index statistics.
#include "dump/dump_lines.h"
#include "vlm_layerinfo.h"

#include <string>

namespace
{

using vlm::dump::Lines;
using vlm::dump::nested_indent;

constexpr int levels = 3;
const std::string rule(67, '-');

std::string fixed(double value)
{
  char text[64];
  snprintf(text, sizeof text, "%15.5f", value);
  return text;
}

double ratio(double numerator, double denominator)
{
  return denominator != 0 ? numerator / denominator : 0;
}

} // namespace

extern "C" void VL_list_layer_stats(FILE *stream, const VL_LAYER_STATS *stats, int32_t test_empty,
                                    const char *prefix)
{
  if (stats == nullptr)
    return;
  const Lines out(stream, prefix, 20);
  out.number("Layer ID:", stats->layer_id);
  out.number("# NILs:", stats->NILs);
  out.number("# Points:", stats->POINTs);
  out.number("# MultiPoints:", stats->MultiPOINTs);
  out.number("# Lines:", stats->LINEs);
  out.number("# MultiLines:", stats->MultiLINEs);
  out.number("# SimpleLines:", stats->SIMPLE_LINEs);
  out.number("# MultiSimpleLines:", stats->MultiSIMPLE_LINEs);
  out.number("# Areas:", stats->AREAs);
  out.number("# MultiAreas:", stats->MultiAREAs);
  out.number("# Total Features:", stats->TotalFeatures);
  out.time("Last Modified:", stats->lastModified);
  out.number("Min FID:", stats->minFid);
  out.number("Max FID:", stats->maxFid);
  out.number("Min Points:", stats->minPoints);
  out.number("Max Points:", stats->maxPoints);
  out.text("Min Area:", fixed(stats->minArea).c_str());
  out.text("Max Area:", fixed(stats->maxArea).c_str());
  out.text("Min Length:", fixed(stats->minLength).c_str());
  out.text("Max Length:", fixed(stats->maxLength).c_str());
  out.text("Avg. Points:", fixed(stats->averagePoints).c_str());
  out.text("Avg. Area:", fixed(stats->averageArea).c_str());
  out.text("Avg. Length:", fixed(stats->averageLength).c_str());
  fprintf(stream, "%sLayer Envelope:\n", out.prefix());
  VL_list_envelope(stream, &stats->bounds, test_empty, nested_indent(prefix).c_str());
}

extern "C" void VL_list_layer_locks_list(FILE *stream, const VL_LAYER_LOCKS *locks, int32_t count,
                                         int32_t test_empty, const char *prefix)
{
  if (locks == nullptr)
    return;
  const Lines out(stream, prefix, 12);
  const std::string indent = nested_indent(prefix);
  for (int32_t i = 0; i < count; ++i) {
    out.text("User Name:", locks[i].username);
    out.number("Lock Type:", locks[i].lock_type);
    fprintf(stream, "%sLock Envelope:\n", out.prefix());
    VL_list_envelope(stream, &locks[i].bounds, test_empty, indent.c_str());
  }
}

extern "C" void VL_list_si_stats(FILE *stream, const VL_SI_STATS *stats, const char *prefix)
{
  if (stats == nullptr)
    return;
  const Lines out(stream, prefix, 14);
  const std::string indent = nested_indent(prefix);
  const Lines level_out(stream, indent.c_str(), 14);
  out.text("Table:", stats->table);
  out.text("Column:", stats->column);
  out.number("nSpIdxGrids:", stats->nGrids);
  for (int level = 0; level < levels; ++level) {
    const VL_GRID_STATS &grid = stats->grids[level];
    fprintf(stream, "%sLevel:        %1u\n", out.prefix(), static_cast<unsigned>(level + 1));
    level_out.number("IndexRecords:", grid.indexRecords);
    level_out.number("Features:", grid.features);
    level_out.number("Max FPG:", grid.maxFPG);
    level_out.number("Grid Cells:", grid.gridCells);
    level_out.number("FeasInside:", grid.featuresInside1);
    std::string counts;
    for (int32_t count : grid.groupCounts) {
      char text[16];
      snprintf(text, sizeof text, "%6d", count);
      counts += text;
    }
    level_out.text("GroupCounts:", counts.c_str());
  }
}

extern "C" void VL_report_si_stats(FILE *stream, const VL_SI_STATS *stats, const double grids[3],
                                   const char *prefix)
{
  if (stats == nullptr)
    return;
  if (prefix == nullptr)
    prefix = "";
  fprintf(stream, "%sTable:        %s\n", prefix, stats->table);
  fprintf(stream, "%sColumn:       %s\n", prefix, stats->column);
  fprintf(stream, "%snSpIdxGrids:  %d\n", prefix, stats->nGrids);
  for (int level = 0; level < levels; ++level) {
    if (grids[level] == 0)
      continue;
    const VL_GRID_STATS &grid = stats->grids[level];
    fprintf(stream, "%sLevel %1u,   Grid Size %0.*g\n", prefix, static_cast<unsigned>(level + 1),
            15, grids[level]);
    fprintf(stream, "%s%s\n", prefix, rule.c_str());
    fprintf(stream, "%sGrid Records:          %-7d\n", prefix, grid.indexRecords);
    fprintf(stream, "%sFeature Records:       %-7d\n", prefix, grid.features);
    fprintf(stream, "%sGrids/Feature Ratio:   %5.2f\n", prefix,
            ratio(grid.indexRecords, grid.features));
    fprintf(stream, "%sAvg. Features per Grid:%5.2f\n", prefix,
            grid.indexRecords != 0 ? ratio(grid.indexRecords, grid.gridCells) : 0.0);
    fprintf(stream, "%sMax. Features per Grid:%-5d\n", prefix, grid.maxFPG);
    fprintf(stream, "%s%s%5.2f\n", prefix, "%% of Features Wholly Inside 1 Grid:",
            ratio(grid.featuresInside1, grid.features) * 100);
    fprintf(stream, "%s%s\n", prefix, rule.c_str());
    fprintf(stream, "%s              Spatial Index Record Count By Group                  \n",
            prefix);
    fprintf(stream, "%sGrids:      <=4    >4    >10    >25    >50    >100   >250   >500   \n",
            prefix);
    fprintf(stream, "%s---------- ------ ------ ------ ------ ------ ------ ------ ------ \n",
            prefix);
    const int32_t *c = grid.groupCounts;
    fprintf(stream, "%sFeatures: %6d %6d %6d %6d %6d %6d %6d %6d \n", prefix, c[0], c[1], c[2],
            c[3], c[4], c[5], c[6], c[7]);
    const int64_t divisor = grid.features != 0 ? grid.features : 1;
    int32_t share[8];
    for (int i = 0; i < 8; ++i)
      share[i] = static_cast<int32_t>(int64_t{c[i]} * 100 / divisor);
    fprintf(stream, "%s%% Total:  %6d%%%6d%%%6d%%%6d%%%6d%%%6d%%%6d%%%6d%% \n", prefix, share[0],
            share[1], share[2], share[3], share[4], share[5], share[6], share[7]);
    fprintf(stream, "%s%s\n\n", prefix, rule.c_str());
  }
}

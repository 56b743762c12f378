#include "status/arc.h"

#include <cstdlib>
#include <cstring>

void ArcClone(_QRANArc &destination, const _QRANArc &source)
{
  destination = {0, nullptr};
  if (source.count <= 0 || source.points == nullptr)
    return;
  const size_t bytes = static_cast<size_t>(source.count) * sizeof(_ESIPoint);
  auto *points = static_cast<_ESIPoint *>(std::malloc(bytes));
  if (points == nullptr)
    return;
  std::memcpy(points, source.points, bytes);
  destination = {source.count, points};
}

void ArcEmpty(_QRANArc &arc)
{
  std::free(arc.points);
  arc = {0, nullptr};
}

#include "combined/meta_qran.h"

#include "combined/meta_requestor.h"
#include "container/metafile.h"
#include "scoring/intersection_heap.h"
#include "scoring/search_result.h"
#include "search/search_case.h"

#include <algorithm>

CMetaQRAN::CMetaQRAN(QRANLib *library, CQRANGenMetafile *container)
    : CQRANBase(library), m_container(container)
{
  ++m_container->m_reference_count;
}

CMetaQRAN::~CMetaQRAN()
{
  m_members.clear();
  MetafileCheckedDelete(m_container);
}

void CMetaQRAN::Add(std::unique_ptr<CQRANBase> member)
{
  m_members.push_back(std::move(member));
}

int32_t CMetaQRAN::FindAddress(CSearchCase &search)
{
  auto found = [&search] {
    if (search.IsIntersection())
      return search.IntersectionResult() != nullptr ? search.IntersectionResult()->Count() : 0;
    return search.Result()->Count();
  };
  for (const auto &member : m_members) {
    if (member->BelongsToState(search.StateCode()) == 0)
      continue;
    search.ClearStatus();
    if (member->FindAddress(search) > 0 && !search.IsIntersection() &&
        search.Result()->GetBest().ScorePercent() == 100)
      break;
  }
  if (found() == 0) {
    SetStatus(CQranXBase(20, search.Status(), 0));
    return 0;
  }
  search.ClearStatus();
  return found();
}

int32_t CMetaQRAN::FindShape(CSearchCase &search)
{
  for (const auto &member : m_members)
    if (const int32_t shapes = member->FindShape(search); shapes > 0)
      return shapes;
  return 0;
}

std::unique_ptr<CQRANBaseRequestor> CMetaQRAN::GetShapeRequestor(const _ESRect &rect)
{
  return std::make_unique<CMetaRequestor>(*this, rect, &CQRANBase::GetShapeRequestor);
}

std::unique_ptr<CQRANBaseRequestor> CMetaQRAN::GetChainRequestor(const _ESRect &rect)
{
  return std::make_unique<CMetaRequestor>(*this, rect, &CQRANBase::GetChainRequestor);
}

std::unique_ptr<CQRANBaseRequestor> CMetaQRAN::GetChainCFCCRequestor(const _ESRect &rect)
{
  return std::make_unique<CMetaRequestor>(*this, rect, &CQRANBase::GetChainCFCCRequestor);
}

std::unique_ptr<CQRANBaseRequestor> CMetaQRAN::GetStreetRequestor(const _ESRect &rect)
{
  return std::make_unique<CMetaRequestor>(*this, rect, &CQRANBase::GetStreetRequestor);
}

int32_t CMetaQRAN::ContainsBox(int32_t box)
{
  return std::any_of(m_members.begin(), m_members.end(),
                     [box](const auto &member) { return member->ContainsBox(box) != 0; })
             ? 1
             : 0;
}

int32_t CMetaQRAN::ContainsPointCheck(_ESIPoint point)
{
  for (const auto &member : m_members) {
    int32_t left, top, right, bottom;
    member->GetBounds(left, top, right, bottom);
    if (left <= point.x && point.x <= right && bottom <= point.y && point.y <= top &&
        member->ContainsPointCheck(point) != 0)
      return 1;
  }
  return 0;
}

int32_t CMetaQRAN::BelongsToState(int32_t state) const
{
  return std::any_of(m_members.begin(), m_members.end(),
                     [state](const auto &member) { return member->BelongsToState(state) != 0; })
             ? 1
             : 0;
}

int32_t CMetaQRAN::GetChain(int32_t chain_id, _QRANStreetChain &chain)
{
  for (const auto &member : m_members)
    if (member->GetChain(chain_id, chain) != 0)
      return 1;
  return 0;
}

int32_t CMetaQRAN::GetShape(int32_t chain_id, _ESIPoint *&points, int32_t &count)
{
  for (const auto &member : m_members)
    if (member->GetShape(chain_id, points, count) != 0)
      return 1;
  return 0;
}

int32_t CMetaQRAN::SelectByLocation(_QRANStreetChain *chain, int32_t x, int32_t y, int32_t x2,
                                    int32_t y2, _ESIPoint *points, int32_t max_points,
                                    int32_t &count, int32_t expand)
{
  for (const auto &member : m_members)
    if (member->SelectByLocation(chain, x, y, x2, y2, points, max_points, count, expand) != 0)
      return 1;
  return 0;
}

void CMetaQRAN::GetGridSize(int32_t &width, int32_t &height) const
{
  width = height = INT32_MAX;
  for (const auto &member : m_members) {
    int32_t w, h;
    member->GetGridSize(w, h);
    width = std::min(width, w);
    height = std::min(height, h);
  }
}

int32_t CMetaQRAN::SetGeocodeComparisonFunc(QRANNameComparisonFunc compare, void *user_data)
{
  for (const auto &member : m_members)
    member->SetGeocodeComparisonFunc(compare, user_data);
  return -1;
}

void CMetaQRAN::ValidateDescr()
{
  if (m_left != 0 || m_top != 0 || m_right != 0 || m_bottom != 0)
    return;
  int32_t left = 180000000, top = -90000000, right = -180000000, bottom = 90000000;
  for (const auto &member : m_members) {
    member->ValidateDescr();
    int32_t l, t, r, b;
    member->GetBounds(l, t, r, b);
    left = std::min(left, l);
    top = std::max(top, t);
    right = std::max(right, r);
    bottom = std::min(bottom, b);
    m_max_points = std::max(m_max_points, member->MaxPoints());
  }
  if (!m_members.empty()) {
    m_left = left;
    m_top = top;
    m_right = right;
    m_bottom = bottom;
  }
  CQRANBase::ValidateDescr();
}

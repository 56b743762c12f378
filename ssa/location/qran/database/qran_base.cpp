#include "database/qran_base.h"

#include "container/metafile.h"

namespace
{

int32_t Centre(int32_t a, int32_t b)
{
  return static_cast<int32_t>((static_cast<int64_t>(a) + b) >> 1);
}

} // namespace

std::optional<_QRANDatabaseDescription> ReadDescription(CQRANGenMetafile &container)
{
  auto file = container.GetFile("Description", 13, kPlainStyle, false);
  if (!file || file->Size() < kDescriptionSize)
    return std::nullopt;
  uint8_t bytes[kDescriptionSize];
  file->ReadAt(0, bytes, kDescriptionSize);
  return ReadDescriptionRecord(bytes);
}

void CQRANBase::LoadDescription(CQRANGenMetafile &container)
{
  m_version = container.Header().version;
  m_reserved = container.Header().reserved;
  _QRANDatabaseDescription description;
  if (const std::optional<_QRANDatabaseDescription> read = ReadDescription(container)) {
    description = *read;
    if (description.text[0] != '\0')
      m_text = description.text;
    m_left = description.left;
    m_top = description.top;
    m_right = description.right;
    m_bottom = description.bottom;
    m_capital = {description.capital_x, description.capital_y};
    m_populated = {description.populated_x, description.populated_y};
    m_state = description.state;
    m_county = description.county;
    m_database_type = description.database_type;
    m_flags = description.flags;
    m_max_points = description.max_points;
    m_coordsys = description.coordsys != 0 ? description.coordsys : kDefaultCoordsys;
  } else {
    m_coordsys = kDefaultCoordsys;
  }
  // A container of a later form is refused whether or not it describes
  // itself.
  if (m_version >= 3)
    RaiseQranX(1, 50, m_version);
  PostLoadDescription(description);
}

void CQRANBase::PostLoadDescription(const _QRANDatabaseDescription &) {}

void CQRANBase::ValidateDescr()
{
  if (m_left == 0 && m_top == 0 && m_right == 0 && m_bottom == 0) {
    m_left = -180000000;
    m_top = 90000000;
    m_right = 180000000;
    m_bottom = -90000000;
  }
  if (m_max_points == 0)
    m_max_points = kDefaultMaxPoints;
}

_ESIPoint CQRANBase::GetBestLocation(int which)
{
  ValidateDescr();
  const _ESIPoint centre{Centre(m_left, m_right), Centre(m_top, m_bottom)};
  for (_ESIPoint *place : {&m_capital, &m_populated})
    if (place->x == 0 || place->y == 0)
      *place = centre;
  return which != 0 ? m_populated : m_capital;
}

int32_t CQRANBase::BelongsToState(int32_t state) const
{
  return state == m_state || state == -1 ? 1 : 0;
}

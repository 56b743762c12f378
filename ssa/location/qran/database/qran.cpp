#include "database/qran.h"

#include "container/metafile.h"
#include "dictionaries/dict_reference.h"
#include "qran_vocabulary.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

CQRAN::CQRAN(QRANLib *library, CQRANGenMetafile *container)
    : CQRANBase(library), m_container(container)
{
  ++m_container->m_reference_count;
  try {
    Build();
    m_container->ReleaseDirectory();
  } catch (...) {
    RecordCaughtException(*this, 1);
  }
}

CQRAN::~CQRAN()
{
  m_zone_cache.reset();
  m_street_dict.reset();
  m_zone_dict.reset();
  m_zone_zip.reset();
  m_zone_box.reset();
  m_boxes.reset();
  m_files.clear();
  MetafileCheckedDelete(m_container);
}

void CQRAN::Build()
{
  // The box manager owns its three files; the others stay in m_files.
  auto box_index = m_container->GetFile("BoxIndex", 2, kPlainStyle, true);
  auto boxes = m_container->GetFile("Box", 0, kPlainStyle, true);
  auto keep = [&](const char *name, uint8_t type, int style, bool required) {
    m_files.push_back(m_container->GetFile(name, type, style, required));
    return m_files.back().get();
  };
  m_source.shape = keep("Shape", 3, kPlainStyle, true);
  m_source.shape_index = keep("ShapeIndex", 12, kBufferedStyle, true);
  m_source.chain = keep("Chain", 4, kPlainStyle, true);
  m_source.chain2 = keep("Chain2", 5, kPlainStyle, true);
  m_source.street = keep("Street", 1, kPlainStyle, true);
  auto street_dict = m_container->GetFile("StreetDict", 7, kPlainStyle, true);
  m_source.zone = keep("Zone", 6, kBufferedStyle, true);
  m_source.bad_address = keep("BadAddr", 11, kBufferedStyle, true);
  m_source.alt_refs = keep("AltRefs", 10, kBufferedStyle, true);
  auto zone_dict = m_container->GetFile("ZoneDict", 8, kPlainStyle, true);
  auto zone_box = m_container->GetFile("ZoneBox", 9, kBufferedStyle, false);
  auto zone_zip = m_container->GetFile("ZoneZip", 7, kPlainStyle, false);
  auto zip_box = m_container->GetFile("ZipBox", 6, kPlainStyle, false);
  auto chain_index = m_container->GetFile("BoxChainInd", 8, kPlainStyle, false);
  m_boxes = std::make_unique<CBoxMan>(m_grid, std::move(box_index), std::move(boxes),
                                      std::move(chain_index));

  LoadDescription(*m_container);
  ValidateDescr();
  m_source.grid = &m_grid;
  m_source.version1 = m_version < 2;
  m_source.max_points = m_max_points;

  m_street_dict = std::make_unique<CQRANPlainDict>(std::move(street_dict));
  m_street_dict->Init();
  if (zone_dict)
    m_zone_dict = std::make_unique<CQRANDict>(std::move(zone_dict));
  m_zips = std::make_unique<CZipMan>();
  if (zip_box)
    m_zips->Load(*zip_box);
  if (zone_zip)
    m_zone_zip = std::make_unique<CLongArray>(std::move(zone_zip));
  if (zone_box)
    m_zone_box = std::make_unique<CLongArray>(std::move(zone_box));
  m_zone_cache = std::make_unique<CZoneCache>(
      [this](uint32_t reference, uint8_t *record) { return LoadZone(reference, record); });
  m_zone_cache->Alloc();
  if (m_state == 0 && m_county == 0)
    GetStateCodeByFilename();
  m_built = true;
}

void CQRAN::RequireBuilt() const
{
  if (!m_built)
    RaiseQranX(1, 24, 0, m_container->Path().c_str());
}

void CQRAN::PostLoadDescription(const _QRANDatabaseDescription &d)
{
  const bool defaults = d.x_divisions == 0;
  const int32_t x_divisions = defaults ? 8 : d.x_divisions;
  const int32_t y_divisions = defaults ? 8 : d.y_divisions;
  const int32_t shift = defaults ? 4 : d.shift;
  if (m_version < 2)
    m_grid = CQRANBaseSize(m_version, -180, 90, 179, -89, x_divisions, y_divisions, -1, -1,
                           shift);
  else
    m_grid = CQRANBaseSize(m_version, -180, 90, 180, -90, x_divisions, y_divisions, 50, 50,
                           shift);
}

void CQRAN::GetStateCodeByFilename()
{
  const std::string &path = m_container->Path();
  const size_t slash = path.rfind('/');
  std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  name = name.substr(0, std::min(name.find('.'), size_t{3}));
  const int32_t number = static_cast<int32_t>(std::strtol(name.c_str(), nullptr, 10));
  m_state = number != 0 ? number : GetStateFIPS(name.c_str()) & 0xFF;
  m_county = 0;
}

int32_t CQRAN::GetDBHandleAsLong() const
{
  if (m_county != 0)
    return static_cast<int32_t>(static_cast<uint32_t>(m_county) << 19);
  return static_cast<int32_t>(static_cast<uint32_t>(m_state) << 24);
}

namespace
{

uint32_t DatabaseMask(int32_t county)
{
  return county != 0 ? 0xFFF80000u : 0xFF000000u;
}

} // namespace

int32_t CQRAN::GetChainID(const ESBox &box, int32_t ordinal) const
{
  if (ordinal == -1)
    return -1;
  const uint32_t global = static_cast<uint32_t>(ordinal) + static_cast<uint32_t>(box.first_primary) +
                          static_cast<uint32_t>(box.secondary_before) + 1;
  return static_cast<int32_t>(global | static_cast<uint32_t>(GetDBHandleAsLong()));
}

bool CQRAN::IsThisChainMy(int32_t chain_id) const
{
  const uint32_t mask = DatabaseMask(m_county);
  const uint32_t bits = static_cast<uint32_t>(chain_id) & mask;
  return bits == 0 || bits == (static_cast<uint32_t>(GetDBHandleAsLong()) & mask);
}

int32_t CQRAN::GetGlobalOrdNo(int32_t chain_id) const
{
  return static_cast<int32_t>((static_cast<uint32_t>(chain_id) & ~DatabaseMask(m_county)) - 1);
}

CachesLock CQRAN::LockCaches()
{
  return {CacheLock(m_zone_cache.get()),
          CacheLock(m_street_dict ? m_street_dict->Cache() : nullptr)};
}

bool CQRAN::LoadZone(uint32_t reference, uint8_t *record)
{
  if (reference == 0) {
    std::memset(record, 0, kZoneRecordBytes);
    return true;
  }
  const int64_t at = (static_cast<int64_t>(reference) - 1) * kZoneRecordBytes;
  if (at + kZoneRecordBytes > m_source.zone->Size())
    RaiseQranX(1, 24, static_cast<int32_t>(reference & 0x7FFFFFFF), "Zone");
  m_source.zone->ReadAt(static_cast<int32_t>(at), record, kZoneRecordBytes);
  return true;
}

ESZone CQRAN::GetZone(uint32_t reference)
{
  if (m_zone_cache->LockCount() > 0)
    if (const auto *cached = static_cast<const uint8_t *>(m_zone_cache->Find(reference)))
      return UnpackZone(cached);
  uint8_t record[kZoneRecordBytes];
  LoadZone(reference, record);
  return UnpackZone(record);
}

std::string CQRAN::GetStreetName(const ESStreetComplete &street)
{
  if (!m_street_dict)
    return "";
  char name[256];
  m_street_dict->GetNameByRef(street.name_reference, name, sizeof name);
  return name;
}

StreetNameParts CQRAN::GetFullStreetName(const ESStreetComplete &street)
{
  StreetNameParts parts;
  parts.name = GetStreetName(street);
  MakeFirstCapitals(parts.name);
  parts.prefix_direction = GetDirectionAbbr(street.directions & 0x0F);
  parts.suffix_direction = GetDirectionAbbr(street.directions >> 4);
  const std::string type = GetStreetTypeAbbr(street.type & 0x7F);
  ((street.type & 0x80) != 0 ? parts.prefix_type : parts.type) = type;
  for (const std::string *part : {&parts.prefix_direction, &parts.prefix_type, &parts.name,
                                  &parts.type, &parts.suffix_direction})
    if (!part->empty())
      parts.full += (parts.full.empty() ? "" : " ") + *part;
  return parts;
}

void MakeFirstCapitals(std::string &text)
{
  if (text.empty())
    return;
  auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  auto upper = [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); };
  auto ends_word = [&](size_t at) { return at >= text.size() || text[at] == ' '; };
  text[0] = lower(text[0]);
  for (size_t i = 0; i < text.size(); ++i) {
    if (i > 0 && std::isalnum(static_cast<unsigned char>(text[i - 1])))
      continue;
    const bool us = lower(text[i]) == 'u' && i + 1 < text.size() && lower(text[i + 1]) == 's';
    if (us && ends_word(i + 2)) {
      text[i] = 'U';
      text[i + 1] = 'S';
    } else if (us && i + 2 < text.size() &&
               ((lower(text[i + 2]) == 'a' && ends_word(i + 3)) || i + 3 == text.size())) {
      for (size_t k = i; k < i + 3; ++k)
        text[k] = upper(text[k]);
    } else if (lower(text[i]) == 'm' && i + 1 < text.size() && lower(text[i + 1]) == 'c' &&
               !ends_word(i + 2) && !ends_word(i + 3)) {
      text[i] = 'M';
      text[i + 1] = 'c';
      text[i + 2] = upper(text[i + 2]);
    } else {
      text[i] = upper(text[i]);
    }
  }
}

int32_t CQRAN::ZoneDictFind(const char *name)
{
  if (!m_zone_dict)
    return -1;
  return m_version < 2 ? m_zone_dict->FindV1(name) : m_zone_dict->Find(name);
}

int32_t CQRAN::ZoneDictFindSoundexComp(const char *name, int32_t &coefficient)
{
  coefficient = 0;
  if (!m_zone_dict)
    return -1;
  return m_version < 2 ? m_zone_dict->FindSoundexCompV1(name, coefficient)
                       : m_zone_dict->FindSoundexComp(name, coefficient);
}

int32_t CQRAN::ZoneDictFindThroughAll(const char *name, int32_t &coefficient)
{
  coefficient = 0;
  if (!m_zone_dict)
    return static_cast<int32_t>(kNoDictIndex);
  return m_version < 2 ? m_zone_dict->FindThroughAllV1(name, coefficient)
                       : m_zone_dict->FindThroughAll(name, coefficient);
}

std::string CQRAN::GetZoneName(int32_t reference)
{
  if (!m_zone_dict)
    return "";
  return m_version < 2 ? m_zone_dict->GetNameByRefV1(reference)
                       : m_zone_dict->GetNameByRef(reference);
}

CBoxRect CQRAN::GetBoxesToProcess(const _ESRect &rect) const
{
  return m_version < 2 ? m_grid.GetBoxesToProcessV1(rect) : m_grid.GetBoxesToProcess(rect);
}

int32_t CQRAN::GetBoxID(_ESIPoint &point) const
{
  return m_version < 2 ? m_grid.GetBoxIDV1(point) : m_grid.GetBoxID(point);
}

int32_t CQRAN::ContainsBox(int32_t box)
{
  if (!m_built)
    return 0;
  int32_t left, top, right, bottom;
  if (m_version < 2)
    m_grid.GetBoxBoundsV1(box, left, top, right, bottom);
  else
    m_grid.GetBoxBounds(box, left, top, right, bottom);
  return RectsIntersect(left, top, right, bottom, m_left, m_top, m_right, m_bottom) &&
                 m_boxes->GetBoxFileOffset(box) != -1
             ? 1
             : 0;
}

int32_t CQRAN::ContainsPointCheck(_ESIPoint point)
{
  return ContainsBox(GetBoxID(point));
}

void CQRAN::GetGridSize(int32_t &width, int32_t &height) const
{
  width = m_grid.box_width;
  height = m_grid.box_height;
}

int32_t CQRAN::SetGeocodeComparisonFunc(QRANNameComparisonFunc compare, void *user_data)
{
  if (m_street_dict)
    m_street_dict->SetComparisonFunc(compare, user_data);
  return 0;
}

// The entries that open, describe and query a database.
#include "combined/database_set.h"
#include "container/metafile.h"
#include "interface/handles.h"
#include "qran_vocabulary.h"
#include "status/library_context.h"
#include "status/message_table.h"

#include <memory>

namespace
{

constexpr int32_t kConnectFailed = 29;
constexpr int32_t kOpenFailed = 4;
constexpr int32_t kBadContainer = 24;
constexpr int32_t kSelectFailed = 21;
constexpr int32_t kChainFailed = 47;
constexpr int32_t kShapeFailed = 48;

// Holds a reference to a container for the life of the guard; the last
// reference deletes it.
class ContainerReference
{
public:
  explicit ContainerReference(CQRANGenMetafile *container) : m_container(container)
  {
    ++m_container->m_reference_count;
  }
  ContainerReference(const ContainerReference &) = delete;
  ContainerReference &operator=(const ContainerReference &) = delete;
  ~ContainerReference()
  {
    MetafileCheckedDelete(m_container);
  }
  CQRANGenMetafile &operator*() const
  {
    return *m_container;
  }

private:
  CQRANGenMetafile *m_container;
};

} // namespace

extern "C" {

int QRANInit(QRANLib *lib, QRANDatabase **db, const char *path)
{
  if (lib == nullptr || db == nullptr)
    return -1;
  *db = nullptr;
  lib->status.ResetStatus();
  int32_t extended = 1;
  try {
    if (path != nullptr) {
      const ContainerReference container(new CQRANGenMetafile(lib, path));
      if ((*container).State() == kContainerUsable) {
        std::unique_ptr<CQRANBase> database = GetAllQRANs(lib, *container);
        if (database) {
          lib->status.SetStatus(
              CQranXBase(database->GetStatus(), database->GetExtendedStatus(), 0));
          const int status = database->GetStatus();
          *db = HandleOf(database.release());
          return status;
        }
        extended = 1;
      } else {
        extended = kBadContainer;
      }
    } else {
      extended = kBadContainer;
    }
  } catch (...) {
    extended = ExtendedCodeOfCurrentException() == 2 ? 2 : 1;
  }
  lib->status.SetStatus(CQranXBase(kConnectFailed, extended, 0));
  return -1;
}

int QRANClose(QRANDatabase **db)
{
  if (db != nullptr) {
    delete DatabaseOf(*db);
    *db = nullptr;
  }
  return 0;
}

int QRANGetError(QRANDatabase *db)
{
  return db != nullptr ? DatabaseOf(db)->GetStatus() : -1;
}

int QRANGetExtendedError(QRANDatabase *db)
{
  return db != nullptr ? DatabaseOf(db)->GetExtendedStatus() : -1;
}

int QRANGetErrorMessage(QRANDatabase *db, char *buffer, int32_t size)
{
  return StatusMessage(DatabaseOf(db), 1, buffer, size);
}

int QRANGetExtendedErrorMessage(QRANDatabase *db, char *buffer, int32_t size)
{
  return StatusMessage(DatabaseOf(db), 0, buffer, size);
}

int QRANGetDescription(QRANDatabase *db, const char **text)
{
  if (db == nullptr || text == nullptr)
    return -1;
  *text = DatabaseOf(db)->DescriptionText().c_str();
  return 0;
}

int QRANGetDatabaseType(QRANDatabase *db)
{
  if (db == nullptr)
    return -1;
  DatabaseOf(db)->ValidateDescr();
  return DatabaseOf(db)->DatabaseType();
}

int QRANGetFlags(QRANDatabase *db)
{
  if (db == nullptr)
    return -1;
  DatabaseOf(db)->ValidateDescr();
  return DatabaseOf(db)->Flags();
}

int QRANGetMaxPointsPerShape(QRANDatabase *db)
{
  if (db == nullptr)
    return -1;
  DatabaseOf(db)->ValidateDescr();
  return DatabaseOf(db)->MaxPoints();
}

int QRANHasAddresses(QRANDatabase *db)
{
  if (db == nullptr)
    return -1;
  return (DatabaseOf(db)->Flags() & 1) == 0 ? 1 : 0;
}

int QRANGetStateCode(QRANDatabase *db)
{
  return db != nullptr ? DatabaseOf(db)->StateCode() : -1;
}

int QRANGetBounds(QRANDatabase *db, int32_t *left, int32_t *top, int32_t *right,
                  int32_t *bottom)
{
  if (db == nullptr || left == nullptr || top == nullptr || right == nullptr ||
      bottom == nullptr)
    return -1;
  DatabaseOf(db)->ValidateDescr();
  DatabaseOf(db)->GetBounds(*left, *top, *right, *bottom);
  return 0;
}

int QRANGetCapitalLoc(QRANDatabase *db, _ESIPoint *point)
{
  if (db == nullptr || point == nullptr)
    return -1;
  *point = DatabaseOf(db)->GetBestLocation(0);
  return 0;
}

int QRANGetMostPopulatedLoc(QRANDatabase *db, _ESIPoint *point)
{
  if (db == nullptr || point == nullptr)
    return -1;
  *point = DatabaseOf(db)->GetBestLocation(1);
  return 0;
}

int QRANGetGridSize(QRANDatabase *db, int32_t *width, int32_t *height)
{
  if (db == nullptr || width == nullptr || height == nullptr)
    return -1;
  DatabaseOf(db)->GetGridSize(*width, *height);
  return 0;
}

int QRANGetCoordsysID(QRANDatabase *db, int32_t *id)
{
  if (db == nullptr || id == nullptr)
    return -1;
  DatabaseOf(db)->ResetStatus();
  *id = DatabaseOf(db)->Coordsys();
  return 0;
}

int QRANGetCoordsysIDByFilename(QRANLib *lib, const char *path, int32_t *id)
{
  if (lib == nullptr || id == nullptr)
    return -1;
  *id = 0;
  lib->status.ResetStatus();
  try {
    if (path != nullptr) {
      const ContainerReference container(new CQRANGenMetafile(lib, path));
      if ((*container).State() == kContainerUsable)
        if (const std::optional<_QRANDatabaseDescription> description =
                ReadDescription(*container)) {
          *id = description->coordsys != 0 ? description->coordsys : kDefaultCoordsys;
          return 0;
        }
    }
    lib->status.SetStatus(CQranXBase(kOpenFailed, kBadContainer, 0));
  } catch (...) {
    RecordCaughtException(lib->status, kOpenFailed);
  }
  return -1;
}

int QRANSetGeocodeComparisonFunc(QRANDatabase *db, QRANNameComparisonFunc compare,
                                 void *user_data)
{
  if (db == nullptr)
    return -1;
  DatabaseOf(db)->SetGeocodeComparisonFunc(compare, user_data);
  return 0;
}

int QRANSelectByLocation(QRANDatabase *db, _QRANStreetChain *chain, int32_t x, int32_t y,
                         int32_t x2, int32_t y2, _ESIPoint *points, int32_t max_points,
                         int32_t *count, int32_t expand)
{
  if (db == nullptr)
    return -1;
  CQRANBase &database = *DatabaseOf(db);
  database.ResetStatus();
  try {
    int32_t found = 0;
    const int result = database.SelectByLocation(chain, x, y, x2, y2, points, max_points,
                                                 found, expand);
    if (count != nullptr)
      *count = found;
    return result;
  } catch (...) {
    RecordCaughtException(database, kSelectFailed);
    return 0;
  }
}

int QRANRetrieveChain(QRANDatabase *db, int32_t chain_id, _QRANStreetChain *chain)
{
  if (db == nullptr || chain == nullptr)
    return -1;
  try {
    return DatabaseOf(db)->GetChain(chain_id, *chain) != 0 ? 0 : 1;
  } catch (...) {
    RecordCaughtException(*DatabaseOf(db), kChainFailed);
    return -1;
  }
}

int QRANRetrieveShape(QRANDatabase *db, int32_t chain_id, _ESIPoint **points, int32_t *count)
{
  if (db == nullptr || points == nullptr || count == nullptr)
    return -1;
  try {
    return DatabaseOf(db)->GetShape(chain_id, *points, *count) != 0 ? 0 : 1;
  } catch (...) {
    RecordCaughtException(*DatabaseOf(db), kShapeFailed);
    return -1;
  }
}

int QRANGetCFCC(int32_t feature_class, char *code, char *description, int32_t size)
{
  if (code != nullptr) {
    const std::string text = GetCFCCCode(feature_class);
    const size_t length = std::min<size_t>(text.size(), 3);
    text.copy(code, length);
    code[length] = '\0';
  }
  if (description == nullptr)
    return 0;
  if (size <= 0)
    return 0;
  const int64_t id = int64_t{kFeatureClassMessageBase} + feature_class;
  if (feature_class < 0 || id > INT32_MAX) {
    description[0] = '\0';
    return 1;
  }
  return LoadString(nullptr, static_cast<int32_t>(id), description, size) == 0 ? 0 : 1;
}

} // extern "C"

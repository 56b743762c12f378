#include "combined/database_set.h"

#include "combined/meta_qran.h"
#include "container/metafile.h"
#include "database/qran.h"

namespace
{

constexpr uint8_t kMemberEntry = 3;

} // namespace

void GetExternalQRANs(QRANLib *library, CQRANGenMetafile &container,
                      std::unique_ptr<CMetaQRAN> &combined)
{
  combined.reset();
  std::string directory;
  try {
    directory = container.GetDirectory();
  } catch (const CQranX &) {
    return;
  }
  uint32_t position = 0;
  while (const std::optional<DirectoryEntry> entry = ReadDirectoryEntry(directory, position)) {
    if (entry->kind == 1 || entry->kind == 2)
      continue;
    if (entry->kind != kMemberEntry)
      break;
    CQRANGenMetafile *member_container = container.GetBase(container.Path(), entry->path);
    std::unique_ptr<CQRANBase> member = GetAllQRANs(library, *member_container);
    if (!member)
      continue;
    if (!combined)
      combined = std::make_unique<CMetaQRAN>(library, &container);
    if (member->GetStatus() != 0) {
      const CQranXBase failure(28, member->GetExtendedStatus(), 0);
      combined->SetStatus(failure);
      CQranX(failure).Raise();
    }
    combined->Add(std::move(member));
  }
}

std::unique_ptr<CQRANBase> GetAllQRANs(QRANLib *library, CQRANGenMetafile &container)
{
  std::unique_ptr<CMetaQRAN> combined;
  try {
    GetExternalQRANs(library, container, combined);
  } catch (const CQranX &raised) {
    if (combined)
      combined->SetStatus(CQranXBase(26, raised.extended, 0));
    return combined;
  }
  std::unique_ptr<CQRAN> single;
  try {
    single = std::make_unique<CQRAN>(library, &container);
  } catch (const CQranX &raised) {
    if (combined)
      combined->SetStatus(CQranXBase(27, raised.extended, 0));
    return combined;
  }
  if (!combined)
    return single;
  if (single->GetStatus() == 0)
    combined->Add(std::move(single));
  single.reset();
  try {
    combined->LoadDescription(container);
  } catch (...) {
    RecordCaughtException(*combined, 1);
  }
  return combined;
}

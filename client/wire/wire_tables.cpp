// Wire forms of registrations, registered columns, metadata, states,
// versions, log files, locks, locators and column definitions.
#include "vlm_wire_tables.h"
#include "wire_fields.h"

#include <cstddef>
#include <cstring>

using namespace wire;

namespace
{

#define RG(member) offsetof(VL_REGINFO, member)
constexpr Field kRegistrationFields[] = {
    field(4, RG(reg_id), Kind::I32, 1),
    text(8, RG(database), 32, 32, 2),
    text(40, RG(owner), 32, 32, 4),
    text(72, RG(table_name), 160, 160, 3),
    text(232, RG(rowid_column), 32, 32, 5),
    text(264, RG(description), 64, 64, 6),
    field(328, RG(flags), Kind::I32, 8),
    field(332, RG(registration_date), Kind::U32, 9),
    field(336, RG(privileges), Kind::I32, 10),
    text(340, RG(config_keyword), 32, 32, 7),
    field(372, RG(minimum_id), Kind::U32, 11),
    text(376, RG(imv_view_name), 160, 160, 12),
};
#undef RG

#define CO(member) offsetof(VL_COLUMNINFO, member)
constexpr Field kColumnInfoFields[] = {
    text(4, CO(database), 32, 32, 1),
    text(36, CO(owner), 32, 32, 2),
    text(68, CO(table_name), 160, 160, 3),
    text(228, CO(column_name), 32, 32, 4),
    field(260, CO(vlm_type), Kind::I32, 5),
    field(264, CO(size), Kind::I32, 6),
    field(268, CO(decimal_digits), Kind::I32, 7),
    field(272, CO(column_flags), Kind::I32, 8),
    field(276, CO(object_id), Kind::I32, 9),
    text(280, CO(description), 64, 64, 10),
};
#undef CO

#define MD(member) offsetof(VL_METADATAINFO, member)
constexpr Field kMetadataFields[] = {
    field(4, MD(record_id), Kind::I32, 1),     text(8, MD(object_name), 160, 160, 2),
    text(168, MD(object_database), 32, 32, 3), text(200, MD(object_owner), 32, 32, 4),
    field(232, MD(object_type), Kind::I32, 5), text(236, MD(class_name), 32, 32, 6),
    text(268, MD(property), 32, 32, 7),        text(300, MD(value), 255, 255, 8),
    text(555, MD(description), 64, 64, 9),     field(620, MD(date_modified), Kind::U32, 10),
};
constexpr Field kMetadata811Fields[] = {
    field(4, MD(record_id), Kind::I32, 1),       text(8, MD(object_name), 160, 160, 2),
    text(168, MD(object_owner), 32, 32, 3),      field(200, MD(object_type), Kind::I32, 4),
    text(204, MD(class_name), 32, 32, 5),        text(236, MD(property), 32, 32, 6),
    text(268, MD(value), 255, 255, 7),           text(523, MD(description), 64, 64, 8),
    field(588, MD(date_modified), Kind::U32, 9),
};
#undef MD

#define ST(member) offsetof(VL_STATEINFO, member)
constexpr Field kStateFields[] = {
    field(4, ST(id), Kind::I32, 1),
    text(8, ST(owner), 32, 32, 3),
    field(40, ST(creation_time), Kind::U32, 4),
    field(44, ST(closing_time), Kind::U32, 5),
    field(48, ST(lineage_name), Kind::I32, 2),
    field(52, ST(lineage_length), Kind::I32, 6),
};
constexpr Field kState811Fields[] = {
    field(4, ST(id), Kind::I32, 1),
    text(8, ST(owner), 32, 32, 2),
    field(40, ST(creation_time), Kind::U32, 3),
    field(44, ST(closing_time), Kind::U32, 4),
    field(48, ST(lineage_length), Kind::I32, 5),
};
#undef ST

#define VE(member) offsetof(VL_VERSIONINFO, member)
constexpr Field kVersionFields[] = {
    text(4, VE(name), 64, 64, 1),
    text(68, VE(owner), 32, 32, 2),
    field(100, VE(version_id), Kind::I32, 3),
    field(104, VE(access), Kind::U32, 4),
    field(108, VE(state_id), Kind::I32, 5),
    text(112, VE(description), 64, 64, 6),
    text(176, VE(parent_name), 64, 64, 7),
    text(240, VE(parent_owner), 32, 32, 8),
    field(272, VE(parent_version_id), Kind::I32, 9),
    field(276, VE(creation_time), Kind::U32, 10),
};
#undef VE

#define LG(member) offsetof(VL_LOGINFO, member)
// The registration (item 10) travels through its own filter.
constexpr Field kLogFields[] = {
    text(4, LG(logfile_name), 226, 226, 1),      text(230, LG(table_name), 226, 226, 2),
    text(456, LG(spatial_column), 32, 32, 3),    field(488, LG(registration_id), Kind::I32, 9),
    field(492, LG(logfile_id), Kind::I32, 4),    field(496, LG(logfile_data_id), Kind::I32, 5),
    field(500, LG(flags), Kind::I32, 6),         field(504, LG(session_tag), Kind::U32, 7),
    field(508, LG(reserved), Kind::I32, 8),      field(1048, LG(pool_id), Kind::I32, 0),
    text(1052, LG(idtable_database), 32, 32, 0), text(1084, LG(idtable_owner), 32, 32, 0),
    text(1116, LG(idtable_name), 226, 226, 0),
};
#undef LG
constexpr size_t kLogRegistration = 512;

#define TL(member) offsetof(VL_TABLE_LOCK, member)
constexpr Field kTableLockFields[] = {
    text(0, TL(username), 36, 36, 1),
    field(36, TL(lock_type), Kind::I32, 2),
};
#undef TL

#define OL(member) offsetof(VL_OBJECTLOCKINFO, member)
constexpr Field kObjectLockFields[] = {
    field(4, OL(pid), Kind::I32, 1),          text(8, OL(owner), 32, 32, 2),
    field(40, OL(object_id), Kind::I32, 3),   field(44, OL(object_type), Kind::I32, 4),
    field(48, OL(application), Kind::I32, 5), field(52, OL(lock_type), Kind::I16, 6),
};
#undef OL

#define LC(member) offsetof(VL_LOCATORINFO, member)
constexpr Field kLocatorFields[] = {
    field(4, LC(locator_id), Kind::I32, 1),
    text(8, LC(name), 32, 32, 2),
    text(40, LC(owner), 32, 32, 3),
    text(72, LC(category), 32, 32, 4),
    field(104, LC(type), Kind::I32, 5),
    text(108, LC(description), 64, 64, 6),
    field(172, LC(num_properties), Kind::I32, 7),
};
#undef LC

#define CD(member) offsetof(VL_COLUMN_DEF, member)
constexpr Field kColumnDefFields[] = {
    text(0, CD(column_name), 32, 32, 1),        field(32, CD(vlm_type), Kind::I32, 2),
    field(36, CD(size), Kind::I32, 3),          field(40, CD(decimal_digits), Kind::I16, 4),
    field(44, CD(nulls_allowed), Kind::I32, 5), field(48, CD(row_id_type), Kind::I16, 6),
};
#undef CD

constexpr int16_t kNotRowId = 3;

template <size_t n> constexpr int items(const Field (&)[n])
{
  return static_cast<int>(n);
}

void put_tagged(std::span<const Field> fields, const void *record, unsigned char *image,
                size_t size)
{
  std::memset(image, 0, size);
  std::memcpy(image, record, 4); // the tag's three letters and NUL
  image[3] = 0;
  put_fields(fields, record, image);
}

bool_t xdr_record(XDR *xdrs, std::span<const Field> fields, void *record, int count)
{
  return xdrs->x_op == XDR_FREE || xdr_fields(xdrs, fields, record, count);
}

} // namespace

extern "C" int32_t VLS_loginfo_image_size(int32_t release)
{
  return release < VLS_LOGINFO_FULL_RELEASE ? VLS_LOGINFO_OLD_IMAGE_SIZE : VLS_LOGINFO_IMAGE_SIZE;
}

extern "C" void VLS_put_registration_image(const VL_REGINFO *reg, unsigned char *image)
{
  put_tagged(kRegistrationFields, reg, image, VLS_REGINFO_IMAGE_SIZE);
}

extern "C" void VLS_get_registration_image(const unsigned char *image, VL_REGINFO *reg)
{
  get_fields(kRegistrationFields, image, VLS_REGINFO_IMAGE_SIZE, reg);
}

extern "C" void VLS_put_columninfo_image(const VL_COLUMNINFO *column, unsigned char *image)
{
  put_tagged(kColumnInfoFields, column, image, VLS_COLUMNINFO_IMAGE_SIZE);
}

extern "C" void VLS_get_columninfo_image(const unsigned char *image, VL_COLUMNINFO *column)
{
  get_fields(kColumnInfoFields, image, VLS_COLUMNINFO_IMAGE_SIZE, column);
}

extern "C" void VLS_put_metadata_image(const VL_METADATAINFO *metadata, int32_t form,
                                       unsigned char *image)
{
  if (form == VLS_FORM_811)
    put_tagged(kMetadata811Fields, metadata, image, VLS_METADATA_811_IMAGE_SIZE);
  else
    put_tagged(kMetadataFields, metadata, image, VLS_METADATA_IMAGE_SIZE);
}

extern "C" void VLS_get_metadata_image(const unsigned char *image, int32_t form,
                                       VL_METADATAINFO *metadata)
{
  if (form == VLS_FORM_811) {
    get_fields(kMetadata811Fields, image, VLS_METADATA_811_IMAGE_SIZE, metadata);
    std::memset(metadata->object_database, 0, sizeof metadata->object_database);
  } else {
    get_fields(kMetadataFields, image, VLS_METADATA_IMAGE_SIZE, metadata);
  }
}

extern "C" void VLS_put_state_image(const VL_STATEINFO *state, int32_t form, unsigned char *image)
{
  if (form == VLS_FORM_811)
    put_tagged(kState811Fields, state, image, VLS_STATE_811_IMAGE_SIZE);
  else
    put_tagged(kStateFields, state, image, VLS_STATE_IMAGE_SIZE);
}

extern "C" void VLS_get_state_image(const unsigned char *image, int32_t form, VL_STATEINFO *state)
{
  if (form == VLS_FORM_811) {
    get_fields(kState811Fields, image, VLS_STATE_811_IMAGE_SIZE, state);
    state->lineage_name = state->id;
  } else {
    get_fields(kStateFields, image, VLS_STATE_IMAGE_SIZE, state);
  }
}

extern "C" void VLS_put_version_image(const VL_VERSIONINFO *version, unsigned char *image)
{
  put_tagged(kVersionFields, version, image, VLS_VERSION_IMAGE_SIZE);
}

extern "C" void VLS_get_version_image(const unsigned char *image, VL_VERSIONINFO *version)
{
  get_fields(kVersionFields, image, VLS_VERSION_IMAGE_SIZE, version);
}

extern "C" void VLS_put_loginfo_image(const VL_LOGINFO *loginfo, unsigned char *image)
{
  put_tagged(kLogFields, loginfo, image, VLS_LOGINFO_IMAGE_SIZE);
  VLS_put_registration_image(&loginfo->registration, image + kLogRegistration);
}

extern "C" void VLS_get_loginfo_image(const unsigned char *image, int32_t size, VL_LOGINFO *loginfo)
{
  const size_t bounded =
      size < VLS_LOGINFO_IMAGE_SIZE ? VLS_LOGINFO_OLD_IMAGE_SIZE : VLS_LOGINFO_IMAGE_SIZE;
  get_fields(kLogFields, image, bounded, loginfo);
  VLS_get_registration_image(image + kLogRegistration, &loginfo->registration);
}

extern "C" void VLS_put_table_lock_image(const VL_TABLE_LOCK *lock, unsigned char *image)
{
  std::memset(image, 0, VLS_TABLE_LOCK_IMAGE_SIZE);
  put_fields(kTableLockFields, lock, image);
}

extern "C" void VLS_get_table_lock_image(const unsigned char *image, VL_TABLE_LOCK *lock)
{
  get_fields(kTableLockFields, image, VLS_TABLE_LOCK_IMAGE_SIZE, lock);
}

extern "C" void VLS_put_object_lock_image(const VL_OBJECTLOCKINFO *lock, unsigned char *image)
{
  put_tagged(kObjectLockFields, lock, image, VLS_OBJECT_LOCK_IMAGE_SIZE);
}

extern "C" void VLS_get_object_lock_image(const unsigned char *image, VL_OBJECTLOCKINFO *lock)
{
  get_fields(kObjectLockFields, image, VLS_OBJECT_LOCK_IMAGE_SIZE, lock);
}

extern "C" void VLS_put_locator_image(const VL_LOCATORINFO *locator, unsigned char *image)
{
  put_tagged(kLocatorFields, locator, image, VLS_LOCATOR_IMAGE_SIZE);
}

extern "C" void VLS_get_locator_image(const unsigned char *image, VL_LOCATORINFO *locator)
{
  get_fields(kLocatorFields, image, VLS_LOCATOR_IMAGE_SIZE, locator);
}

extern "C" void VLS_put_column_def_image(const VL_COLUMN_DEF *column, unsigned char *image)
{
  std::memset(image, 0, VLS_COLUMN_DEF_IMAGE_SIZE);
  put_fields(kColumnDefFields, column, image);
}

extern "C" void VLS_get_column_def_image(const unsigned char *image, int32_t form,
                                         VL_COLUMN_DEF *column)
{
  if (form == VLS_FORM_30) {
    get_fields(kColumnDefFields, image, VLS_COLUMN_DEF_30_IMAGE_SIZE, column);
    column->row_id_type = kNotRowId;
  } else {
    get_fields(kColumnDefFields, image, VLS_COLUMN_DEF_IMAGE_SIZE, column);
  }
}

extern "C" bool_t xdr_REGISTRATION(XDR *xdrs, VL_REGINFO *reg)
{
  return xdr_record(xdrs, kRegistrationFields, reg, items(kRegistrationFields));
}

extern "C" bool_t xdr_REGISTERED_COLUMN(XDR *xdrs, VL_COLUMNINFO *column)
{
  return xdr_record(xdrs, kColumnInfoFields, column, items(kColumnInfoFields));
}

extern "C" bool_t xdr_METADATA(XDR *xdrs, VL_METADATAINFO *metadata)
{
  return xdr_record(xdrs, kMetadataFields, metadata, items(kMetadataFields));
}

extern "C" bool_t xdr_METADATA_811(XDR *xdrs, VL_METADATAINFO *metadata)
{
  if (!xdr_record(xdrs, kMetadata811Fields, metadata, items(kMetadata811Fields)))
    return FALSE;
  if (xdrs->x_op == XDR_DECODE)
    std::memset(metadata->object_database, 0, sizeof metadata->object_database);
  return TRUE;
}

extern "C" bool_t xdr_STATE(XDR *xdrs, VL_STATEINFO *state)
{
  return xdr_record(xdrs, kStateFields, state, items(kStateFields));
}

extern "C" bool_t xdr_STATE_811(XDR *xdrs, VL_STATEINFO *state)
{
  if (!xdr_record(xdrs, kState811Fields, state, items(kState811Fields)))
    return FALSE;
  if (xdrs->x_op == XDR_DECODE)
    state->lineage_name = state->id;
  return TRUE;
}

extern "C" bool_t xdr_VERSION(XDR *xdrs, VL_VERSIONINFO *version)
{
  return xdr_record(xdrs, kVersionFields, version, items(kVersionFields));
}

extern "C" bool_t xdr_LOGFILE(XDR *xdrs, VL_LOGINFO *loginfo)
{
  return xdr_record(xdrs, kLogFields, loginfo, 9) &&
         (xdrs->x_op == XDR_FREE || xdr_REGISTRATION(xdrs, &loginfo->registration));
}

extern "C" bool_t xdr_VL_TABLE_LOCK(XDR *xdrs, VL_TABLE_LOCK *lock)
{
  return xdr_record(xdrs, kTableLockFields, lock, items(kTableLockFields));
}

extern "C" bool_t xdr_VL_VERSION_LOCK(XDR *xdrs, VL_VERSION_LOCK *lock)
{
  return xdr_VL_TABLE_LOCK(xdrs, lock);
}

extern "C" bool_t xdr_VL_OBJECT_LOCK(XDR *xdrs, VL_OBJECTLOCKINFO *lock)
{
  return xdr_record(xdrs, kObjectLockFields, lock, items(kObjectLockFields));
}

extern "C" bool_t xdr_COLUMN_DEF(XDR *xdrs, VL_COLUMN_DEF *column)
{
  return xdr_record(xdrs, kColumnDefFields, column, items(kColumnDefFields));
}

extern "C" bool_t xdr_COLUMN_DEF_30(XDR *xdrs, VL_COLUMN_DEF *column)
{
  if (xdrs->x_op == XDR_FREE)
    return TRUE;
  constexpr size_t width = sizeof column->column_name;
  const size_t used = strnlen(column->column_name, width);
  for (size_t i = 0; i < width; ++i) {
    int32_t character = i < used ? static_cast<unsigned char>(column->column_name[i]) : 0;
    if (!xdr_int32_t(xdrs, &character))
      return FALSE;
    if (xdrs->x_op == XDR_DECODE)
      column->column_name[i] = static_cast<char>(character);
  }
  if (xdrs->x_op == XDR_DECODE) {
    column->column_name[width - 1] = '\0';
    column->row_id_type = kNotRowId;
  }
  // Items 2 to 5 of the current form.
  return xdr_int32_t(xdrs, &column->vlm_type) && xdr_int32_t(xdrs, &column->size) &&
         xdr_i16(xdrs, &column->decimal_digits) && xdr_int32_t(xdrs, &column->nulls_allowed);
}

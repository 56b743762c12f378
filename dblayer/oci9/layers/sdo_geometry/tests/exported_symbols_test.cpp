// The conversion's names stay inside the library; its byte-order routines
// are exported.
#include <dlfcn.h>

#include <gtest/gtest.h>

namespace
{

TEST(ExportedSymbols, OnlyTheByteOrderRoutines)
{
  // The program links the library, and the folder's objects beside it.
  void *library = dlopen("libvlmdbora.so", RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(library, nullptr) << dlerror();
  for (const char *name : {"SwapShapefileBuffer", "SwapPoint", "SwapMultipoint", "SwapMultipart",
                           "SwapShort", "SwapInt", "SwapFloat", "SwapDouble", "SwapBytes"})
    EXPECT_NE(dlsym(library, name), nullptr) << name;
  for (const char *name : {"ExportToSDOGeometry",
                           "ExportToSDOPoly",
                           "ExportToOptRec",
                           "ImportFromSDOGeometry",
                           "ImportFromSDOPoly",
                           "DensifyOVRAGeometry",
                           "ovraArc_Construct",
                           "ovraArc_ConstructThreePoint",
                           "ovraArc_Area",
                           "ovraArc_UpdateExtent",
                           "ovraArc_EmitDensified",
                           "ovraArc_SetRadiusAndAngles",
                           "ovraArc_NormalizeAngles",
                           "ovraArc_IntersectLines",
                           "ovraArc_Orientation",
                           "sdoGEOMETRY_Construct",
                           "sdoGEOMETRY_Free",
                           "sdoGEOMETRY_ReverseOrientation",
                           "sdoGEOMETRY_OrientationKnown",
                           "sdoTRIPLET_Construct",
                           "LinearRingArea",
                           "GeneralRingArea",
                           "WKSEnvelope4_AddPoint",
                           "CircularPoly_ArcSegment"})
    EXPECT_EQ(dlsym(library, name), nullptr) << name;
  dlclose(library);
}

} // namespace

// Stopgap for the build: tollvane_pack_lib names tollvane_assetpack_lib, but CMake links an
// object library's objects only into targets that name it directly, so tollvane-pack and
// pack_test would miss the assetpack code the tool uses (canvas, picture writers, Pack). This
// file and its two siblings compile those assetpack files into the tool, one file each so their
// file-local helpers never meet. Delete all three in the change that links
// tollvane_assetpack_lib into tollvane-pack and pack_test directly.
#include "tools/assetpack/pack.cpp"

// Stopgap for the build: tollvane_pack_lib names tollvane_assetpack_lib, but CMake links an
// object library's objects only into targets that name it directly, so tollvane-pack and
// pack_test would miss the canvas and picture writers. The three assetpack files the tool uses
// are compiled into the tool here. Delete this file in the same change that links
// tollvane_assetpack_lib into tollvane-pack and pack_test directly.
#include "tools/assetpack/art.cpp"
#include "tools/assetpack/draw.cpp"
#include "tools/assetpack/pack.cpp"

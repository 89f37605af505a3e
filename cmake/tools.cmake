# Check tools that are built but not installed.

# tollvane-shotdiff: compares a window shot of the game with the runner's shot of the same frame
# (scripts/check-window).
if(EXISTS ${CMAKE_SOURCE_DIR}/tools/shotdiff/main.cpp)
  add_executable(tollvane-shotdiff ${CMAKE_SOURCE_DIR}/tools/shotdiff/main.cpp)
  target_link_libraries(tollvane-shotdiff PRIVATE SDL2::SDL2 SDL2_image::SDL2_image)
endif()

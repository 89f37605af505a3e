# Run by CPack for the .deb once the files are staged: Debian keeps games' commands in /usr/games
# (a package of section games with none there is an error to lintian), so the commands staged in
# usr/bin move there. The game's links are relative (../lib/tollvane/...) and reach the same
# files from /usr/games.
file(GLOB staged_roots LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}"
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(root ${staged_roots})
  if(IS_DIRECTORY "${root}/usr/bin")
    file(RENAME "${root}/usr/bin" "${root}/usr/games")
  endif()
endforeach()

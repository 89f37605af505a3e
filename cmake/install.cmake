# Install layout and packages.
#
# The game finds Resource.zip in its own folder (SDL_GetBasePath, which resolves the symlink in
# bin through /proc/self/exe), so the executable and the archive are installed together in
# lib/tollvane and bin holds relative symlinks to them:
#
#   bin/tollvane                -> ../lib/tollvane/tollvane
#   bin/tollvane-headless       -> ../lib/tollvane/tollvane-headless
#   bin/tollvane-pack           (when built; it reads and writes archives named on its command line)
#   lib/tollvane/               tollvane, tollvane-headless, Resource.zip
#   share/applications/invalid.tollvane.Tollvane.desktop
#   share/icons/hicolor/<n>x<n>/apps/tollvane.png   n = 32, 64, 128, 256
#   share/pixmaps/tollvane.png                      the 64-pixel icon
#   share/man/man6/<program>.6.gz                   tollvane, tollvane-headless, tollvane-pack
#   share/metainfo/invalid.tollvane.Tollvane.metainfo.xml   what software centres show
#   share/doc/tollvane/copyright, changelog.gz      what a Debian package carries
#
# The .deb keeps Debian's place for games: its prefix is /usr and the links of bin go to
# /usr/games instead (cmake/deb-games.cmake), where the same relative links still reach
# /usr/lib/tollvane.
#
# The desktop entry and the AppStream entry are named by the application's id, a reversed domain
# name (AppStream's rule). The project has no public domain yet, so the id is under the reserved
# .invalid, like the maintainer's address: choose the real one before a first public release,
# since software centres key ratings and reviews on the id and it must not change after that.
#
# EEPROM.bin is not installed: the game creates it in the player's preference folder
# (~/.local/share/qelta/Tollvane Arcade/), so a read-only install works.
#
# The headless runner is installed for operators: it plays the attract cycle or a script without
# a display and prints "missing: N", the check that an archive made with tollvane-pack is complete
# before it goes into the cabinet.

include(${CMAKE_CURRENT_LIST_DIR}/tools.cmake OPTIONAL)

set(TV_INSTALL_GAME_DIR lib/tollvane)
set(TV_APP_ID invalid.tollvane.Tollvane)
set(TV_ICON_SIZES 32 64 128 256)

# The icon, drawn by the asset pack at each size into the build folder.
set(TV_ICON_FILES)
if(TARGET tollvane-assetpack)
  foreach(size ${TV_ICON_SIZES})
    set(icon ${CMAKE_BINARY_DIR}/icons/${size}x${size}/tollvane.png)
    add_custom_command(
      OUTPUT ${icon}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
      COMMAND tollvane-assetpack --icon ${icon} ${size}
      DEPENDS tollvane-assetpack
      COMMENT "Drawing the ${size}x${size} icon")
    list(APPEND TV_ICON_FILES ${icon})
  endforeach()
  add_custom_target(tollvane_icons ALL DEPENDS ${TV_ICON_FILES})
endif()

# Relative symlinks for bin, made in the build folder and installed as links.
set(TV_LINK_DIR ${CMAKE_BINARY_DIR}/install-links)
file(MAKE_DIRECTORY ${TV_LINK_DIR})
foreach(program tollvane tollvane-headless)
  file(CREATE_LINK ../${TV_INSTALL_GAME_DIR}/${program} ${TV_LINK_DIR}/${program} SYMBOLIC)
  install(FILES ${TV_LINK_DIR}/${program} DESTINATION bin)
endforeach()

install(TARGETS tollvane tollvane-headless RUNTIME DESTINATION ${TV_INSTALL_GAME_DIR})
if(TARGET resource_pack)
  install(FILES ${CMAKE_BINARY_DIR}/Resource.zip DESTINATION ${TV_INSTALL_GAME_DIR})
endif()
if(TARGET tollvane-pack)
  install(TARGETS tollvane-pack RUNTIME DESTINATION bin)
endif()

install(FILES ${CMAKE_SOURCE_DIR}/dist/${TV_APP_ID}.desktop DESTINATION share/applications)
if(TARGET tollvane_icons)
  foreach(size ${TV_ICON_SIZES})
    install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/tollvane.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps)
  endforeach()
  install(FILES ${CMAKE_BINARY_DIR}/icons/64x64/tollvane.png DESTINATION share/pixmaps)
endif()

# Manual pages and the AppStream entry: version, release date and homepage filled in from
# project(), the pages compressed as Debian keeps them (gzip -n, so the bytes are the same on
# every build).
set(TV_DIST_DIR ${CMAKE_BINARY_DIR}/dist)
set(TV_MAN_PAGES tollvane tollvane-headless)
if(TARGET tollvane-pack)
  list(APPEND TV_MAN_PAGES tollvane-pack)
endif()
set(TV_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
set(TV_DIST_FILES)
foreach(page ${TV_MAN_PAGES})
  configure_file(${CMAKE_SOURCE_DIR}/dist/man/${page}.6.in ${TV_DIST_DIR}/${page}.6 @ONLY)
  add_custom_command(
    OUTPUT ${TV_DIST_DIR}/${page}.6.gz
    COMMAND gzip -9 -n -c ${TV_DIST_DIR}/${page}.6 > ${TV_DIST_DIR}/${page}.6.gz
    DEPENDS ${TV_DIST_DIR}/${page}.6)
  list(APPEND TV_DIST_FILES ${TV_DIST_DIR}/${page}.6.gz)
  install(FILES ${TV_DIST_DIR}/${page}.6.gz DESTINATION share/man/man6)
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/dist/${TV_APP_ID}.metainfo.xml.in
               ${TV_DIST_DIR}/${TV_APP_ID}.metainfo.xml @ONLY)
install(FILES ${TV_DIST_DIR}/${TV_APP_ID}.metainfo.xml DESTINATION share/metainfo)
set(CPACK_PACKAGE_CONTACT "Tollvane Arcade maintainers <maintainers@tollvane.invalid>")
# The changelog's trailer line wants the release day as RFC 2822 (with its weekday).
execute_process(COMMAND date -u -R -d "${TV_RELEASE_DATE} 12:00"
                OUTPUT_VARIABLE TV_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE)
configure_file(${CMAKE_SOURCE_DIR}/dist/changelog.in ${TV_DIST_DIR}/changelog @ONLY)
add_custom_command(
  OUTPUT ${TV_DIST_DIR}/changelog.gz
  COMMAND gzip -9 -n -c ${TV_DIST_DIR}/changelog > ${TV_DIST_DIR}/changelog.gz
  DEPENDS ${TV_DIST_DIR}/changelog)
list(APPEND TV_DIST_FILES ${TV_DIST_DIR}/changelog.gz)
install(FILES ${TV_DIST_DIR}/changelog.gz ${CMAKE_SOURCE_DIR}/dist/copyright
        DESTINATION share/doc/tollvane)
add_custom_target(tollvane_dist ALL DEPENDS ${TV_DIST_FILES})

# Packages: a .deb that installs under /usr, and a .tar.gz of the same tree that runs from
# wherever it is unpacked.
set(CPACK_PACKAGE_NAME tollvane)
set(CPACK_PACKAGE_VENDOR "qelta")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Debian reads the summary after the package name ("tollvane - ..."), so it does not repeat it,
# and keeps the description's lines within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "coin-operated arcade artillery game for one or two players")
set(CPACK_PACKAGE_DESCRIPTION
    "Tollvane Arcade: two tanks on a side-view battlefield of destructible ground.\n"
    "One player fights the computer through twelve stages, or two players fight\n"
    "each other. Runs the attract cycle, takes coins and has operator menus for\n"
    "the cabinet.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_GENERATOR "DEB;TGZ")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
find_program(TV_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(TV_DPKG_SHLIBDEPS)
  # Dependencies read off the installed binaries' own libraries.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libsdl2-2.0-0, libsdl2-mixer-2.0-0, libsdl2-image-2.0-0, libzip4, zlib1g, libstdc++6, libc6")
endif()

# The prefix differs per generator: /usr in the .deb, the archive's own top folder in the .tar.gz.
set(TV_CPACK_OPTIONS ${CMAKE_BINARY_DIR}/CPackOptions.cmake)
file(WRITE ${TV_CPACK_OPTIONS}
     "if(CPACK_GENERATOR STREQUAL \"DEB\")\n"
     "  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)\n"
     "  set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/deb-games.cmake)\n"
     "endif()\n")
set(CPACK_PROJECT_CONFIG_FILE ${TV_CPACK_OPTIONS})

include(CPack)

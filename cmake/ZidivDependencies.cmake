# What the engine layer and the kit stand on: Bullet (pkg-config), Recast and
# Detour (no package of their own on Debian: one imported target carries the
# three libraries), nlohmann-json and pugixml. The tree includes this file;
# the installed Zidiv package includes its copy, so a game finds them alike.
find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::BULLET)
  pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
endif()
if(NOT TARGET Zidiv::RecastDetour)
  find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
  find_library(RECAST_LIB Recast REQUIRED)
  find_library(DETOUR_LIB Detour REQUIRED)
  find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
  add_library(Zidiv::RecastDetour INTERFACE IMPORTED)
  target_include_directories(Zidiv::RecastDetour SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
  target_link_libraries(Zidiv::RecastDetour INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})
endif()
find_package(nlohmann_json REQUIRED)
find_package(pugixml REQUIRED)

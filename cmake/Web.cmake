# The browser build's libraries: Bullet, pugixml and googletest built for wasm
# by scripts/web.sh into ZA_WEB_DEPS, Recast/Detour from third_party/, and the
# header-only ones copied beside them. The targets carry the native names.
set(ZA_WEB_DEPS "" CACHE PATH "Prefix of the wasm dependencies (scripts/web.sh builds it)")
if(NOT EXISTS "${ZA_WEB_DEPS}/include/pugixml.hpp")
  message(FATAL_ERROR "ZA_WEB_DEPS='${ZA_WEB_DEPS}' holds no wasm dependencies: build with scripts/web.sh")
endif()

# Exceptions cost the most in wasm, but a hook that throws must not take the page down.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Its compiler takes co_await with the experimental header, and says so each
# time; and it alone counts unused private fields, which the native build's
# compiler cannot show whoever adds one.
set(ZA_WARNING_EXCEPTIONS -Wno-deprecated-experimental-coroutine -Wno-unused-private-field)

function(za_web_library name)
  add_library(${name} INTERFACE IMPORTED)
  set(libs)
  foreach(lib ${ARGN})
    list(APPEND libs ${ZA_WEB_DEPS}/lib/lib${lib}.a)
  endforeach()
  target_link_libraries(${name} INTERFACE ${libs})
endfunction()

za_web_library(PkgConfig::BULLET BulletDynamics BulletCollision LinearMath)
target_include_directories(PkgConfig::BULLET SYSTEM INTERFACE ${ZA_WEB_DEPS}/include/bullet)
za_web_library(pugixml::pugixml pugixml)
target_include_directories(pugixml::pugixml SYSTEM INTERFACE ${ZA_WEB_DEPS}/include)
za_web_library(nlohmann_json::nlohmann_json)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${ZA_WEB_DEPS}/include)
za_web_library(PkgConfig::STB)
target_include_directories(PkgConfig::STB SYSTEM INTERFACE ${ZA_WEB_DEPS}/include/stb)
za_web_library(GTest::gtest gtest)
target_include_directories(GTest::gtest SYSTEM INTERFACE ${ZA_WEB_DEPS}/include)
za_web_library(GTest::gtest_main gtest_main)
target_link_libraries(GTest::gtest_main INTERFACE GTest::gtest)
za_web_library(GTest::gmock gmock)
target_link_libraries(GTest::gmock INTERFACE GTest::gtest)

set(za_recast ${PROJECT_SOURCE_DIR}/third_party/recastnavigation)
file(GLOB za_recast_sources ${za_recast}/Recast/Source/*.cpp ${za_recast}/Detour/Source/*.cpp
     ${za_recast}/DetourCrowd/Source/*.cpp)
add_library(recastnavigation STATIC ${za_recast_sources})
target_include_directories(recastnavigation SYSTEM PUBLIC ${za_recast}/Recast/Include
                           ${za_recast}/Detour/Include ${za_recast}/DetourCrowd/Include)
set(RECAST_INCLUDE_DIR ${za_recast}/Recast/Include ${za_recast}/Detour/Include ${za_recast}/DetourCrowd/Include)
set(RECAST_LIB recastnavigation)
set(DETOUR_LIB "")
set(DETOUR_CROWD_LIB "")

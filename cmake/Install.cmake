# `cmake --install` puts the engine layer (platform/, namespace engine) and
# the kit (kit/, namespace ZIDIV) under the prefix as the CMake package Zidiv:
# static libraries, their headers, and what finds their dependencies. The
# game's own code (combat, flow, app) is not part of it.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ZIDIV_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/zidiv)
set(ZIDIV_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Zidiv)

set_target_properties(platform PROPERTIES EXPORT_NAME Engine OUTPUT_NAME zidiv_engine)
set_target_properties(kit PROPERTIES EXPORT_NAME Kit OUTPUT_NAME zidiv_kit)
add_library(Zidiv::Engine ALIAS platform)
add_library(Zidiv::Kit ALIAS kit)
foreach(target platform kit)
  target_include_directories(${target} PUBLIC $<INSTALL_INTERFACE:${ZIDIV_INCLUDE_DIR}>)
endforeach()

install(TARGETS platform kit EXPORT ZidivTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
# The headers of what the libraries hold: the window backends stay out.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform/ DESTINATION ${ZIDIV_INCLUDE_DIR}/platform
        FILES_MATCHING PATTERN "*.h" PATTERN "backend" EXCLUDE PATTERN "web" EXCLUDE)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/kit/ DESTINATION ${ZIDIV_INCLUDE_DIR}/kit FILES_MATCHING PATTERN "*.h")
install(EXPORT ZidivTargets NAMESPACE Zidiv:: DESTINATION ${ZIDIV_CMAKE_DIR})

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/ZidivConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/ZidivConfig.cmake INSTALL_DESTINATION ${ZIDIV_CMAKE_DIR})
# 0.x: a minor version may change what a game builds against.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/ZidivConfigVersion.cmake VERSION ${PROJECT_VERSION}
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/ZidivConfig.cmake ${PROJECT_BINARY_DIR}/ZidivConfigVersion.cmake
              ${PROJECT_SOURCE_DIR}/cmake/ZidivDependencies.cmake
        DESTINATION ${ZIDIV_CMAKE_DIR})

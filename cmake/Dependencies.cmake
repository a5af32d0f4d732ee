# System libraries from Debian's packages (installed by scripts/setup).
find_package(PkgConfig REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(PNG REQUIRED)
find_package(ZLIB REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)

find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)  # agents' path corridors
find_path(RECAST_INCLUDE recastnavigation/Recast.h REQUIRED)
add_library(recast_detour INTERFACE)
target_link_libraries(recast_detour INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})
target_include_directories(recast_detour SYSTEM INTERFACE ${RECAST_INCLUDE}/recastnavigation)

set(OMBRELUX_ENGINE_DEPS PkgConfig::BULLET recast_detour SQLite::SQLite3 CURL::libcurl PNG::PNG ZLIB::ZLIB
    nlohmann_json::nlohmann_json)

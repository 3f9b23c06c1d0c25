# Header-only dependencies live in /usr/include beside the Linux headers, which must never reach
# the cross compiler. Expose only each library's own folder through a build-tree include folder.
set(ORVANTA_DEPS_INCLUDE ${CMAKE_BINARY_DIR}/deps-include)
file(MAKE_DIRECTORY ${ORVANTA_DEPS_INCLUDE})
foreach(dep boost rapidjson doctest)
  if(NOT EXISTS /usr/include/${dep})
    message(FATAL_ERROR "/usr/include/${dep} is missing: run scripts/setup.sh")
  endif()
  file(CREATE_LINK /usr/include/${dep} ${ORVANTA_DEPS_INCLUDE}/${dep} SYMBOLIC)
endforeach()

add_library(orvanta_deps INTERFACE)
target_include_directories(orvanta_deps SYSTEM INTERFACE ${ORVANTA_DEPS_INCLUDE})
target_compile_definitions(orvanta_deps INTERFACE RAPIDJSON_HAS_STDSTRING=1)

# zlib from libz-mingw-w64-dev (static archive inside the cross sysroot).
find_library(ORVANTA_ZLIB NAMES libz.a z REQUIRED)
add_library(orvanta_zlib INTERFACE)
target_link_libraries(orvanta_zlib INTERFACE ${ORVANTA_ZLIB})

add_library(doctest_main STATIC ${CMAKE_SOURCE_DIR}/tests/support/doctest_main.cpp)
target_link_libraries(doctest_main PUBLIC orvanta_deps)

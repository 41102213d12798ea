# The paths tests and benchmarks read files from are compiled into one generated unit
# (tests/Support/TestPaths.cpp.in) rather than passed as definitions to every unit: a path of the
# checkout on a unit's command line makes that unit miss the compiler cache in every other clone.

# vorna_add_test_paths(TARGET)
# Adds the generated unit to TARGET. The scene corpus folder is taken from VORNA_SCENE_CORPUS_DIR
# in the caller's scope (empty where the corpus is not made).
function(vorna_add_test_paths target)
  set(VORNA_TESTS_SOURCE_DIR "${CMAKE_SOURCE_DIR}/tests")
  set(VORNA_RESOURCES_SOURCE_DIR "${CMAKE_SOURCE_DIR}/resources")
  set(VORNA_TOOLS_SOURCE_DIR "${CMAKE_SOURCE_DIR}/tools")
  set(configured "${CMAKE_CURRENT_BINARY_DIR}/${target}Paths.cpp.in")
  set(generated "${CMAKE_CURRENT_BINARY_DIR}/${target}Paths.cpp")
  configure_file("${CMAKE_SOURCE_DIR}/tests/Support/TestPaths.cpp.in" "${configured}" @ONLY)
  # The editor program's path is a generator expression, known only when the build is generated.
  file(GENERATE OUTPUT "${generated}" INPUT "${configured}")
  target_sources(${target} PRIVATE "${generated}")
endfunction()

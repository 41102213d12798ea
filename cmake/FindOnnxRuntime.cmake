# Finds ONNX Runtime in ${VORNA_DEPS_DIR}/onnxruntime, where scripts/onnxruntime.sh puts the
# headers of Debian 13's libonnxruntime-dev and the release library of the npm package
# onnxruntime-node. The -dev package's own CMake files name system paths and are not used.
#
# Provides:
#   OnnxRuntime::OnnxRuntime   imported shared library (libonnxruntime.so.X.Y.Z plus the headers)
#   OnnxRuntime_FOUND, OnnxRuntime_VERSION, OnnxRuntime_INCLUDE_DIR, OnnxRuntime_LIBRARY
#
# Set OnnxRuntime_ROOT to another tree of the same layout to use another copy.

if(NOT OnnxRuntime_ROOT)
  set(_ort_root "${VORNA_DEPS_DIR}/onnxruntime")
else()
  set(_ort_root "${OnnxRuntime_ROOT}")
endif()

# The headers are included by their bare names (onnxruntime_cxx_api.h), as Debian's pkg-config
# file has it.
find_path(OnnxRuntime_INCLUDE_DIR NAMES onnxruntime_cxx_api.h
  HINTS "${_ort_root}/include/onnxruntime" NO_DEFAULT_PATH)

# The fully versioned file is the real one; its SONAME (libonnxruntime.so.1) is a link beside it.
# A cached path that a new pin removed is looked up again.
if(OnnxRuntime_LIBRARY AND NOT EXISTS "${OnnxRuntime_LIBRARY}")
  unset(OnnxRuntime_LIBRARY CACHE)
endif()
if(NOT OnnxRuntime_LIBRARY)
  file(GLOB _ort_libs "${_ort_root}/lib/libonnxruntime.so.*.*.*")
  list(SORT _ort_libs COMPARE NATURAL ORDER DESCENDING)
  if(_ort_libs)
    list(GET _ort_libs 0 _ort_lib)
    set(OnnxRuntime_LIBRARY "${_ort_lib}" CACHE FILEPATH "ONNX Runtime shared library" FORCE)
  endif()
  unset(_ort_libs)
  unset(_ort_lib)
endif()

if(OnnxRuntime_LIBRARY)
  string(REGEX MATCH "[0-9]+\\.[0-9]+\\.[0-9]+$" OnnxRuntime_VERSION "${OnnxRuntime_LIBRARY}")
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(OnnxRuntime
  REQUIRED_VARS OnnxRuntime_LIBRARY OnnxRuntime_INCLUDE_DIR
  VERSION_VAR OnnxRuntime_VERSION)

if(OnnxRuntime_FOUND AND NOT TARGET OnnxRuntime::OnnxRuntime)
  add_library(OnnxRuntime::OnnxRuntime SHARED IMPORTED)
  get_filename_component(_ort_dir "${OnnxRuntime_LIBRARY}" DIRECTORY)
  file(GLOB _ort_soname_links "${_ort_dir}/libonnxruntime.so.[0-9]")
  set(_ort_soname "")
  if(_ort_soname_links)
    list(GET _ort_soname_links 0 _ort_soname)
    get_filename_component(_ort_soname "${_ort_soname}" NAME)
  endif()
  # As for MuJoCo: a full-path library outside the build tree puts its folder into the build
  # RUNPATH, so programs run from build/ without LD_LIBRARY_PATH and find the SONAME link there.
  set_target_properties(OnnxRuntime::OnnxRuntime PROPERTIES
    IMPORTED_LOCATION "${OnnxRuntime_LIBRARY}"
    IMPORTED_SONAME "${_ort_soname}"
    INTERFACE_INCLUDE_DIRECTORIES "${OnnxRuntime_INCLUDE_DIR}")
  unset(_ort_dir)
  unset(_ort_soname_links)
  unset(_ort_soname)
endif()

mark_as_advanced(OnnxRuntime_INCLUDE_DIR OnnxRuntime_LIBRARY)
unset(_ort_root)

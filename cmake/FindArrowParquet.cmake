# Finds Arrow and Parquet C++ from the pyarrow wheel that scripts/setup.sh installs into
# ${VORNA_DEPS_DIR}/venv. Debian 12 has no Arrow packages; the wheel carries Arrow's own headers
# (pyarrow/include) and shared libraries.
#
# Provides:
#   Arrow::arrow        imported shared library libarrow.so.<SO>
#   Arrow::parquet      imported shared library libparquet.so.<SO>, depends on Arrow::arrow
#   ArrowParquet_FOUND, ArrowParquet_VERSION, Arrow_INCLUDE_DIR, Arrow_LIBRARY, Parquet_LIBRARY
#
# Set ArrowParquet_ROOT to the wheel's "pyarrow" package folder to use another copy.
#
# The wheels are built with the new libstdc++ ABI (_GLIBCXX_USE_CXX11_ABI=1), Debian's g++ default:
# code that links these must not define _GLIBCXX_USE_CXX11_ABI=0, or every call passing a
# std::string fails to link.

if(NOT ArrowParquet_ROOT)
  file(GLOB _arrowpq_candidates LIST_DIRECTORIES true
    "${VORNA_DEPS_DIR}/venv/lib/python3*/site-packages/pyarrow")
  list(SORT _arrowpq_candidates COMPARE NATURAL ORDER DESCENDING)
  set(_arrowpq_root "")
  if(_arrowpq_candidates)
    list(GET _arrowpq_candidates 0 _arrowpq_root)
  endif()
  unset(_arrowpq_candidates)
else()
  set(_arrowpq_root "${ArrowParquet_ROOT}")
endif()

find_path(Arrow_INCLUDE_DIR NAMES arrow/api.h parquet/arrow/reader.h
  HINTS "${_arrowpq_root}/include" NO_DEFAULT_PATH)

# The wheel names its libraries by ABI version only (libarrow.so.2600) with no plain .so link.
# Pick the file by glob; "libarrow.so.*" does not match libarrow_python.so and friends.
function(_arrowpq_find_versioned out_var base)
  if(${out_var} AND NOT EXISTS "${${out_var}}")
    unset(${out_var} CACHE)
  endif()
  if(NOT ${out_var} AND _arrowpq_root)
    file(GLOB _libs "${_arrowpq_root}/${base}.so.*")
    list(SORT _libs COMPARE NATURAL ORDER DESCENDING)
    if(_libs)
      list(GET _libs 0 _lib)
      set(${out_var} "${_lib}" CACHE FILEPATH "${base} shared library from pyarrow" FORCE)
    endif()
  endif()
endfunction()
_arrowpq_find_versioned(Arrow_LIBRARY libarrow)
_arrowpq_find_versioned(Parquet_LIBRARY libparquet)

if(Arrow_INCLUDE_DIR AND EXISTS "${Arrow_INCLUDE_DIR}/arrow/util/config.h")
  file(STRINGS "${Arrow_INCLUDE_DIR}/arrow/util/config.h" _arrowpq_version_line
    REGEX "^#define ARROW_VERSION_STRING \"[0-9.]+\"")
  string(REGEX REPLACE "^#define ARROW_VERSION_STRING \"([0-9.]+)\".*" "\\1" ArrowParquet_VERSION
    "${_arrowpq_version_line}")
  unset(_arrowpq_version_line)
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(ArrowParquet
  REQUIRED_VARS Arrow_LIBRARY Parquet_LIBRARY Arrow_INCLUDE_DIR
  VERSION_VAR ArrowParquet_VERSION)

if(ArrowParquet_FOUND AND NOT TARGET Arrow::arrow)
  find_package(Threads REQUIRED)
  # Full paths outside the build tree put the wheel's folder into the build RPATH, so programs run
  # without LD_LIBRARY_PATH; libparquet finds libarrow beside it through its own $ORIGIN RUNPATH.
  get_filename_component(_arrowpq_soname "${Arrow_LIBRARY}" NAME)
  add_library(Arrow::arrow SHARED IMPORTED)
  set_target_properties(Arrow::arrow PROPERTIES
    IMPORTED_LOCATION "${Arrow_LIBRARY}"
    IMPORTED_SONAME "${_arrowpq_soname}"
    INTERFACE_INCLUDE_DIRECTORIES "${Arrow_INCLUDE_DIR}"
    INTERFACE_LINK_LIBRARIES Threads::Threads)

  get_filename_component(_arrowpq_soname "${Parquet_LIBRARY}" NAME)
  add_library(Arrow::parquet SHARED IMPORTED)
  set_target_properties(Arrow::parquet PROPERTIES
    IMPORTED_LOCATION "${Parquet_LIBRARY}"
    IMPORTED_SONAME "${_arrowpq_soname}"
    INTERFACE_LINK_LIBRARIES Arrow::arrow)
  unset(_arrowpq_soname)
endif()

mark_as_advanced(Arrow_INCLUDE_DIR Arrow_LIBRARY Parquet_LIBRARY)
unset(_arrowpq_root)

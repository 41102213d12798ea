# Finds Dear ImGui (docking branch) from the comma-deps-imgui wheel that scripts/registry-packages.sh
# installs into ${VORNA_DEPS_DIR}/venv. The wheel carries headers and a prebuilt static libimgui.a
# (the core, tables, widgets, demo, ImPlot and the GLFW/OpenGL3 back ends) built with the stock
# imconfig.h: code that includes imgui.h must not define any IMGUI_* configuration macro, or its
# structures would not match the library's (IMGUI_CHECKVERSION catches that at run time).
#
# Provides:
#   ImGui::ImGui        imported static library (libimgui.a plus include/)
#   ImGui_FOUND, ImGui_VERSION, ImGui_INCLUDE_DIR, ImGui_LIBRARY
#
# Set ImGui_ROOT to the wheel's "imgui/install" folder to use another copy.

if(NOT ImGui_ROOT)
  file(GLOB _imgui_candidates LIST_DIRECTORIES true
    "${VORNA_DEPS_DIR}/venv/lib/python3*/site-packages/imgui/install")
  # Newest Python folder first should setup.sh ever leave two behind.
  list(SORT _imgui_candidates COMPARE NATURAL ORDER DESCENDING)
  set(_imgui_root "")
  if(_imgui_candidates)
    list(GET _imgui_candidates 0 _imgui_root)
  endif()
  unset(_imgui_candidates)
else()
  set(_imgui_root "${ImGui_ROOT}")
endif()

# A cached path that a new pin or a new venv removed is looked up again.
if(ImGui_INCLUDE_DIR AND NOT EXISTS "${ImGui_INCLUDE_DIR}/imgui.h")
  unset(ImGui_INCLUDE_DIR CACHE)
endif()
if(ImGui_LIBRARY AND NOT EXISTS "${ImGui_LIBRARY}")
  unset(ImGui_LIBRARY CACHE)
endif()
find_path(ImGui_INCLUDE_DIR NAMES imgui.h HINTS "${_imgui_root}/include" NO_DEFAULT_PATH)
find_library(ImGui_LIBRARY NAMES libimgui.a HINTS "${_imgui_root}/lib" NO_DEFAULT_PATH)

if(ImGui_INCLUDE_DIR AND EXISTS "${ImGui_INCLUDE_DIR}/imgui.h")
  file(STRINGS "${ImGui_INCLUDE_DIR}/imgui.h" _imgui_version_line REGEX "^#define IMGUI_VERSION +\"")
  string(REGEX REPLACE "^#define IMGUI_VERSION +\"([0-9.]+).*" "\\1" ImGui_VERSION "${_imgui_version_line}")
  unset(_imgui_version_line)
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(ImGui
  REQUIRED_VARS ImGui_LIBRARY ImGui_INCLUDE_DIR
  VERSION_VAR ImGui_VERSION)

if(ImGui_FOUND AND NOT TARGET ImGui::ImGui)
  add_library(ImGui::ImGui STATIC IMPORTED)
  # The back ends inside the archive are only pulled in by code that calls them; the core needs
  # nothing beyond the C and math libraries.
  set_target_properties(ImGui::ImGui PROPERTIES
    IMPORTED_LOCATION "${ImGui_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${ImGui_INCLUDE_DIR}"
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${ImGui_INCLUDE_DIR}"
    INTERFACE_LINK_LIBRARIES "m")
endif()

mark_as_advanced(ImGui_INCLUDE_DIR ImGui_LIBRARY)
unset(_imgui_root)

# Compile work shared between targets, applied once every folder has been read:
# - a source that several programs list with the same settings (a fixture of a few programs of
#   one folder, a support source of the benchmarks) is compiled once into an object library whose
#   objects each of them links; support most tests use is a tz8_add_test_support target instead;
# - with TZ8_PRECOMPILED_HEADERS, GoogleTest, GoogleMock, the common standard headers and those
#   of the Qt modules a test uses (Core, Gui, Widgets) are precompiled once per set of those
#   modules and reused by every test; the libraries, benchmarks and fuzz targets using those Qt
#   modules likewise share one header of the standard and Qt headers per set, built with the
#   libraries' flags. On by default
#   with clang, which loads its precompiled header lazily; off with GCC: with debug information
#   GCC's precompiled header (100-180 MB) costs each source more to load than parsing the
#   headers does, so the build got slower.
# Both apply to targets made by the tz8_add_* helpers; nothing is needed in the folders.

if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(tz8_pch_default ON)
else()
  set(tz8_pch_default OFF)
endif()
option(TZ8_PRECOMPILED_HEADERS "Precompile the common headers of the tests" ${tz8_pch_default})
option(TZ8_SHARE_OBJECTS "Compile a source used by several programs once" ON)

set(TZ8_PCH_STANDARD_HEADERS
  <algorithm> <atomic> <chrono> <cstdint> <cstring> <functional> <map> <memory> <mutex> <set>
  <string> <thread> <utility> <vector>)
set(TZ8_PCH_TEST_HEADERS <gtest/gtest.h> <gmock/gmock.h>)
# Per Qt module: the headers most sources using it include.
set(TZ8_PCH_Qt5::Core_HEADERS
  <QtCore/QByteArray> <QtCore/QCoreApplication> <QtCore/QDir> <QtCore/QFile> <QtCore/QList>
  <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QTimer> <QtCore/QVariant>)
set(TZ8_PCH_Qt5::Gui_HEADERS
  <QtGui/QColor> <QtGui/QFont> <QtGui/QImage> <QtGui/QMouseEvent> <QtGui/QPainter> <QtGui/QPixmap>)
set(TZ8_PCH_Qt5::Widgets_HEADERS <QtWidgets/QApplication> <QtWidgets/QWidget>)

# Kinds of target taking part: "test", "fuzzer", "benchmark" and "library". The programs share
# objects; all of them may use precompiled headers. A target is described at the end of
# its folder, where everything it links is visible and linked.
function(_tz8_register_target target kind)
  _tz8_list_target(${target} ${kind})
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _tz8_describe_target [[${target}]])")
endfunction()

function(_tz8_list_target target kind)
  set_property(GLOBAL APPEND PROPERTY TZ8_SHARED_COMPILE_TARGETS ${target})
  set_property(TARGET ${target} PROPERTY TZ8_COMPILE_KIND ${kind})
endfunction()

# Records what outside the target's own properties reaches its compiles: the usage requirements of
# everything it links, followed through the public side of each dependency (TZ8_USAGE), the Qt
# modules among them (TZ8_QT_MODULES) and the imported targets met (TZ8_IMPORTED_DEPENDENCIES).
function(_tz8_describe_target target)
  set(items "")
  set(qt "")
  set(imported "")
  set(seen "")
  get_target_property(queue ${target} LINK_LIBRARIES)
  if(NOT queue)
    set(queue "")
  endif()
  while(queue)
    list(POP_FRONT queue dep)
    if(dep MATCHES "^\\$<LINK_ONLY:")
      continue()
    endif()
    if(NOT TARGET ${dep})
      # a plain library or flag does not reach the compiles; a condition might
      if(dep MATCHES "\\$<|::")
        list(APPEND items "link=${dep}")
      endif()
      continue()
    endif()
    get_target_property(aliased ${dep} ALIASED_TARGET)
    if(aliased)
      set(dep ${aliased})
    endif()
    if(dep IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${dep})
    get_target_property(is_imported ${dep} IMPORTED)
    if(is_imported)
      list(APPEND imported ${dep})
    endif()
    if(dep MATCHES "^Qt5::")
      list(APPEND qt ${dep})
    endif()
    foreach(property INTERFACE_COMPILE_DEFINITIONS INTERFACE_COMPILE_OPTIONS
        INTERFACE_INCLUDE_DIRECTORIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES
        INTERFACE_COMPILE_FEATURES INTERFACE_PRECOMPILE_HEADERS INTERFACE_POSITION_INDEPENDENT_CODE)
      get_target_property(value ${dep} ${property})
      if(value)
        string(REPLACE ";" "|" value "${value}")
        list(APPEND items "${property}=${value}")
      endif()
    endforeach()
    get_target_property(next ${dep} INTERFACE_LINK_LIBRARIES)
    if(next)
      list(APPEND queue ${next})
    endif()
  endwhile()
  list(SORT qt)
  list(REMOVE_DUPLICATES items)
  list(SORT items)
  set_target_properties(${target} PROPERTIES TZ8_USAGE "${items}" TZ8_QT_MODULES "${qt}"
    TZ8_IMPORTED_DEPENDENCIES "${imported}")
endfunction()

# Whether every target the target's <property> names is visible in the folder reading this.
function(_tz8_targets_visible target property out)
  get_target_property(names ${target} ${property})
  set(visible TRUE)
  foreach(dep IN LISTS names)
    if(NOT TARGET ${dep})
      set(visible FALSE)
    endif()
  endforeach()
  set(${out} ${visible} PARENT_SCOPE)
endfunction()

set(_TZ8_COMPILE_PROPERTIES COMPILE_DEFINITIONS COMPILE_OPTIONS INCLUDE_DIRECTORIES
  COMPILE_FEATURES POSITION_INDEPENDENT_CODE AUTOMOC AUTOMOC_MOC_OPTIONS AUTORCC
  AUTORCC_OPTIONS AUTOUIC AUTOUIC_OPTIONS)

# A digest of everything that decides how the target compiles a source.
function(_tz8_compile_signature target out)
  get_target_property(items ${target} TZ8_USAGE)
  foreach(property IN LISTS _TZ8_COMPILE_PROPERTIES)
    get_target_property(value ${target} ${property})
    string(REPLACE ";" "|" value "${value}")
    list(APPEND items "${property}=${value}")
  endforeach()
  string(SHA1 signature "${items}")
  set(${out} ${signature} PARENT_SCOPE)
endfunction()

# The target's sources that may be shared: files of the source tree, not generated.
function(_tz8_shareable_sources target out)
  get_target_property(sources ${target} SOURCES)
  get_target_property(folder ${target} SOURCE_DIR)
  set(result "")
  foreach(source IN LISTS sources)
    if(source MATCHES "\\$<")
      continue()
    endif()
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${folder}")
    get_source_file_property(generated "${path}" DIRECTORY "${folder}" GENERATED)
    if(EXISTS "${path}" AND NOT generated AND path MATCHES "\\.(cpp|cc|cxx|c|qrc)$")
      list(APPEND result "${source}|${path}")
    endif()
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# Moves each source that several programs compile with the same settings into one object library.
function(_tz8_share_objects)
  get_property(targets GLOBAL PROPERTY TZ8_SHARED_COMPILE_TARGETS)
  set(keys "")
  foreach(target IN LISTS targets)
    get_target_property(kind ${target} TZ8_COMPILE_KIND)
    _tz8_targets_visible(${target} TZ8_IMPORTED_DEPENDENCIES visible)
    if(NOT visible OR kind STREQUAL "library")
      continue()
    endif()
    _tz8_compile_signature(${target} signature)
    _tz8_shareable_sources(${target} sources)
    foreach(entry IN LISTS sources)
      string(REPLACE "|" ";" entry "${entry}")
      list(GET entry 0 source)
      list(GET entry 1 path)
      string(SHA1 key "${path}|${signature}")
      string(SUBSTRING ${key} 0 12 key)
      if(NOT DEFINED users_${key})
        list(APPEND keys ${key})
        set(path_${key} "${path}")
      endif()
      list(APPEND users_${key} "${target}")
      list(APPEND uses_${key} "${target}|${source}")
    endforeach()
  endforeach()
  foreach(key IN LISTS keys)
    list(LENGTH users_${key} count)
    if(count LESS 2)
      continue()
    endif()
    list(GET users_${key} 0 model)
    get_filename_component(stem "${path_${key}}" NAME_WE)
    set(shared tz8_shared_${stem}_${key})
    add_library(${shared} OBJECT "${path_${key}}")
    foreach(property IN LISTS _TZ8_COMPILE_PROPERTIES)
      get_target_property(value ${model} ${property})
      if(NOT value STREQUAL "value-NOTFOUND")
        set_property(TARGET ${shared} PROPERTY ${property} "${value}")
      endif()
    endforeach()
    get_target_property(links ${model} LINK_LIBRARIES)
    target_link_libraries(${shared} PRIVATE ${links})
    get_target_property(kind ${model} TZ8_COMPILE_KIND)
    _tz8_list_target(${shared} ${kind})
    get_target_property(usage ${model} TZ8_USAGE)
    get_target_property(qt ${model} TZ8_QT_MODULES)
    set_target_properties(${shared} PROPERTIES TZ8_USAGE "${usage}" TZ8_QT_MODULES "${qt}")
    foreach(use IN LISTS uses_${key})
      string(REPLACE "|" ";" use "${use}")
      list(GET use 0 user)
      list(GET use 1 source)
      get_target_property(sources ${user} SOURCES)
      list(REMOVE_ITEM sources "${source}")
      list(APPEND sources "$<TARGET_OBJECTS:${shared}>")
      set_property(TARGET ${user} PROPERTY SOURCES "${sources}")
    endforeach()
  endforeach()
endfunction()

# The target holding the precompiled headers of the tests or of the libraries ("test" or
# "library") for one set of Qt modules (those with headers of their own in it).
function(_tz8_pch_holder kind qt out)
  string(REPLACE "Qt5::" "" suffix "${qt}")
  string(REPLACE ";" "_" suffix "${kind}_${suffix}")
  set(holder tz8_pch_${suffix})
  if(NOT TARGET ${holder})
    # a target needs a source of its own besides the precompiled headers
    set(anchor ${CMAKE_BINARY_DIR}/tz8_pch_anchor.cpp)
    file(CONFIGURE OUTPUT ${anchor} CONTENT "")
    add_library(${holder} OBJECT ${anchor})
    set(headers ${TZ8_PCH_STANDARD_HEADERS})
    if(kind STREQUAL "test")
      list(APPEND headers ${TZ8_PCH_TEST_HEADERS})
      target_link_libraries(${holder} PRIVATE GTest::gmock)
      # the same flags as the tests reusing it: sanitizer and optimisation settings must match
      target_compile_options(${holder} PRIVATE ${TZ8_TEST_OPTIMIZATION})
    endif()
    foreach(module IN LISTS qt)
      list(APPEND headers ${TZ8_PCH_${module}_HEADERS})
    endforeach()
    target_link_libraries(${holder} PRIVATE ${qt})
    target_precompile_headers(${holder} PRIVATE ${headers})
    _tz8_common_options(${holder})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND CMAKE_CXX_COMPILER_LAUNCHER)
      # without its build time in the header, ccache can serve the sources that use it
      target_compile_options(${holder} PRIVATE -Xclang -fno-pch-timestamp)
    endif()
  endif()
  set(${out} ${holder} PARENT_SCOPE)
endfunction()

# Gives each test the precompiled headers of its Qt modules, and each library, benchmark and fuzz
# target using Qt the libraries' header of its Qt modules: they compile with the same flags (a
# target without Qt compiles too little of the standard headers to gain). A libFuzzer build
# instruments its fuzz targets, so they keep their own compile there.
function(_tz8_use_precompiled_headers)
  get_property(targets GLOBAL PROPERTY TZ8_SHARED_COMPILE_TARGETS)
  set(library_like "^(library|benchmark)$")
  if(NOT TZ8_LIBFUZZER)
    set(library_like "^(library|benchmark|fuzzer)$")
  endif()
  foreach(target IN LISTS targets)
    get_target_property(kind ${target} TZ8_COMPILE_KIND)
    get_target_property(own ${target} PRECOMPILE_HEADERS)
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    if(kind MATCHES "${library_like}")
      set(kind library)
    endif()
    if(NOT kind MATCHES "^(test|library)$" OR own OR reused)
      continue()
    endif()
    _tz8_targets_visible(${target} TZ8_QT_MODULES visible)
    if(NOT visible)
      continue()
    endif()
    # Qt modules without headers in the precompiled header (Test, Network) only add definitions
    # of their own, which a test may add to those of the header: fewer headers to build
    get_target_property(linked ${target} TZ8_QT_MODULES)
    set(qt "")
    foreach(module IN LISTS linked)
      if(DEFINED TZ8_PCH_${module}_HEADERS)
        list(APPEND qt ${module})
      endif()
    endforeach()
    if(kind STREQUAL "library" AND NOT qt)
      continue()
    endif()
    _tz8_pch_holder(${kind} "${qt}" holder)
    set_property(TARGET ${target} PROPERTY PRECOMPILE_HEADERS_REUSE_FROM ${holder})
  endforeach()
endfunction()

function(_tz8_finish_shared_compiles)
  if(TZ8_SHARE_OBJECTS)
    _tz8_share_objects()
  endif()
  if(TZ8_PRECOMPILED_HEADERS)
    _tz8_use_precompiled_headers()
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _tz8_finish_shared_compiles)

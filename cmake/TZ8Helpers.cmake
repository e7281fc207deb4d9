# One helper per kind of target, used by every folder.

set(TZ8_WARNING_FLAGS -Wall -Wextra -Wno-unused-parameter)
set(TZ8_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
set(TZ8_TSAN_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
# A test's own sources are mostly code generation for the test bodies: unoptimised they compile in
# a fraction of the time and stay debuggable; the libraries under test keep the build type's
# optimisation, so what the tests run is the code the editor runs.
set(TZ8_TEST_OPTIMIZATION -O0 CACHE STRING "Optimisation of the test programs' own sources (empty: the build type's)")

function(_tz8_common_options target)
  target_compile_options(${target} PRIVATE ${TZ8_WARNING_FLAGS})
  target_compile_definitions(${target} PRIVATE _FILE_OFFSET_BITS=64)
  if(TZ8_SANITIZE)
    target_compile_options(${target} PRIVATE ${TZ8_SANITIZER_FLAGS})
    target_link_options(${target} PRIVATE ${TZ8_SANITIZER_FLAGS})
  endif()
  if(TZ8_TSAN)
    target_compile_options(${target} PRIVATE ${TZ8_TSAN_FLAGS})
    target_link_options(${target} PRIVATE ${TZ8_TSAN_FLAGS})
  endif()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/TZ8SharedCompiles.cmake)

function(_tz8_check_depends owner)
  foreach(dep IN LISTS ARGN)
    if(NOT TARGET ${dep})
      message(FATAL_ERROR "${owner} depends on '${dep}', which is not a target (yet)")
    endif()
  endforeach()
endfunction()

# tz8_add_library(NAME SOURCES ... [DEPENDS ...] [PRIVATE_DEPENDS ...])
# Headers are included by their path below lib/ or app/ ("klib/KVariant.h").
function(tz8_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  _tz8_check_depends(${name} ${ARG_DEPENDS} ${ARG_PRIVATE_DEPENDS})
  add_library(${name} STATIC ${ARG_SOURCES})
  add_library(tz8::${name} ALIAS ${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/lib ${PROJECT_SOURCE_DIR}/app)
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
  _tz8_common_options(${name})
  _tz8_register_target(${name} library)
endfunction()

# tz8_add_test(NAME SOURCES ... DEPENDS ... LABELS ... [GUI] [ENVIRONMENT VAR=value]
#              [FIXTURES fixture ...] [RESOURCE_LOCK name] [TIMEOUT seconds])
# GUI tests run on the offscreen platform; FIXTURES names set-ups every case needs; cases holding
# the same RESOURCE_LOCK (a folder they all empty and fill) never run at the same time. TIMEOUT
# (default 300) bounds each case: a bound only a hang reaches, also with ctest running three
# times as many tests as there are cores while other work keeps every core busy.
function(tz8_add_test name)
  cmake_parse_arguments(ARG "GUI" "ENVIRONMENT;RESOURCE_LOCK;TIMEOUT" "SOURCES;DEPENDS;LABELS;FIXTURES" ${ARGN})
  _tz8_check_depends(${name} ${ARG_DEPENDS})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE ${TZ8_TEST_OPTIMIZATION})
  _tz8_common_options(${name})
  _tz8_register_target(${name} test)
  set(env "")
  if(ARG_GUI)
    set(env "QT_QPA_PLATFORM=offscreen")
  elseif(ARG_ENVIRONMENT)
    set(env "${ARG_ENVIRONMENT}")
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    # listing a sanitizer build on a loaded machine can take a while
    DISCOVERY_TIMEOUT 300
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES LABELS "${ARG_LABELS}" ENVIRONMENT "${env}" TIMEOUT ${ARG_TIMEOUT}
      FIXTURES_REQUIRED "${ARG_FIXTURES}" RESOURCE_LOCK "${ARG_RESOURCE_LOCK}")
endfunction()

# tz8_add_test_without_folder_watches(NAME PROGRAM target CASE gtest-filter LABELS ... [TIMEOUT seconds])
# Cases of a test program run where no folder can be watched, as on a machine whose other programs
# hold every watch the system grants the user (tests/without-folder-watches.sh); skipped where the
# system makes no user namespaces. They run in a folder of their own, beside the same cases run
# as usual.
function(tz8_add_test_without_folder_watches name)
  cmake_parse_arguments(ARG "" "PROGRAM;CASE;TIMEOUT" "LABELS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${name})
  file(MAKE_DIRECTORY ${folder})
  add_test(NAME ${name}
    COMMAND ${PROJECT_SOURCE_DIR}/tests/without-folder-watches.sh $<TARGET_FILE:${ARG_PROGRAM}>
      --gtest_filter=${ARG_CASE}
    WORKING_DIRECTORY ${folder})
  set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT ${ARG_TIMEOUT} SKIP_RETURN_CODE 77)
endfunction()

# tz8_add_test_support(NAME SOURCES ... DEPENDS ...)
# Support code several test programs share (fixtures, recorders, fakes), compiled once as a test
# source. Its objects go whole into each program naming it in DEPENDS (also one that needs only
# the test environment an object registers, which an archive would leave out): a program names
# every support target it uses, including those another support target builds on.
function(tz8_add_test_support name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  _tz8_check_depends(${name} ${ARG_DEPENDS})
  add_library(${name} OBJECT ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE ${TZ8_TEST_OPTIMIZATION})
  _tz8_common_options(${name})
  _tz8_register_target(${name} test)
endfunction()

# tz8_add_benchmark(NAME SOURCES ... DEPENDS ...): built, run by hand.
function(tz8_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  _tz8_check_depends(${name} ${ARG_DEPENDS})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} benchmark::benchmark_main)
  _tz8_common_options(${name})
  _tz8_register_target(${name} benchmark)
endfunction()

# tz8_add_fuzzer(NAME SOURCES ... DEPENDS ... CORPUS dir LABELS ...)
# With TZ8_LIBFUZZER (clang) the target is a libFuzzer binary; otherwise a
# small driver feeds it each corpus file. Either way ctest runs the corpus.
function(tz8_add_fuzzer name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;DEPENDS;LABELS" ${ARGN})
  _tz8_check_depends(${name} ${ARG_DEPENDS})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} fuzzSupport)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz)
  _tz8_common_options(${name})
  _tz8_register_target(${name} fuzzer)
  if(TZ8_LIBFUZZER)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set(run_args -runs=0 ${ARG_CORPUS})
  else()
    target_link_libraries(${name} PRIVATE fuzzCorpusDriver)
    set(run_args ${ARG_CORPUS})
  endif()
  add_test(NAME ${name}_corpus COMMAND ${name} ${run_args})
  set_tests_properties(${name}_corpus PROPERTIES LABELS "${ARG_LABELS};fuzz" TIMEOUT 300)
endfunction()

# Adds tests/<folder> when it has a CMakeLists.txt.
function(tz8_add_existing_subdirectories)
  foreach(folder IN LISTS ARGN)
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt")
      add_subdirectory(${folder})
    endif()
  endforeach()
endfunction()

# Helpers shared by every folder.

# Adds each existing child folder of the current folder that has a CMakeLists.txt.
function(tornix_add_child_folders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# Tests that start a virtual X server (xvfb-run -a) never start together: two of them can pick
# the same free display number at the same moment, and one then fails.
function(tornix_uses_x_server)
  set_tests_properties(${ARGN} PROPERTIES RESOURCE_LOCK x_server)
endfunction()

# tornix_add_test(NAME name SOURCES ... LIBS ... [ENV VAR=VALUE ...] [LABELS ...] [LAUNCHER ...])
# One GoogleTest executable, registered with CTest as a whole (one process per executable keeps
# the run fast; gtest prints each failing case). LAUNCHER runs it through a program
# (dbus-run-session --, xvfb-run).
function(tornix_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;ENV;LABELS;LAUNCHER" ${ARGN})
  find_package(GTest REQUIRED)
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${T_NAME} PRIVATE
    TORNIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TORNIX_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
    TORNIX_SAMPLES="${CMAKE_SOURCE_DIR}/samples")
  add_test(NAME ${T_NAME} COMMAND ${T_LAUNCHER} $<TARGET_FILE:${T_NAME}>)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  # Slower builds (the sanitizer build) give their tests more time.
  if(TORNIX_TEST_TIMEOUT_SCALE)
    math(EXPR T_TIMEOUT "${T_TIMEOUT} * ${TORNIX_TEST_TIMEOUT_SCALE}")
  endif()
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT})
  if(T_ENV)
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${T_ENV}")
  endif()
  if(T_LABELS)
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}")
  endif()
  if(T_LAUNCHER MATCHES "xvfb-run")
    tornix_uses_x_server(${T_NAME})
  endif()
endfunction()

# tornix_add_benchmark(NAME name SOURCES ... LIBS ... [LAUNCHER ...] [NO_ONCE])
# Also a CTest entry "<name>_once" (label bench) that runs each benchmark once at its smallest
# size, so that none of them rots; LAUNCHER runs it through a program (xvfb-run). NO_ONCE leaves
# the entry out for a benchmark that needs what the suite does not start (a database server) or
# whose smallest size is not small.
function(tornix_add_benchmark)
  cmake_parse_arguments(B "NO_ONCE" "NAME" "SOURCES;LIBS;LAUNCHER" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${B_NAME} PRIVATE
    TORNIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TORNIX_SAMPLES="${CMAKE_SOURCE_DIR}/samples")
  if(B_NO_ONCE)
    return()
  endif()
  list(JOIN B_LAUNCHER "|" launcher)
  add_test(NAME ${B_NAME}_once COMMAND ${CMAKE_COMMAND} -DBENCH=$<TARGET_FILE:${B_NAME}>
    "-DLAUNCHER=${launcher}" -P ${CMAKE_SOURCE_DIR}/cmake/RunBenchmarkOnce.cmake)
  set_tests_properties(${B_NAME}_once PROPERTIES TIMEOUT 300 LABELS bench)
  if(B_LAUNCHER MATCHES "xvfb-run")
    tornix_uses_x_server(${B_NAME}_once)
  endif()
endfunction()

# tornix_add_fuzzer(NAME name SOURCES ... LIBS ... [RUNS n] [MAX_LEN n])
# A libFuzzer target, run by CTest of the fuzz build for a bounded number of inputs, from a
# fixed seed so that a run is repeatable.
function(tornix_add_fuzzer)
  cmake_parse_arguments(F "" "NAME;RUNS;MAX_LEN" "SOURCES;LIBS" ${ARGN})
  if(NOT F_RUNS)
    set(F_RUNS 20000)
  endif()
  if(NOT F_MAX_LEN)
    set(F_MAX_LEN 4096)
  endif()
  add_executable(${F_NAME} ${F_SOURCES})
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize=vptr)
  add_dependencies(fuzzers ${F_NAME})
  set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${F_NAME})
  set(work ${CMAKE_CURRENT_BINARY_DIR}/corpus-${F_NAME})
  file(MAKE_DIRECTORY ${work})
  set(dirs ${work})
  if(IS_DIRECTORY ${corpus})
    list(APPEND dirs ${corpus})
  endif()
  add_test(NAME ${F_NAME}
    COMMAND ${F_NAME} -seed=1 -runs=${F_RUNS} -max_len=${F_MAX_LEN} -rss_limit_mb=2048 -timeout=10 ${dirs})
  # Memory the libraries keep for the life of the process is not a leak of ours.
  set_tests_properties(${F_NAME} PROPERTIES TIMEOUT 900 LABELS fuzz
    ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/scripts/sanitize/lsan.supp")
endfunction()

# pelora_add_test(NAME SOURCES ... [KEYRING]) : a Qt Test executable run offscreen by CTest.
# KEYRING runs it inside a private D-Bus session with an unlocked keyring.
function(pelora_add_test name)
  cmake_parse_arguments(T "KEYRING" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE app Qt6::Test ${T_LIBS})
  if(TARGET pelora_test_support)
    target_link_libraries(${name} PRIVATE pelora_test_support)
  endif()
  # Every run starts with an empty cache folder of its own (kept pictures would spare requests).
  set(fresh_cache bash ${CMAKE_SOURCE_DIR}/tests/support/fresh_cache.sh)
  if(T_KEYRING)
    add_test(NAME ${name} COMMAND ${fresh_cache} bash ${CMAKE_SOURCE_DIR}/tests/support/with_keyring.sh $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${fresh_cache} $<TARGET_FILE:${name}>)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/test-cache/${name};QT_QPA_PLATFORM=offscreen;QT_QUICK_CONTROLS_STYLE=Material;PELORA_DATA_DIR=${PELORA_DATA_DIR}")
endfunction()

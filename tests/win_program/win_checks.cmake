# Helpers of the Wine test, cross-built with the Windows program (not shipped in it).
set(win_checks_dir ${CMAKE_CURRENT_LIST_DIR})

add_executable(close_window ${win_checks_dir}/close_window.cpp)
target_compile_definitions(close_window PRIVATE UNICODE _UNICODE)
target_link_options(close_window PRIVATE -municode)

# The real engine alone: a monitor's DPI, and loading data\app.so as data\app.dll.
add_executable(engine_check ${win_checks_dir}/engine_check.cpp)
target_compile_definitions(engine_check PRIVATE UNICODE _UNICODE)
target_link_options(engine_check PRIVATE -municode)
target_link_libraries(engine_check PRIVATE pelora_engine user32)
set_target_properties(engine_check PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/engine_check)

add_library(probe_app SHARED ${win_checks_dir}/probe_app.cpp)
target_include_directories(probe_app PRIVATE ${CMAKE_SOURCE_DIR}/engine)
set_target_properties(probe_app PROPERTIES PREFIX "" OUTPUT_NAME app
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/engine_check/data)

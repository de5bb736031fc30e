# Test doubles for the Windows host: an engine and four plug-in DLLs with
# the names the host links against, plus the tools the Wine tests use.
set(PELORA_TEST_DIR "${CMAKE_CURRENT_LIST_DIR}")

add_library(pelora_engine SHARED "${PELORA_TEST_DIR}/test_engine.cpp")
set_target_properties(pelora_engine PROPERTIES PREFIX "")
target_include_directories(pelora_engine PUBLIC "${PELORA_ROOT}/engine")
target_compile_definitions(pelora_engine PRIVATE PELORA_ENGINE_BUILD)
target_link_libraries(pelora_engine PRIVATE user32 gdi32 advapi32)

function(pelora_test_plugin target entry channel)
  add_library(${target} SHARED "${PELORA_TEST_DIR}/test_plugin.cpp")
  set_target_properties(${target} PROPERTIES PREFIX "")
  target_include_directories(${target} PRIVATE "${PELORA_ROOT}/plugins")
  target_compile_definitions(${target} PRIVATE PELORA_PLUGIN_BUILD
                             PLUGIN_ENTRY=${entry} PLUGIN_CHANNEL=${channel})
  target_link_libraries(${target} PRIVATE pelora_engine)
endfunction()

pelora_test_plugin(pelora_file_selector pelora_file_selector_register PELORA_FILE_SELECTOR_CHANNEL)
pelora_test_plugin(pelora_audio_recorder pelora_audio_recorder_register PELORA_AUDIO_RECORDER_CHANNEL)
pelora_test_plugin(pelora_url_launcher pelora_url_launcher_register PELORA_URL_LAUNCHER_CHANNEL)
pelora_test_plugin(pelora_video_player pelora_video_player_register PELORA_VIDEO_PLAYER_CHANNEL)

# Starts a program with an exact command line (bash cannot pass lone surrogates).
add_executable(launch "${PELORA_TEST_DIR}/launch.cpp")
target_link_options(launch PRIVATE -municode)

add_executable(utils_test "${PELORA_TEST_DIR}/utils_test.cpp" "${PELORA_HOST_DIR}/utils.cpp")
target_include_directories(utils_test PRIVATE "${PELORA_HOST_DIR}")
target_link_options(utils_test PRIVATE -municode)
target_link_libraries(utils_test PRIVATE pelora_engine shell32)

add_executable(resource_check "${PELORA_TEST_DIR}/resource_check.cpp")
target_link_options(resource_check PRIVATE -municode)
target_link_libraries(resource_check PRIVATE version)

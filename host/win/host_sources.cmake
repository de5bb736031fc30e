# The Windows host's sources and system libraries, shared by the real program
# (top-level build) and the test build over the test engine (host/win).
set(PELORA_WIN_HOST_SOURCES
  "${PELORA_HOST_DIR}/main_win.cpp"
  "${PELORA_HOST_DIR}/utils.cpp"
  "${PELORA_HOST_DIR}/win32_window.cpp"
  "${PELORA_HOST_DIR}/view_controller.cpp"
  "${PELORA_HOST_DIR}/view_host_window.cpp"
  "${PELORA_HOST_DIR}/register_plugins.cpp"
  "${PELORA_HOST_DIR}/pelora_desktop.rc")
set(PELORA_WIN_HOST_LIBS dwmapi ole32 shell32 advapi32 user32)
set(PELORA_WIN_HOST_DEFINITIONS UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00 WINVER=0x0A00)

function(pelora_win_host target)
  add_executable(${target} WIN32 ${PELORA_WIN_HOST_SOURCES})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME pelora_desktop)
  target_compile_definitions(${target} PRIVATE ${PELORA_WIN_HOST_DEFINITIONS})
  target_include_directories(${target} PRIVATE "${PELORA_HOST_DIR}" "${PELORA_ROOT}/engine" "${PELORA_ROOT}/plugins")
  target_link_options(${target} PRIVATE -municode)
  target_link_libraries(${target} PRIVATE
    pelora_engine pelora_file_selector pelora_audio_recorder pelora_url_launcher pelora_video_player
    ${PELORA_WIN_HOST_LIBS})
  set_source_files_properties("${PELORA_HOST_DIR}/pelora_desktop.rc" PROPERTIES
    OBJECT_DEPENDS "${PELORA_HOST_DIR}/pelora_desktop.exe.manifest;${PELORA_HOST_DIR}/resources/pelora_desktop.ico")
endfunction()

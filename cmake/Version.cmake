# The version from project(), for C++ (quorrel_version.h through the
# quorrel_version target) and for Windows files (their version resource).
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in
               ${PROJECT_BINARY_DIR}/generated/quorrel_version.h @ONLY)
add_library(quorrel_version INTERFACE)
target_include_directories(quorrel_version INTERFACE ${PROJECT_BINARY_DIR}/generated)

if(WIN32)
  enable_language(RC)
endif()

# quorrel_add_version_info(TARGET DESCRIPTION TEXT): gives a Windows program
# or module the version resource that its file properties show. Does nothing
# where the target is not a Windows file.
function(quorrel_add_version_info target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESCRIPTION" "")
  if(NOT WIN32)
    return()
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(QUORREL_VI_FILE_TYPE VFT_APP)
  else()
    set(QUORREL_VI_FILE_TYPE VFT_DLL)
  endif()
  set(QUORREL_VI_DESCRIPTION "${arg_DESCRIPTION}")
  # The file's name is known when the build is generated: configure the
  # values now, and let file(GENERATE) fill in the name.
  set(QUORREL_VI_FILE_NAME "$<TARGET_FILE_NAME:${target}>")
  set(QUORREL_VI_INTERNAL_NAME "$<TARGET_FILE_BASE_NAME:${target}>")
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version_info.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version_info.rc.in ${rc}.in @ONLY)
  file(GENERATE OUTPUT ${rc} INPUT ${rc}.in)
  target_sources(${target} PRIVATE ${rc})
endfunction()

# vex_stage(TARGET NAME file [DIR sub] [NO_RUNPATH]): copy a built target into the stage under the
# file name the running system expects (vexcad.dll, VexWrap.exe, lang/vexcadResEng.dll ...).
# The staged copy searches only the stage for shared objects (VexStageRunpath.cmake), unless
# NO_RUNPATH: a program that leaves this machine needs none of ours.
set(VEX_STAGE_RUNPATH_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/VexStageRunpath.cmake)
function(vex_stage target)
  cmake_parse_arguments(ARG "NO_RUNPATH" "NAME;DIR" "" ${ARGN})
  set(dest ${VEX_STAGE})
  if(ARG_DIR)
    set(dest ${VEX_STAGE}/${ARG_DIR})
  endif()
  if(NOT ARG_NAME)
    set(ARG_NAME $<TARGET_FILE_NAME:${target}>)
  endif()
  set(runpath COMMAND ${CMAKE_COMMAND} -DFILE=${dest}/${ARG_NAME} -DSTAGE=${VEX_STAGE}
              -P ${VEX_STAGE_RUNPATH_SCRIPT})
  if(ARG_NO_RUNPATH)
    set(runpath)
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dest}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${target}> ${dest}/${ARG_NAME}
    ${runpath}
    VERBATIM)
endfunction()

# vex_stage_files(DIR sub FILES f1 f2 ...): copy data files into the stage at configure time
# and again whenever they change.
function(vex_stage_files)
  cmake_parse_arguments(ARG "" "DIR" "FILES" ${ARGN})
  foreach(f ${ARG_FILES})
    get_filename_component(name ${f} NAME)
    configure_file(${f} ${VEX_STAGE}/${ARG_DIR}/${name} COPYONLY)
  endforeach()
endfunction()

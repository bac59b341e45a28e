# A folder whose work is not finished carries a file named WIP; it stays out of the build unless
# its path (relative to the project root) is listed in CC_WIP, so one unfinished facility never
# breaks everybody else's configure. Example: -DCC_WIP="platform/physics;tests/platform/physics".
set(CC_WIP "" CACHE STRING "Unfinished folders (marked with a WIP file) to build anyway")

function(cc_folder_wanted dir out)
  set(${out} FALSE PARENT_SCOPE)
  if(NOT EXISTS ${dir}/CMakeLists.txt)
    return()
  endif()
  if(EXISTS ${dir}/WIP)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
    if(NOT rel IN_LIST CC_WIP)
      message(STATUS "Skipping unfinished folder ${rel}")
      return()
    endif()
  endif()
  set(${out} TRUE PARENT_SCOPE)
endfunction()

# Adds every direct sub-folder of the current source folder that has its own CMakeLists.txt,
# so a new facility or test folder joins the build without editing a shared list.
macro(cc_add_child_folders)
  file(GLOB _cc_children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _cc_children)
  foreach(_cc_child ${_cc_children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_cc_child})
      cc_folder_wanted(${CMAKE_CURRENT_SOURCE_DIR}/${_cc_child} _cc_wanted)
      if(_cc_wanted)
        add_subdirectory(${_cc_child})
      endif()
    endif()
  endforeach()
endmacro()

# Adds the listed sub-folders in the given order (where order matters for target dependencies).
macro(cc_add_folders_in_order)
  foreach(_cc_child ${ARGN})
    cc_folder_wanted(${CMAKE_CURRENT_SOURCE_DIR}/${_cc_child} _cc_wanted)
    if(_cc_wanted)
      add_subdirectory(${_cc_child})
    endif()
  endforeach()
endmacro()

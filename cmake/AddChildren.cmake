# Adds every direct sub-folder of the current source folder that has its own CMakeLists.txt,
# so a new facility or test folder joins the build without editing a shared list.
macro(cc_add_child_folders)
  file(GLOB _cc_children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _cc_children)
  foreach(_cc_child ${_cc_children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_cc_child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_cc_child}/CMakeLists.txt)
      add_subdirectory(${_cc_child})
    endif()
  endforeach()
endmacro()

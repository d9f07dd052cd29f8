# vondrel_layer_tree(<folder> <out>): the include tree of one folder.
function(vondrel_layer_tree folder out)
  set(tree ${PROJECT_BINARY_DIR}/layers/${folder})
  file(MAKE_DIRECTORY ${tree})
  if(NOT EXISTS ${tree}/${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${tree}/${folder} SYMBOLIC)
  endif()
  set(${out} ${tree} PARENT_SCOPE)
endfunction()

# vondrel_layer(<folder> DEPENDS <folder>... [EXCLUDE <file>...])
#
# Makes the static library vondrel_<folder> from the folder's sources. It sees
# its own include tree and, through its dependencies, theirs, and nothing
# else. Every header of the folder is also compiled on its own, so a header
# that includes a folder above (or forgets an include) fails the build even
# when no source of the folder includes it.
function(vondrel_layer folder)
  cmake_parse_arguments(LAYER "" "" "DEPENDS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  foreach(excluded IN LISTS LAYER_EXCLUDE)
    list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/${folder}/${excluded})
  endforeach()

  file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  set(checks)
  foreach(header IN LISTS headers)
    get_filename_component(name ${header} NAME)
    set(check ${PROJECT_BINARY_DIR}/header-checks/${folder}/${name}.cpp)
    set(content "#include \"${folder}/${name}\"\n")
    if(EXISTS ${check})
      file(READ ${check} existing)
    endif()
    if(NOT EXISTS ${check} OR NOT existing STREQUAL content)
      file(WRITE ${check} "${content}")
    endif()
    list(APPEND checks ${check})
  endforeach()

  vondrel_layer_tree(${folder} tree)
  set(target vondrel_${folder})
  if(NOT sources AND NOT checks)
    # A folder that holds nothing yet still takes its place in the order.
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  else()
    add_library(${target} STATIC ${sources} ${checks})
    set(scope PUBLIC)
  endif()
  target_include_directories(${target} ${scope} ${tree})
  foreach(dependency IN LISTS LAYER_DEPENDS)
    target_link_libraries(${target} ${scope} vondrel_${dependency})
  endforeach()
  target_link_libraries(${target} ${scope} OpenGL::OpenGL PkgConfig::GLU)
endfunction()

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

# vondrel_kernel_sets(<folder> <source>)
#
# Compiles one source of the folder twice into the folder's library: for the
# baseline instruction set, defining the kernel set BaselineGridKernels, and
# on x86-64 also for x86-64-v3 (AVX2, FMA), defining X86_64V3GridKernels and
# VONDREL_X86_64_V3_KERNELS for the whole library. The loops are vectorised at
# -O3; errno and floating-point traps are not kept, which changes no value.
function(vondrel_kernel_sets folder source)
  set(library vondrel_${folder})
  set(sets baseline)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    list(APPEND sets x86_64_v3)
  endif()
  foreach(set IN LISTS sets)
    set(target ${library}_${set}_kernels)
    add_library(${target} OBJECT ${PROJECT_SOURCE_DIR}/${folder}/${source})
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:${library},INCLUDE_DIRECTORIES>)
    target_compile_options(${target} PRIVATE -O3 -fno-math-errno -fno-trapping-math)
    if(set STREQUAL "x86_64_v3")
      target_compile_options(${target} PRIVATE -march=x86-64-v3)
      target_compile_definitions(${target} PRIVATE GRID_KERNEL_SET=X86_64V3GridKernels
                                 GRID_KERNEL_SET_NAME="x86-64-v3")
      target_compile_definitions(${library} PRIVATE VONDREL_X86_64_V3_KERNELS)
    else()
      target_compile_definitions(${target} PRIVATE GRID_KERNEL_SET=BaselineGridKernels
                                 GRID_KERNEL_SET_NAME="baseline")
    endif()
    target_sources(${library} PRIVATE $<TARGET_OBJECTS:${target}>)
  endforeach()
endfunction()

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

# The instruction sets kernel sources are compiled for (vondrel_kernel_sets):
# the baseline, and on x86-64 also x86-64-v3 (AVX2, FMA). Every target is told
# which, so the code that picks a set's kernel (scene/GridKernels.h) reads the
# same in every library and test.
set(VONDREL_KERNEL_SETS baseline)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  list(APPEND VONDREL_KERNEL_SETS x86_64_v3)
  add_compile_definitions(VONDREL_X86_64_V3_KERNELS)
endif()

# vondrel_kernel_sets(<target> <source>...)
#
# Compiles each source (relative to the calling folder, or absolute) once for
# every instruction set into the target, a layer's library or a test, and
# takes it out of the target's ordinary sources. Each compile defines
# VONDREL_KERNEL_SET as the set's tag type, BaselineKernelSet or
# X86_64V3KernelSet, which scene/KernelSet.h names ThisKernelSet. The loops are
# vectorised at -O3; errno and floating-point traps are not kept, which
# changes no value.
function(vondrel_kernel_sets target)
  set(sources)
  foreach(source IN LISTS ARGN)
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND sources ${path})
  endforeach()
  get_target_property(ordinary ${target} SOURCES)
  list(REMOVE_ITEM ordinary ${sources})
  set_target_properties(${target} PROPERTIES SOURCES "${ordinary}")

  foreach(set IN LISTS VONDREL_KERNEL_SETS)
    set(objects ${target}_${set}_kernels)
    add_library(${objects} OBJECT ${sources})
    target_include_directories(${objects} PRIVATE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
    target_compile_options(${objects} PRIVATE -O3 -fno-math-errno -fno-trapping-math)
    if(set STREQUAL "x86_64_v3")
      target_compile_options(${objects} PRIVATE -march=x86-64-v3)
      target_compile_definitions(${objects} PRIVATE VONDREL_KERNEL_SET=X86_64V3KernelSet)
    else()
      target_compile_definitions(${objects} PRIVATE VONDREL_KERNEL_SET=BaselineKernelSet)
    endif()
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${objects}>)
  endforeach()
endfunction()

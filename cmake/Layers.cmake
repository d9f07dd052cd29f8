# vondrel_layer_tree(<folder> <out>): the include tree of one folder.
function(vondrel_layer_tree folder out)
  set(tree ${PROJECT_BINARY_DIR}/layers/${folder})
  file(MAKE_DIRECTORY ${tree})
  if(NOT EXISTS ${tree}/${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${tree}/${folder} SYMBOLIC)
  endif()
  set(${out} ${tree} PARENT_SCOPE)
endfunction()

# vondrel_layer(<folder> [PART <name> FILES <file>...] DEPENDS <library>...
#               [EXCLUDE <file>...])
#
# Makes the static library vondrel_<folder> from the folder's sources. It sees
# its own include tree and, through its dependencies, theirs, and nothing
# else. Every header of the folder is also compiled on its own, so a header
# that includes a folder above (or forgets an include) fails the build even
# when no source of the folder includes it. Dependencies are named as their
# libraries are, without "vondrel_": a folder, or a folder's part.
#
# A part is a library of its own, vondrel_<folder>_<name>, made of the files
# named (sources and headers) where a folder holds files that stand lower than
# the rest: it sees the folder's include tree and its own dependencies' trees
# alone, so a file of the part that includes a folder the part does not
# depend on fails to compile. The rest of the folder then excludes those files
# and depends on the part. EXCLUDE leaves out sources and headers alike.
function(vondrel_layer folder)
  cmake_parse_arguments(LAYER "" "PART" "DEPENDS;EXCLUDE;FILES" ${ARGN})
  if(LAYER_PART)
    set(sources)
    set(headers)
    foreach(file IN LISTS LAYER_FILES)
      if(file MATCHES "\\.cpp$")
        list(APPEND sources ${PROJECT_SOURCE_DIR}/${folder}/${file})
      else()
        list(APPEND headers ${PROJECT_SOURCE_DIR}/${folder}/${file})
      endif()
    endforeach()
    set(target vondrel_${folder}_${LAYER_PART})
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    set(target vondrel_${folder})
  endif()
  foreach(excluded IN LISTS LAYER_EXCLUDE)
    list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/${folder}/${excluded})
    list(REMOVE_ITEM headers ${PROJECT_SOURCE_DIR}/${folder}/${excluded})
  endforeach()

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

# vondrel_forbid_links(<target> <library>...)
#
# Stops the configuration when the target links any of the libraries, itself
# or through any library it links, and names the chain that brings it in.
# Called once every target is made (at the end of the top folder), so a link
# added anywhere is seen.
function(vondrel_forbid_links target)
  get_target_property(queue ${target} LINK_LIBRARIES)
  if(NOT queue)
    return()
  endif()
  # chain_<library>: how the target comes to link the library.
  foreach(item IN LISTS queue)
    string(MAKE_C_IDENTIFIER "${item}" key)
    set(chain_${key} "${target} -> ${item}")
  endforeach()
  set(seen)
  while(queue)
    list(POP_FRONT queue item)
    if(NOT TARGET ${item} OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    string(MAKE_C_IDENTIFIER "${item}" key)
    if(item IN_LIST ARGN)
      message(FATAL_ERROR "${target} must not link ${item}, but does: ${chain_${key}}")
    endif()
    get_target_property(imported ${item} IMPORTED)
    get_target_property(type ${item} TYPE)
    set(next)
    get_target_property(interface ${item} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND next ${interface})
    endif()
    if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(own ${item} LINK_LIBRARIES)
      if(own)
        list(APPEND next ${own})
      endif()
    endif()
    foreach(link IN LISTS next)
      # A static library's private links reach its users as $<LINK_ONLY:...>.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.+)>$" "\\1" link "${link}")
      string(MAKE_C_IDENTIFIER "${link}" linkKey)
      if(NOT DEFINED chain_${linkKey})
        set(chain_${linkKey} "${chain_${key}} -> ${link}")
      endif()
      list(APPEND queue ${link})
    endforeach()
  endwhile()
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

# Shared compile settings of every target the project itself builds.

option(KESTREL_WERROR "Treat warnings as errors" ON)
# Unity builds: each target compiles its sources in batches, one translation unit per batch, so the
# heavy common headers (windows.h, the standard library, GoogleTest) are read once per batch instead
# of once per file. This cuts about a third of the CPU cost of a full build; a file that cannot share a batch
# is marked SKIP_UNITY_BUILD_INCLUSION where its target is defined.
option(KESTREL_UNITY_BUILD "Compile each target's sources in batches" ON)
set(KESTREL_UNITY_BATCH_SIZE 16 CACHE STRING "Source files per unity batch")

# A folder that holds only links to the outside header trees, so the cross compiler never sees
# the host's /usr/include.
set(KESTREL_EXTERN_INCLUDE ${CMAKE_BINARY_DIR}/extern-include)
file(MAKE_DIRECTORY ${KESTREL_EXTERN_INCLUDE})
foreach(tree boost stb)
  if(NOT EXISTS ${KESTREL_EXTERN_INCLUDE}/${tree})
    file(CREATE_LINK /usr/include/${tree} ${KESTREL_EXTERN_INCLUDE}/${tree} SYMBOLIC)
  endif()
endforeach()

function(kestrel_target_settings target)
  target_compile_features(${target} PUBLIC cxx_std_17)
  target_compile_definitions(${target} PUBLIC
    WINVER=0x0601 _WIN32_WINNT=0x0601 NOMINMAX STRICT)
  # Compiler options only: resource scripts (windres) take defines and include folders alone.
  target_compile_options(${target} PRIVATE
    $<$<COMPILE_LANGUAGE:C,CXX>:-finput-charset=UTF-8 -fexec-charset=CP932 -Wall -Wextra -Wshadow -Wformat=2>
    $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor -Woverloaded-virtual>)
  if(KESTREL_WERROR)
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:C,CXX>:-Werror>)
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_include_directories(${target} SYSTEM PUBLIC ${KESTREL_EXTERN_INCLUDE})
  set_target_properties(${target} PROPERTIES
    UNITY_BUILD ${KESTREL_UNITY_BUILD} UNITY_BUILD_MODE BATCH UNITY_BUILD_BATCH_SIZE ${KESTREL_UNITY_BATCH_SIZE})
  if(KESTREL_UNITY_BUILD)
    # Inside a batch GCC takes the included source files for headers, and warns of a class that
    # uses a type of its file's anonymous namespace as if the class were in a header.
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
  endif()
endfunction()

# One static library per source folder: every .cpp and .c file in it and in the SUBFOLDERS named
# (a large folder grouped by family).
function(kestrel_add_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;SUBFOLDERS" ${ARGN})
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  foreach(sub IN LISTS ARG_SUBFOLDERS)
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.c)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  if(NOT sources)
    # A folder whose code has not arrived yet still links.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  kestrel_target_settings(${name})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# Copies Vox.dll (common/vox) beside the target's executable, again whenever the library changes:
# the music layer loads it from the program's own folder.
function(kestrel_place_vox target)
  get_target_property(dir ${target} BINARY_DIR)
  string(MAKE_C_IDENTIFIER "${dir}" id)
  if(NOT TARGET place_vox_${id})
    add_custom_command(OUTPUT ${dir}/Vox.dll
      COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Vox> ${dir}/Vox.dll
      DEPENDS Vox)
    add_custom_target(place_vox_${id} DEPENDS ${dir}/Vox.dll)
  endif()
  add_dependencies(${target} place_vox_${id})
endfunction()

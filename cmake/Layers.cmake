# lines_add_layer(name SOURCES ... DEPS ... [PRIVATE_DEPS ...])
# One static library per layer (or part of a layer), including from src/ and linking
# only the layers below it. A layer with no sources yet is an interface target, so the
# tree configures while a layer is still empty.
function(lines_add_layer name)
  cmake_parse_arguments(L "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(L_SOURCES)
    add_library(${name} STATIC ${L_SOURCES})
    target_include_directories(${name} PUBLIC ${LINES_SOURCE_ROOT})
    target_link_libraries(${name} PUBLIC ${L_DEPS} PRIVATE ${L_PRIVATE_DEPS} lines_warnings)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${LINES_SOURCE_ROOT})
    target_link_libraries(${name} INTERFACE ${L_DEPS})
  endif()
endfunction()

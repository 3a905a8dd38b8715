# Warnings shared by every target of the project.
add_library(lines_warnings INTERFACE)
target_compile_options(lines_warnings INTERFACE
  $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor>)

# Warnings are on for every target of the project and kept clean.
add_library(ferrowen_warnings INTERFACE)
target_compile_options(ferrowen_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wcast-align -Wformat=2 -Wimplicit-fallthrough)
if(FERROWEN_WERROR)
    target_compile_options(ferrowen_warnings INTERFACE -Werror)
endif()

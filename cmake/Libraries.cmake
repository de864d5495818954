# Each library exposes only its own headers. The headers of a library folder
# are linked into an include root that belongs to that library alone
# (<build>/include/<target>/<folder>/<name>.h), and only targets that link the
# library see that root. So "q730/ladder" cannot include "q730/link/..." unless
# its target links q730_link, and a missing arrow fails the build, not a review.
#
# ferrowen_library(<target> [STATIC|INTERFACE] FOLDER <folder relative to the source root>
#                  [SOURCES <files...>] [PUBLIC <targets...>] [PRIVATE <targets...>])
function(ferrowen_library target)
    cmake_parse_arguments(ARG "INTERFACE" "FOLDER" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
    set(_root "${CMAKE_BINARY_DIR}/include/${target}")
    set(_dest "${_root}/${ARG_FOLDER}")
    file(REMOVE_RECURSE "${_root}")
    file(MAKE_DIRECTORY "${_dest}")
    file(GLOB _headers CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${ARG_FOLDER}/*.h")
    foreach(_header IN LISTS _headers)
        get_filename_component(_name "${_header}" NAME)
        file(CREATE_LINK "${_header}" "${_dest}/${_name}" SYMBOLIC)
    endforeach()
    if(ARG_INTERFACE)
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE "${_root}")
        target_link_libraries(${target} INTERFACE ${ARG_PUBLIC})
        return()
    endif()
    add_library(${target} STATIC ${ARG_SOURCES})
    target_include_directories(${target} PUBLIC "${_root}")
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE} ferrowen_warnings)
endfunction()

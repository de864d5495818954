# Precompiled headers for the headers that most files of a kind of target
# include and none of them changes: wx for the optimised wx libraries,
# programs and benchmarks; the standard headers for the optimised code without
# windows; GoogleTest, and wx where the test uses it, for the test programs,
# whose own files are compiled without optimisation. Each
# kind's header is compiled once, by a small target of that kind's flags, and
# every target of the kind reuses it, so those headers are parsed a few times
# per build instead of once per file.
#
# GCC 12, compiling an optimised file against the header, may find
# out-of-bounds copies that are not there in std::string's inlined operator+
# of a literal and a constant text (-Warray-bounds, an error with
# FERROWEN_WERROR): the files that build a message so parse the headers
# themselves (_ferrowen_pch_skipped).
#
# On where no compiler launcher is set (a fresh build, as CI's): ccache cannot
# cache a file compiled against a precompiled header without sloppiness
# settings. GCC parses the headers anew where a precompiled header does not
# fit a file's flags; clang refuses it, so a target whose flags differ from
# its kind's (wxBase's definitions without wx) gets none.
if(CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$" AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(_pch_default ON)
else()
    set(_pch_default OFF)
endif()
option(FERROWEN_PCH "Precompile the standard, wx and GoogleTest headers" ${_pch_default})

set(_ferrowen_pch_std <algorithm> <chrono> <functional> <map> <memory> <mutex> <optional> <set> <string>
    <thread> <vector>)
set(_ferrowen_pch_wx <wx/wx.h> <wx/xrc/xmlres.h> <wx/aui/auibar.h> <wx/dcbuffer.h> <wx/evtloop.h>
    <wx/filename.h> <wx/notebook.h> <wx/print.h> <wx/uiaction.h> <wx/weakref.h>)
set(_ferrowen_pch_test <gtest/gtest.h> <gmock/gmock.h>)


# Whether `library` gives its compile settings to `target`: linked by it, or
# given on by the libraries it links (their interface; a library's private
# links stay its own). `links` is the target's own LINK_LIBRARIES or a
# library's INTERFACE_LINK_LIBRARIES.
function(_ferrowen_links links library out)
    set(_found OFF)
    foreach(_link IN LISTS links)
        if(_link STREQUAL "${library}")
            set(_found ON)
        elseif(TARGET ${_link})
            get_target_property(_interface ${_link} INTERFACE_LINK_LIBRARIES)
            if(_interface)
                _ferrowen_links("${_interface}" ${library} _found)
            endif()
        endif()
        if(_found)
            break()
        endif()
    endforeach()
    set(${out} ${_found} PARENT_SCOPE)
endfunction()

function(_ferrowen_targets_in dir out)
    get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(_sub IN LISTS _subdirs)
        _ferrowen_targets_in(${_sub} _more)
        list(APPEND _targets ${_more})
    endforeach()
    set(${out} ${_targets} PARENT_SCOPE)
endfunction()

# The target that compiles one kind's header, with the flags of that kind:
# for TEST, those with which tests/CMakeLists.txt compiles a test's own files.
function(_ferrowen_pch_origin name)
    cmake_parse_arguments(ARG "TEST" "" "LIBS;HEADERS" ${ARGN})
    # Written only when it changes: a file written at each configure would be
    # compiled again by the test command's second build.
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/${name}.cpp CONTENT "// The precompiled header's own file.\n")
    add_library(${name} OBJECT ${CMAKE_BINARY_DIR}/${name}.cpp)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} ferrowen_warnings)
    if(ARG_TEST)
        target_compile_options(${name} PRIVATE -O0)
        set_target_properties(${name} PROPERTIES FERROWEN_TEST_CODE ON)
        target_compile_definitions(${name} PRIVATE FERROWEN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                   FERROWEN_BINARY_DIR="${PROJECT_BINARY_DIR}")
    endif()
    target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()

# The files compiled without the precompiled header (see the top).
set(_ferrowen_pch_skipped r640_shell_ui:r640/shell/ui/view_commands.cpp
    q730_shell_ui:q730/shell/ui/help_opener.cpp shared_trend:shared/trend/trend_file.cpp
    r640_link:r640/link/connect.cpp)

# The kind of precompiled header `target` takes (test, testwx or wx), or
# nothing.
function(_ferrowen_pch_kind target out)
    set(_kind)
    get_target_property(_links ${target} LINK_LIBRARIES)
    get_target_property(_options ${target} COMPILE_OPTIONS)
    _ferrowen_links("${_links}" ferrowen_wx _wx)
    _ferrowen_links("${_links}" ferrowen_wxbase _wxbase)
    # Test programs and the files they share, compiled without optimisation
    # (the GUI tests' input support, fuzz targets and benchmarks are
    # optimised).
    if(_links AND "GTest::gtest" IN_LIST _links AND _options AND "-O0" IN_LIST _options)
        if(_wx)
            set(_kind testwx)
        elseif(NOT _wxbase)
            set(_kind test)
        endif()
    elseif(_wx)
        set(_kind wx)
    elseif(NOT _wxbase AND NOT (_links AND "GTest::gtest" IN_LIST _links))
        # The optimised code without windows: the standard headers alone,
        # where the target's flags are those of every such target (a
        # target's own options or definitions would not fit the header; the
        # fuzz configuration's coverage option is every such target's).
        get_target_property(_definitions ${target} COMPILE_DEFINITIONS)
        set(_own_options ${_options})
        list(FILTER _own_options EXCLUDE REGEX "FERROWEN_TEST_CODE")
        if(NOT _definitions AND NOT _own_options)
            set(_kind std)
        endif()
    endif()
    set(${out} ${_kind} PARENT_SCOPE)
endfunction()

function(ferrowen_precompile_headers)
    if(NOT FERROWEN_PCH)
        return()
    endif()
    _ferrowen_targets_in(${PROJECT_SOURCE_DIR} _targets)
    # GoogleTest's targets as tests/CMakeLists.txt finds them, seen here too.
    if(FERROWEN_TESTS)
        find_package(GTest REQUIRED)
    endif()
    set(_origins)
    foreach(_target IN LISTS _targets)
        get_target_property(_type ${_target} TYPE)
        if(NOT _type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY)$")
            continue()
        endif()
        _ferrowen_pch_kind(${_target} _kind)
        if(NOT _kind)
            continue()
        endif()
        if(NOT _kind IN_LIST _origins)
            list(APPEND _origins ${_kind})
            if(_kind STREQUAL "test")
                _ferrowen_pch_origin(ferrowen_pch_test TEST LIBS GTest::gtest GTest::gmock
                                     HEADERS ${_ferrowen_pch_std} ${_ferrowen_pch_test})
            elseif(_kind STREQUAL "std")
                _ferrowen_pch_origin(ferrowen_pch_std HEADERS ${_ferrowen_pch_std})
            elseif(_kind STREQUAL "testwx")
                _ferrowen_pch_origin(ferrowen_pch_testwx TEST LIBS GTest::gtest GTest::gmock ferrowen_wx
                                     HEADERS ${_ferrowen_pch_std} ${_ferrowen_pch_wx} ${_ferrowen_pch_test})
            else()
                _ferrowen_pch_origin(ferrowen_pch_wx LIBS ferrowen_wx HEADERS ${_ferrowen_pch_std} ${_ferrowen_pch_wx})
            endif()
        endif()
        target_precompile_headers(${_target} REUSE_FROM ferrowen_pch_${_kind})
    endforeach()
    # Out of the unity batches too: a batch takes the precompiled header.
    ferrowen_file_properties("${_ferrowen_pch_skipped}" SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# Unity builds: each target's files are compiled in batches, each batch as one
# file that includes them in turn. The headers a target's files share are
# parsed and their inline code compiled once a batch instead of once a file,
# which roughly halves the compile time of the build. FERROWEN_UNITY=OFF
# compiles file by file, as when finding what a single file lacks.
#
# Every file of a batch sees what the files before it defined: names local to
# a file (an anonymous namespace, `static`) must differ across a target's
# files, and a file must not rely on what another file's `using` brings in.
set(CMAKE_UNITY_BUILD ${FERROWEN_UNITY})
# Files a batch.
set(FERROWEN_UNITY_BATCH 8 CACHE STRING "Files a unity batch holds")
set(CMAKE_UNITY_BUILD_BATCH_SIZE ${FERROWEN_UNITY_BATCH})

# Files compiled alone, each `target:file` with its reason. (The files that
# parse the headers themselves instead of the precompiled header, which a
# batch takes, stay out as well: see _ferrowen_pch_skipped.)
set(_ferrowen_unity_alone
    # GDK's X11 header defines Xlib's macros (None, Bool, Status, ...), which
    # would rewrite the names of the files after it in a batch.
    shared_ui:shared/ui/line_wait_ui.cpp
    # Xlib and XTest, with the same macros.
    ferrowen_gui_user:tests/support/gui/user_input.cpp
    # GCC 12, compiling it optimised in a batch, finds out-of-bounds copies
    # that are not there in std::string's inlined operator+ of a literal
    # (-Warray-bounds), as the files that parse the headers themselves do.
    ferrowen_gui_user:tests/support/gui/accessibility_bus.cpp
    # Test fixtures named as a class of the program, which the files with
    # `using namespace` of the program's namespace before them in a batch
    # would make ambiguous.
    q730_shell_gui_tests:tests/q730/shell/gui/gui_project_test.cpp
    launcher_gui_tests:tests/launcher/gui/launcher_window_test.cpp)

# Sets source file properties on files given as `target:file` (the file from
# the top of the tree), as the target sees them; targets this configuration
# does not make are passed over.
function(ferrowen_file_properties files)
    foreach(_entry IN LISTS files)
        string(REPLACE ":" ";" _entry ${_entry})
        list(GET _entry 0 _target)
        list(GET _entry 1 _file)
        if(TARGET ${_target})
            set_source_files_properties(${PROJECT_SOURCE_DIR}/${_file} TARGET_DIRECTORY ${_target}
                                        PROPERTIES ${ARGN})
        endif()
    endforeach()
endfunction()

function(ferrowen_unity_exclusions)
    ferrowen_file_properties("${_ferrowen_unity_alone}" SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# Runs at install time (see Install.cmake): for each program of the suite that
# the installed tree holds, a link in <prefix>/bin, its desktop entry and its
# menu icon. FERROWEN_PROGRAMS lists "<path in the tree>|<link and entry name>".
set(_prefix "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
foreach(_program IN LISTS FERROWEN_PROGRAMS)
    string(REPLACE "|" ";" _parts "${_program}")
    list(GET _parts 0 _path)
    list(GET _parts 1 _name)
    if(NOT EXISTS "${_prefix}/${FERROWEN_TREE}/${_path}")
        continue()
    endif()
    file(MAKE_DIRECTORY "${_prefix}/bin")
    # Relative, so the installed tree may be moved whole; the program finds its
    # folder through the link.
    file(RELATIVE_PATH _target "${_prefix}/bin" "${_prefix}/${FERROWEN_TREE}/${_path}")
    file(REMOVE "${_prefix}/bin/${_name}")
    file(CREATE_LINK "${_target}" "${_prefix}/bin/${_name}" SYMBOLIC)
    message(STATUS "Installing: ${_prefix}/bin/${_name} -> ${_target}")
    file(INSTALL "${FERROWEN_DESKTOP}/${_name}.desktop" DESTINATION "${_prefix}/share/applications")
    set(_icon "${FERROWEN_DESKTOP}/icons/${_name}.png")
    if(_name STREQUAL "m7-h4100-ferrowen")
        set(_icon "${FERROWEN_Q730_ICON}")
    endif()
    file(INSTALL "${_icon}" DESTINATION "${_prefix}/share/icons/hicolor/48x48/apps" RENAME "${_name}.png")
endforeach()

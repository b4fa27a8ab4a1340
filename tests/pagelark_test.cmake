# pagelark_add_test(NAME tst_<area> [KEYRING] SOURCES ... LIBS ...)
# A QtTest program run by CTest headless, with its own program folder, settings folder and ODBC file.
# No test reaches the desktop's session bus, so none can touch a real keyring; a KEYRING test runs in a
# session bus of its own with an unlocked GNOME Keyring (tests/support/with-keyring).
#
# Every test gets the label "gui" or "nogui": "nogui" when nothing it links (directly or through its
# libraries) brings in Qt Widgets. The sanitizer build (scripts/test-sanitizers) builds the target
# pagelark_nogui_tests and runs `ctest -L nogui`, so a store or rules test that links only what it
# tests is checked there without further ado.

add_custom_target(pagelark_nogui_tests)

# A session bus address that leads nowhere: the secret store is then simply not running.
set(PAGELARK_NO_SESSION_BUS "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/pagelark-no-session-bus")

function(pagelark_add_test)
    cmake_parse_arguments(T "KEYRING" "NAME" "SOURCES;LIBS" ${ARGN})
    if(NOT T_NAME MATCHES "^tst_")
        message(FATAL_ERROR "Test programs are named tst_<area>: ${T_NAME}")
    endif()
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
    if(TARGET pagelark_data)
        add_dependencies(${T_NAME} pagelark_data)
    endif()
    if(T_KEYRING)
        add_test(NAME ${T_NAME} COMMAND ${CMAKE_SOURCE_DIR}/tests/support/with-keyring $<TARGET_FILE:${T_NAME}>)
        set_property(TEST ${T_NAME} APPEND PROPERTY LABELS keyring)
    else()
        add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    endif()
    set_tests_properties(${T_NAME} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;PAGELARK_TEMPLATE_HOME=${PAGELARK_HOME_DIR};PAGELARK_SOURCE_DIR=${CMAKE_SOURCE_DIR};${PAGELARK_NO_SESSION_BUS}"
        TIMEOUT 300)
    # Labelled once the folder is read, so that libraries linked after this call count too.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL _pagelark_label_test [[${T_NAME}]])")
endfunction()

# Sets `out` to TRUE when `target` or anything it links reaches Qt Widgets.
function(_pagelark_links_widgets target out)
    set(pending ${target})
    set(seen "")
    while(pending)
        list(POP_FRONT pending item)
        # Private links of static libraries appear as $<LINK_ONLY:lib>.
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
        if(NOT TARGET "${item}" OR item IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${item})
        get_target_property(aliased ${item} ALIASED_TARGET)
        if(aliased)
            set(item ${aliased})
        endif()
        if(item MATCHES "^Qt6?::Widgets$")
            set(${out} TRUE PARENT_SCOPE)
            return()
        endif()
        get_target_property(type ${item} TYPE)
        set(links "")
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(imported ${item} IMPORTED)
            if(NOT imported)
                get_target_property(links ${item} LINK_LIBRARIES)
            endif()
        endif()
        get_target_property(interface_links ${item} INTERFACE_LINK_LIBRARIES)
        foreach(list_name links interface_links)
            if(${list_name})
                list(APPEND pending ${${list_name}})
            endif()
        endforeach()
    endwhile()
    set(${out} FALSE PARENT_SCOPE)
endfunction()

function(_pagelark_label_test name)
    _pagelark_links_widgets(${name} widgets)
    if(widgets)
        set_property(TEST ${name} APPEND PROPERTY LABELS gui)
    else()
        set_property(TEST ${name} APPEND PROPERTY LABELS nogui)
        add_dependencies(pagelark_nogui_tests ${name})
    endif()
endfunction()

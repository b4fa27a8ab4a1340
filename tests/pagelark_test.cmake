# pagelark_add_test(NAME name SOURCES ... LIBS ...)
# A QtTest program run by CTest headless, with its own program folder, settings folder and ODBC file.
function(pagelark_add_test)
    cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
    if(TARGET pagelark_data)
        add_dependencies(${T_NAME} pagelark_data)
    endif()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;PAGELARK_TEMPLATE_HOME=${PAGELARK_HOME_DIR};PAGELARK_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
        TIMEOUT 300)
endfunction()

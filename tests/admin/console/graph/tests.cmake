# The graph's tests make widgets: Qt's platform plugins leave their screen behind at exit, which
# is not ours to report. Tests that need pixels run a second time under Xvfb with Mesa's
# OpenGL; on the offscreen platform they skip those checks.
set(GRAPH_LEAK_OPTIONS
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0"
    "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/admin/console/graph/lsan.supp:print_suppressions=0")
file(GLOB GRAPH_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/admin/console/graph/tst_*.cpp)
find_program(XVFB_RUN xvfb-run)
set(xvfb_display 173)
foreach(src IN LISTS GRAPH_TEST_SOURCES)
    get_filename_component(base ${src} NAME_WE)
    set(test admin/console/graph/${base})
    set_tests_properties(${test} PROPERTIES ENVIRONMENT "${SENNOVARA_TEST_ENVIRONMENT};${GRAPH_LEAK_OPTIONS}")
    if(base STREQUAL "tst_OpenGLWidgetBase")
        set(pixel_test drawsLinesInPixelsWithHeightColours)
    elseif(base STREQUAL "tst_GraphForm")
        set(pixel_test showsEightLiveTracesOnADisplay)
    else()
        set(pixel_test "")
    endif()
    if(XVFB_RUN AND pixel_test)
        # Each display number its own start, so that parallel runs rarely meet.
        add_test(NAME ${test}_xvfb
                 COMMAND ${XVFB_RUN} -a -n ${xvfb_display} -s "-screen 0 1920x1200x24"
                         $<TARGET_FILE:admin_console_graph_${base}> ${pixel_test})
        math(EXPR xvfb_display "${xvfb_display} + 7")
        # Leaks are checked by the offscreen run; Mesa and the X client library keep theirs.
        set_tests_properties(${test}_xvfb PROPERTIES TIMEOUT 120 ENVIRONMENT
                             "${SENNOVARA_TEST_ENVIRONMENT};ASAN_OPTIONS=detect_leaks=0;QT_QPA_PLATFORM=xcb")
    endif()
endforeach()

# Test executables: one per folder of tests/ and kind. A file named *_pg_test.cpp also carries
# the label "pg" (it needs the PostgreSQL server), *_e2e_test.cpp the label "e2e" (it runs the
# real program under the menu host). Every test runs offscreen.

file(GLOB TESTKIT_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/tests/common/*.cpp ${CMAKE_SOURCE_DIR}/tests/common/*.h)
add_library(evaspre_testkit STATIC ${TESTKIT_SOURCES})
target_include_directories(evaspre_testkit PUBLIC ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(evaspre_testkit PUBLIC evaspre_app Qt6::Test GTest::gtest GTest::gmock)
target_compile_options(evaspre_testkit PUBLIC -include ${CMAKE_SOURCE_DIR}/tests/common/StampaQt.h)
target_compile_definitions(evaspre_testkit PUBLIC
    EVASPRE_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
    EVASPRE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

set(EVASPRE_TEST_ENV "QT_QPA_PLATFORM=offscreen;EVASPRE_UI=auto")

# Helper programs of the tests: tests/<folder>/helpers/<name>.cpp becomes the program <name> in
# build/tests-bin (kept apart from the programs that ship).
set(EVASPRE_TEST_HELPERS)
file(GLOB TEST_HELPER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*/helpers/*.cpp)
foreach(helper_source ${TEST_HELPER_SOURCES})
    get_filename_component(helper ${helper_source} NAME_WE)
    add_executable(${helper} ${helper_source})
    target_link_libraries(${helper} PRIVATE evaspre_app)
    set_target_properties(${helper} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
    list(APPEND EVASPRE_TEST_HELPERS ${helper})
endforeach()
target_compile_definitions(evaspre_testkit PUBLIC EVASPRE_HELPER_DIR="${CMAKE_BINARY_DIR}/tests-bin")

function(evaspre_add_tests folder kind sources)
    if(NOT sources)
        return()
    endif()
    set(target test_${folder})
    set(labels ${folder})
    if(kind)
        set(target test_${folder}_${kind})
        list(APPEND labels ${kind})
    endif()
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE evaspre_testkit)
    target_precompile_headers(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch/Prove.h)
    add_dependencies(${target} evaspre ${EVASPRE_TEST_HELPERS})
    foreach(tool_dir ${TOOL_DIRS})
        get_filename_component(tool ${tool_dir} NAME)
        if(TARGET ${tool})
            add_dependencies(${target} ${tool})
        endif()
    endforeach()
    # Aiuto*.Esegui is the other workstation of the two-process tests: its parent test starts
    # it with a job to do, ctest never runs it alone.
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        TEST_FILTER "-Aiuto*.Esegui"
        TEST_PREFIX "${folder}."
        TEST_LIST ${target}_TESTS
        PROPERTIES TIMEOUT 300)
    # List values (two labels, two variables) do not survive the discovery's PROPERTIES: they
    # are set once the discovered tests are known.
    set(properties_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_properties.cmake)
    file(WRITE ${properties_file}
        "if(${target}_TESTS)\n"
        "  set_tests_properties(\${${target}_TESTS} PROPERTIES\n"
        "    LABELS \"${labels}\" ENVIRONMENT \"${EVASPRE_TEST_ENV}\")\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${properties_file})
endfunction()

file(GLOB TEST_DIRS LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/tests/*)
foreach(dir ${TEST_DIRS})
    get_filename_component(folder ${dir} NAME)
    if(NOT IS_DIRECTORY ${dir} OR folder STREQUAL "common")
        continue()
    endif()
    file(GLOB all CONFIGURE_DEPENDS ${dir}/*_test.cpp)
    file(GLOB pg CONFIGURE_DEPENDS ${dir}/*_pg_test.cpp)
    file(GLOB e2e CONFIGURE_DEPENDS ${dir}/*_e2e_test.cpp)
    set(plain ${all})
    if(pg)
        list(REMOVE_ITEM plain ${pg})
    endif()
    if(e2e)
        list(REMOVE_ITEM plain ${e2e})
    endif()
    evaspre_add_tests(${folder} "" "${plain}")
    evaspre_add_tests(${folder} pg "${pg}")
    evaspre_add_tests(${folder} e2e "${e2e}")
endforeach()

include(GoogleTest)

# Two precompiled headers serve every target: one for the program and one for its tests. Sharing one needs equal
# flags, so every target is given the same Qt modules; what a folder may use of our own code is in src/CMakeLists.txt.
add_library(nv_common INTERFACE)
target_include_directories(nv_common INTERFACE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(nv_common INTERFACE Qt6::Widgets Qt6::PrintSupport Qt6::Network Qt6::Qml Qt6::Sql
                      Qt6::SerialPort Qt6::Svg)

set(common_headers <algorithm> <functional> <map> <memory> <optional> <variant> <vector>
    <QDateTime> <QDir> <QHash> <QString> <QStringList> <QWidget>)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/precompiled.cpp CONTENT "")

add_library(nv_precompiled OBJECT ${CMAKE_BINARY_DIR}/precompiled.cpp)
target_link_libraries(nv_precompiled PRIVATE nv_common)
target_precompile_headers(nv_precompiled PRIVATE ${common_headers})

add_library(nv_test_common INTERFACE)
target_include_directories(nv_test_common INTERFACE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tools)
# Qt's test module defines each target's own folders, which no shared header can match: include <QtTest/QTest>.
target_link_libraries(nv_test_common INTERFACE nv_common GTest::gmock GTest::gtest $<LINK_ONLY:Qt6::Test>)

add_library(nv_test_precompiled OBJECT ${CMAKE_BINARY_DIR}/precompiled.cpp)
target_link_libraries(nv_test_precompiled PRIVATE nv_test_common)
target_precompile_headers(nv_test_precompiled PRIVATE ${common_headers} <gmock/gmock.h> <gtest/gtest.h>)

# Every .cpp file below FOLDER, except those in a `programs` folder: they are executables of their own.
function(nv_sources result folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/programs/[^/]*$")
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# nv_library(FOLDER [DEPENDENCY...]) makes the library nv_<last name of FOLDER>.
function(nv_library folder)
    cmake_path(GET folder FILENAME name)
    nv_sources(sources ${folder})
    add_library(nv_${name} STATIC ${sources} ${CMAKE_BINARY_DIR}/precompiled.cpp)
    target_link_libraries(nv_${name} PUBLIC nv_common ${ARGN})
    target_precompile_headers(nv_${name} REUSE_FROM nv_precompiled)
    # Only a header that needs the meta-object compiler pays for it.
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${folder}/*.h)
    foreach(header IN LISTS headers)
        file(STRINGS ${header} marks REGEX "^ *Q_OBJECT")
        if(marks)
            qt_wrap_cpp(generated ${header})
        endif()
    endforeach()
    target_sources(nv_${name} PRIVATE ${generated})
endfunction()

# nv_program(NAME SOURCES file... LIBRARIES library...)
function(nv_program name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES")
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE nv_common ${arg_LIBRARIES})
endfunction()

# nv_linux_only_test(NAME LABEL REASON): on Windows, a test that did not run, labelled linux-only, saying why.
function(nv_linux_only_test name label reason)
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "${reason}")
    set_tests_properties(${name} PROPERTIES DISABLED TRUE LABELS "${label};linux-only"
                         ENVIRONMENT "NV_LINUX_ONLY_REASON=${reason}")
endfunction()

# A test file named *_linux_test.cpp needs what Windows lacks; its first comment says what. On Windows it is left out
# of SOURCES and stands in the list of tests as one that did not run, labelled linux-only, with that reason.
function(nv_linux_only sources_variable label)
    set(sources ${${sources_variable}})
    set(linux_only ${sources})
    list(FILTER linux_only INCLUDE REGEX "_linux_test\\.cpp$")
    list(FILTER sources EXCLUDE REGEX "_linux_test\\.cpp$")
    foreach(file IN LISTS linux_only)
        cmake_path(GET file STEM stem)
        file(READ ${file} content)
        string(REGEX MATCH "^(//[^\n]*\n)+" comment "${content}")
        string(REGEX REPLACE "\n?// *" " " reason "${comment}")
        string(STRIP "${reason}" reason)
        nv_linux_only_test(${label}.${stem} ${label} "${reason}")
    endforeach()
    set(${sources_variable} ${sources} PARENT_SCOPE)
endfunction()

# nv_tests(FOLDER [LIBRARY...]) makes <last name of FOLDER>_tests; its tests carry that name as their label, and the
# properties in NV_TEST_PROPERTIES_<name>.
function(nv_tests folder)
    cmake_path(GET folder FILENAME name)
    nv_sources(sources ${folder})
    if(WIN32)
        nv_linux_only(sources ${name})
    endif()
    if(NOT sources)
        return()
    endif()
    add_executable(${name}_tests ${sources})
    target_link_libraries(${name}_tests PRIVATE nv_test_main ${ARGN})
    target_precompile_headers(${name}_tests REUSE_FROM nv_test_precompiled)
    # A suite whose name ends in "Timed" bounds how long a clerk waits beside other work, measured by the clock; its
    # tests run with the machine to themselves, as the neighbours' disk writes and processes would be measured too.
    gtest_discover_tests(${name}_tests TEST_PREFIX ${name}. DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         TEST_FILTER "-*Timed.*" PROPERTIES LABELS ${name} ${NV_TEST_PROPERTIES_${name}})
    gtest_discover_tests(${name}_tests TEST_PREFIX ${name}. DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         TEST_FILTER "*Timed.*" PROPERTIES LABELS ${name} RUN_SERIAL TRUE ${NV_TEST_PROPERTIES_${name}})
endfunction()

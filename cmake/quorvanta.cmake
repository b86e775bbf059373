# One static library per layer; sources are picked up per folder so that adding
# a file to a layer needs no edit here. NOT_INCLUDING names the folders under src/ ("database/")
# and the headers ("sqlite3.h") the layer must not include: each build of the layer checks it.
function(qv_layer name)
  cmake_parse_arguments(L "" "" "DIRS;LINK;NOT_INCLUDING" ${ARGN})
  set(srcs)
  foreach(d IN LISTS L_DIRS)
    file(GLOB s CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND srcs ${s})
  endforeach()
  if(NOT srcs)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "// layer without sources yet\n")
    set(srcs ${stub})
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${QV_WARNINGS})
  target_link_libraries(${name} PUBLIC ${L_LINK})
  if(L_NOT_INCLUDING)
    set(dirs)
    foreach(d IN LISTS L_DIRS)
      string(REGEX REPLACE "^src/" "" d ${d})
      list(APPEND dirs ${d})
    endforeach()
    string(REPLACE ";" "\\;" dirs "${dirs}")
    string(REPLACE ";" "\\;" forbidden "${L_NOT_INCLUDING}")
    add_custom_command(TARGET ${name} PRE_LINK
      COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR}/src -DDIRS=${dirs}
              -DFORBIDDEN=${forbidden} -DLAYER=${name}
              -P ${PROJECT_SOURCE_DIR}/cmake/forbid_includes.cmake
      VERBATIM)
  endif()
endfunction()

# One GoogleTest executable per test folder.
function(qv_test name dir)
  cmake_parse_arguments(T "" "" "LINK;ENV" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE ${QV_WARNINGS})
  target_link_libraries(${name} PRIVATE ${T_LINK} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    QV_SOURCE_DIR="${PROJECT_SOURCE_DIR}" QV_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "${T_ENV}")
  if(QUORVANTA_SANITIZE)
    # Set on the tests once CTest has found them, as gtest_discover_tests flattens the lists
    # among its properties; the label runs one binary's tests alone (ctest -L test_store).
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_sanitize.cmake)
    file(WRITE ${script} "if(DEFINED ${name}_TESTS)\n"
      "  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS ${name}\n"
      "    ENVIRONMENT_MODIFICATION \"${QV_SANITIZE_ENV}\")\n"
      "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
  endif()
endfunction()

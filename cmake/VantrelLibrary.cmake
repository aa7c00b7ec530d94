# vantrel_library(NAME DIR [EXCLUDE FILES...] [DEPENDS TARGETS...]): a
# static library of every C++ source in DIR but the excluded ones, linked on
# the libraries below it. New files are picked up at the next build without
# editing CMake.
function(vantrel_library name dir)
  cmake_parse_arguments(arg "" "" "EXCLUDE;DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  foreach(file ${arg_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${file})
  endforeach()
  # empty.cpp keeps a library whose folder holds only headers valid.
  add_library(${name} STATIC ${sources} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${arg_DEPENDS})
  vantrel_strict(${name})
endfunction()

# vantrel_strict(NAME): product code builds without a warning. Warnings
# stop the build only with VANTREL_WERROR (the developers' scripts and CI
# set it): a packager's compiler or flags may warn where ours do not.
function(vantrel_strict name)
  if(VANTREL_WERROR)
    target_compile_options(${name} PRIVATE -Werror)
  endif()
endfunction()

# vantrel_gtest(NAME DIR LIBS...): one GoogleTest program of every test
# source in DIR, registered with CTest case by case.
function(vantrel_gtest name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "VANTREL_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/data")
endfunction()

# vantrel_private_runpath(NAME): the installed program finds the private
# libraries relative to itself, wherever the tree is unpacked.
function(vantrel_private_runpath name)
  file(RELATIVE_PATH up ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${VANTREL_PRIVATE_LIBDIR})
  set_target_properties(${name} PROPERTIES INSTALL_RPATH "$ORIGIN/${up}")
endfunction()

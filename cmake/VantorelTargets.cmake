# One way to declare each kind of target, so every library, deliverable and test is built alike.
#
#   vantorel_runtime_library(<name> SOURCES ... [DEPS ...] [PRIVATE_HEADERS ...])
#       A runtime module under runtime/<name>; its headers are reached as "<name>/<header>.h". Users of the
#       module see only its public headers (every header of the folder not listed as private); its own
#       files see all of them.
#   vantorel_private_headers(<target> <module>)
#       Lets <target> include the private headers of a runtime module (the schema installer, driver tests).
#   vantorel_deliverable(<name> SOURCES ... [DEPS ...])
#       One library per deliverable folder; it must define register_<name>().
#   vantorel_dataobjects(<deliverable>)
#       Embeds every file of <deliverable>/dataobjects/ (one data object per file, named as the file without
#       its extension, written in the data-window syntax) and generates <deliverable>_dataobjects.h with
#       register_<deliverable>_dataobjects(), which the deliverable's register_<deliverable>() calls.
#   vantorel_deliverables_registration(<target>)
#       Generates deliverables.h/.cpp from VANTOREL_DELIVERABLES (the library order) into <target>:
#       registerDeliverables() and the list of deliverables with their register functions; links them all.
#   vantorel_test(<name> SOURCES ... [DEPS ...] [SQL] [QT] [SHARDS n] [LABELS ...])
#       A GoogleTest executable. SQL tests link the test database kit and are registered twice: once on SQLite and once on PostgreSQL
#       (label "postgresql"; the test skips itself when no server is configured). QT tests get one
#       QApplication for the whole program and run on the headless platform. SHARDS n splits each run into
#       n test processes that run side by side (<name>.sqlite.1 ... <name>.sqlite.n), each taking its share
#       of the program's tests (GoogleTest's sharding). LABELS are given to every run besides "sqlite" or
#       "postgresql".

set(VANTOREL_WARNINGS -Wall -Wextra -Wno-unused-parameter)
# The build is kept free of warnings: CI configures with VANTOREL_WERROR, which makes any warning in the
# project's own code an error (the headers of Qt and the other libraries are system headers and stay out).
option(VANTOREL_WERROR "Treat a warning in the project's own code as an error" OFF)
if(VANTOREL_WERROR)
  list(APPEND VANTOREL_WARNINGS -Werror)
endif()
# Every target of the project compiles with them, whichever way it is declared: this file is included before
# any folder is added, and the project builds no third-party sources of its own.
add_compile_options(${VANTOREL_WARNINGS})

function(_vantorel_check_sources dir)
  # A source file in the folder that no target lists is a forgotten file: stop the configure. The files of
  # the folder's targets defined before this call count as listed.
  set(listed ${ARGN})
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS targets)
    get_target_property(sources ${t} SOURCES)
    if(sources)
      list(APPEND listed ${sources})
    endif()
  endforeach()
  file(GLOB_RECURSE on_disk RELATIVE ${dir} ${dir}/*.cpp)
  foreach(f IN LISTS on_disk)
    list(FIND listed ${f} idx)
    if(idx EQUAL -1)
      message(FATAL_ERROR "${dir}/${f} is not listed in its CMakeLists.txt")
    endif()
  endforeach()
endfunction()

function(vantorel_runtime_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;PRIVATE_HEADERS" ${ARGN})
  add_library(vt_${name} STATIC ${A_SOURCES})
  # Users of the module reach its public headers only: a folder of links to them, named after the module.
  set(public_dir ${PROJECT_BINARY_DIR}/runtime_include)
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(REMOVE_RECURSE ${public_dir}/${name})
  file(MAKE_DIRECTORY ${public_dir}/${name})
  foreach(h IN LISTS headers)
    if(NOT h IN_LIST A_PRIVATE_HEADERS)
      file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${h} ${public_dir}/${name}/${h} SYMBOLIC)
    endif()
  endforeach()
  foreach(h IN LISTS A_PRIVATE_HEADERS)
    if(NOT h IN_LIST headers)
      message(FATAL_ERROR "runtime/${name}: private header ${h} does not exist")
    endif()
  endforeach()
  # The module's own files reach all of its headers, under the same "<module>/" prefix.
  set(private_dir ${PROJECT_BINARY_DIR}/runtime_private/${name})
  file(MAKE_DIRECTORY ${private_dir})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${private_dir}/${name} SYMBOLIC)
  target_include_directories(vt_${name} PRIVATE ${private_dir} PUBLIC ${public_dir})
  target_link_libraries(vt_${name} PUBLIC ${A_DEPS})
  set_target_properties(vt_${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  _vantorel_check_sources(${CMAKE_CURRENT_SOURCE_DIR} ${A_SOURCES})
endfunction()

# Grants `target` the private headers of the runtime module `module`, for the few that work beneath the
# module's interface on purpose: the schema installer and the white-box tests of the SQL drivers.
function(vantorel_private_headers target module)
  target_include_directories(${target} PRIVATE ${PROJECT_BINARY_DIR}/runtime_private/${module})
endfunction()

function(vantorel_deliverable name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  _vantorel_check_sources(${CMAKE_CURRENT_SOURCE_DIR} ${A_SOURCES})
endfunction()

function(vantorel_dataobjects name)
  file(GLOB files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/dataobjects/*)
  list(SORT files)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${name}_dataobjects.cpp)
  set(header ${CMAKE_CURRENT_BINARY_DIR}/generated/${name}_dataobjects.h)
  file(WRITE ${header}.in "// Generated: the data objects of ${name}, registered by name.\n#pragma once\n\n"
       "void register_${name}_dataobjects();\n")
  configure_file(${header}.in ${header} COPYONLY)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${out} "-DFILES=${files}" -DHEADER=datawindow/definition.h
            -DTYPE=vt::dw::DataObjectText -DFUNCTION=${name}_dataobject_texts -DNAMESPACE=
            -DREGISTER=register_${name}_dataobjects -DLIBRARY=${name}
            -P ${PROJECT_SOURCE_DIR}/cmake/embed_files.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/embed_files.cmake
    COMMENT "Embedding the data objects of ${name}"
    VERBATIM)
  target_sources(${name} PRIVATE ${out})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC vt_datawindow)
endfunction()

function(vantorel_deliverables_registration target)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/generated)
  set(includes "")
  set(entries "")
  foreach(d IN LISTS VANTOREL_DELIVERABLES)
    string(APPEND includes "#include \"register_${d}.h\"\n")
    string(APPEND entries "        {\"${d}\", &register_${d}},\n")
  endforeach()
  file(WRITE ${dir}/deliverables.h.in
       "// Generated from VANTOREL_DELIVERABLES in the top CMakeLists.txt: do not edit.\n"
       "// The deliverables in library order, each with its register function.\n"
       "#pragma once\n\n#include <span>\n#include <string_view>\n\nnamespace vt {\n\n"
       "struct Deliverable {\n    std::string_view name;\n    void (*registerAll)();\n};\n\n"
       "// In library order: of two libraries holding a class or data object of one name, the earlier wins.\n"
       "std::span<const Deliverable> deliverables();\n\n"
       "// Registers every deliverable in library order and makes that order the data objects' search order.\n"
       "void registerDeliverables();\n\n}  // namespace vt\n")
  file(WRITE ${dir}/deliverables.cpp.in
       "// Generated from VANTOREL_DELIVERABLES in the top CMakeLists.txt: do not edit.\n"
       "#include \"deliverables.h\"\n\n#include <string>\n#include <vector>\n\n"
       "#include \"datawindow/definition.h\"\n${includes}\nnamespace vt {\n\n"
       "std::span<const Deliverable> deliverables() {\n    static const Deliverable list[] = {\n${entries}    };\n"
       "    return list;\n}\n\n"
       "void registerDeliverables() {\n    std::vector<std::string> order;\n"
       "    for (const Deliverable& d : deliverables()) {\n        d.registerAll();\n"
       "        order.emplace_back(d.name);\n    }\n    dw::setLibraryOrder(std::move(order));\n}\n\n"
       "}  // namespace vt\n")
  # Copied only when changed, so a new configure does not rebuild the host.
  configure_file(${dir}/deliverables.h.in ${dir}/deliverables.h COPYONLY)
  configure_file(${dir}/deliverables.cpp.in ${dir}/deliverables.cpp COPYONLY)
  target_sources(${target} PRIVATE ${dir}/deliverables.cpp)
  target_include_directories(${target} PUBLIC ${dir})
  target_link_libraries(${target} PUBLIC ${VANTOREL_DELIVERABLES} vt_datawindow)
endfunction()

# The screens larger than the office's 1366x768 that the checks of what the clerk sees run at once more.
set(VANTOREL_LARGER_SCREENS 1600x900 1920x1080 2560x1440)

# A test program: SQL runs it on both back-ends, SHARDS shares its tests out among that many entries.
# SCREENS (a test filter, "*" for all) runs those of its tests once more at each larger screen
# (SCREEN_SIZES, else VANTOREL_LARGER_SCREENS), on SQLite alone: a window's layout is the same on either
# back-end.
function(vantorel_test name)
  cmake_parse_arguments(A "SQL;QT" "SHARDS;FACE;SCREENS" "SOURCES;DEPS;LABELS;SCREEN_SIZES" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set(env "")
  if(A_QT)
    target_link_libraries(${name} PRIVATE vt_qtkit Qt6::Test)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  # A program that needs one Chinese family (tests/qtkit/test_faces.h) names it; it runs under it whatever
  # family the run asks for.
  if(A_FACE)
    list(APPEND env "VANTOREL_TEST_FACE=${A_FACE}")
  endif()
  target_link_libraries(${name} PRIVATE ${A_DEPS} vt_library_order GTest::gtest GTest::gtest_main)
  set(runs plain)
  if(A_SQL)
    target_link_libraries(${name} PRIVATE vt_testkit)
    set(runs sqlite postgresql)
  endif()
  foreach(db IN LISTS runs)
    set(run ${name})
    set(run_env ${env})
    if(db STREQUAL "plain")
      set(db "")
    else()
      set(run ${name}.${db})
      list(APPEND run_env "VANTOREL_TEST_DB=${db}")
    endif()
    _vantorel_test_entries(${name} ${run} "${run_env}" "${A_SHARDS}" "${db};${A_LABELS}")
  endforeach()
  if(A_SCREENS)
    set(sizes ${VANTOREL_LARGER_SCREENS})
    if(A_SCREEN_SIZES)
      set(sizes ${A_SCREEN_SIZES})
    endif()
    set(db "")
    if(A_SQL)
      set(db sqlite)
    endif()
    foreach(size IN LISTS sizes)
      set(run_env ${env} "VANTOREL_SCREEN_SIZE=${size}" "GTEST_FILTER=${A_SCREENS}")
      if(A_SQL)
        list(APPEND run_env "VANTOREL_TEST_DB=sqlite")
      endif()
      _vantorel_test_entries(${name} ${name}.${size} "${run_env}" "${A_SHARDS}" "${db};screens;${A_LABELS}")
    endforeach()
    # A filter that names no test (one renamed) would pass at every size without checking anything.
    get_property(entries DIRECTORY PROPERTY TESTS)
    list(FILTER entries INCLUDE REGEX "^${name}\\.[0-9]+x[0-9]+")
    set_tests_properties(${entries} PROPERTIES FAIL_REGULAR_EXPRESSION "Running 0 tests from")
  endif()
endfunction()

# The Chinese families a test program runs under once more (tests/qtkit/test_faces.h), beside its own run.
set(VANTOREL_FACE_RUNS wqy-microhei wqy-zenhei noto-sans noto-serif noto-mono uming ukai)

# Runs a test program (on SQLite when it is an SQL one) once more under each family of VANTOREL_FACE_RUNS
# alone, as <program>.<family>, label "faces-sweep"; a family the machine lacks skips unless
# VANTOREL_FACES_REQUIRED is set. FILTER (a test filter) runs only those of its tests.
function(vantorel_face_runs program)
  cmake_parse_arguments(A "" "FILTER" "" ${ARGN})
  foreach(face IN LISTS VANTOREL_FACE_RUNS)
    set(env "QT_QPA_PLATFORM=offscreen;VANTOREL_TEST_DB=sqlite;VANTOREL_TEST_FACE=${face};VANTOREL_TEST_FACE_OPTIONAL=1")
    if(A_FILTER)
      list(APPEND env "GTEST_FILTER=${A_FILTER}")
    endif()
    add_test(NAME ${program}.${face} COMMAND ${program})
    set_tests_properties(${program}.${face} PROPERTIES ENVIRONMENT "${env}" LABELS "faces-sweep")
    # A filter that names no test (one renamed) would pass under every family without checking anything.
    if(A_FILTER)
      set_tests_properties(${program}.${face} PROPERTIES FAIL_REGULAR_EXPRESSION "Running 0 tests from")
    endif()
  endforeach()
endfunction()

# The ctest entries of one run of a test program: one, or one per shard (<run>.1, <run>.2, ...).
function(_vantorel_test_entries program run run_env shards labels)
  list(REMOVE_ITEM labels "")
  set(entries ${run})
  set(shard_envs "${run_env}")
  if(shards)
    set(entries "")
    math(EXPR last "${shards} - 1")
    foreach(i RANGE ${last})
      math(EXPR n "${i} + 1")
      list(APPEND entries ${run}.${n})
    endforeach()
  endif()
  set(i 0)
  foreach(entry IN LISTS entries)
    add_test(NAME ${entry} COMMAND ${program})
    set(entry_env ${run_env})
    if(shards)
      list(APPEND entry_env "GTEST_TOTAL_SHARDS=${shards}" "GTEST_SHARD_INDEX=${i}")
      math(EXPR i "${i} + 1")
    endif()
    if(entry_env)
      set_tests_properties(${entry} PROPERTIES ENVIRONMENT "${entry_env}")
    endif()
    if(labels)
      set_tests_properties(${entry} PROPERTIES LABELS "${labels}")
    endif()
  endforeach()
endfunction()

# Stops the configure when libraries of the program link each other in a circle: every link between the
# runtime modules, the deliverables, the host's libraries and the test kits points one way.
function(vantorel_check_acyclic)
  _vantorel_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(t IN LISTS targets)
    _vantorel_visit(${t} "")
  endforeach()
endfunction()

function(_vantorel_targets_below dir out)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(s IN LISTS subdirs)
    _vantorel_targets_below(${s} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Depth-first along the links of the libraries; a library met again while its own links are being walked
# closes a circle.
function(_vantorel_visit t path)
  get_target_property(type ${t} TYPE)
  if(NOT type MATCHES "LIBRARY$")
    return()
  endif()
  get_property(state GLOBAL PROPERTY _vantorel_visit_${t})
  if(state STREQUAL "done")
    return()
  elseif(state STREQUAL "open")
    message(FATAL_ERROR "libraries link each other in a circle: ${path}${t}")
  endif()
  set_property(GLOBAL PROPERTY _vantorel_visit_${t} open)
  set(links "")
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direct ${t} LINK_LIBRARIES)
    if(direct)
      list(APPEND links ${direct})
    endif()
  endif()
  get_target_property(interface ${t} INTERFACE_LINK_LIBRARIES)
  if(interface)
    list(APPEND links ${interface})
  endif()
  list(REMOVE_DUPLICATES links)
  foreach(d IN LISTS links)
    if(TARGET ${d})
      get_target_property(imported ${d} IMPORTED)
      if(NOT imported)
        _vantorel_visit(${d} "${path}${t} -> ")
      endif()
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY _vantorel_visit_${t} done)
endfunction()

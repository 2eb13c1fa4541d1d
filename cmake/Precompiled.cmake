# Shared precompiled headers. Most of a translation unit's compile time goes into parsing the
# standard library, Qt and GoogleTest headers, so each kind of target reuses one header set
# compiled once: headless libraries, Qt libraries, headless tests and Qt tests. A header set is only
# usable by a target compiled with the same position-independence flag and the same definitions of
# the macros the headers look at (QT_NO_DEBUG, NDEBUG), which each donor shares with its users. A
# library found through pkg-config can bring a definition of its own (libpulse: -D_REENTRANT, which
# the C library's headers look at): a target linking one gets a donor of its kind that links the
# same libraries. Two single-source targets keep out on purpose (DISABLE_PRECOMPILE_HEADERS), as a
# header set of their own would cost more than it saves. Configure with -DKELVANE_PCH=OFF to build
# without them.
option(KELVANE_PCH "Build with shared precompiled headers" ON)

set(KELVANE_PCH_STD <algorithm> <array> <atomic> <cstdint> <cstring> <filesystem> <fstream>
    <functional> <map> <memory> <optional> <set> <sstream> <string> <string_view> <unordered_map>
    <utility> <vector>)
set(KELVANE_PCH_QT <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QVariant>
    <QtCore/QTimer> <QtGui/QFont> <QtGui/QPainter> <QtWidgets/QApplication>
    <QtWidgets/QCheckBox> <QtWidgets/QComboBox> <QtWidgets/QDialog> <QtWidgets/QGridLayout>
    <QtWidgets/QLabel> <QtWidgets/QLineEdit> <QtWidgets/QMainWindow> <QtWidgets/QMenu>
    <QtWidgets/QPushButton> <QtWidgets/QTableView> <QtWidgets/QWidget>)
set(KELVANE_PCH_TEST <gtest/gtest.h> <gmock/gmock.h>)

# Every target defined in dir and below.
function(_kelvane_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _kelvane_targets_below(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Whether target links, directly or through the project's own libraries, Qt Widgets (qt) or
# GoogleTest (gtest). Results are kept in global properties.
function(_kelvane_links target out_qt out_gtest)
  get_property(done GLOBAL PROPERTY _KELVANE_LINKS_${target} SET)
  if(done)
    get_property(r GLOBAL PROPERTY _KELVANE_LINKS_${target})
  else()
    set(r "")
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(libs ${target} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(libs ${target} LINK_LIBRARIES)
      get_target_property(ilibs ${target} INTERFACE_LINK_LIBRARIES)
      list(APPEND libs ${ilibs})
    endif()
    foreach(lib IN LISTS libs)
      if(lib MATCHES "^Qt6::(Widgets|PrintSupport|Charts|DataVisualization|Test)$")
        list(APPEND r qt)
      elseif(lib MATCHES "^GTest::")
        list(APPEND r gtest)
      elseif(TARGET ${lib} AND NOT lib MATCHES "::")
        _kelvane_links(${lib} q g)
        if(q)
          list(APPEND r qt)
        endif()
        if(g)
          list(APPEND r gtest)
        endif()
      endif()
    endforeach()
    list(REMOVE_DUPLICATES r)
    set_property(GLOBAL PROPERTY _KELVANE_LINKS_${target} "${r}")
  endif()
  if("qt" IN_LIST r)
    set(${out_qt} TRUE PARENT_SCOPE)
  else()
    set(${out_qt} FALSE PARENT_SCOPE)
  endif()
  if("gtest" IN_LIST r)
    set(${out_gtest} TRUE PARENT_SCOPE)
  else()
    set(${out_gtest} FALSE PARENT_SCOPE)
  endif()
endfunction()

# g++ 12 drops the `#pragma GCC diagnostic` lines of the headers it reads from a precompiled header,
# among them libstdc++'s own silencing of -Warray-bounds, -Wstringop-overflow and
# -Wstringop-overread for the copies in <bits/char_traits.h>: moving a short std::string then draws
# those warnings, wrongly, in code that uses a shared header set and nowhere else. Where a small
# check finds the compiler doing so, the targets using a header set go without these three
# warnings (a build with -DKELVANE_PCH=OFF keeps them).
function(_kelvane_pch_pragma_check)
  set(flags "")
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    if(NOT DEFINED KELVANE_PCH_DROPS_PRAGMAS)
      set(dir ${CMAKE_BINARY_DIR}/CMakeFiles/kelvane_pch_pragma_check)
      file(WRITE ${dir}/check.h "#pragma GCC diagnostic push\n#pragma GCC diagnostic ignored \"-Warray-bounds\"\n"
                                "inline int At(const int* p, int i) { return p[i]; }\n#pragma GCC diagnostic pop\n")
      file(WRITE ${dir}/use.cpp "int a[4];\nint F() { return At(a, 7); }\n")
      execute_process(COMMAND ${CMAKE_CXX_COMPILER} -O2 -Warray-bounds -x c++-header check.h -o check.h.gch
                      WORKING_DIRECTORY ${dir} RESULT_VARIABLE made OUTPUT_QUIET ERROR_QUIET)
      execute_process(COMMAND ${CMAKE_CXX_COMPILER} -O2 -Werror=array-bounds -Winvalid-pch -include check.h
                              -c use.cpp -o use.o
                      WORKING_DIRECTORY ${dir} RESULT_VARIABLE used OUTPUT_QUIET ERROR_QUIET)
      set(drops OFF)
      if(made EQUAL 0 AND NOT used EQUAL 0)
        set(drops ON)
      endif()
      set(KELVANE_PCH_DROPS_PRAGMAS ${drops} CACHE INTERNAL "The compiler drops diagnostic pragmas read from a precompiled header")
    endif()
    if(KELVANE_PCH_DROPS_PRAGMAS)
      set(flags -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
    endif()
  endif()
  set(KELVANE_PCH_WARNING_FLAGS ${flags} PARENT_SCOPE)
endfunction()

# The imported libraries, other than Qt and GoogleTest (which the donors link themselves), that
# bring compile definitions or options, among libs and what they pass on to their users.
function(_kelvane_flag_libs libs out)
  set(r "")
  foreach(lib IN LISTS libs)
    # A private link of a static library ($<LINK_ONLY:...>) passes on no compile flags.
    if(NOT TARGET "${lib}" OR lib MATCHES "^(Qt6|GTest)::")
      continue()
    endif()
    get_property(done GLOBAL PROPERTY _KELVANE_FLAG_LIBS_${lib} SET)
    if(NOT done)
      set_property(GLOBAL PROPERTY _KELVANE_FLAG_LIBS_${lib} "") # ends a loop of links
      set(found "")
      get_target_property(imported ${lib} IMPORTED)
      if(imported)
        get_target_property(defs ${lib} INTERFACE_COMPILE_DEFINITIONS)
        get_target_property(opts ${lib} INTERFACE_COMPILE_OPTIONS)
        if(defs OR opts)
          list(APPEND found ${lib})
        endif()
      endif()
      get_target_property(passed ${lib} INTERFACE_LINK_LIBRARIES)
      if(passed)
        _kelvane_flag_libs("${passed}" more)
        list(APPEND found ${more})
      endif()
      set_property(GLOBAL PROPERTY _KELVANE_FLAG_LIBS_${lib} "${found}")
    endif()
    get_property(found GLOBAL PROPERTY _KELVANE_FLAG_LIBS_${lib})
    list(APPEND r ${found})
  endforeach()
  list(REMOVE_DUPLICATES r)
  list(SORT r)
  set(${out} "${r}" PARENT_SCOPE)
endfunction()

# The donor of a kind (std, qt, test or qttest) whose header set is built with the compile flags
# of the imported libraries libs; made the first time it is asked for.
function(_kelvane_pch_donor kind libs out)
  set(donor kelvane_pch_${kind})
  if(libs)
    string(MAKE_C_IDENTIFIER "${libs}" suffix)
    string(TOLOWER "${donor}_${suffix}" donor)
  endif()
  set(${out} ${donor} PARENT_SCOPE)
  if(TARGET ${donor})
    return()
  endif()
  set(stub ${CMAKE_BINARY_DIR}/kelvane_pch_stub.cpp)
  # Written only when its text changes, so that configuring again compiles nothing.
  file(CONFIGURE OUTPUT ${stub} CONTENT "int main() { return 0; }\n")
  if(kind MATCHES "test")
    add_executable(${donor} ${stub})
    target_link_libraries(${donor} PRIVATE GTest::gtest GTest::gmock)
    target_compile_options(${donor} PRIVATE ${KELVANE_TEST_OPTIMISE})
  else()
    add_library(${donor} STATIC ${stub})
  endif()
  set(headers ${KELVANE_PCH_STD})
  if(kind MATCHES "qt")
    target_link_libraries(${donor} PRIVATE Qt6::Widgets)
    list(APPEND headers ${KELVANE_PCH_QT})
  endif()
  if(kind MATCHES "test")
    list(APPEND headers ${KELVANE_PCH_TEST})
  endif()
  target_link_libraries(${donor} PRIVATE ${libs})
  target_precompile_headers(${donor} PRIVATE ${headers})
  set_target_properties(${donor} PROPERTIES AUTOMOC OFF EXCLUDE_FROM_ALL OFF)
endfunction()

function(kelvane_precompile_headers)
  if(NOT KELVANE_PCH)
    return()
  endif()
  _kelvane_pch_pragma_check()
  # The four header sets are built whether or not a target asks for them.
  foreach(kind std qt)
    _kelvane_pch_donor(${kind} "" donor)
  endforeach()
  if(KELVANE_TESTS)
    foreach(kind test qttest)
      _kelvane_pch_donor(${kind} "" donor)
    endforeach()
  endif()

  _kelvane_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(t IN LISTS targets)
    if(t MATCHES "^kelvane_pch_")
      continue()
    endif()
    get_target_property(type ${t} TYPE)
    get_target_property(visibility ${t} CXX_VISIBILITY_PRESET)
    get_target_property(own ${t} PRECOMPILE_HEADERS)
    get_target_property(options ${t} COMPILE_OPTIONS)
    get_target_property(disabled ${t} DISABLE_PRECOMPILE_HEADERS)
    # A target compiled at its own optimisation level (the engine, the exact calculator) keeps its
    # own headers: clang refuses a header set built at another level.
    if(options MATCHES "(^|;)-O[0-3sz]?(;|$)")
      continue()
    endif()
    if(own OR visibility OR disabled OR NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    _kelvane_links(${t} qt gtest)
    if(type STREQUAL "EXECUTABLE")
      # Only the test programs share the tests' header sets: they are compiled at their level.
      if(NOT gtest OR NOT KELVANE_TESTS OR NOT KELVANE_TEST_OPTIMISE IN_LIST options)
        continue()
      endif()
      set(kind test)
    elseif(gtest)
      continue()
    else()
      set(kind std)
    endif()
    if(qt AND kind STREQUAL "std")
      set(kind qt)
    elseif(qt)
      set(kind qttest)
    endif()
    get_target_property(links ${t} LINK_LIBRARIES)
    _kelvane_flag_libs("${links}" libs)
    _kelvane_pch_donor(${kind} "${libs}" donor)
    target_precompile_headers(${t} REUSE_FROM ${donor})
    if(KELVANE_PCH_WARNING_FLAGS)
      target_compile_options(${t} PRIVATE ${KELVANE_PCH_WARNING_FLAGS})
    endif()
  endforeach()
endfunction()

# The line check's own cases: small source trees with their link graphs, each run through
# checkline.cmake, which must pass the sound one and name the fault of each other.
# Run by CTest: cmake -DCHECK=<checkline.cmake> -DSCRATCH=<folder> -P checkline_test.cmake
cmake_minimum_required(VERSION 3.25)
set(failures "")

# One case: FILES is a list of path=include[,include...] ("-" for none), LINKS of lib=link[,link...];
# every library's folder is its name, every file .h or .cpp; a path tests/<folder>/... is a file of
# the test program of that folder. EXPECT is "" for a pass, else a text the check's message must
# hold. Further arguments are test programs, program@folder=link[,link...], each made of the .cpp
# files of its folder (program@folder+=... runs the whole program).
function(check_case name files links expect)
    set(root ${SCRATCH}/${name})
    file(REMOVE_RECURSE ${root} ${root}.tests)
    set(graph "")
    set(libraries "")
    foreach(entry IN LISTS links)
        string(REPLACE "=" ";" parts "${entry}")
        list(GET parts 0 lib)
        list(LENGTH parts n)
        set(deps "")
        if(n GREATER 1)
            list(GET parts 1 deps)
            string(REPLACE "," ";" deps "${deps}")
        endif()
        list(APPEND libraries ${lib})
        string(APPEND graph "set(LIB_${lib}_DIR \"${root}/${lib}\")\nset(LIB_${lib}_LINKS \"${deps}\")\n")
        set(FILES_${lib} "")
    endforeach()
    foreach(entry IN LISTS files)
        string(REPLACE "=" ";" parts "${entry}")
        list(GET parts 0 path)
        list(GET parts 1 includes)
        set(text "")
        if(NOT includes STREQUAL "-")
            string(REPLACE "," ";" includes "${includes}")
            foreach(included IN LISTS includes)
                string(APPEND text "#include \"${included}\"\n")
            endforeach()
        endif()
        if(path MATCHES "^tests/")
            string(REGEX REPLACE "^tests/" "" path ${path})
            file(WRITE ${root}.tests/${path} "${text}")
            if(path MATCHES "\\.cpp$")
                get_filename_component(folder ${path} DIRECTORY)
                list(APPEND TESTFILES_${folder} ${root}.tests/${path})
            endif()
            continue()
        endif()
        file(WRITE ${root}/${path} "${text}")
        string(REGEX REPLACE "/.*" "" lib ${path})
        if(path MATCHES "\\.cpp$")
            list(APPEND FILES_${lib} ${root}/${path})
        endif()
    endforeach()
    foreach(lib IN LISTS libraries)
        string(APPEND graph "set(LIB_${lib}_FILES \"${FILES_${lib}}\")\nset(LIB_${lib}_MULTIPLICITY \"\")\n")
    endforeach()
    file(WRITE ${root}/graph.cmake "set(LIBRARIES \"${libraries}\")\n${graph}")
    set(tests "")
    set(testgraph "")
    foreach(entry IN LISTS ARGN)
        string(REGEX MATCH "^([^@]+)@([^=+]+)(\\+?)=(.*)$" matched "${entry}")
        set(program ${CMAKE_MATCH_1})
        set(folder ${CMAKE_MATCH_2})
        set(whole ${CMAKE_MATCH_3})
        string(REPLACE "," ";" testlinks "${CMAKE_MATCH_4}")
        list(APPEND tests ${program})
        string(APPEND testgraph "set(TEST_${program}_DIR \"${root}.tests/${folder}\")\n"
               "set(TEST_${program}_FILES \"${TESTFILES_${folder}}\")\n"
               "set(TEST_${program}_LINKS \"${testlinks}\")\nset(TEST_${program}_WHOLE \"${whole}\")\n")
    endforeach()
    file(WRITE ${root}/testgraph.cmake "set(TESTS \"${tests}\")\n${testgraph}")
    execute_process(COMMAND ${CMAKE_COMMAND} -DGRAPH=${root}/graph.cmake -DTEST_GRAPH=${root}/testgraph.cmake
                            -DTESTS_ROOT=${root}.tests -DTOP=top -DSOURCES=${root} -P ${CHECK}
                    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
    string(REGEX REPLACE "[ \t\r\n]+" " " said "${out}${err}")
    if(expect STREQUAL "")
        if(NOT result EQUAL 0)
            set(failures "${failures}\n  ${name}: should pass, but: ${said}" PARENT_SCOPE)
        endif()
    elseif(result EQUAL 0)
        set(failures "${failures}\n  ${name}: should fail naming \"${expect}\", but passed" PARENT_SCOPE)
    else()
        string(FIND "${said}" "${expect}" at)
        if(at EQUAL -1)
            set(failures "${failures}\n  ${name}: should name \"${expect}\", but said: ${said}" PARENT_SCOPE)
        endif()
    endif()
endfunction()

# A program made of two states, a base below a top: the sound form.
set(links "common=" "program=common" "base=program" "top=base,program")
set(sound
    "common/text.cpp=-" "program/program.h=base/state.h,top/state.h"
    "base/state.h=common/text.h" "base/state.cpp=base/state.h" "base/money.h=base/state.h"
    "base/money.cpp=base/money.h" "top/state.h=-" "top/state.cpp=top/state.h,base/money.h")
check_case(sound "${sound};common/text.h=-" "${links}" "")

# A state that includes a header of its own library's: the header is not the program's.
check_case(state_reaches_its_library
    "${sound};common/text.h=-;top/types.h=-;top/state.h=top/types.h" "${links}"
    "top/state.h (library program) includes top/types.h of top, which program does not link")

# An include that goes up through a header a state includes: the header stays its library's.
check_case(upward_through_a_state_header
    "${sound};common/text.h=-;top/types.h=-;top/state.h=top/types.h;base/money.cpp=base/money.h,top/types.h"
    "${links}" "base/money.cpp (library base) includes top/types.h of top, which base does not link")

# A state.h includes the state of a library above its own library (a state includes another's).
check_case(state_includes_a_header_above
    "${sound};common/text.h=-;top/rules.h=-;base/state.h=top/rules.h" "${links}"
    "base/state.h (library program) includes top/rules.h of top, which program does not link")

# A test program of the base, on a rig header of the tests that the program's own tests share: the
# sound form links the base and below and takes their headers only.
set(rig "tests/common/rig.h=program/program.h" "top/build.h=-" "top/build.cpp=top/build.h")
set(tested "tests/base/money_test.cpp=../common/rig.h,base/money.h" "tests/top/build_test.cpp=../common/rig.h,top/build.h")
check_case(tests_keep_to_the_line "${sound};common/text.h=-;${rig};${tested}" "${links}" ""
    "base_tests@base=base,program,common" "top_tests@top=top,base")

# A test of the base that links the top: it reaches above its library like a library would.
check_case(test_links_above "${sound};common/text.h=-;${rig};${tested}" "${links}"
    "test program base_tests (tests/base) links top, which is above base"
    "base_tests@base=base,top" "top_tests@top=top,base")

# A test of the base that includes a header of the top through a test header of its own.
check_case(test_includes_above
    "${sound};common/text.h=-;${rig};${tested};tests/base/roads.h=top/build.h;tests/base/road_test.cpp=roads.h"
    "${links}" "tests/base/roads.h (test program base_tests) takes top/build.h of top, which is above base"
    "base_tests@base=base")

# The same test program, said to run the whole program: only the top's test folder may say so, so
# the roads from the top stand there.
check_case(whole_program_test
    "${sound};common/text.h=-;${rig};${tested};tests/base/roads.h=top/build.h;tests/base/road_test.cpp=roads.h"
    "${links}" "test program base_tests (tests/base) says it runs the whole program (PRW_WHOLE_PROGRAM)"
    "base_tests@base+=base,top")
# The base's roads in a folder under the top's: held to the top's line, which they keep.
check_case(roads_under_the_top
    "${sound};common/text.h=-;${rig};${tested};tests/top/base/roads.h=top/build.h;tests/top/base/road_test.cpp=roads.h"
    "${links}" "" "base_tests@base=base,program,common" "top_base_tests@top/base=top,base")
# A test of the top that takes a file of a program (no library's): only when it says it runs the
# whole program.
set(command_file "cmd/listing.h=-" "tests/top/listing_test.cpp=cmd/listing.h,top/build.h")
check_case(program_file_whole
    "${sound};common/text.h=-;${rig};${tested};${command_file}" "${links}" "" "top_tests@top+=top,base")
check_case(program_file_unsaid
    "${sound};common/text.h=-;${rig};${tested};${command_file}" "${links}"
    "tests/top/listing_test.cpp (test program top_tests) takes cmd/listing.h, a file of a program, not of a library below top"
    "top_tests@top=top,base")

# The wizard's pages stay its own: a library above it asks them through a header that names no page.
set(wizard_links "common=" "program=common" "wizard=program" "top=wizard,program")
set(wizard_tree
    "common/text.cpp=-" "common/text.h=-" "program/program.h=common/text.h" "wizard/stopspage.h=-" "wizard/wizardpage.h=-"
    "wizard/pages.h=wizard/stopspage.h,wizard/wizardpage.h,wizard/showing.h" "wizard/pages.cpp=wizard/pages.h,program/program.h"
    "wizard/showing.h=-" "wizard/showing.cpp=wizard/showing.h,wizard/pages.h,program/program.h")
check_case(pages_asked_through_their_header
    "${wizard_tree};top/start.cpp=wizard/showing.h,program/program.h" "${wizard_links}" "")
check_case(a_page_header_outside_the_wizard
    "${wizard_tree};top/start.cpp=wizard/stopspage.h,program/program.h" "${wizard_links}"
    "top/start.cpp includes the wizard's page header wizard/stopspage.h")
check_case(the_pages_header_outside_the_wizard
    "${wizard_tree};top/start.cpp=wizard/pages.h,program/program.h" "${wizard_links}"
    "top/start.cpp includes the wizard's page header wizard/pages.h")
# The pages' workings stay the wizard's as well: its files reach them, a library above does not.
check_case(workings_inside_the_wizard
    "${wizard_tree};wizard/workings.h=-;wizard/preview.cpp=wizard/workings.h,program/program.h;top/start.cpp=wizard/showing.h,program/program.h"
    "${wizard_links}" "")
check_case(workings_outside_the_wizard
    "${wizard_tree};wizard/workings.h=-;top/start.cpp=wizard/workings.h,program/program.h" "${wizard_links}"
    "top/start.cpp includes the wizard's workings wizard/workings.h")

if(failures)
    message(FATAL_ERROR "The line check misjudged:${failures}")
endif()
message(STATUS "The line check passes the sound tree and names each fault")

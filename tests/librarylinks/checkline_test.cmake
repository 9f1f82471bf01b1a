# The line check's own cases: small source trees with their link graphs, each run through
# checkline.cmake, which must pass the sound one and name the fault of each other.
# Run by CTest: cmake -DCHECK=<checkline.cmake> -DSCRATCH=<folder> -P checkline_test.cmake
cmake_minimum_required(VERSION 3.25)
set(failures "")

# One case: FILES is a list of path=include[,include...] ("-" for none), LINKS of lib=link[,link...];
# every library's folder is its name, every file .h or .cpp. EXPECT is "" for a pass, else a text
# the check's message must hold.
function(check_case name files links expect)
    set(root ${SCRATCH}/${name})
    file(REMOVE_RECURSE ${root})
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
    execute_process(COMMAND ${CMAKE_COMMAND} -DGRAPH=${root}/graph.cmake -DSOURCES=${root} -P ${CHECK}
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

if(failures)
    message(FATAL_ERROR "The line check misjudged:${failures}")
endif()
message(STATUS "The line check passes the sound tree and names each fault")

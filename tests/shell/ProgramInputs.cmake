# Run by ctest (cmake -P) in a Ninja build folder: everything the "program" target builds or reads, which a first
# start builds alone, holds the program, the service library and the guide's PDF, and nothing of the tests, the
# benchmarks or the tools the program does not start.
# In: NINJA, BUILD_DIR, SOURCE_DIR.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${NINJA} -C ${BUILD_DIR} -t inputs program
    OUTPUT_VARIABLE inputs ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "ninja could not list the inputs of the target program: ${errors}")
endif()
string(REPLACE "\n" ";" inputs "${inputs}")

# The commands that build it: the program is linked, the service library and its resources are put beside it and
# the guide's PDF is made (ninja lists every command, built already or not).
execute_process(COMMAND ${NINJA} -C ${BUILD_DIR} -t commands program
    OUTPUT_VARIABLE commands ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "ninja could not list the commands of the target program: ${errors}")
endif()
foreach(needed "-o shell/vantrel " "/service/libcorbelin.so" "/service/libcorbelinhttp.so"
        "/service/CorbelinResources.rcc"
        "/shell/Vantrel User Guide.pdf")
    string(FIND "${commands}" "${needed}" at)
    if(at LESS 0)
        message(SEND_ERROR "no command of the target program names ${needed}")
    endif()
endforeach()

# A path relative to the build folder or the tree, either of which ninja may name in full (the build folder first:
# it may lie inside the tree).
get_filename_component(buildDir "${BUILD_DIR}" ABSOLUTE)
get_filename_component(sourceDir "${SOURCE_DIR}" ABSOLUTE)
foreach(input IN LISTS inputs)
    set(path "${input}")
    foreach(root "${buildDir}" "${sourceDir}")
        string(LENGTH "${root}/" rootLength)
        string(FIND "${path}" "${root}/" at)
        if(at EQUAL 0)
            string(SUBSTRING "${path}" ${rootLength} -1 path)
        endif()
    endforeach()
    if(path MATCHES "^(tests|bench)/" OR path MATCHES "^tools/parse/parse$" OR path MATCHES "vt_write_schema_scripts$")
        message(SEND_ERROR "the target program builds or reads ${input}, which the program does not need")
    endif()
endforeach()

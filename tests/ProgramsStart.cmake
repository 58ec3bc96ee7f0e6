# Every program the build links starts: the loader maps and relocates it and hands over to its main. A linker
# that lays a program out wrongly makes one that the loader refuses, and whether it does may hang on nothing
# more than the lengths of its code and paths; this test fails as that, rather than as whatever test the
# program was to run. Included last, once every folder has made its programs.

# The programs without a harmless question of their own are asked a wrong one, which their main answers with
# its own refusal: the status it answers with shows that it started.
set(quillmere_start_answers
  "x11-test-client 2 --size"
  "copy_probe 2"
  "bus-stranger 2 --unknown"
  "quillmere-manual 2"
  "quillmere-icon 2"
  "quillmere-app 2 --scenario")

function(quillmere_programs_in folder out)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  set(programs "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND programs ${target})
    endif()
  endforeach()
  foreach(inner IN LISTS folders)
    quillmere_programs_in(${inner} inner_programs)
    list(APPEND programs ${inner_programs})
  endforeach()
  set(${out} ${programs} PARENT_SCOPE)
endfunction()

# One line a program: the status its answer exits with, its path, the words it is started with.
function(quillmere_start_line target out)
  foreach(answer IN LISTS quillmere_start_answers)
    string(REPLACE " " ";" words "${answer}")
    list(POP_FRONT words name status)
    if(name STREQUAL target)
      string(JOIN " " arguments ${words})
      set(${out} "${status} $<TARGET_FILE:${target}> ${arguments}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  if(target MATCHES "_tests$")
    set(${out} "0 $<TARGET_FILE:${target}> --gtest_list_tests" PARENT_SCOPE)
  elseif(target MATCHES "^quillmere(-dev)?$")
    set(${out} "0 $<TARGET_FILE:${target}> --version" PARENT_SCOPE)
  elseif(target MATCHES "_bench$")
    set(${out} "0 $<TARGET_FILE:${target}> --benchmark_list_tests" PARENT_SCOPE)
  elseif(target MATCHES "^fuzz_")
    set(${out} "0 $<TARGET_FILE:${target}> -help=1" PARENT_SCOPE)
  else()
    message(FATAL_ERROR "The program ${target} says not how it is started harmlessly: give it a line in "
                        "quillmere_start_answers (tests/ProgramsStart.cmake)")
  endif()
endfunction()

quillmere_programs_in(${PROJECT_SOURCE_DIR} quillmere_programs)
set(quillmere_start_lines "")
foreach(program IN LISTS quillmere_programs)
  quillmere_start_line(${program} line)
  string(APPEND quillmere_start_lines "${line}\n")
endforeach()
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/programs-start.txt CONTENT "${quillmere_start_lines}")
add_test(NAME programs_start COMMAND ${PROJECT_SOURCE_DIR}/tests/scripts/check-programs-start
         ${PROJECT_BINARY_DIR}/programs-start.txt)

# Fails when a file of an area of core includes a header of an area above it.
# ROOT: src/core; AREAS: the areas from the bottom up, separated by "|",
# each a list of folders separated by blanks (folders of one area may
# include each other).
string(REPLACE "|" ";" AREAS "${AREAS}")
set(rank 0)
foreach(area ${AREAS})
  string(REPLACE " " ";" folders "${area}")
  foreach(folder ${folders})
    set(rank_${folder} ${rank})
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()

set(violations "")
foreach(area ${AREAS})
  string(REPLACE " " ";" folders "${area}")
  foreach(folder ${folders})
    file(GLOB_RECURSE files ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
    foreach(file ${files})
      file(STRINGS ${file} includes REGEX "^#include \"core/[a-z_]+/")
      foreach(line ${includes})
        string(REGEX REPLACE "^#include \"core/([a-z_]+)/.*" "\\1" target "${line}")
        if(DEFINED rank_${target} AND rank_${target} GREATER rank_${folder})
          string(APPEND violations "\n  ${file}: ${line}")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "An area of core includes an area above it:${violations}")
endif()

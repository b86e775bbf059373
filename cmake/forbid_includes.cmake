# Fails when a source or header under DIRS includes, in quotes or in angle brackets, a header
# whose name begins with one of FORBIDDEN (a folder under src/ such as "database/", or a header
# such as "sqlite3.h"), so that a layer cannot come to use what it must not know. A header in one
# of the layer's own folders is its own: "database/access/" stays open to a layer that refuses
# the rest of "database/".
# Called as: cmake -DROOT=... -DDIRS=a;b -DFORBIDDEN=x/;y.h -DLAYER=name -P forbid_includes.cmake
cmake_minimum_required(VERSION 3.25)
set(bad)
foreach(d IN LISTS DIRS)
  file(GLOB files ${ROOT}/${d}/*.h ${ROOT}/${d}/*.cpp)
  foreach(f IN LISTS files)
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*$" "\\1" header "${line}")
      get_filename_component(folder "${header}" DIRECTORY)
      if(folder IN_LIST DIRS)
        continue()
      endif()
      foreach(prefix IN LISTS FORBIDDEN)
        string(FIND "${header}" "${prefix}" at)
        if(at EQUAL 0)
          file(RELATIVE_PATH rel ${ROOT} ${f})
          list(APPEND bad "${rel}: ${line}")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n  " shown)
  list(JOIN FORBIDDEN ", " refused)
  message(FATAL_ERROR "${LAYER} must not include ${refused}:\n  ${shown}")
endif()

# cmake -DMODEL_DIR=<src/model> -P CheckModelPaths.cmake
# Fails, naming the file and line, when the model passes a path through a
# narrow string on its way to the system. On Windows a narrow path is in the
# ANSI code page, so a game folder under a user name in Hangul could then not
# be opened or written. Paths stay std::filesystem::path down to the platform
# files (FileSystem<Platform>.cpp), which alone may take a path's c_str():
# on POSIX that is the native byte string, on Windows the wide one.
cmake_minimum_required(VERSION 3.25)
get_filename_component(MODEL_DIR "${MODEL_DIR}" ABSOLUTE)

# rule(<where> <regex> <why> [<second regex the same line must also match>])
# where: all (every file), shared (all but the platform files), platform.
set(rule_count 0)
macro(rule where regex why)
  set(rule_${rule_count}_where "${where}")
  set(rule_${rule_count}_regex "${regex}")
  set(rule_${rule_count}_why "${why}")
  set(rule_${rule_count}_also "${ARGN}")
  math(EXPR rule_count "${rule_count} + 1")
endmacro()

set(io_call "(^|[^A-Za-z0-9_])(open|_wopen|fopen|_wfopen|opendir|stat|lstat|rename|link|unlink|mkdir|rmdir|CreateFile[AW]?|MoveFileEx[AW]?|DeleteFile[AW]?|CreateDirectory[AW]?|RemoveDirectory[AW]?|FindFirstFile[A-Za-z]*|CreateHardLink[AW]?)[ \t]*[(]")

rule(all "(^|[^A-Za-z0-9_])(fopen|fopen_s|freopen)[ \t]*[(]"
     "fopen() takes a narrow path; open through platform:: with a std::filesystem::path")
rule(all "std::FILE|(^|[^A-Za-z0-9_])FILE[ \t]*[*]"
     "a C FILE* is opened by a narrow path; open through platform:: with a std::filesystem::path")
rule(all "std::(basic_)?[io]?fstream|std::(basic_)?filebuf"
     "file streams are no part of the model; read and write through platform::")
rule(all "[.]string[(][)][ \t]*[.]c_str[(][)]"
     "path.string().c_str() is the ANSI code page on Windows; pass the std::filesystem::path")
rule(all "(CreateFile|MoveFileEx|MoveFile|DeleteFile|CreateDirectory|RemoveDirectory|FindFirstFile|FindNextFile|GetFileAttributes|GetFileAttributesEx|SetFileAttributes|CreateHardLink|ReplaceFile|CopyFile|GetFullPathName|GetTempFileName|LoadLibrary)A[ \t]*[(]"
     "an ANSI (...A) Windows call takes a narrow path; call the wide (...W) one")
rule(shared "[.](generic_)?string[(][)]"
     "path.string() is the ANSI code page on Windows; keep the path, or use PathText(path) for text")
rule(shared "[.]c_str[(][)]"
     "only the platform files take a path's c_str(); pass the std::filesystem::path")
rule(platform "[.](generic_)?string[(][)]"
     "path.string() in a file-system call is the ANSI code page on Windows; pass the native path"
     "${io_call}")

string(ASCII 1 open_bracket)
string(ASCII 2 close_bracket)
string(ASCII 3 semicolon)
string(ASCII 4 backslash)

file(GLOB_RECURSE files "${MODEL_DIR}/*.h" "${MODEL_DIR}/*.cpp")
list(SORT files)
set(violations "")
math(EXPR last_rule "${rule_count} - 1")
foreach(file IN LISTS files)
  get_filename_component(name "${file}" NAME)
  if(name MATCHES "^FileSystem[A-Z][A-Za-z0-9]*[.]cpp$")
    set(kind platform)
  else()
    set(kind shared)
  endif()
  # One list element per line, empty lines included, so that the numbers
  # are right: brackets, semicolons and backslashes would split or join
  # elements, so they stand in as control characters until a line is shown.
  file(READ "${file}" content)
  string(REPLACE "[" "${open_bracket}" content "${content}")
  string(REPLACE "]" "${close_bracket}" content "${content}")
  string(REPLACE ";" "${semicolon}" content "${content}")
  string(REPLACE "\\" "${backslash}" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    string(REGEX REPLACE "//.*$" "" code "${line}")   # what a comment says is not code
    foreach(i RANGE ${last_rule})
      if(NOT rule_${i}_where STREQUAL "all" AND NOT rule_${i}_where STREQUAL kind)
        continue()
      endif()
      if(NOT code MATCHES "${rule_${i}_regex}")
        continue()
      endif()
      if(NOT rule_${i}_also STREQUAL "" AND NOT code MATCHES "${rule_${i}_also}")
        continue()
      endif()
      file(RELATIVE_PATH shown "${MODEL_DIR}" "${file}")
      string(STRIP "${code}" code)
      string(REPLACE "${open_bracket}" "[" code "${code}")
      string(REPLACE "${close_bracket}" "]" code "${code}")
      string(REPLACE "${semicolon}" ";" code "${code}")
      string(REPLACE "${backslash}" "\\" code "${code}")
      string(APPEND violations "  ${shown}:${number}: ${rule_${i}_why}\n      ${code}\n")
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "Narrow paths in the model:\n${violations}")
endif()
message(STATUS "Every path in the model stays a std::filesystem::path down to the system call.")

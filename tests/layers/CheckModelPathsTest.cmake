# cmake -DCHECK_SCRIPT=<CheckModelPaths.cmake> -DWORK_DIR=<scratch> -P CheckModelPathsTest.cmake
# The narrow-path check against model folders of one file each: every narrow
# way to a file is named with its file and line, and what the model does
# instead (paths, PathText, the platform files' own c_str()) passes.
cmake_minimum_required(VERSION 3.25)

set(failures "")
set(case_number 0)

# check_case(<file name> <expected: "" to pass, else text the failure names> <content>)
function(check_case name expected content)
  math(EXPR number "${case_number} + 1")
  set(case_number ${number} PARENT_SCOPE)
  set(folder "${WORK_DIR}/case-${number}")
  file(REMOVE_RECURSE "${folder}")
  file(MAKE_DIRECTORY "${folder}")
  file(WRITE "${folder}/${name}" "${content}\n")
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DMODEL_DIR=${folder}" -P "${CHECK_SCRIPT}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(expected STREQUAL "")
    if(NOT result EQUAL 0)
      string(APPEND failures "  case ${number} (${name}) should pass:\n${content}\n${output}\n")
    endif()
  else()
    string(FIND "${output}" "${expected}" at)
    if(result EQUAL 0 OR at EQUAL -1)
      string(APPEND failures "  case ${number} (${name}) should fail naming \"${expected}\":\n${content}\n${output}\n")
    endif()
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

# Narrow ways to a file, in the shared model files.
check_case(Load.cpp "Load.cpp:1:" [[std::FILE* file = std::fopen(path.string().c_str(), "rb");]])
check_case(Load.cpp "Load.cpp:1:" [[auto file = fopen(name, "rb");]])
check_case(Load.cpp "Load.cpp:1:" [[std::ifstream in(path, std::ios::binary);]])
check_case(Load.cpp "Load.cpp:1:" [[std::ofstream out(path);]])
check_case(Load.cpp "Load.cpp:1:" [[errorText = "cannot read " + path.string() + ": " + reason;]])
check_case(Load.cpp "Load.cpp:1:" [[const int fd = ::open(path.c_str(), O_RDONLY);]])
check_case(Load.h "Load.h:1:" [[using FilePtr = std::unique_ptr<std::FILE, FileCloser>;]])
check_case(Load.cpp "Load.cpp:1:" [[const HANDLE file = ::CreateFileA(name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);]])
# The line named is the right one, past empty lines, brackets, semicolons and backslashes.
check_case(Load.cpp "Load.cpp:5:" "bytes[0] = 1; text += '\\\\';\n\n// a comment [\nrest.assign(bytes.begin() + 3, bytes.end());\nReadWholeFile(path.string(), 0, bytes, error);")
# In the platform files too, a narrow path never reaches a system call.
check_case(FileSystemPosix.cpp "FileSystemPosix.cpp:1:" [[const int fd = ::open(path.string().c_str(), O_RDONLY);]])
check_case(FileSystemPosix.cpp "FileSystemPosix.cpp:1:" [[if (::rename(from.string().data(), to.c_str()) == 0)]])
check_case(FileSystemWindows.cpp "FileSystemWindows.cpp:1:" [[std::FILE* file = _wfopen(path.c_str(), L"rb");]])
check_case(FileSystemWindows.cpp "FileSystemWindows.cpp:1:" [[::DeleteFileW(fs::path(path.string()).c_str());]])
check_case(FileSystemWindows.cpp "FileSystemWindows.cpp:1:" [[return ::MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING);]])

# What the model does instead.
check_case(Load.cpp "" [[errorText = PathText(path) + ": " + reason;]])
check_case(Load.cpp "" [[platform::ReadRegularFile(folder / PathFromText(entry.name), kMaxSaveFileSize, false, bytes, facts, error);]])
check_case(Load.cpp "" [[// never fopen(path.string().c_str()): that is the ANSI code page on Windows]])
check_case(Load.cpp "" [[const std::string content = text.str(); const auto reopen = [](int x) { return x; };]])
check_case(Load.h "" [[ReadStatus ReadRegularFile(const fs::path& path, std::size_t maxSize, FileFacts& facts);]])
check_case(FileSystemPosix.cpp "" [[fd = ::open(path.c_str(), flags);]])
check_case(FileSystemPosix.cpp "" [[errorText = "cannot create " + path.string() + " (" + SystemError(error) + ")";]])
check_case(FileSystemWindows.cpp "" [[return ::CreateFileW(Native(path).c_str(), access, share, nullptr, disposition, flags, nullptr);]])
check_case(FileSystemWindows.cpp "" [[constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;]])

file(REMOVE_RECURSE "${WORK_DIR}")
if(failures)
  message(FATAL_ERROR "The narrow-path check is wrong:\n${failures}")
endif()
message(STATUS "The narrow-path check names each narrow path and passes the model's own ways (${case_number} cases).")

# cmake -DSOURCE_DIR=... -P cmake/check_layers.cmake
cmake_minimum_required(VERSION 3.20)
#
# Reads every file under SOURCE_DIR/src, in every folder, and fails with the
# file and the line of each include against the house's order:
#
# - Every file lies in a layer's folder (src/<layer>/, any depth), the
#   platform's contract (src/platform/*.h), the common pieces
#   (src/platform/common/), a back end's folder (src/platform/<name>/) or an
#   entry point's (src/app/<name>/).
# - Our own headers are named in quotes by their path from src/
#   ("platform/common/scaling.h"): never in angle brackets, never with `..`
#   or `.`, a backslash or an absolute path, never by a name that only makes
#   sense beside the including file. An include whose header is a macro
#   cannot be checked and is refused too.
# - A layer includes itself and what lies below it (cmake/layers.cmake), and
#   of the platform only the contract and the common pieces; the common pieces
#   include only the contract and each other; a back end includes those and
#   its own folder. Only the entry points (and the tests, which are not under
#   src/) include a back end's folder.
# - SDL, Windows and emscripten headers are named only in their back end and
#   the entry point of their machine; POSIX headers only in the back ends
#   that run on it and their entry points (the layers use platform/storage.h
#   and platform/pages.h).
include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)

# A machine's headers (patterns matched on the lower-cased name between < and
# >) and the places that may name them.
set(SIRELLE_MACHINES sdl win32 emscripten posix)
set(SIRELLE_MACHINE_sdl_NAME "SDL")
set(SIRELLE_MACHINE_sdl_PLACES platform/sdl app/linux)
set(SIRELLE_MACHINE_sdl_HEADERS "^(sdl[0-9]*/|sdl[_.a-z0-9]*\\.h$|begin_code\\.h$|close_code\\.h$)")
set(SIRELLE_MACHINE_win32_NAME "Windows")
set(SIRELLE_MACHINE_win32_PLACES platform/win32 app/windows)
set(SIRELLE_MACHINE_win32_HEADERS
  "^win[a-z0-9_]*\\.h$" "^(mmsystem|mmreg|mmeapi|mciapi|playsoundapi|timeapi|msacm|vfw)\\.h$"
  "^(xinput|xaudio2|dinput|dsound|ddraw|dmusic[a-z]*|d3d[a-z0-9_]*|d2d[a-z0-9_]*)\\.h$"
  "^(dwrite[a-z0-9_]*|dxgi[a-z0-9_]*|dwmapi|uxtheme|gdiplus[a-z]*|richedit|imm)\\.h$"
  "^(mmdeviceapi|audioclient|audiopolicy|endpointvolume|functiondiscoverykeys[a-z_]*|ks[a-z]*)\\.h$"
  "^(shellapi|shlobj|shlobj_core|shlwapi|shellscalingapi|shtypes|knownfolders|shobjidl)\\.h$"
  "^(objbase|ole2|oleauto|combaseapi|unknwn|initguid|guiddef|propkey|propvarutil|rpc[a-z]*)\\.h$"
  "^(commctrl|commdlg|versionhelpers|synchapi|processthreadsapi|fileapi|handleapi)\\.h$"
  "^(libloaderapi|errhandlingapi|sysinfoapi|memoryapi|heapapi|consoleapi[0-9]*|basetsd)\\.h$"
  "^(powrprof|setupapi|hidsdi|hidpi|hidusage|dbt|dbghelp|psapi|tlhelp32|userenv|lmcons)\\.h$"
  "^(sddl|aclapi|ntstatus|ntdef|mfapi|mfidl|mfreadwrite|wrl|tchar|io|direct|conio|process|share)\\.h$"
  "^(wrl|winrt)/")
set(SIRELLE_MACHINE_emscripten_NAME "emscripten")
set(SIRELLE_MACHINE_emscripten_PLACES platform/web app/web)
set(SIRELLE_MACHINE_emscripten_HEADERS "^(emscripten(\\.h$|/)|html5\\.h$|webgl/|wasm_simd128\\.h$)")
# The layers reach files and memory through the platform (storage.h,
# pages.h); POSIX is for the back ends that run on it.
set(SIRELLE_MACHINE_posix_NAME "POSIX")
set(SIRELLE_MACHINE_posix_PLACES platform/posix platform/sdl platform/headless platform/web
    app/linux app/web)
set(SIRELLE_MACHINE_posix_HEADERS
  "^(unistd|fcntl|dirent|pwd|grp|dlfcn|poll|termios|pthread|semaphore|sched|spawn|syslog)\\.h$"
  "^(glob|fnmatch|libgen|utime|strings|netdb|ifaddrs|langinfo|iconv|wordexp|aio|mqueue)\\.h$"
  "^(sys|netinet|arpa|linux|asm)/")

# The place a path under src/ belongs to: a layer's name, "platform" for the
# contract, "platform/<folder>" for the common pieces and each back end,
# "app/<name>" for an entry point; empty when it belongs nowhere.
function(sirelle_place rel out)
  string(REPLACE "/" ";" parts "${rel}")
  list(LENGTH parts n)
  list(GET parts 0 top)
  set(place "")
  if(top STREQUAL "platform")
    if(n GREATER 2)
      list(GET parts 1 sub)
      set(place platform/${sub})
    elseif(n EQUAL 2)
      set(place platform)
    endif()
  elseif(top STREQUAL "app")
    if(n GREATER 2)
      list(GET parts 1 sub)
      set(place app/${sub})
    endif()
  elseif(n GREATER 1 AND top IN_LIST SIRELLE_LAYERS)
    set(place ${top})
  endif()
  set(${out} "${place}" PARENT_SCOPE)
endfunction()

# Why `from` may not include a header of `to`; empty when it may.
function(sirelle_refusal from to out)
  set(why "")
  if(from STREQUAL to)
  elseif(from MATCHES "^app/")
    if(to MATCHES "^app/")
      set(why "an entry point does not use another's files")
    endif()
  elseif(to MATCHES "^app/")
    set(why "nothing but an entry point includes an entry point's files")
  elseif(to MATCHES "^platform/" AND NOT to STREQUAL "platform/common")
    set(why "only the entry points and the tests include a back end's folder")
  elseif(from MATCHES "^platform/")
    # The common pieces and the back ends: the contract and the common pieces.
    if(NOT to STREQUAL "platform" AND NOT to STREQUAL "platform/common")
      set(why "the platform includes nothing of the layers above it")
    endif()
  else()
    set(layer_to ${to})
    if(to STREQUAL "platform/common")
      set(layer_to platform)
    endif()
    set(allowed ${from} ${SIRELLE_LAYER_${from}})
    if(NOT layer_to IN_LIST allowed)
      set(why "${from} may not use ${layer_to}")
    endif()
  endif()
  set(${out} "${why}" PARENT_SCOPE)
endfunction()

set(src ${SOURCE_DIR}/src)
get_filename_component(real_src "${src}" REALPATH)
set(faults "")
file(GLOB_RECURSE files LIST_DIRECTORIES false "${src}/*")
list(SORT files)
foreach(file ${files})
  file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
  file(RELATIVE_PATH rel ${src} ${file})
  if(rel MATCHES "\\.(md|txt)$")
    continue()
  endif()
  sirelle_place("${rel}" from)
  if(from STREQUAL "")
    string(APPEND faults "  ${name}: lies in no layer (a file under src/ belongs in a layer's "
                         "folder, src/platform/<back end>/ or src/app/<entry point>/)\n")
    continue()
  endif()
  get_filename_component(dir ${file} DIRECTORY)

  # The directives, with their continued lines joined (and the list
  # separator kept out of the way).
  file(READ ${file} content)
  string(REPLACE "\\\r\n" "" content "${content}")
  string(REPLACE "\\\n" "" content "${content}")
  string(REPLACE ";" "," content "${content}")
  string(REGEX MATCHALL
         "\n[ \t]*(/\\*[^\n]*\\*/[ \t]*)?(#|%:)[ \t]*(/\\*[^\n]*\\*/[ \t]*)?(include_next|include|import)[^\n]*"
         lines "\n${content}")
  foreach(line ${lines})
    string(STRIP "${line}" line)
    if(NOT line MATCHES "(include_next|include|import)[ \t]*(/\\*[^\n]*\\*/[ \t]*)?([\"<])([^\">]*)[\">]")
      string(APPEND faults "  ${name}: ${line} (name the header itself: a computed include "
                           "cannot be checked)\n")
      continue()
    endif()
    set(open "${CMAKE_MATCH_3}")
    set(path "${CMAKE_MATCH_4}")
    string(TOLOWER "${path}" lower)
    if(path MATCHES "\\\\")
      string(APPEND faults "  ${name}: ${line} (a backslash: folders are separated by /)\n")
      continue()
    endif()
    if(path MATCHES "(^|/)\\.\\.?(/|$)" OR path MATCHES "^/|//|^[A-Za-z]:")
      string(APPEND faults "  ${name}: ${line} (no `..`, `.` or absolute path in an include: "
                           "name the header by its path from src/)\n")
      continue()
    endif()
    string(REGEX REPLACE "/.*" "" first "${path}")
    set(own FALSE)
    if((path MATCHES "/" AND IS_DIRECTORY "${src}/${first}") OR first IN_LIST SIRELLE_LAYERS
       OR first STREQUAL "app" OR EXISTS "${src}/${path}")
      set(own TRUE)
    endif()

    if(open STREQUAL "<")
      if(own)
        string(APPEND faults "  ${name}: ${line} (our own headers are included in quotes: "
                             "\"${path}\")\n")
        continue()
      endif()
      foreach(machine ${SIRELLE_MACHINES})
        if(from IN_LIST SIRELLE_MACHINE_${machine}_PLACES)
          continue()
        endif()
        foreach(pattern ${SIRELLE_MACHINE_${machine}_HEADERS})
          if(lower MATCHES "${pattern}")
            string(REPLACE ";" "/ and src/" places "${SIRELLE_MACHINE_${machine}_PLACES}")
            string(APPEND faults "  ${name}: ${line} (${SIRELLE_MACHINE_${machine}_NAME} headers "
                                 "belong in src/${places}/ only)\n")
            break()
          endif()
        endforeach()
      endforeach()
      continue()
    endif()

    if(NOT own)
      string(APPEND faults "  ${name}: ${line} (our headers are named by their path from src/, "
                           "a system header in <...>)\n")
      continue()
    endif()
    if(NOT dir STREQUAL src AND EXISTS "${dir}/${path}")
      string(APPEND faults "  ${name}: ${line} (it names a file beside the including one, not "
                           "src/${path})\n")
      continue()
    endif()
    # Where the header really is (a link is followed to its file).
    set(target_rel "${path}")
    if(EXISTS "${src}/${path}")
      get_filename_component(real "${src}/${path}" REALPATH)
      string(FIND "${real}" "${real_src}/" at)
      if(at EQUAL 0)
        file(RELATIVE_PATH target_rel ${real_src} ${real})
      else()
        string(APPEND faults "  ${name}: ${line} (it leads out of src/)\n")
        continue()
      endif()
    endif()
    sirelle_place("${target_rel}" to)
    if(to STREQUAL "")
      string(APPEND faults "  ${name}: ${line} (src/${target_rel} lies in no layer)\n")
      continue()
    endif()
    sirelle_refusal("${from}" "${to}" why)
    if(NOT why STREQUAL "")
      string(APPEND faults "  ${name}: ${line} (${why})\n")
      continue()
    endif()
    if(path IN_LIST SIRELLE_LAYER_FORBIDDEN_${from})
      string(APPEND faults "  ${name}: ${line} (${from} may not use ${path})\n")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Includes against the layers:\n${faults}")
endif()

# programs.cmake - reads programs.json, the one list of the programs, for the
# build (include it) and for the shell scripts (cmake -P).
#
#   bgi_read_programs(FILE)  sets BGI_PROGRAMS (the names, in the list's order)
#                            and for each NAME: BGI_<NAME>_FOLDER, _MAIN,
#                            _SCRIPT, _PICTURE (paths in the source tree),
#                            _MOUSE (its line on what the mouse does), and
#                            _MENU, one "COLOUR,DOES,LEFT,TOP,RIGHT,BOTTOM" a box.
#   bgi_write_programs_header(OUT SOURCE)  the list as C++ (programs.h).
#   bgi_missing_pieces(FILE BIN OUT)  what each listed program lacks, one
#                            line a piece naming the program, in OUT.
#
#   cmake -DPRINT=names -P programs.cmake     the names, one a line
#   cmake -DPRINT=scripts -P programs.cmake   NAME SCRIPT, one program a line
#   cmake -DCHECK=FILE [-DBIN=DIR] -P programs.cmake
#                                             what the programs of FILE lack
#                                             (BIN: where they must be built);
#                                             status 1 if anything
set(BGI_PROGRAMS_JSON ${CMAKE_CURRENT_LIST_DIR}/../programs.json)

# The string at MEMBER... of the JSON text, or a stop naming where it is missing.
# (A function, not a macro: a macro would read the text's backslashes again.)
function(_bgi_json out text)
  string(JSON value ERROR_VARIABLE error GET "${text}" ${ARGN})
  if(error)
    message(FATAL_ERROR "programs.json: ${error}")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(bgi_read_programs file)
  file(READ ${file} text)
  _bgi_json(list "${text}" programs)
  string(JSON count LENGTH "${list}")
  set(names "")
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    _bgi_json(entry "${list}" ${i})
    _bgi_json(name "${entry}" name)
    list(APPEND names ${name})
    foreach(key folder main script picture mouse)
      _bgi_json(value "${entry}" ${key})
      string(TOUPPER ${key} KEY)
      set(BGI_${name}_${KEY} ${value} PARENT_SCOPE)
    endforeach()
    _bgi_json(menu "${entry}" menu)
    string(JSON boxes LENGTH "${menu}")
    set(boxes_out "")
    if(boxes GREATER 0)
      math(EXPR last_box "${boxes} - 1")
      foreach(b RANGE ${last_box})
        _bgi_json(colour "${menu}" ${b} 0)
        _bgi_json(does "${menu}" ${b} 1)
        set(box "${colour},${does}")
        foreach(c 0 1 2 3)
          _bgi_json(v "${menu}" ${b} 2 ${c})
          string(APPEND box ",${v}")
        endforeach()
        list(APPEND boxes_out "${box}")
      endforeach()
    endif()
    set(BGI_${name}_MENU "${boxes_out}" PARENT_SCOPE)
  endforeach()
  set(BGI_PROGRAMS ${names} PARENT_SCOPE)
endfunction()

# Each piece a program needs to stand with the others: its folder's build,
# main file, demo script and picture, scene and parts where the list says,
# its fuzzer and bench, and (with BIN) the program built.
function(bgi_missing_pieces file bin out)
  get_filename_component(source ${file} DIRECTORY)
  bgi_read_programs(${file})
  file(READ ${file} text)
  set(missing "")
  set(i 0)
  foreach(name IN LISTS BGI_PROGRAMS)
    set(folder ${BGI_${name}_FOLDER})
    set(need
      "${folder}/CMakeLists.txt|its folder's CMakeLists.txt"
      "${BGI_${name}_MAIN}|its main file"
      "${BGI_${name}_SCRIPT}|its demo script"
      "${BGI_${name}_PICTURE}|its demo picture"
      "fuzz/${name}_fuzzer.cpp|its fuzzer"
      "bench/${folder}_bench.cpp|its folder's bench")
    _bgi_json(scene "${text}" programs ${i} scene)
    _bgi_json(scene_file "${scene}" 0)
    list(APPEND need "${scene_file}|the file of its scene")
    _bgi_json(parts "${text}" programs ${i} parts)
    string(JSON part_count LENGTH "${parts}")
    if(part_count GREATER 0)
      math(EXPR last_part "${part_count} - 1")
      foreach(p RANGE ${last_part})
        _bgi_json(part_file "${parts}" ${p} 1)
        list(APPEND need "${part_file}|the file of a part of its scene")
      endforeach()
    endif()
    foreach(piece IN LISTS need)
      string(REPLACE "|" ";" piece "${piece}")
      list(GET piece 0 path)
      list(GET piece 1 what)
      if(NOT EXISTS ${source}/${path})
        list(APPEND missing "${name}: ${what} ${path} is missing")
      endif()
    endforeach()
    _bgi_json(mouse "${text}" programs ${i} mouse)
    string(JSON gestures ERROR_VARIABLE no_gestures GET "${text}" programs ${i} gestures first)
    if(no_gestures)
      list(APPEND missing "${name}: its gestures (first and then) are missing")
    endif()
    string(JSON legend ERROR_VARIABLE no_legend GET "${text}" programs ${i} legend)
    if(no_legend AND NOT BGI_${name}_MENU)
      list(APPEND missing "${name}: it has no menu, and no legend line on the mouse")
    endif()
    if(bin AND NOT EXISTS ${bin}/${name})
      list(APPEND missing "${name}: not built in ${bin} (its folder's CMakeLists.txt makes no target ${name})")
    endif()
    math(EXPR i "${i} + 1")
  endforeach()
  set(${out} "${missing}" PARENT_SCOPE)
endfunction()

# Writes OUT, the list as C++ for the tests, benches and fuzzers (programs.h,
# namespace programs): each program's name, folder, demo script and picture
# (absolute paths) and its menu boxes, the colour as the layer's palette name.
function(bgi_write_programs_header out source)
  set(boxes "")
  set(entries "")
  foreach(name IN LISTS BGI_PROGRAMS)
    set(menu "{}")
    if(BGI_${name}_MENU)
      set(items "")
      foreach(box IN LISTS BGI_${name}_MENU)
        string(REPLACE "," ";" f "${box}")
        list(GET f 0 colour)
        list(GET f 1 does)
        list(SUBLIST f 2 4 rect)
        list(JOIN rect ", " rect)
        list(APPEND items "{${colour}, \"${does}\", ${rect}}")
      endforeach()
      list(JOIN items ",\n    " items)
      string(APPEND boxes "inline constexpr MenuBox k${name}Menu[] = {\n    ${items}};\n")
      set(menu "k${name}Menu")
    endif()
    string(APPEND entries "    {\"${name}\", \"${BGI_${name}_FOLDER}\", \"${source}/${BGI_${name}_SCRIPT}\", "
                          "\"${source}/${BGI_${name}_PICTURE}\", ${menu}},\n")
  endforeach()
  file(CONFIGURE OUTPUT ${out} CONTENT [=[
// programs.h - the programs of programs.json, as C++ for the tests, benches
// and fuzzers; written from it by cmake/programs.cmake at configure time.
#pragma once

#include <ostream>
#include <span>
#include <string_view>

#include "bgi/raster/colour.h"

namespace programs {

// A menu box as the program draws it: its outline's colour and corners.
struct MenuBox {
    int colour;
    const char* does;
    int left, top, right, bottom;
    int centre_x() const { return (left + right) >> 1; }
    int centre_y() const { return (top + bottom) >> 1; }
};

struct Program {
    const char* name;
    const char* folder;
    const char* script;   // its demo script
    const char* picture;  // the picture its demo ends on
    std::span<const MenuBox> menu;
};

@boxes@
inline constexpr Program kAll[] = {
@entries@};

// What a test shows of a program: its name.
inline void PrintTo(const Program& p, std::ostream* os) { *os << p.name; }

// The program of that name, or null.
inline const Program* find(std::string_view name) {
    for (const Program& p : kAll)
        if (name == p.name) return &p;
    return nullptr;
}

}  // namespace programs
]=] @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(DEFINED CHECK)
    bgi_missing_pieces(${CHECK} "${BIN}" missing)
    if(missing)
      list(JOIN missing "\n" lines)
      message("${lines}")
      message(FATAL_ERROR "programs.json: a listed program lacks a piece")
    endif()
    return()
  endif()
  bgi_read_programs(${BGI_PROGRAMS_JSON})
  foreach(name IN LISTS BGI_PROGRAMS)
    if(PRINT STREQUAL "scripts")
      execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${name} ${BGI_${name}_SCRIPT}")
    else()
      execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${name}")
    endif()
  endforeach()
endif()

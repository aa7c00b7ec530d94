# Writes the Debian changelog of the native package from the release notes,
# so that the two never disagree. Run as a script:
#   cmake -DIN=docs/CHANGES.md -DOUT=changelog -DVERSION=x.y.z "-DMAINTAINER=Name <address>" -P DebianChangelog.cmake
#
# A release in the notes is "## VERSION (YYYY-MM-DD)" and its "- " items
# (continuation lines indented by two); each becomes one "  * " entry, the
# date the trailer's. The newest release must be VERSION.

file(STRINGS "${IN}" lines ENCODING UTF-8)

# RFC 5322 date of a YYYY-MM-DD day at noon UTC (the day of week by Zeller's
# congruence: the notes carry only the day).
function(release_date day out_var)
  string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" ok "${day}")
  if(NOT ok)
    message(FATAL_ERROR "${IN}: bad release date ${day} (YYYY-MM-DD)")
  endif()
  set(y ${CMAKE_MATCH_1})
  math(EXPR m "${CMAKE_MATCH_2}")
  math(EXPR d "${CMAKE_MATCH_3}")
  set(zy ${y})
  set(zm ${m})
  if(m LESS 3)
    math(EXPR zy "${y} - 1")
    math(EXPR zm "${m} + 12")
  endif()
  math(EXPR h "(${d} + (13 * (${zm} + 1)) / 5 + ${zy} % 100 + (${zy} % 100) / 4 + (${zy} / 100) / 4 + 5 * (${zy} / 100)) % 7")
  set(week_days Sat Sun Mon Tue Wed Thu Fri)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET week_days ${h} wd)
  math(EXPR mi "${m} - 1")
  list(GET months ${mi} mon)
  set(${out_var} "${wd}, ${d} ${mon} ${y} 12:00:00 +0000" PARENT_SCOPE)
endfunction()

set(out "")
set(release "")
set(trailer "")
foreach(line IN LISTS lines)
  if(line MATCHES "^## ([^ ]+) \\(([^)]*)\\)$")
    set(version ${CMAKE_MATCH_1})
    release_date("${CMAKE_MATCH_2}" date)
    if(release STREQUAL "" AND NOT version STREQUAL VERSION)
      message(FATAL_ERROR "${IN}: the newest release is ${version}, the project is ${VERSION}")
    endif()
    string(APPEND out "${trailer}vantrel (${version}) unstable; urgency=medium\n\n")
    set(release ${version})
    set(trailer "\n -- ${MAINTAINER}  ${date}\n\n")
  elseif(release STREQUAL "")
    # The file's head says what it is.
  elseif(line MATCHES "^- (.*)$")
    string(APPEND out "  * ${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^  (.+)$")
    string(APPEND out "    ${CMAKE_MATCH_1}\n")
  elseif(NOT line STREQUAL "")
    message(FATAL_ERROR "${IN}: not a release heading or item: ${line}")
  endif()
endforeach()
if(release STREQUAL "")
  message(FATAL_ERROR "${IN}: no release")
endif()
string(REGEX REPLACE "\n\n$" "\n" trailer "${trailer}")
string(APPEND out "${trailer}")
file(WRITE "${OUT}" "${out}")

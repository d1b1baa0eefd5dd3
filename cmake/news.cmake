# Reads NEWS, kept by hand, into what the packages say of each release:
#   KVADREL_NEWS_VERSION, KVADREL_RELEASE_DATE   the newest release and its date
#   KVADREL_APPSTREAM_RELEASES                   the AppStream <release> elements
#   KVADREL_DEB_CHANGELOG                        the Debian changelog's text
# KVADREL_MAINTAINER must be set first: the changelog's entries are signed with it.

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/NEWS)
# One list entry a line; a semicolon, CMake's list separator, stands in as byte 1.
file(READ ${CMAKE_SOURCE_DIR}/NEWS kvadrel_news_text)
string(ASCII 1 kvadrel_semicolon)
string(REPLACE ";" "${kvadrel_semicolon}" kvadrel_news_text "${kvadrel_news_text}")
string(REPLACE "\n" ";" kvadrel_news_lines "${kvadrel_news_text}")

# The day of the week of a date, as the changelog's RFC 5322 dates name it
# (Sakamoto's method).
function(KvadrelWeekday year month day out)
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  if(month LESS 3)
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR w "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${offset} + ${day}) % 7")
  set(names Sun Mon Tue Wed Thu Fri Sat)
  list(GET names ${w} name)
  set(${out} ${name} PARENT_SCOPE)
endfunction()

function(KvadrelXmlText text out)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(KVADREL_NEWS_VERSION "")
set(KVADREL_RELEASE_DATE "")
set(KVADREL_APPSTREAM_RELEASES "")
set(KVADREL_DEB_CHANGELOG "")
set(version "")
set(items "")  # the current release's changes, one list entry each (";" escaped)
set(kvadrel_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)

# Closes the release being read: its AppStream element and its changelog entry.
macro(KvadrelEndRelease)
  if(version)
    string(APPEND KVADREL_APPSTREAM_RELEASES
           "    <release version=\"${version}\" date=\"${year}-${month}-${day}\">\n"
           "      <description>\n        <ul>\n")
    string(APPEND KVADREL_DEB_CHANGELOG "kvadrel (${version}) unstable; urgency=low\n\n")
    foreach(item IN LISTS items)
      string(REPLACE "\n  " " " flat "${item}")
      KvadrelXmlText("${flat}" flat)
      string(APPEND KVADREL_APPSTREAM_RELEASES "          <li>${flat}</li>\n")
      string(REPLACE "\n  " "\n    " indented "${item}")
      string(APPEND KVADREL_DEB_CHANGELOG "  * ${indented}\n")
    endforeach()
    string(APPEND KVADREL_APPSTREAM_RELEASES "        </ul>\n      </description>\n    </release>\n")
    KvadrelWeekday(${year} ${month} ${day} weekday)
    math(EXPR month_index "${month} - 1")
    list(GET kvadrel_months ${month_index} month_name)
    string(APPEND KVADREL_DEB_CHANGELOG
           "\n -- ${KVADREL_MAINTAINER}  ${weekday}, ${day} ${month_name} ${year} 12:00:00 +0000\n\n")
  endif()
endmacro()

foreach(line IN LISTS kvadrel_news_lines)
  if(line MATCHES "^([0-9]+\\.[0-9]+\\.[0-9]+) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
    KvadrelEndRelease()
    set(version ${CMAKE_MATCH_1})
    set(year ${CMAKE_MATCH_2})
    set(month ${CMAKE_MATCH_3})
    set(day ${CMAKE_MATCH_4})
    set(items "")
    if(NOT KVADREL_NEWS_VERSION)
      set(KVADREL_NEWS_VERSION ${version})
      set(KVADREL_RELEASE_DATE "${year}-${month}-${day}")
    endif()
  elseif(version AND line MATCHES "^\\* (.*)$")
    list(APPEND items "${CMAKE_MATCH_1}")
  elseif(version AND line MATCHES "^  ([^ ].*)$" AND items)
    set(text "${CMAKE_MATCH_1}")
    list(POP_BACK items last)
    list(APPEND items "${last}\n  ${text}")
  endif()
endforeach()
KvadrelEndRelease()
string(STRIP "${KVADREL_APPSTREAM_RELEASES}" KVADREL_APPSTREAM_RELEASES)
string(REPLACE "${kvadrel_semicolon}" ";" KVADREL_APPSTREAM_RELEASES "${KVADREL_APPSTREAM_RELEASES}")
string(REPLACE "${kvadrel_semicolon}" ";" KVADREL_DEB_CHANGELOG "${KVADREL_DEB_CHANGELOG}")
if(NOT KVADREL_NEWS_VERSION)
  message(FATAL_ERROR "NEWS names no release: a line such as \"0.1.0 (2026-12-14)\" starts each")
endif()

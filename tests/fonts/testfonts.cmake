# The typefaces the tests draw with: the set-up's alone (README, "Debian packages"), whatever else the
# machine has. A typeface a desktop adds (an office suite's symbols) would draw a character the tests
# expect no typeface to have, and one it adds or hides changes the texts of the sweep's pages.
# fonts.conf keeps the machine's own rules (aliases, hinting) and rejects every font file that is not
# one of the set-up's packages'; the tests' processes get it as FONTCONFIG_FILE (PRW_TEST_FONTCONFIG,
# empty where the packages' files cannot be listed: the tests then see the machine's typefaces).
set(PRW_TEST_FONT_PACKAGES fonts-dejavu-core fonts-dejavu-extra fonts-tlwg-garuda-ttf fonts-wqy-microhei
    fonts-symbola)
execute_process(COMMAND dpkg-query -L ${PRW_TEST_FONT_PACKAGES}
                OUTPUT_VARIABLE prw_font_files ERROR_QUIET RESULT_VARIABLE prw_font_query)
string(REPLACE "\n" ";" prw_font_files "${prw_font_files}")
set(prw_font_folders "")
set(prw_font_globs "")
foreach(file IN LISTS prw_font_files)
    if(file MATCHES "\\.(ttf|ttc|otf)$" AND EXISTS "${file}" AND NOT IS_DIRECTORY "${file}")
        get_filename_component(folder "${file}" DIRECTORY)
        list(APPEND prw_font_folders "${folder}")
        string(APPEND prw_font_globs "            <glob>${file}</glob>\n")
    endif()
endforeach()
set(PRW_TEST_FONTCONFIG "")
if(prw_font_globs STREQUAL "")
    message(STATUS "The set-up's typefaces cannot be listed (dpkg-query): the tests draw with the machine's")
else()
    list(REMOVE_DUPLICATES prw_font_folders)
    set(prw_font_dirs "")
    foreach(folder IN LISTS prw_font_folders)
        string(APPEND prw_font_dirs "    <dir>${folder}</dir>\n")
    endforeach()
    set(PRW_TEST_FONTCONFIG ${CMAKE_BINARY_DIR}/testfonts/fonts.conf)
    file(CONFIGURE OUTPUT ${PRW_TEST_FONTCONFIG} @ONLY CONTENT [[<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<!-- Written by tests/fonts/testfonts.cmake: the tests draw with the set-up's typefaces alone. -->
<fontconfig>
@prw_font_dirs@    <cachedir>@CMAKE_BINARY_DIR@/testfonts/cache</cachedir>
    <include ignore_missing="yes">/etc/fonts/conf.d</include>
    <selectfont>
        <acceptfont>
@prw_font_globs@        </acceptfont>
        <rejectfont>
            <glob>*</glob>
        </rejectfont>
    </selectfont>
</fontconfig>
]])
endif()

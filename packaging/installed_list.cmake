# Run by the install (component "install_list"): keeps the list of what an install put in
# place in the program folder, as "installed-files", for scripts/uninstall.
#
# Step "before", ahead of every other rule: the folders of the install that do not exist yet,
# with their missing parents (made by this install, so removed again once empty), together
# with those an earlier install over the same place listed.
# Step "after", behind every other rule: the list, one absolute path a line as it is after the
# install (without DESTDIR), folders ending with "/"; the list names itself.
cmake_path(ABSOLUTE_PATH CMAKE_INSTALL_PREFIX NORMALIZE OUTPUT_VARIABLE corrim_prefix)
string(REGEX REPLACE "(.)/$" "\\1" corrim_prefix "${corrim_prefix}")
set(corrim_root "$ENV{DESTDIR}")
set(corrim_list "${corrim_prefix}/${CORRIM_PROGRAM_FOLDER}/installed-files")

if(CORRIM_LIST_STEP STREQUAL "before")
    set(CORRIM_NEW_FOLDERS "")
    if(EXISTS "${corrim_root}${corrim_list}")
        file(STRINGS "${corrim_root}${corrim_list}" corrim_lines REGEX "/$")
        foreach(line IN LISTS corrim_lines)
            string(REGEX REPLACE "/$" "" line "${line}")
            list(APPEND CORRIM_NEW_FOLDERS "${line}")
        endforeach()
    endif()
    string(REPLACE "|" ";" corrim_folders "${CORRIM_INSTALL_FOLDERS}")
    foreach(folder IN LISTS corrim_folders)
        set(path "${corrim_prefix}/${folder}")
        while(NOT path STREQUAL "/" AND NOT EXISTS "${corrim_root}${path}")
            list(APPEND CORRIM_NEW_FOLDERS "${path}")
            get_filename_component(path "${path}" DIRECTORY)
        endwhile()
    endforeach()
    list(REMOVE_DUPLICATES CORRIM_NEW_FOLDERS)
elseif(CORRIM_LIST_STEP STREQUAL "after")
    # The install's own record of its files names them as they are after the install.
    set(corrim_text "")
    foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
        string(APPEND corrim_text "${file}\n")
    endforeach()
    foreach(folder IN LISTS CORRIM_NEW_FOLDERS)
        string(APPEND corrim_text "${folder}/\n")
    endforeach()
    string(APPEND corrim_text "${corrim_list}\n")
    message(STATUS "Installing: ${corrim_root}${corrim_list}")
    file(WRITE "${corrim_root}${corrim_list}" "${corrim_text}")
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${corrim_list}")
endif()

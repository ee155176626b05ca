# Fails when a source includes a layer above its own or another program's code; every library
# exports the project root as its include path, so the compiler would not. Run as
# cmake -P tests/CheckLayers.cmake.
#
# The layers, lowest first: driver/ (the amplifier library, which includes nothing of ours),
# common/ (no GUI), engine/ (GUI shared by the programs), then the programs client/, admin/ and
# game/. Of the driver, the layers above see only its public header folder driver/include/, which
# includes nothing of the driver's own. The Qt resources count as the program that shows them:
# resources/<program>/ belongs to that program; resources/shared/ and resources/fonts/ are shared
# by the programs, which register them when they start, and include only each other, so common/
# and engine/ include no resources at all.
cmake_minimum_required(VERSION 3.16)
get_filename_component(root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

set(programs client admin game)
set(allowed_driver driver driver/include)
set(allowed_driver/include driver/include)
set(allowed_common common driver/include)
set(allowed_engine engine common driver/include)
set(allowed_resources resources)
foreach(program IN LISTS programs)
    set(allowed_${program} ${program} resources engine common driver/include)
endforeach()

# How a message names a layer's folders.
function(layer_folders layer out)
    if(layer STREQUAL "resources")
        set(${out} "resources/shared/, resources/fonts/" PARENT_SCOPE)
    elseif(layer IN_LIST programs)
        set(${out} "${layer}/ (and resources/${layer}/)" PARENT_SCOPE)
    else()
        set(${out} "${layer}/" PARENT_SCOPE)
    endif()
endfunction()

# The layer of a path relative to the root, or nothing for one outside the layers.
function(layer_of path out)
    set(layer "")
    if(path MATCHES "^driver/include/")
        set(layer driver/include)
    elseif(path MATCHES "^(driver|common|engine|client|admin|game)/")
        set(layer ${CMAKE_MATCH_1})
    elseif(path MATCHES "^resources/(client|admin|game)/")
        set(layer ${CMAKE_MATCH_1})
    elseif(path MATCHES "^resources/")
        set(layer resources)
    endif()
    set(${out} ${layer} PARENT_SCOPE)
endfunction()

set(faults 0)
set(checked 0)
file(GLOB_RECURSE sources RELATIVE ${root}
     LIST_DIRECTORIES false
     ${root}/driver/* ${root}/common/* ${root}/engine/* ${root}/client/* ${root}/admin/* ${root}/game/*
     ${root}/resources/*)
list(FILTER sources INCLUDE REGEX "\\.(h|hpp|c|cc|cpp|ui)$")
foreach(source IN LISTS sources)
    layer_of("${source}" from)
    # Include lines, and the headers of a form's custom widgets, which its generated code includes.
    file(STRINGS ${root}/${source} lines REGEX "^[ \t]*#[ \t]*include|<header")
    math(EXPR checked "${checked} + 1")
    get_filename_component(folder ${source} DIRECTORY)
    foreach(line IN LISTS lines)
        set(included "")
        if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
            set(included ${CMAKE_MATCH_1})
        elseif(line MATCHES "<header[^>]*>([^<]+)</header>")
            set(included ${CMAKE_MATCH_1})
        endif()
        if(included)
            # A path from the root as written, else one beside the including file.
            layer_of("${included}" to)
            if(NOT to)
                get_filename_component(beside ${root}/${folder}/${included} ABSOLUTE)
                file(RELATIVE_PATH beside ${root} ${beside})
                layer_of("${beside}" to)
            endif()
        elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>")
            set(included ${CMAKE_MATCH_1})
            layer_of("${included}" to)
        else()
            continue()
        endif()
        if(to AND NOT to IN_LIST allowed_${from})
            set(may "")
            foreach(layer IN LISTS allowed_${from})
                layer_folders(${layer} folders)
                list(APPEND may "${folders}")
            endforeach()
            list(JOIN may ", " may)
            message("${source}: includes ${included}; its layer may include only ${may}")
            math(EXPR faults "${faults} + 1")
        endif()
    endforeach()
endforeach()
if(faults GREATER 0)
    message(FATAL_ERROR "${faults} include(s) across the layers (the layers: the head of ${CMAKE_CURRENT_LIST_FILE})")
endif()
message("${checked} sources keep to their layers")

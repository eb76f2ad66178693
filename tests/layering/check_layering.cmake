# Fails when a source file includes from a layer above its own, when window-free logic includes a
# window, or when platform headers of the desktop's libraries are included outside platform/.
# Every include points down, the subsystems ranked as their includes run:
#   platform/  ->  core/  ->  skin/ wordlist/  ->  memory/ dictionary/ skineditor/
#   ->  memorize/ practice/  ->  tools/  ->  app/
# Folders of one rank stay apart (neither includes the other), so no two folders can ever
# include each other. Inside each subsystem the windows (its ui/ folder) sit on top of its
# window-free logic.
# Run as: cmake -DSOURCE_DIR=<repository> -P check_layering.cmake

set(rank_platform 0)
set(rank_core 1)
set(rank_skin 2)
set(rank_wordlist 2)
set(rank_memory 3)
set(rank_dictionary 3)
set(rank_skineditor 3)
set(rank_memorize 4)
set(rank_practice 4)
set(rank_tools 5)
set(rank_app 6)
set(layered_folders platform core wordlist memory dictionary memorize practice tools skin skineditor app)

set(violations "")
foreach(folder IN LISTS layered_folders)
    file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
         ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
    foreach(source IN LISTS sources)
        file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" target
                   "${line}")
            string(REGEX MATCH "^([a-z]+)/" top "${target}")
            set(top "${CMAKE_MATCH_1}")
            if(top AND DEFINED rank_${top})
                if(rank_${top} GREATER rank_${folder})
                    list(APPEND violations "${source} includes ${target} from a higher layer")
                elseif(rank_${top} EQUAL rank_${folder} AND NOT top STREQUAL folder)
                    list(APPEND violations "${source} includes ${target} from a layer beside its own")
                endif()
            endif()
            if(target MATCHES "/ui/" AND NOT source MATCHES "/ui/" AND
               NOT source MATCHES "/main\\.cpp$")
                list(APPEND violations "${source} is window-free but includes the window ${target}")
            endif()
            if(NOT folder STREQUAL "platform" AND
               target MATCHES "^(xcb/|espeak|flite|cst_|iconv\\.h|zip\\.h|zstd\\.h|sqlite3\\.h)")
                list(APPEND violations "${source} includes ${target}, which only platform/ may")
            endif()
        endforeach()
    endforeach()
endforeach()

if(violations)
    list(JOIN violations "\n  " report)
    message(FATAL_ERROR "Includes that point up the layers:\n  ${report}")
endif()
message(STATUS "Every include points down the layers.")

# `cmake --build build --target format` applies .clang-format to our own sources.
find_program(CLANG_FORMAT_EXE NAMES clang-format)
if(CLANG_FORMAT_EXE)
    file(GLOB_RECURSE VT_FORMAT_FILES CONFIGURE_DEPENDS
        ${PROJECT_SOURCE_DIR}/platform/*.cpp ${PROJECT_SOURCE_DIR}/platform/*.h
        ${PROJECT_SOURCE_DIR}/foundation/*.cpp ${PROJECT_SOURCE_DIR}/foundation/*.h
        ${PROJECT_SOURCE_DIR}/data/*.cpp ${PROJECT_SOURCE_DIR}/data/*.h
        ${PROJECT_SOURCE_DIR}/model/*.cpp ${PROJECT_SOURCE_DIR}/model/*.h
        ${PROJECT_SOURCE_DIR}/shell/*.cpp ${PROJECT_SOURCE_DIR}/shell/*.h
        ${PROJECT_SOURCE_DIR}/sheets/*.cpp ${PROJECT_SOURCE_DIR}/sheets/*.h
        ${PROJECT_SOURCE_DIR}/scanning/*.cpp ${PROJECT_SOURCE_DIR}/scanning/*.h
        ${PROJECT_SOURCE_DIR}/reporting/*.cpp ${PROJECT_SOURCE_DIR}/reporting/*.h
        ${PROJECT_SOURCE_DIR}/conversion/*.cpp ${PROJECT_SOURCE_DIR}/conversion/*.h
        ${PROJECT_SOURCE_DIR}/tools/*.cpp ${PROJECT_SOURCE_DIR}/tools/*.h
        ${PROJECT_SOURCE_DIR}/service/*.cpp ${PROJECT_SOURCE_DIR}/service/*.h
        ${PROJECT_SOURCE_DIR}/tests/*.cpp ${PROJECT_SOURCE_DIR}/tests/*.h
        ${PROJECT_SOURCE_DIR}/bench/*.cpp ${PROJECT_SOURCE_DIR}/bench/*.h)
    add_custom_target(format COMMAND ${CLANG_FORMAT_EXE} -i ${VT_FORMAT_FILES} COMMENT "clang-format")
endif()

# Settings shared by every target of the project.
add_library(vt_common INTERFACE)
target_compile_features(vt_common INTERFACE cxx_std_20)
target_compile_definitions(vt_common INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_URL_CAST_FROM_STRING
    QT_NO_FOREACH
    QT_DISABLE_DEPRECATED_BEFORE=0x060000)
target_compile_options(vt_common INTERFACE
    -Wall -Wextra -Wold-style-cast -Wnon-virtual-dtor
    $<$<BOOL:${VT_WERROR}>:-Werror>
    # In a batch every file but the first is an included one, and GCC takes a class of a source file that holds a
    # member of a file-local type (a private implementation) for one defined in a header.
    $<$<BOOL:${VT_UNITY_BUILD}>:-Wno-subobject-linkage>)
if(VT_SANITIZE)
    set(VT_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    # GCC's bounds warnings lose their range facts under the sanitizers and report reads that the code guards.
    target_compile_options(vt_common INTERFACE ${VT_SANITIZE_FLAGS} -Wno-array-bounds -Wno-stringop-overflow)
    target_link_options(vt_common INTERFACE ${VT_SANITIZE_FLAGS})
endif()
target_include_directories(vt_common INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)

# The test programs each link most of the tree: lld links them several times faster than the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld VT_HAVE_LLD)
if(VT_HAVE_LLD)
    target_link_options(vt_common INTERFACE -fuse-ld=lld)
endif()

# Precompiled Qt headers, compiled once for the whole project by an anchor target per header set and reused by every
# library of that set (REUSE_FROM). GCC takes a precompiled header only when every macro and option its headers
# depend on is set alike: the anchors carry the settings of vt_common, and the Qt module macros the libraries add
# (QT_GUI_LIB, QT_SQL_LIB, ...) appear in none of these headers. CMake passes -Winvalid-pch, so with VT_WERROR a
# header that no longer fits stops the build instead of being quietly parsed again in every file.
set(VT_PCH_CORE <QtCore/QString> <QtCore/QStringList> <QtCore/QList> <QtCore/QHash> <QtCore/QMap>
    <QtCore/QVariant> <QtCore/QDateTime> <QtCore/QByteArray> <QtCore/QObject> <QtCore/QFile> <QtCore/QDir>
    <memory> <optional> <vector> <string> <stdexcept>)
set(VT_PCH_WIDGETS <QtWidgets/QWidget> <QtWidgets/QDialog> <QtWidgets/QMessageBox> <QtWidgets/QLabel>
    <QtWidgets/QPushButton> <QtWidgets/QLineEdit> <QtWidgets/QComboBox> <QtWidgets/QTableView>)

file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/generated/vt_pch_anchor.cpp
    CONTENT "// Compiled only so that its target builds the shared precompiled header.\n")

# vt_add_pch_anchor(name HEADERS ... LIBS ...): a target that only builds a precompiled header of HEADERS, with the
# settings of vt_common and LIBS, for others to reuse.
function(vt_add_pch_anchor name)
    cmake_parse_arguments(ARG "" "" "HEADERS;LIBS" ${ARGN})
    add_library(${name} OBJECT ${PROJECT_BINARY_DIR}/generated/vt_pch_anchor.cpp)
    target_link_libraries(${name} PRIVATE vt_common ${ARG_LIBS})
    target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
endfunction()

vt_add_pch_anchor(vt_pch_core HEADERS ${VT_PCH_CORE} LIBS Qt6::Core)
vt_add_pch_anchor(vt_pch_widgets HEADERS ${VT_PCH_CORE} ${VT_PCH_WIDGETS} LIBS Qt6::Core Qt6::Widgets)

# vt_add_library(name [WIDGETS] [SHARED] SOURCES ...): one library of the project with the shared precompiled Qt
# headers.
function(vt_add_library name)
    cmake_parse_arguments(ARG "WIDGETS;SHARED" "" "SOURCES" ${ARGN})
    if(ARG_SHARED)
        add_library(${name} SHARED ${ARG_SOURCES})
    else()
        add_library(${name} STATIC ${ARG_SOURCES})
    endif()
    target_link_libraries(${name} PUBLIC vt_common Qt6::Core)
    if(ARG_WIDGETS)
        target_link_libraries(${name} PUBLIC Qt6::Widgets)
        target_precompile_headers(${name} REUSE_FROM vt_pch_widgets)
    else()
        target_precompile_headers(${name} REUSE_FROM vt_pch_core)
    endif()
endfunction()

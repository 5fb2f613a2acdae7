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
    $<$<BOOL:${VT_WERROR}>:-Werror>)
target_include_directories(vt_common INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)

# Precompiled Qt headers: every library compiles them once for itself.
set(VT_PCH_CORE <QtCore/QString> <QtCore/QStringList> <QtCore/QList> <QtCore/QHash> <QtCore/QMap>
    <QtCore/QVariant> <QtCore/QDateTime> <QtCore/QByteArray> <QtCore/QObject> <QtCore/QFile> <QtCore/QDir>
    <memory> <optional> <vector> <string> <stdexcept>)
set(VT_PCH_WIDGETS <QtWidgets/QWidget> <QtWidgets/QDialog> <QtWidgets/QMessageBox> <QtWidgets/QLabel>
    <QtWidgets/QPushButton> <QtWidgets/QLineEdit> <QtWidgets/QComboBox> <QtWidgets/QTableView>)

# vt_add_library(name [WIDGETS] SOURCES ...): one library of the project with precompiled Qt headers.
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
        target_precompile_headers(${name} PRIVATE ${VT_PCH_CORE} ${VT_PCH_WIDGETS})
    else()
        target_precompile_headers(${name} PRIVATE ${VT_PCH_CORE})
    endif()
endfunction()

# Precompiled headers. Most of a source's compile time here is spent reading Qt's headers (a
# window's source spends two thirds of it before its own first line), so three small targets
# compile the common ones once and every other target reuses theirs: one for targets that link
# Qt Widgets, one (Qt Core's headers alone) for the rest. A header compiled ahead is used only
# where the macros it reads are the same, so QtTest's, which reads its target's build folder,
# is not among them.
option(VERITOR_PCH "Compile Qt's common headers once per kind of target" ON)

set(_veritor_pch_core
  <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QObject>
  <QRegularExpression> <QSet> <QString> <QStringList> <QVector> <algorithm> <functional> <memory>
  <vector>)
set(_veritor_pch_windows ${_veritor_pch_core}
  <QColor> <QImage> <QTextBlock> <QTextCharFormat> <QTextCursor> <QTextDocument> <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QFrame> <QGridLayout> <QGroupBox>
  <QHBoxLayout> <QKeyEvent> <QLabel> <QLineEdit> <QMenu> <QPainter> <QPlainTextEdit> <QPushButton>
  <QRadioButton> <QScreen> <QSpinBox> <QStyle> <QTextEdit> <QTimer> <QToolButton> <QVBoxLayout>
  <QWidget>)

function(_veritor_pch_holder name headers)
  file(WRITE ${PROJECT_BINARY_DIR}/pch/${name}.cpp "// The precompiled headers' own translation unit.\n")
  add_library(${name} STATIC ${PROJECT_BINARY_DIR}/pch/${name}.cpp)
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_precompile_headers(${name} PRIVATE ${headers})
endfunction()

# Whether `target` links Qt Widgets, directly or through the libraries it links.
function(_veritor_links_widgets target out)
  set(seen "")
  set(todo ${target})
  set(found OFF)
  while(todo AND NOT found)
    list(POP_FRONT todo t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    if(t STREQUAL "Qt6::Widgets")
      set(found ON)
    elseif(NOT t MATCHES "^Qt6::")
      get_target_property(type ${t} TYPE)
      set(libs "")
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(libs ${t} LINK_LIBRARIES)
      endif()
      get_target_property(ilibs ${t} INTERFACE_LINK_LIBRARIES)
      foreach(l IN LISTS libs ilibs)
        if(l AND NOT l MATCHES "NOTFOUND$")
          list(APPEND todo ${l})
        endif()
      endforeach()
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Every library and program below the source folder reuses the holder of its kind.
function(veritor_apply_pch)
  if(NOT VERITOR_PCH)
    return()
  endif()
  _veritor_pch_holder(veritor_pch_core "${_veritor_pch_core}" Qt6::Core)
  _veritor_pch_holder(veritor_pch_windows "${_veritor_pch_windows}" Qt6::Widgets)
  set(dirs ${PROJECT_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
    foreach(t IN LISTS targets)
      get_target_property(type ${t} TYPE)
      if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE|OBJECT_LIBRARY)$" OR t MATCHES "^veritor_pch_")
        continue()
      endif()
      get_target_property(sources ${t} SOURCES)
      list(FILTER sources INCLUDE REGEX "\\.cpp$")
      if(NOT sources)
        continue()
      endif()
      if(rel MATCHES "^tools(/|$)")
        continue() # veritool links Qt Core alone and stays small
      endif()
      _veritor_links_widgets(${t} widgets)
      if(widgets)
        target_precompile_headers(${t} REUSE_FROM veritor_pch_windows)
      else()
        target_precompile_headers(${t} REUSE_FROM veritor_pch_core)
      endif()
    endforeach()
  endwhile()
endfunction()

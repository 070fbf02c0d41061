// Building the rich-text editor: its top panel of commands, the text box, the matching panel and
// the text box's menu.
#include "RichForm.h"

#include "Dialogs.h"
#include "DragMove.h"
#include "EditorContext.h"
#include "RichTextBox.h"
#include "RichToolbar.h"
#include "RichTools.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace RichToolbar;

void RichForm::buildTop()
{
    QStyle *st = style();
    panTop = new QFrame(this);
    panTop->setObjectName(u"panTop"_qs);
    panTop->setFrameShape(QFrame::StyledPanel);

    labDescr = new QLabel(u"Описание: "_qs, panTop);
    labDescr->setObjectName(u"labDescr"_qs);
    labDescr->setToolTip(Dialogs::screenText(
        u"Буфер обмена атрибутов шрифта выделенного текста в редакторе.\r\nДа: восстановить  ИЗ  надписи в редактор\r\nНет: запомнить атрибуты  В  надписи"_qs));
    labDescr->setMaximumHeight(24);
    eDescr = new QLineEdit(panTop);
    eDescr->setObjectName(u"eDescr"_qs);
    eDescr->setMaxLength(255);
    eDescr->setToolTip(Dialogs::screenText(
        u"Описание может быть видно в результатах теста.\r\nДля вопроса: выводится при \"Коротком формате результата\",\r\nдля ответов: в полном или неполном разборе результата."_qs));
    stat = new QLabel(panTop);
    stat->setObjectName(u"stat"_qs);
    stat->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    stat->setMinimumWidth(130);
    stat->setAlignment(Qt::AlignCenter);
    stat->setCursor(Qt::PointingHandCursor);
    stat->setToolTip(Dialogs::screenText(u"При клике:  открыть окно импорта текста RTF, описания, высоты."_qs));

    sbSave = tool(panTop, "sbSave", QString(), u"Сохранить"_qs);
    sbSave->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
    sbCancel = tool(panTop, "sbCancel", u"Закрыть"_qs, u"Закрыть"_qs);
    sbCancel->setIcon(st->standardIcon(QStyle::SP_DialogCloseButton));
    for (QToolButton *b : {sbSave, sbCancel})
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    sbPaste = tool(panTop, "sbPaste",
                   u"Вставить текст из буфера обмена в редактор и выделить его: F9\r\nShift + клик, Shift + F9: "
                   "Вставить текст \"одной строкой\" из буфера обмена в описание (не более 255 симв.)"_qs);
    sbPaste->setIcon(st->standardIcon(QStyle::SP_FileDialogContentsView));
    sbSelAll = tool(panTop, "sbSelAll", u"Выделить весь текст в редакторе,\r\nустановить фокус."_qs, u"Все"_qs);
    sbUndo = tool(panTop, "sbUndo", u"Отменить (Ctrl + Z)"_qs);
    sbUndo->setIcon(st->standardIcon(QStyle::SP_ArrowBack));
    sbRedo = tool(panTop, "sbRedo", u"Восстановить (Ctrl + Y)"_qs);
    sbRedo->setIcon(st->standardIcon(QStyle::SP_ArrowForward));
    sbBold = letter(panTop, "sbBold", u"Ж"_qs, u"Полужирный"_qs, &QFont::setBold);
    sbItalic = letter(panTop, "sbItalic", u"К"_qs, u"Курсив"_qs, &QFont::setItalic);
    sbUnderline = letter(panTop, "sbUnderline", u"Ч"_qs, u"Подчеркнутый"_qs, &QFont::setUnderline);
    // The style mark sits in a slot as high as the style buttons and moves within it.
    auto *markSlot = new QWidget(panTop);
    markSlot->setFixedSize(12, sbBold->sizeHint().height());
    im = new QLabel(markSlot);
    im->setObjectName(u"im"_qs);
    im->setPixmap(markPicture());
    im->setFixedSize(10, 10);
    im->move(1, 0);
    sbCol = tool(panTop, "sbCol", u"Цвет выделенного текста"_qs);
    sbCol->setIcon(colourIcon());
    sbFont = tool(panTop, "sbFont", u"Выбрать шрифт выделенного фрагмента"_qs, u"Шрифт"_qs);

    auto *labHei = new QLabel(u"Высота:"_qs, panTop);
    sbStandHei =
        tool(panTop, "sbStandHei",
             u"Установить стандартную высоту = 40 для ответов\rИли высоту = 160 для высоты вопроса"_qs, u"Станд."_qs);
    sbRestoreHei =
        tool(panTop, "sbRestoreHei", u"Восстановить высоту редактора (как в таблице настроек)"_qs, u"Исходн."_qs);
    sbHeiFirst =
        tool(panTop, "sbHeiFirst",
             u"Установить высоту ответа по высоте первого ответа \r\n(для аккуратного отображения при тестировании)"_qs,
             u"Как 1-й"_qs);
    sbIzbHei = tool(panTop, "sbIzbHei", QString(), u"Избр."_qs);
    eHei = new QLineEdit(panTop);
    eHei->setObjectName(u"eHei"_qs);
    eHei->setReadOnly(true);
    eHei->setFocusPolicy(Qt::NoFocus);
    eHei->setAlignment(Qt::AlignCenter);
    eHei->setFixedWidth(44);
    eHei->setCursor(Qt::PointingHandCursor);
    eHei->setToolTip(Dialogs::screenText(u"При клике - установить высоту от 12 до 500"_qs));

    auto *row1 = new QHBoxLayout;
    row1->setSpacing(4);
    row1->addWidget(labDescr);
    row1->addWidget(eDescr, 1);
    row1->addSpacing(6);
    row1->addWidget(labHei);
    row1->addWidget(eHei);
    row1->addWidget(stat);
    auto *row2 = new QHBoxLayout;
    row2->setSpacing(1);
    row2->addWidget(sbSave);
    row2->addWidget(sbCancel);
    row2->addWidget(separator(panTop));
    for (QToolButton *b : {sbPaste, sbSelAll, sbUndo, sbRedo})
        row2->addWidget(b);
    row2->addWidget(separator(panTop));
    for (QToolButton *b : {sbBold, sbItalic, sbUnderline})
        row2->addWidget(b);
    row2->addWidget(markSlot);
    row2->addWidget(sbCol);
    row2->addWidget(sbFont);
    row2->addStretch();
    row2->addWidget(separator(panTop));
    for (QToolButton *b : {sbStandHei, sbRestoreHei, sbHeiFirst, sbIzbHei})
        row2->addWidget(b);
    auto *column = new QVBoxLayout(panTop);
    column->setContentsMargins(6, 4, 6, 2);
    column->setSpacing(2);
    column->addLayout(row1);
    column->addLayout(row2);
    // The panel keeps its height whatever font its label shows: the height value of the
    // window is measured from it.
    panTop->setFixedHeight(panTop->sizeHint().height());
}

void RichForm::buildBottom()
{
    panBottom = new QFrame(this);
    panBottom->setObjectName(u"panBottom"_qs);
    cmbSootv = new QComboBox(panBottom);
    cmbSootv->setObjectName(u"cmbSootv"_qs);
    cmbSootv->setMaxVisibleItems(10);
    cmbSootv->setEditable(false);
    auto *row = new QHBoxLayout(panBottom);
    row->setContentsMargins(0, 1, 0, 1);
    row->addWidget(cmbSootv);
    panBottom->setFixedHeight(cmbSootv->sizeHint().height() + 2);
    panBottom->hide();
}

void RichForm::buildMenu()
{
    pmRx = new QMenu(this);
    pmRx->setObjectName(u"pmRx"_qs);
    miAddLine = pmRx->addAction(u"Добавить пустую строчку в начало"_qs, this, &RichForm::addEmptyLine);
    pmRx->addSeparator();
    miCopy = pmRx->addAction(u"Копировать (Ctrl + C)"_qs, Rx, &QTextEdit::copy);
    miCut = pmRx->addAction(u"Вырезать (Ctrl + X)"_qs, Rx, &QTextEdit::cut);
    miDelete = pmRx->addAction(u"Удалить"_qs, this, &RichForm::deleteSelection);
    pmRx->addSeparator();
    miAlign = pmRx->addMenu(u"Выравнивание "_qs);
    miAlign->addAction(u"По левому краю (Ctrl + L)"_qs, this, [this] { Rx->setParagraphAlignment(Qt::AlignLeft); });
    miAlign->addAction(u"По центру (Ctrl + E)"_qs, this, [this] { Rx->setParagraphAlignment(Qt::AlignHCenter); });
    miAlign->addAction(u"По правому краю (Ctrl + R)"_qs, this, [this] { Rx->setParagraphAlignment(Qt::AlignRight); });
    miPicture = pmRx->addAction(u"Выбрать и вставить рисунок "_qs, m_tools, &RichTools::insertPicture);
    miPaste = pmRx->addAction(u"Вставить из буфера (Ctrl + V)"_qs, Rx, &QTextEdit::paste);
    pmRx->addSeparator();
    miSelAll = pmRx->addAction(u"Выделить все (Ctrl + A)"_qs, Rx, &QTextEdit::selectAll);
    pmRx->addSeparator();
    miUndo = pmRx->addAction(u"Отменить (Ctrl + Z)"_qs, Rx, &QTextEdit::undo);
    QMenu *more = pmRx->addMenu(u"Дополнительно"_qs);
    miFindFile = more->addAction(u"Найти файл в проводнике"_qs, this, &RichForm::findFile);
    more->addSeparator();
    miCopyMark = more->addAction(u"Копировать символ разделения для описания"_qs, this, &RichForm::copyLineMark);
    miPreview = more->addAction(u"Предпросмотр описания (F6)"_qs, this, &RichForm::previewDescription);
}

void RichForm::connectControls()
{
    connect(sbSave, &QToolButton::clicked, this, &RichForm::save);
    connect(sbCancel, &QToolButton::clicked, this, &RichForm::closeChecked);
    connect(sbPaste, &QToolButton::clicked, this,
            [this] { paste(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier); });
    connect(sbSelAll, &QToolButton::clicked, this, &RichForm::selectAllText);
    connect(sbUndo, &QToolButton::clicked, Rx, &QTextEdit::undo);
    connect(sbRedo, &QToolButton::clicked, Rx, &QTextEdit::redo);
    connect(Rx, &QTextEdit::undoAvailable, sbUndo, &QWidget::setEnabled);
    connect(Rx, &QTextEdit::redoAvailable, sbRedo, &QWidget::setEnabled);
    connect(sbBold, &QToolButton::clicked, m_tools, &RichTools::toggleBold);
    connect(sbItalic, &QToolButton::clicked, m_tools, &RichTools::toggleItalic);
    connect(sbUnderline, &QToolButton::clicked, m_tools, &RichTools::toggleUnderline);
    connect(sbCol, &QToolButton::clicked, m_tools, &RichTools::chooseColor);
    connect(sbFont, &QToolButton::clicked, m_tools, &RichTools::chooseFont);
    connect(sbStandHei, &QToolButton::clicked, this, &RichForm::standardHeight);
    connect(sbRestoreHei, &QToolButton::clicked, this, &RichForm::restoreHeight);
    connect(sbHeiFirst, &QToolButton::clicked, this, &RichForm::firstAnswerHeight);
    connect(sbIzbHei, &QToolButton::clicked, this,
            [this] { favouriteHeight(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier); });
    // Clicks on the label, the static text and the height field act on release; their press
    // must not start dragging the window.
    for (QWidget *w : std::initializer_list<QWidget *>{labDescr, stat, eHei, Rx, eDescr, cmbSootv})
        w->installEventFilter(this);
    Rx->viewport()->installEventFilter(this);
    DragMove::install({panTop, panBottom});
}

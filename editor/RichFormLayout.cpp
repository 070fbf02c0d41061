// Building the rich-text editor: its top panel of commands, the text box, the matching panel and
// the text box's menu.
#include "RichForm.h"

#include "Dialogs.h"
#include "DragMove.h"
#include "EditorContext.h"
#include "RichTextActions.h"
#include "RichTextBox.h"
#include "RichTools.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

void RichForm::buildTop()
{
    QStyle *st = style();
    RichTextActions &p = *m_panel;
    // Each button comes from the panel's toolButton, which takes the object name, hint and
    // caption.
    const auto tool = [&p](QWidget *parent, const char *name, const QString &hint, const QString &text = {}) {
        return p.toolButton(parent, name, hint, text);
    };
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
    // 255 matches the limit the paste hint gives for Shift+F9.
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

    // The hint is left empty here; prepare() sets it from the part's file path through setHint.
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
    // The style mark sits in a slot as high as the style buttons and moves within it.
    QWidget *markSlot = p.makeButtonsOf(*this, panTop, u"Все"_qs, u"Шрифт"_qs, QColor(40, 90, 200));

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
    // Its hint is empty here; refreshFavouriteHint fills it with the favourite height.
    sbIzbHei = tool(panTop, "sbIzbHei", QString(), u"Избр."_qs);
    eHei = new QLineEdit(panTop);
    eHei->setObjectName(u"eHei"_qs);
    // eHei only displays the height value; a left click, caught by the event filter, opens the
    // entry prompt.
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
    row2->addWidget(RichTextActions::separator(panTop));
    for (QToolButton *b : {sbPaste, sbSelAll, sbUndo, sbRedo})
        row2->addWidget(b);
    row2->addWidget(RichTextActions::separator(panTop));
    for (QToolButton *b : {sbBold, sbItalic, sbUnderline})
        row2->addWidget(b);
    row2->addWidget(markSlot);
    row2->addWidget(sbCol);
    row2->addWidget(sbFont);
    // The stretch pushes the height buttons to the right edge.
    row2->addStretch();
    row2->addWidget(RichTextActions::separator(panTop));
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
    // The panel's height is the combo's height plus its 1-pixel top and bottom margins; prepare()
    // adds it to the window limits.
    panBottom->setFixedHeight(cmbSootv->sizeHint().height() + 2);
    // It stays hidden until prepare() shows it for a matching answer; matchingShown() reads this
    // state.
    panBottom->hide();
}

void RichForm::buildMenu()
{
    pmRx = new QMenu(this);
    pmRx->setObjectName(u"pmRx"_qs);
    miAddLine = pmRx->addAction(u"Добавить пустую строчку в начало"_qs, this, &RichForm::addEmptyLine);
    pmRx->addSeparator();
    // The editing items are the panel's actions, which the buttons and keys share.
    m_panel->nameMenuItemsOf(*this);
    // The same action as the panel's, so the menu item, the button and the key share one state.
    miSelAll = m_panel->selectAll;
    miPicture = new QAction(u"Выбрать и вставить рисунок "_qs, pmRx);
    connect(miPicture, &QAction::triggered, this, &RichForm::insertPicture);
    // Receives miPicture to place among the editing items and returns the alignment submenu.
    miAlign = RichTools::addEditingItems(pmRx, *m_panel, u"Выравнивание "_qs, miPicture);
    QMenu *more = pmRx->addMenu(u"Дополнительно"_qs);
    miFindFile = more->addAction(u"Найти файл в проводнике"_qs, this, &RichForm::findFile);
    more->addSeparator();
    miCopyMark = more->addAction(u"Копировать символ разделения для описания"_qs, this, &RichForm::copyLineMark);
    // The F6 caption only labels the item; the key reaches it through handleKey, which triggers
    // this action.
    miPreview = more->addAction(u"Предпросмотр описания (F6)"_qs, this, &RichForm::previewDescription);
}

void RichForm::connectControls()
{
    // save()'s result is dropped here; the user sees its messages.
    connect(sbSave, &QToolButton::clicked, this, &RichForm::save);
    connect(sbCancel, &QToolButton::clicked, this, &RichForm::closeChecked);
    // Shift is read when the click happens, not when the signal was connected.
    connect(sbPaste, &QToolButton::clicked, this,
            [this] { paste(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier); });
    connect(sbStandHei, &QToolButton::clicked, this, &RichForm::standardHeight);
    connect(sbRestoreHei, &QToolButton::clicked, this, &RichForm::restoreHeight);
    connect(sbHeiFirst, &QToolButton::clicked, this, &RichForm::firstAnswerHeight);
    connect(sbIzbHei, &QToolButton::clicked, this,
            [this] { favouriteHeight(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier); });
    // Clicks on the label, the static text and the height field act on release; their press
    // must not start dragging the window.
    for (QWidget *w : std::initializer_list<QWidget *>{labDescr, stat, eHei, Rx, eDescr, cmbSootv})
        w->installEventFilter(this);
    // Mouse events in the text box arrive at its viewport rather than at Rx, so the viewport needs
    // its own filter for the right click.
    Rx->viewport()->installEventFilter(this);
    // Presses reaching these panels drag the window, which is why the filter consumes left presses
    // on the clickable controls.
    DragMove::install({panTop, panBottom});
}

/*
 * A dialog that shows a report of table rows in a read-only rich-text box, filled by setReport
 * either as RTF with the three report fonts or as plain text. The kind kept from setReport decides
 * the window title, the save format and the file name. Shortcut keys go through one handleKey,
 * reached from the dialog's own key events and, through the event filter, while the text box has
 * focus. Window size is a normal/large toggle in m_size, seeded with the centred design size at
 * construction; F11 toggles, F5 reapplies, and a double-click on the bottom bar returns to normal.
 */
#include "PrintForm.h"
#include "WindowPlace.h"

#include "DragMove.h"
#include "PlainText.h"
#include "RichTextBox.h"

#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Caption of this window's error dialogs.
const QString kTitle = QStringLiteral("Veritally");

// Buttons never take focus, so clicking one leaves the keyboard with the text box, where the event
// filter still sees the shortcuts.
QPushButton *button(QWidget *parent, const QString &text, QStyle::StandardPixmap icon, const QString &hint)
{
    auto *b = new QPushButton(parent->style()->standardIcon(icon), text, parent);
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

PrintForm::PrintForm(const Services &services, const QString &programDir, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
    , m_services(services)
    , m_programDir(programDir)
{
    setWindowTitle(u"Отчет [формат: RTF]"_qs);
    setMinimumSize(kDesignWidth, 100);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Read-only but selectable; its key presses reach handleKey first through the event filter,
    // and its context menu is built in textMenu.
    RxRes = new RichTextBox(this);
    RxRes->setReadOnly(true);
    RxRes->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    RxRes->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(RxRes, &QWidget::customContextMenuRequested, this, &PrintForm::textMenu);
    RxRes->installEventFilter(this);
    layout->addWidget(RxRes, 1);

    panBottom = new QFrame(this);
    panBottom->setFrameShape(QFrame::StyledPanel);
    auto *bottom = new QHBoxLayout(panBottom);
    bottom->setContentsMargins(6, 4, 6, 4);
    butExpl = button(panBottom, u"Проводник"_qs, QStyle::SP_DirOpenIcon, u"Открыть папку Save в проводнике"_qs);
    butSave = button(panBottom, u"Сохранить"_qs, QStyle::SP_DialogSaveButton,
                     u"Сохранить все в формате RTF / TXT в папку Save (Ctrl + S)"_qs);
    butPrint = button(panBottom, u"Печать"_qs, QStyle::SP_FileDialogContentsView, u"Печать (Ctrl + P)"_qs);
    butSize = button(panBottom, QString(), QStyle::SP_TitleBarMaxButton, u"Размер окна (F11)"_qs);
    bottom->addWidget(butExpl);
    bottom->addStretch(1);
    bottom->addWidget(butSave);
    bottom->addWidget(butPrint);
    bottom->addWidget(butSize);
    layout->addWidget(panBottom);
    // The filter on the bottom bar catches double-clicks there to leave the large size.
    panBottom->installEventFilter(this);
    DragMove::install({panBottom});

    connect(butExpl, &QPushButton::clicked, this, &PrintForm::openFolder);
    connect(butSave, &QPushButton::clicked, this, &PrintForm::save);
    connect(butPrint, &QPushButton::clicked, this, &PrintForm::print);
    connect(butSize, &QPushButton::clicked, this, &PrintForm::toggleSize);
    // The normal bounds must be set before apply(), so the first placement is the centred design
    // size.
    m_size.setNormal(normalBounds());
    m_size.apply();
}

// The designed size in the middle of the work area, its top never above it.
QRect PrintForm::normalBounds() const
{
    // If centring puts the top at 0 while the work area starts at 40, the top moves to 40 and the
    // window grows past the area's bottom instead; an empty area leaves the centred rectangle as
    // it is.
    QRect r = WindowPlace::centred(this, QSize(kDesignWidth, kDesignHeight));
    const QRect area = WindowPlace::workArea(this);
    if (!area.isEmpty() && r.top() < area.top())
        r.moveTop(std::max(0, area.top()));
    return r;
}

// Resets the current char format so a previous report's formatting does not carry into the new
// text; fonts are passed only for RTF, and the cursor ends at the start.
void PrintForm::setReport(TableReport::Kind kind, const QVector<TableReport::Piece> &pieces,
                          const std::array<ReportFont, TableOptions::kFonts> &fonts)
{
    m_kind = kind;
    const bool rich = kind == TableReport::Kind::Rtf;
    setWindowTitle(rich ? u"Отчет [формат: RTF]"_qs : u"Отчет [формат: TXT]"_qs);
    RxRes->setPlainMode(!rich);
    RxRes->setCurrentCharFormat(QTextCharFormat());
    TableReport::write(RxRes->document(), pieces, rich ? &fonts : nullptr);
    cursorTo(false);
}

// Moving the cursor once the dialog is shown scrolls back to the top, after the text box has its
// real size.
void PrintForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    cursorTo(false);
}

void PrintForm::cursorTo(bool end)
{
    QTextCursor c = RxRes->textCursor();
    c.movePosition(end ? QTextCursor::End : QTextCursor::Start);
    RxRes->setTextCursor(c);
    RxRes->ensureCursorVisible();
}

// Returns the path written, or empty. It stops silently when there is no text, no Save folder or a
// file of that name already exists; otherwise it asks, then writes the RTF or the encoded plain
// text as a new file.
QString PrintForm::save()
{
    if (!RxRes->hasText())
        return QString();
    const QString folder = TableReport::ensureSaveFolder(m_programDir);
    if (folder.isEmpty())
        return QString();
    const QString path = QDir(folder).filePath(TableReport::fileName(m_services.clock.now(), m_kind));
    if (QFileInfo::exists(path))
        return QString();
    const bool rich = m_kind == TableReport::Kind::Rtf;
    const QString question = u"Сохранить результат в "_qs + (rich ? u"формате RTF"_qs : u"ТЕКСТОВОМ формате"_qs)
                             + u"?\rИмя файла:\r"_qs + QDir::toNativeSeparators(path);
    if (m_services.dialogs.question(u"Сохранить"_qs, question, Buttons::YesNo, Icon::Question) != Answer::Yes)
        return QString();
    const QByteArray bytes = rich ? RxRes->rtf() : PlainText::encode(RxRes->toPlainText());
    QString error;
    // A failure with an empty error text ends without a message.
    if (!TableReport::writeNew(path, bytes, &error)) {
        if (!error.isEmpty())
            m_services.dialogs.error(kTitle, u"Отчет не сохранен:\r\n"_qs + QDir::toNativeSeparators(path) + u"\r\n"_qs
                                                 + error);
        return QString();
    }
    return path;
}

bool PrintForm::print()
{
    // Printing also needs ensureSaveFolder to succeed, even though no file is written.
    if (!RxRes->hasText() || TableReport::ensureSaveFolder(m_programDir).isEmpty())
        return false;
    if (m_services.dialogs.question(u"Вопрос"_qs, u"Печатать?"_qs, Buttons::YesNo, Icon::Question) != Answer::Yes)
        return false;
    if (!m_services.printing.print(*RxRes->document(), u"Результаты теста"_qs)) {
        m_services.dialogs.error(kTitle, u"Принтер по умолчанию не найден."_qs);
        return false;
    }
    return true;
}

bool PrintForm::openFolder()
{
    const QString folder = TableReport::ensureSaveFolder(m_programDir);
    // A missing folder and a failed open get the same beep.
    if (folder.isEmpty() || !m_services.shell.openPath(folder)) {
        m_services.sound.beep();
        return false;
    }
    return true;
}

void PrintForm::toggleSize() { m_size.toggle(); }

void PrintForm::restoreBounds() { m_size.apply(); }

// Copy is enabled only while text is selected; the other entries mirror the Ctrl+A, Ctrl+F1 and
// Ctrl+F2 keys. The requested position is in viewport coordinates, hence the mapping through the
// viewport.
void PrintForm::textMenu(const QPoint &pos)
{
    QMenu menu(this);
    QAction *copy = menu.addAction(u"Копировать (Ctrl + C)"_qs, RxRes, &RichTextBox::copy);
    copy->setEnabled(RxRes->textCursor().hasSelection());
    menu.addAction(u"Выделить все (Ctrl + A)"_qs, RxRes, &RichTextBox::selectAll);
    menu.addAction(u"Курсор на начало (Ctrl + F1)"_qs, this, [this] { cursorTo(false); });
    menu.addAction(u"Курсор на конец текста (Ctrl + F2)"_qs, this, [this] { cursorTo(true); });
    menu.exec(RxRes->viewport()->mapToGlobal(pos));
}

bool PrintForm::handleKey(QKeyEvent *event)
{
    // Only Shift, Ctrl and Alt are compared, and exactly, so keypad or meta flags are ignored
    // while Ctrl+Shift+P is not taken as Ctrl+P.
    const auto mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = event->key();
    if (mods == Qt::ControlModifier) {
        switch (key) {
        // A handled key returns true even when the action itself did nothing, so it never reaches
        // the text box or the dialog.
        case Qt::Key_P: print(); return true;
        case Qt::Key_S: save(); return true;
        case Qt::Key_F1: cursorTo(false); return true;
        case Qt::Key_F2: cursorTo(true); return true;
        default: return false;
        }
    }
    if (mods == Qt::NoModifier) {
        switch (key) {
        case Qt::Key_F5: restoreBounds(); return true;
        case Qt::Key_F11: toggleSize(); return true;
        case Qt::Key_Escape: reject(); return true;
        default: return false;
        }
    }
    return false;
}

void PrintForm::keyPressEvent(QKeyEvent *event)
{
    if (!handleKey(event))
        QDialog::keyPressEvent(event);
}

bool PrintForm::eventFilter(QObject *watched, QEvent *event)
{
    // Keys handleKey does not take return false here, so the text box still gets its own, such as
    // Ctrl+C and Ctrl+A.
    if (watched == RxRes && event->type() == QEvent::KeyPress)
        return handleKey(static_cast<QKeyEvent *>(event));
    if (watched == panBottom && event->type() == QEvent::MouseButtonDblClick) {
        m_size.setLarge(false);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

#include "RichTools.h"

#include "Dialogs.h"
#include "editing/PictureRtf.h"
#include "RichTextBox.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QTimer>

RichTools::RichTools(RichTextBox *box, QLabel *mark, Dialogs &dialogs, FontAttributes &store, QObject *parent)
    : QObject(parent)
    , m_box(box)
    , m_mark(mark)
    , m_dialogs(dialogs)
    , m_store(store)
    , m_pictureFolder(QDir::homePath())
{
    timStyle = new QTimer(this);
    timStyle->setObjectName(u"timStyle"_qs);
    timStyle->setInterval(1000);
    timStyle->setSingleShot(true);
    connect(timStyle, &QTimer::timeout, this, &RichTools::restMark);
}

void RichTools::setMarkRest(int top)
{
    m_markRest = top;
    restMark();
}

void RichTools::restMark()
{
    timStyle->stop();
    if (m_mark)
        m_mark->move(m_mark->x(), m_markRest);
}

void RichTools::markStyle(bool on)
{
    if (m_mark)
        m_mark->move(m_mark->x(), m_markRest + (on ? -4 : 4));
    timStyle->start();
}

bool RichTools::hasSelection() const { return m_box->textCursor().hasSelection(); }

void RichTools::toggleBold()
{
    if (!hasSelection())
        return;
    const bool on = m_box->selectionFormat().fontWeight() <= QFont::Normal;
    m_box->setSelectionBold(on);
    markStyle(on);
}

void RichTools::toggleItalic()
{
    if (!hasSelection())
        return;
    const bool on = !m_box->selectionFormat().fontItalic();
    m_box->setSelectionItalic(on);
    markStyle(on);
}

void RichTools::toggleUnderline()
{
    if (!hasSelection())
        return;
    const bool on = !m_box->selectionFormat().fontUnderline();
    m_box->setSelectionUnderline(on);
    markStyle(on);
}

void RichTools::chooseColor()
{
    if (!hasSelection())
        return;
    const QBrush now = m_box->selectionFormat().foreground();
    const auto colour = m_dialogs.chooseColor(u"Цвет"_qs, now.style() == Qt::NoBrush ? QColor(Qt::black) : now.color());
    if (!colour)
        return;
    m_box->setSelectionColor(*colour);
    markStyle(true);
}

void RichTools::chooseFont()
{
    if (!hasSelection())
        return;
    FontAttributes now;
    now.font = m_box->document()->defaultFont();
    now.take(m_box->selectionFormat());
    const auto font = m_dialogs.chooseFont(u"Шрифт"_qs, now.font);
    if (!font)
        return;
    // The dialog has no colour of its own: the selection keeps its colour; strike-out and the
    // character set are not applied.
    FontAttributes chosen = now;
    chosen.font = *font;
    QTextCharFormat format = chosen.toFormat();
    format.clearForeground();
    m_box->mergeCurrentCharFormat(format);
}

RichTools::StoreAction RichTools::fontStore(QLabel *label, const QString &caption)
{
    if (!hasSelection()) {
        m_dialogs.information(u"Буфер обмена шрифта"_qs, u"Ошибка! Выделите текст в редакторе."_qs);
        return StoreAction::NoSelection;
    }
    const Answer a = m_dialogs.question(
        u"Атрибуты шрифта: Восстановить/Запомнить"_qs,
        u"Да: Восстановить, шрифт надписи -> шрифт текста редактора.\rНет: Запомнить, шрифт текста редактора -> шрифт надписи."_qs,
        Buttons::YesNoCancel, Icon::Question, Answer::Cancel);
    if (a == Answer::Yes) {
        m_box->mergeCurrentCharFormat(m_store.toFormat());
        return StoreAction::Applied;
    }
    if (a == Answer::No) {
        m_store.font = m_box->document()->defaultFont();
        m_store.take(m_box->selectionFormat());
        if (label) {
            label->setText(caption);
            showStore(label, m_store);
        }
        return StoreAction::Remembered;
    }
    return StoreAction::Cancelled;
}

void RichTools::showStore(QLabel *label, const FontAttributes &store)
{
    label->setFont(store.font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, store.color);
    label->setPalette(pal);
}

bool RichTools::pasteAndSelect()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!m_box->canPaste() || !data)
        return false;
    QTextCursor cursor = m_box->textCursor();
    const int from = cursor.selectionStart();
    m_box->paste();
    cursor = m_box->textCursor();
    const int to = cursor.position();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    m_box->setTextCursor(cursor);
    m_box->setFocus();
    return true;
}

bool RichTools::insertPicture()
{
    const QString path =
        m_dialogs.openFile(u"Выбрать и вставить рисунок"_qs, m_pictureFolder, PictureRtf::dialogFilter());
    if (path.isEmpty())
        return false;
    m_pictureFolder = QFileInfo(path).absolutePath();
    const PictureRtf::Loaded loaded = PictureRtf::load(path);
    if (loaded.status != PictureRtf::Status::Ok) {
        const QString message = PictureRtf::statusMessage(loaded.status, path);
        if (!message.isEmpty())
            m_dialogs.warning(u"Vericraft"_qs, message);
        return false;
    }
    // What is typed after the picture keeps the format typed before it; the fragment has none.
    const QTextCharFormat typing = m_box->currentCharFormat();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const RtfError error = m_box->insertRtf(PictureRtf::fragment(PictureRtf::dib(loaded.image)));
    QApplication::restoreOverrideCursor();
    // The caret stays right after the picture, with nothing selected.
    QTextCursor cursor = m_box->textCursor();
    cursor.clearSelection();
    m_box->setTextCursor(cursor);
    m_box->setCurrentCharFormat(typing);
    return error == RtfError::None;
}

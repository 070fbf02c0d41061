/*
 * Provides a dialog for a test's comment, held as one line at most kCommentMax characters long,
 * where line breaks become a line mark. The constructor fills the box from the context. limit cuts
 * each edit back to the maximum, and entry turns any breaks into the mark for save and preview.
 * save cleans the text into comment() and closes with 1. The static edit opens the dialog only
 * when the test file exists, and writes COMM only after a save that changed the text.
 */
#include "CommForm.h"

#include "editing/TestPropsEdit.h"
#include "EditorContext.h"
#include "PropsCommands.h"

#include "DragMove.h"
#include "Resources.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

CommForm::CommForm(EditorContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_comment(ctx.comment)
{
    build();
    memComm->setPlainText(ctx.comment.left(TestPropsEdit::kCommentMax));
    // With hints off, the tooltip of every child widget is cleared.
    if (!ctx.hintsOn)
        for (QWidget *w : findChildren<QWidget *>())
            w->setToolTip({});
}

void CommForm::build()
{
    setWindowTitle(u"Изменить комментарий теста ( от 0 до 510 симв.)"_qs);
    setWindowIcon(Resources::appIcon());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    labNote = new QLabel(u"В комментарий пишутся настройки, критичные для данного теста (не перемешивать "
                         u"вопросы/ответы, лимиты вопросов/времени и т.д.), и др."_qs,
                         this);
    labNote->setWordWrap(true);
    memComm = new QPlainTextEdit(this);
    memComm->setTabChangesFocus(true);
    memComm->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memComm->installEventFilter(this);
    connect(memComm, &QPlainTextEdit::textChanged, this, &CommForm::limit);

    butPrev = new QPushButton(u"Просмотр"_qs, this);
    butPrev->setToolTip(u"Предпросмотр комментария"_qs);
    butCopyR = new QPushButton(u"Копировать разделитель строки"_qs, this);
    butCopyR->setToolTip(u"Копируется в буфер обмена знак ®\r\nВставьте этот символ в те места комментария, где нужно "
                         u"разделить строку"_qs);
    butSave = new QPushButton(u"Сохранить"_qs, this);
    butCancel = new QPushButton(u"Отмена"_qs, this);
    // No button becomes the default, so the swallowed Enter cannot press one instead.
    for (QPushButton *b : {butPrev, butCopyR, butSave, butCancel})
        b->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(butPrev);
    buttons->addWidget(butCopyR);
    buttons->addStretch();
    buttons->addWidget(butSave);
    buttons->addWidget(butCancel);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->addWidget(labNote);
    root->addWidget(memComm, 1);
    root->addLayout(buttons);
    resize(600, 260);

    connect(butSave, &QPushButton::clicked, this, &CommForm::save);
    connect(butCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(butPrev, &QPushButton::clicked, this, &CommForm::preview);
    connect(butCopyR, &QPushButton::clicked, this, &CommForm::copyMark);
    DragMove::install({this, labNote});
}

bool CommForm::eventFilter(QObject *watched, QEvent *event)
{
    // The comment is one line in test.ini: Enter does not break it.
    if (watched == memComm && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Returning true swallows Return and Enter, so the box never gets a typed line break.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

QString CommForm::entry() const
{
    // A line break pasted into the box becomes the line mark, so that it survives in the file.
    QString text = memComm->toPlainText();
    // CRLF is replaced first, so that one pair becomes one mark rather than two.
    text.replace(u"\r\n"_qs, QString(TestPropsEdit::kLineMark));
    text.replace(u'\n', TestPropsEdit::kLineMark);
    text.replace(u'\r', TestPropsEdit::kLineMark);
    return text;
}

void CommForm::limit()
{
    const QString text = memComm->toPlainText();
    if (text.size() <= TestPropsEdit::kCommentMax)
        return;
    // The blocker stops setPlainText from calling limit again. A paste that goes past the maximum
    // keeps only the first kCommentMax characters, with the cursor at the end and a beep.
    const QSignalBlocker block(memComm);
    memComm->setPlainText(text.left(TestPropsEdit::kCommentMax));
    memComm->moveCursor(QTextCursor::End);
    QApplication::beep();
}

void CommForm::save()
{
    m_comment = TestPropsEdit::cleanComment(entry());
    // The result 1 is what edit checks for after exec.
    done(1);
}

void CommForm::preview() { m_ctx.dialogs().messageWindow(u"Комментарий"_qs, TestPropsEdit::lineBreaks(entry())); }

void CommForm::copyMark()
{
    QApplication::clipboard()->setText(QString(TestPropsEdit::kLineMark));
    m_ctx.playSaveSound();
}

bool CommForm::edit(EditorContext &ctx, QWidget *parent)
{
    if (!PropsCommands::testFileExists(ctx))
        return false;
    CommForm form(ctx, parent);
    if (form.exec() != 1 || form.comment() == ctx.comment)
        return false;
    // Passes a step that sets ctx.comment to the new text, and returns what writeProperty returns.
    return PropsCommands::writeProperty(ctx, u"COMM"_qs, form.comment(), [&] { ctx.comment = form.comment(); });
}

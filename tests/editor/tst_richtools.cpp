// Covers the rich-text editors' shared commands as the question and answer editor offers them:
// paste and select, the style commands and the style mark, the font and colour dialogs, the
// font-attribute store and the stored font for new parts, pictures at their pixel size and the
// files that insert none, the text box's menu, the other commands and keys; and a screenshot of
// the window with a picture and Russian text.
#include "RichHarness.h"
#include "RichTextActions.h"
#include "Screenshot.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

using namespace richtest;

// Each private slot is one Qt Test function, and `pictures` and `pictureRefusals` take their rows
// from the `_data` slots. `init` and `cleanup` bracket every function and every row with the
// harness's `setUp` and `tearDown`.
class TestRichTools : public RichHarness
{
    Q_OBJECT
private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void pasteAndSelect();
    void styleCommandsAndMark();
    void fontAndColourDialogs();
    void fontAttributeStore();
    void storedFontForNewParts();
    void pictures_data();
    void pictures();
    void pictureRefusals_data();
    void pictureRefusals();
    void contextMenu();
    void otherCommands();
    void keysAndAlignment();
    void screenshotWithPictureAndRussianText();
};

// F9 and the paste button put the clipboard in at the caret and select what came in.
void TestRichTools::pasteAndSelect()
{
    QVERIFY(openPart(1, 1));
    RichForm &r = *m_rich;
    typeText(r.Rx, u"АБВ"_qs);
    // The caret is moved back one, to between "Б" and "В", so F9 inserts in the middle.
    r.Rx->moveCursor(QTextCursor::Left);
    QApplication::clipboard()->setText(u"где"_qs);
    QTest::keyClick(r.Rx, Qt::Key_F9);
    QCOMPARE(r.Rx->toPlainText(), u"АБгдеВ"_qs);
    QCOMPARE(r.Rx->textCursor().selectedText(), u"где"_qs);
    r.Rx->moveCursor(QTextCursor::End);
    // The paste button at the end selects what came in: "АБгдеВ" is 6 characters, so the selection
    // runs from 6 to 9.
    QTest::mouseClick(r.sbPaste, Qt::LeftButton);
    QCOMPARE(r.Rx->toPlainText(), u"АБгдеВгде"_qs);
    QCOMPARE(r.Rx->textCursor().selectionStart(), 6);
    QCOMPARE(r.Rx->textCursor().selectionEnd(), 9);
}

void TestRichTools::styleCommandsAndMark()
{
    QVERIFY(openPart(1, 1));
    RichForm &r = *m_rich;
    // `markRest` is the resting y of the style mark `im`. Setting a style moves it up 4 pixels,
    // and clearing one moves it down 4.
    const int rest = r.tools()->markRest();
    QCOMPARE(r.im->y(), rest);
    typeText(r.Rx, u"Полужирный текст"_qs);
    // Without a selection nothing happens.
    QTest::mouseClick(r.sbBold, Qt::LeftButton);
    QCOMPARE(r.im->y(), rest);
    // The first fragment of the first block holds the typed text, so its weight tells whether bold
    // was applied.
    QVERIFY(r.Rx->document()->begin().begin().fragment().charFormat().fontWeight() <= QFont::Normal);

    // Each case pairs a style button with a check of whether a format carries that style.
    struct Case
    {
        QToolButton *button;
        std::function<bool(const QTextCharFormat &)> has;
    };
    const QList<Case> cases{
        {r.sbBold, [](const QTextCharFormat &f) { return f.fontWeight() > QFont::Normal; }},
        {r.sbItalic, [](const QTextCharFormat &f) { return f.fontItalic(); }},
        {r.sbUnderline, [](const QTextCharFormat &f) { return f.fontUnderline(); }},
    };
    for (const Case &c : cases) {
        // Positions 0 to 10 select "Полужирный". The first click sets the style, and the second
        // click clears it.
        selectRange(r.Rx, 0, 10);
        QTest::mouseClick(c.button, Qt::LeftButton);
        QVERIFY(c.has(r.Rx->selectionFormat()));
        QCOMPARE(r.im->y(), rest - 4);
        QTest::mouseClick(c.button, Qt::LeftButton);
        QVERIFY(!c.has(r.Rx->selectionFormat()));
        QCOMPARE(r.im->y(), rest + 4);
        // The word after the selection never changed.
        QTextCursor after(r.Rx->document());
        after.setPosition(12);
        QVERIFY(!c.has(after.charFormat()));
    }
    // After the last click, a one-second timer is running; it brings the mark back to its resting
    // place within the 2-second wait.
    QVERIFY(r.tools()->timStyle->isActive());
    QCOMPARE(r.tools()->timStyle->interval(), 1000);
    QTRY_COMPARE_WITH_TIMEOUT(r.im->y(), rest, 2000);
    // Style changes count as text changes for the save and close questions.
    QVERIFY(r.textChanged());
}

void TestRichTools::fontAndColourDialogs()
{
    QVERIFY(openPart(1, 1));
    RichForm &r = *m_rich;
    typeText(r.Rx, u"Цветной текст"_qs);
    // The selection is "Цветной", the first 7 characters.
    selectRange(r.Rx, 0, 7);
    m_services->dialogs.color(QColor(200, 0, 0));
    QTest::mouseClick(r.sbCol, Qt::LeftButton);
    QCOMPARE(lastCall()->kind, ScriptedDialogs::Kind::ChooseColor);
    QCOMPARE(r.Rx->selectionFormat().foreground().color(), QColor(200, 0, 0));
    // A colour change moves the mark up 4, the same as setting a style.
    QCOMPARE(r.im->y(), r.tools()->markRest() - 4);

    // The chosen font also sets strike-out. Bold, underline, family and size are applied, but
    // strike-out is not.
    QFont chosen(u"DejaVu Serif"_qs, 15);
    chosen.setBold(true);
    chosen.setUnderline(true);
    chosen.setStrikeOut(true);
    m_services->dialogs.font(chosen);
    QTest::mouseClick(r.sbFont, Qt::LeftButton);
    QCOMPARE(lastCall()->kind, ScriptedDialogs::Kind::ChooseFont);
    const QTextCharFormat f = r.Rx->selectionFormat();
    QCOMPARE(f.fontFamilies().toStringList().value(0), u"DejaVu Serif"_qs);
    QCOMPARE(f.fontPointSize(), 15.0);
    QVERIFY(f.fontWeight() > QFont::Normal);
    QVERIFY(f.fontUnderline());
    QVERIFY(!f.fontItalic());
    QVERIFY(!f.fontStrikeOut()); // strike-out is not applied
    QCOMPARE(f.foreground().color(), QColor(200, 0, 0)); // the colour stays

    // Cancelled dialogs change nothing.
    m_services->dialogs.cancel().cancel();
    QTest::mouseClick(r.sbCol, Qt::LeftButton);
    QTest::mouseClick(r.sbFont, Qt::LeftButton);
    QCOMPARE(r.Rx->selectionFormat().fontPointSize(), 15.0);
}

void TestRichTools::fontAttributeStore()
{
    QVERIFY(openPart(1, 1));
    RichForm &r = *m_rich;
    // Clicking the label with no selection only shows an information box.
    QTest::mouseClick(r.labDescr, Qt::LeftButton);
    QCOMPARE(lastCall()->title, u"Буфер обмена шрифта"_qs);
    QCOMPARE(lastCall()->text, u"Ошибка! Выделите текст в редакторе."_qs);
    QCOMPARE(lastCall()->icon, Icon::Information);

    typeText(r.Rx, u"Образец и цель"_qs);
    // The sample's attributes are merged onto the first 7 characters directly, so the store reads
    // a known format.
    QTextCharFormat sample;
    sample.setFontFamilies({u"DejaVu Serif"_qs});
    sample.setFontPointSize(16);
    sample.setFontItalic(true);
    sample.setForeground(QColor(0, 120, 0));
    QTextCursor c(r.Rx->document());
    c.setPosition(0);
    c.setPosition(7, QTextCursor::KeepAnchor);
    c.mergeCharFormat(sample);

    // No: remember the selection's attributes in the label.
    selectRange(r.Rx, 0, 7);
    // No means "remember": the selection's font and colour go into the store. The label shows the
    // font on the text "Шрифт ".
    m_services->dialogs.no();
    QTest::mouseClick(r.labDescr, Qt::LeftButton);
    QCOMPARE(lastCall()->title, u"Атрибуты шрифта: Восстановить/Запомнить"_qs);
    QCOMPARE(lastCall()->text, u"Да: Восстановить, шрифт надписи -> шрифт текста редактора.\r"
                               "Нет: Запомнить, шрифт текста редактора -> шрифт надписи."_qs);
    QCOMPARE(lastCall()->buttons, Buttons::YesNoCancel);
    // The question defaults to Cancel.
    QCOMPARE(lastCall()->defaultAnswer, Answer::Cancel);
    QCOMPARE(r.labDescr->text(), u"Шрифт "_qs);
    QCOMPARE(r.labDescr->font().family(), u"DejaVu Serif"_qs);
    QVERIFY(r.labDescr->font().italic());
    QCOMPARE(m_ctx->fontStore.color, QColor(0, 120, 0));
    QCOMPARE(m_ctx->fontStore.font.pointSizeF(), 16.0);

    // Cancel changes nothing; Yes puts the stored attributes on another selection.
    selectRange(r.Rx, 10, 14);
    m_services->dialogs.cancel();
    QTest::mouseClick(r.labDescr, Qt::LeftButton);
    QVERIFY(!r.Rx->selectionFormat().fontItalic());
    m_services->dialogs.yes();
    QTest::mouseClick(r.labDescr, Qt::LeftButton);
    const QTextCharFormat f = r.Rx->selectionFormat();
    QCOMPARE(f.fontFamilies().toStringList().value(0), u"DejaVu Serif"_qs);
    QCOMPARE(f.fontPointSize(), 16.0);
    QVERIFY(f.fontItalic());
    QCOMPARE(f.foreground().color(), QColor(0, 120, 0));
}

// With the main window's "Шрифт" checked, a new part is typed in the stored font, and the
// file keeps it.
void TestRichTools::storedFontForNewParts()
{
    // The store and the "Шрифт" option are set before opening, so new text in the part uses them.
    m_ctx->fontOn = true;
    m_ctx->fontStore.font = QFont(u"DejaVu Serif"_qs, 18);
    m_ctx->fontStore.font.setBold(true);
    m_ctx->fontStore.color = QColor(0, 0, 160);
    QVERIFY(openPart(1, 1));
    RichForm &r = *m_rich;
    typeText(r.Rx, u"Жирный синий"_qs);
    // Yes answers the save question that `save` raises.
    m_services->dialogs.yes();
    QVERIFY(r.save());
    RichTextBox tester;
    QVERIFY(tester.loadFile(r.textPath()));
    QTextCursor c(tester.document());
    // Position 3 reads the third letter, inside "Жирный".
    c.setPosition(3);
    QCOMPARE(c.charFormat().fontPointSize(), 18.0);
    QVERIFY(c.charFormat().fontWeight() > QFont::Normal);
    QCOMPARE(c.charFormat().foreground().color(), QColor(0, 0, 160));

    // Unchecked again: the next new part is typed in the box's own font.
    m_ctx->fontOn = false;
    m_rich->hide();
    // The form is only hidden and then prepared on part 3, with the option now off.
    QVERIFY(m_rich->prepare(3, QString(), AnswerKind::F));
    typeText(r.Rx, u"Обычный"_qs);
    QTextCursor plain(r.Rx->document());
    plain.setPosition(3);
    QVERIFY(plain.charFormat().fontWeight() <= QFont::Normal);
}

// The rows cover four readable formats. The JPEG row also checks that an upper-case extension is
// accepted.
void TestRichTools::pictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");
    QTest::newRow("PNG") << u"схема.png"_qs << QByteArray("png") << QSize(120, 45);
    QTest::newRow("JPEG, upper-case name") << u"ФОТО.JPG"_qs << QByteArray("jpeg") << QSize(300, 200);
    QTest::newRow("BMP") << u"b.bmp"_qs << QByteArray("bmp") << QSize(33, 17);
    QTest::newRow("ICO") << u"i.ico"_qs << QByteArray("ico") << QSize(32, 32);
}

// A picture goes in at the caret at its pixel size, and stays so through saving and loading
// the file as the tester does.
void TestRichTools::pictures()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);
    QVERIFY(openPart(1, 0));
    RichForm &r = *m_rich;
    // `savePicture` returns an empty path when writing fails. The check below stops the row in
    // that case.
    const QString file = savePicture(m_dir->filePath(name), size, format.constData());
    QVERIFY(!file.isEmpty());
    // "До  после" is 9 characters. One move and then five more to the left put the caret at 3,
    // between the two spaces.
    typeText(r.Rx, u"До  после"_qs);
    r.Rx->moveCursor(QTextCursor::Left);
    for (int i = 0; i < 5; ++i)
        r.Rx->moveCursor(QTextCursor::Left);
    m_services->dialogs.text(file);
    r.miPicture->trigger();
    QCOMPARE(lastCall()->kind, ScriptedDialogs::Kind::OpenFile);
    // The picture takes one object-replacement character, U+FFFC. The caret ends right after it,
    // at 4, with nothing selected.
    QCOMPARE(r.Rx->toPlainText(), u"До \uFFFC после"_qs);
    QCOMPARE(r.Rx->textCursor().position(), 4);
    QVERIFY(!r.Rx->textCursor().hasSelection());
    QCOMPARE(pictureSizes(r.Rx->document()), QList<QSizeF>{QSizeF(size)});
    // What is typed after the picture looks like what was typed before it.
    typeText(r.Rx, u"ё"_qs);
    QTextCursor typed(r.Rx->document());
    typed.setPosition(5);
    QTextCursor before(r.Rx->document());
    before.setPosition(2);
    QCOMPARE(typed.charFormat().font(), before.charFormat().font());

    m_services->dialogs.yes();
    QVERIFY(r.save());
    RichTextBox tester;
    QVERIFY(tester.loadFile(TestFolder::questionTextPath(m_folder, 1)));
    QCOMPARE(tester.toPlainText(), u"До \uFFFCё после"_qs);
    QCOMPARE(pictureSizes(tester.document()), QList<QSizeF>{QSizeF(size)});
    // Opening the part again shows the same.
    r.hide();
    // Preparing part 0 again reloads the saved file and shows the picture at the same size.
    QVERIFY(r.prepare(0, m_main->partDescription(0), m_main->kind()));
    QCOMPARE(pictureSizes(r.Rx->document()), QList<QSizeF>{QSizeF(size)});
}

// The bytes are written to the file as given. An empty `message` means the only box is the file
// box; otherwise the message is followed by the file's path. An empty name cancels the file box.
void TestRichTools::pictureRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message"); // empty: nothing said
    QTest::newRow("gif inserts nothing") << u"a.gif"_qs << QByteArray("GIF89a\x01\x00\x01\x00") << QString();
    QTest::newRow("broken jpeg") << u"a.jpg"_qs << QByteArray("\xff\xd8\xff\xe0garbage")
                                 << u"Не удалось прочитать рисунок:\r\n"_qs;
    QTest::newRow("cancelled") << QString() << QByteArray() << QString();
}

void TestRichTools::pictureRefusals()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QVERIFY(openPart(1, 1));
    RichForm &r = *m_rich;
    QString file;
    // With no name, the file box is cancelled and no file is written.
    if (name.isEmpty()) {
        m_services->dialogs.cancel();
    } else {
        file = m_dir->filePath(name);
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        m_services->dialogs.text(file);
    }
    r.miPicture->trigger();
    // In all three cases the box stays empty and is not marked as changed.
    QCOMPARE(r.Rx->toPlainText(), QString());
    QVERIFY(!r.textChanged());
    // One call means only the file box was shown, and two calls mean the file box and then the
    // message.
    QCOMPARE(m_services->dialogs.calls().size(), message.isEmpty() ? 1 : 2);
    if (!message.isEmpty())
        QCOMPARE(lastCall()->text, message + file);
}

void TestRichTools::contextMenu()
{
    QVERIFY(openPart(1, 1));
    RichForm &r = *m_rich;
    // Separators are listed as "-", so the order and grouping of the menu are compared together.
    QStringList items;
    for (QAction *a : r.pmRx->actions())
        items << (a->isSeparator() ? u"-"_qs : a->text());
    QCOMPARE(items,
             (QStringList{u"Добавить пустую строчку в начало"_qs, u"-"_qs, u"Копировать (Ctrl + C)"_qs,
                          u"Вырезать (Ctrl + X)"_qs, u"Удалить"_qs, u"-"_qs, u"Выравнивание "_qs,
                          u"Выбрать и вставить рисунок "_qs, u"Вставить из буфера (Ctrl + V)"_qs, u"-"_qs,
                          u"Выделить все (Ctrl + A)"_qs, u"-"_qs, u"Отменить (Ctrl + Z)"_qs, u"Дополнительно"_qs}));
    QStringList more;
    // The last item, "Дополнительно", carries a submenu, which is checked the same way.
    for (QAction *a : r.pmRx->actions().last()->menu()->actions())
        more << (a->isSeparator() ? u"-"_qs : a->text());
    QCOMPARE(more, (QStringList{u"Найти файл в проводнике"_qs, u"-"_qs, u"Копировать символ разделения для описания"_qs,
                                u"Предпросмотр описания (F6)"_qs}));

    // Empty box, empty clipboard: nothing to undo, paste, copy, cut or delete.
    r.contextMenu();
    for (QAction *a : {r.miUndo, r.miPaste, r.miCopy, r.miCut, r.miDelete})
        QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
    typeText(r.Rx, u"слово"_qs);
    r.Rx->selectAll();
    QApplication::clipboard()->setText(u"x"_qs);
    // After typing, selecting all and putting text on the clipboard, all five items are enabled.
    r.contextMenu();
    for (QAction *a : {r.miUndo, r.miPaste, r.miCopy, r.miCut, r.miDelete})
        QVERIFY2(a->isEnabled(), qPrintable(a->text()));
    // The menu opens when the right button is released over the text.
    QTest::mouseRelease(r.Rx->viewport(), Qt::RightButton, {}, QPoint(10, 10));
    QTRY_VERIFY(r.pmRx->isVisible());
    r.pmRx->hide();
    // Delete removes the whole selection. Undo then brings "слово" back and enables redo.
    r.miDelete->trigger();
    QCOMPARE(r.Rx->toPlainText(), QString());
    QVERIFY(r.sbUndo->isEnabled());
    r.sbUndo->click();
    QCOMPARE(r.Rx->toPlainText(), u"слово"_qs);
    QVERIFY(r.sbRedo->isEnabled());
    // Adding a line inserts a newline at the start and leaves the caret at 0.
    r.miAddLine->trigger();
    QCOMPARE(r.Rx->toPlainText(), u"\nслово"_qs);
    QCOMPARE(r.Rx->textCursor().position(), 0);
}

void TestRichTools::otherCommands()
{
    QVERIFY(openPart(1, 1));
    RichForm &r = *m_rich;
    // The file does not exist yet.
    r.miFindFile->trigger();
    QCOMPARE(lastCall()->text,
             u"Файл еще не создан!\rВведите текст и нажмите Сохранить.\rИмя файла:\r"_qs + r.textPath());
    QVERIFY(m_services->shell.calls().isEmpty());
    typeText(r.Rx, u"Париж"_qs);
    m_services->dialogs.yes();
    QVERIFY(r.save());
    // After the save, the command asks the shell to show the part's file.
    r.miFindFile->trigger();
    QCOMPARE(m_services->shell.calls().size(), 1);
    QCOMPARE(m_services->shell.calls().first().action, u"show"_qs);
    QCOMPARE(m_services->shell.calls().first().target, r.textPath());

    // The separator mark, U+00AE, goes to the clipboard, and the save sound plays.
    r.miCopyMark->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QString(QChar(0x00AE)));
    QCOMPARE(m_services->sound.lastPlayed(), SoundPlayer::soundPath(m_ctx->programDir, u"sndSave"_qs));

    // The preview trims the description and turns each mark into CRLF: "  Первая строка®Вторая  "
    // becomes "Первая строка\r\nВторая".
    r.eDescr->setText(u"  Первая строка®Вторая  "_qs);
    QTest::keyClick(r.eDescr, Qt::Key_F6);
    QCOMPARE(lastCall()->kind, ScriptedDialogs::Kind::MessageWindow);
    QCOMPARE(lastCall()->title, u"Предпросмотр описания"_qs);
    QCOMPARE(lastCall()->text, u"Первая строка\r\nВторая"_qs);

    QString import;
    // The callback receives the status caption prefixed with "Редактируется:" and two spaces.
    r.onImport = [&import](const QString &status) { import = status; };
    QTest::mouseClick(r.stat, Qt::LeftButton);
    QCOMPARE(import, u"Редактируется:  Ответ: 1 (вопр.01)"_qs);
    QVERIFY(r.isVisible()); // clicks on the panel's texts do not drag or close

    // Escape belongs to the text box: the window stays.
    QTest::keyClick(r.Rx, Qt::Key_Escape);
    QVERIFY(r.isVisible());
    // The description was changed after the save, so closing asks. No closes without saving.
    m_services->dialogs.no();
    r.close();
    QVERIFY(!r.isVisible());
}

void TestRichTools::keysAndAlignment()
{
    QVERIFY(openPart(1, 1));
    RichForm &r = *m_rich;
    typeText(r.Rx, u"Абзац"_qs);
    // Ctrl+E centres the paragraph and Ctrl+R aligns it right; neither changes the text.
    QTest::keyClick(r.Rx, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(r.Rx->textCursor().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(r.Rx->toPlainText(), u"Абзац"_qs); // not moved to the end of the line
    QTest::keyClick(r.Rx, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(r.Rx->textCursor().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // The first item of the alignment submenu aligns left.
    r.miAlign->actions().at(0)->trigger();
    QCOMPARE(r.Rx->textCursor().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    // Ctrl+Z then Ctrl+Y undo and redo the last step, so the paragraph ends aligned left again.
    QTest::keyClick(r.Rx, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(r.Rx, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(r.Rx->textCursor().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QTest::mouseClick(r.sbSelAll, Qt::LeftButton);
    QCOMPARE(r.Rx->textCursor().selectedText(), u"Абзац"_qs);
}

void TestRichTools::screenshotWithPictureAndRussianText()
{
    QVERIFY(openPart(1, 0));
    RichForm &r = *m_rich;
    const QString picture = savePicture(m_dir->filePath(u"схема.png"_qs), QSize(160, 70), "png");
    typeText(r.Rx, u"Какие из перечисленных городов являются столицами европейских государств? "_qs);
    selectRange(r.Rx, 0, 5);
    // Bold is applied through the tools directly rather than through the button.
    r.tools()->toggleBold();
    r.Rx->moveCursor(QTextCursor::End);
    m_services->dialogs.text(picture);
    r.miPicture->trigger();
    typeText(r.Rx, u" Выберите все верные ответы."_qs);
    // A height of 150 is set directly; the question's box must then be 885 wide.
    r.setHeightValue(150);
    QCOMPARE(r.Rx->width(), 885);
    // Every button shows its caption whole.
    for (QToolButton *b : r.panTop->findChildren<QToolButton *>())
        QVERIFY2(b->width() >= b->sizeHint().width(),
                 qPrintable(b->objectName() + u" %1 < %2"_qs.arg(b->width()).arg(b->sizeHint().width())));
    // The description field must keep more than 300 pixels of width next to the buttons.
    QVERIFY(r.eDescr->width() > 300);
    screenshot::save(&r, u"richform-question"_qs);
    r.hide();
    m_main->loadRecord(2);
    // Answer 2 of record 2 is a matching answer, so the second screenshot includes the list panel.
    QVERIFY(r.prepare(2, m_main->partDescription(2), m_main->kind()));
    r.show();
    typeText(r.Rx, u"Италия — Рим"_qs);
    for (QToolButton *b : r.panTop->findChildren<QToolButton *>())
        QVERIFY2(b->width() >= b->sizeHint().width(),
                 qPrintable(b->objectName() + u" %1 < %2"_qs.arg(b->width()).arg(b->sizeHint().width())));
    screenshot::save(&r, u"richform-matching-answer"_qs);
    // The text was typed but not saved, so No answers the close question and discards it.
    m_services->dialogs.no();
    r.close();
}

QTEST_MAIN(TestRichTools)
#include "tst_richtools.moc"

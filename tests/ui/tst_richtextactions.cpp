// The rich-text editing panel: its actions' enabled and checked state follows the text box
// (typing, undo, selection, the format under the caret, the clipboard, a new document), and a
// command does the same from its tool button and from its key, before the box's own bindings.
#include "RichTextActions.h"
#include "RichTextBox.h"
#include "Services.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QToolButton>
#include <QtTest>
#include <QVBoxLayout>

namespace {

// A window with a text box, its panel and a tool button for one of the panel's actions.
struct Editor
{
    ScriptedServices services;
    QWidget window;
    RichTextBox *box = new RichTextBox(&window);
    RichTextActions *panel = new RichTextActions(box, services.services(), {}, &window);

    Editor()
    {
        auto *column = new QVBoxLayout(&window);
        column->addWidget(box);
        window.resize(400, 200);
    }
    void select(int from, int to) const
    {
        QTextCursor c = box->textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        box->setTextCursor(c);
    }
    Qt::Alignment alignment() const { return box->textCursor().blockFormat().alignment() & Qt::AlignHorizontal_Mask; }
};

} // namespace

class TestRichTextActions : public QObject
{
    Q_OBJECT
private slots:
    void init() { QApplication::clipboard()->clear(); }
    void stateFollowsTheBox();
    void buttonAndKeyDoTheSame_data();
    void buttonAndKeyDoTheSame();
};

void TestRichTextActions::stateFollowsTheBox()
{
    Editor e;
    RichTextActions &p = *e.panel;
    e.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e.window));
    const QList<QAction *> withSelection{p.cut, p.copy, p.deleteSelection};
    for (QAction *a : QList<QAction *>{p.undo, p.redo, p.paste, p.pasteAndSelect} + withSelection)
        QVERIFY2(!a->isEnabled(), qPrintable(a->text()));

    // Typing makes undo available, undoing makes redo available.
    QTest::keyClicks(e.box, "bold plain");
    QVERIFY(p.undo->isEnabled());
    QVERIFY(!p.redo->isEnabled());
    p.undo->trigger();
    QVERIFY(p.redo->isEnabled());
    p.redo->trigger();
    QCOMPARE(e.box->toPlainText(), u"bold plain"_qs);

    // Cut, copy and delete need a selection; bold is checked on a bold selection and at a caret
    // inside bold text, and not on plain text.
    e.select(0, 4);
    for (QAction *a : withSelection)
        QVERIFY2(a->isEnabled(), qPrintable(a->text()));
    QVERIFY(!p.bold->isChecked());
    p.bold->trigger();
    QVERIFY(p.bold->isChecked());
    QVERIFY(e.box->selectionFormat().fontWeight() > QFont::Normal);
    e.select(5, 10);
    QVERIFY(!p.bold->isChecked());
    e.select(2, 2);
    QVERIFY(p.bold->isChecked());
    for (QAction *a : withSelection)
        QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
    // Italic on a selection that starts italic.
    e.select(5, 10);
    p.italic->trigger();
    e.select(0, 4);
    QVERIFY(!p.italic->isChecked());
    e.select(6, 8);
    QVERIFY(p.italic->isChecked() && !p.bold->isChecked());

    // Paste follows the clipboard.
    QApplication::clipboard()->setText(u"x"_qs);
    QVERIFY(p.paste->isEnabled() && p.pasteAndSelect->isEnabled());
    QApplication::clipboard()->clear();
    QVERIFY(!p.paste->isEnabled());

    // A new document, which the box does not signal, after refresh().
    auto *doc = new QTextDocument(e.box);
    e.box->setDocument(doc);
    p.refresh();
    QVERIFY(!p.undo->isEnabled() && !p.redo->isEnabled() && !p.bold->isChecked());

    // Formatting off: the style and alignment commands are disabled, and so are their keys: Ctrl+E
    // neither centres nor goes to the end of the line.
    QTest::keyClicks(e.box, "text");
    e.box->moveCursor(QTextCursor::Start);
    p.setFormattingEnabled(false);
    for (QAction *a : {p.bold, p.italic, p.underline, p.colour, p.font, p.alignLeft, p.alignCentre, p.alignRight})
        QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
    QTest::keyClick(e.box, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(e.box->textCursor().position(), 0);
    QCOMPARE(e.alignment(), Qt::AlignLeft);
    // A disabled button follows its action.
    QToolButton *b = p.button(p.bold, &e.window, "sbBold", u"Полужирный"_qs);
    QVERIFY(!b->isEnabled());
    p.setFormattingEnabled(true);
    QVERIFY(b->isEnabled());
}

void TestRichTextActions::buttonAndKeyDoTheSame_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QKeySequence>("key");
    QTest::newRow("undo") << u"undo"_qs << QKeySequence(Qt::CTRL | Qt::Key_Z);
    QTest::newRow("redo") << u"redo"_qs << QKeySequence(Qt::CTRL | Qt::Key_Y);
    QTest::newRow("cut") << u"cut"_qs << QKeySequence(Qt::CTRL | Qt::Key_X);
    QTest::newRow("select all") << u"selectAll"_qs << QKeySequence(Qt::CTRL | Qt::Key_A);
    // Ctrl+E is the box's "end of line" on X11: the panel's centring comes first.
    QTest::newRow("centre") << u"alignCentre"_qs << QKeySequence(Qt::CTRL | Qt::Key_E);
    QTest::newRow("right") << u"alignRight"_qs << QKeySequence(Qt::CTRL | Qt::Key_R);
}

// The same start in two boxes; one gets the button's click, the other the key. Both end the same,
// and not as they started.
void TestRichTextActions::buttonAndKeyDoTheSame()
{
    QFETCH(QString, action);
    QFETCH(QKeySequence, key);
    Editor byButton, byKey;
    struct End
    {
        QString text;
        int start, end;
        Qt::Alignment alignment;
        bool operator==(const End &) const = default;
    };
    const auto end = [](const Editor &e) {
        const QTextCursor c = e.box->textCursor();
        return End{e.box->toPlainText(), c.selectionStart(), c.selectionEnd(), e.alignment()};
    };
    End before;
    for (Editor *e : {&byButton, &byKey}) {
        e->window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e->window));
        e->box->setFocus();
        QTest::keyClicks(e->box, "first");
        QTest::keyClick(e->box, Qt::Key_Space);
        QTest::keyClicks(e->box, "second");
        if (action == u"redo"_qs)
            e->panel->undo->trigger();
        e->select(0, std::min(5, int(e->box->toPlainText().size())));
        before = end(*e);
    }
    const QHash<QString, QAction * RichTextActions::*> actions{
        {u"undo"_qs, &RichTextActions::undo},
        {u"redo"_qs, &RichTextActions::redo},
        {u"cut"_qs, &RichTextActions::cut},
        {u"selectAll"_qs, &RichTextActions::selectAll},
        {u"alignCentre"_qs, &RichTextActions::alignCentre},
        {u"alignRight"_qs, &RichTextActions::alignRight},
    };
    QAction *a = byButton.panel->*actions.value(action);
    QToolButton *button = byButton.panel->button(a, &byButton.window, "button", a->text());
    button->show();
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::keyClick(byKey.box, key[0].key(), key[0].keyboardModifiers());

    QVERIFY(end(byButton) == end(byKey));
    QVERIFY(!(end(byKey) == before));
}

QTEST_MAIN(TestRichTextActions)
#include "tst_richtextactions.moc"

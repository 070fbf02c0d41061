/*
 * Searches and replaces inside one RichTextBox from a small modeless dialog. The buttons call
 * findFirst, replaceOne and replaceAll. Each reads the two line edits, builds search flags from
 * the check boxes and direction radios through flags(), and hands the work to the text box. Each
 * emits notFound when it finds nothing. start() shows the dialog, switches between the find and
 * the replace layout, and resets the buttons on every call.
 */
#include "FindDialog.h"

#include "RichTextBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

FindDialog::FindDialog(RichTextBox *text, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_text(text)
{
    setObjectName(QStringLiteral("FindDialog"));
    // Modeless, so the text box stays usable while the dialog is open and the caret can move
    // between searches.
    setModal(false);

    eFind = new QLineEdit(this);
    eFind->setObjectName(QStringLiteral("eFind"));
    eFind->setMinimumWidth(240);
    eReplace = new QLineEdit(this);
    eReplace->setObjectName(QStringLiteral("eReplace"));
    m_replaceLabel = new QLabel(QStringLiteral("Заменить на:"), this);
    cbCase = new QCheckBox(QStringLiteral("С учетом регистра"), this);
    cbWord = new QCheckBox(QStringLiteral("Только слово целиком"), this);
    auto *direction = new QGroupBox(QStringLiteral("Направление"), this);
    rbUp = new QRadioButton(QStringLiteral("Вверх"), direction);
    rbDown = new QRadioButton(QStringLiteral("Вниз"), direction);
    rbDown->setChecked(true);
    auto *dirRow = new QHBoxLayout(direction);
    dirRow->addWidget(rbUp);
    dirRow->addWidget(rbDown);

    butFind = new QPushButton(QStringLiteral("Найти далее"), this);
    butFind->setObjectName(QStringLiteral("butFind"));
    // This is the default button, so Enter in the search field runs the next search.
    butFind->setDefault(true);
    butReplace = new QPushButton(QStringLiteral("Заменить"), this);
    butReplace->setObjectName(QStringLiteral("butReplace"));
    butReplaceAll = new QPushButton(QStringLiteral("Заменить все"), this);
    butReplaceAll->setObjectName(QStringLiteral("butReplaceAll"));
    butCancel = new QPushButton(QStringLiteral("Отмена"), this);
    butCancel->setObjectName(QStringLiteral("butCancel"));
    connect(butFind, &QPushButton::clicked, this, &FindDialog::findFirst);
    connect(butReplace, &QPushButton::clicked, this, &FindDialog::replaceOne);
    connect(butReplaceAll, &QPushButton::clicked, this, &FindDialog::replaceAll);
    connect(butCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The three action buttons work only with a non-empty search text; clearing the field disables
    // them again.
    connect(eFind, &QLineEdit::textChanged, this, [this](const QString &t) {
        for (QPushButton *b : {butFind, butReplace, butReplaceAll})
            b->setEnabled(!t.isEmpty());
    });

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Найти:"), this), 0, 0);
    grid->addWidget(eFind, 0, 1);
    grid->addWidget(m_replaceLabel, 1, 0);
    grid->addWidget(eReplace, 1, 1);
    grid->addWidget(cbCase, 2, 0, 1, 2);
    grid->addWidget(cbWord, 3, 0, 1, 2);
    grid->addWidget(direction, 4, 0, 1, 2);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(butFind);
    buttons->addWidget(butReplace);
    buttons->addWidget(butReplaceAll);
    buttons->addWidget(butCancel);
    buttons->addStretch();
    auto *top = new QHBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);
    // The fixed size follows the content, so the dialog shrinks when start() hides the replace
    // widgets.
    top->setSizeConstraint(QLayout::SetFixedSize);
}

void FindDialog::start(const QString &search, bool replace)
{
    setWindowTitle(replace ? QStringLiteral("Замена") : QStringLiteral("Поиск"));
    eFind->setText(search);
    eReplace->clear();
    // Find mode hides the replacement label, the replacement field and both replace buttons;
    // replace mode shows them.
    for (QWidget *w : std::initializer_list<QWidget *>{m_replaceLabel, eReplace, butReplace, butReplaceAll})
        w->setVisible(replace);
    // The buttons are set here explicitly because setText emits textChanged only when the text
    // differs. Reopening with the same search text would otherwise keep stale button states.
    for (QPushButton *b : {butFind, butReplace, butReplaceAll})
        b->setEnabled(!search.isEmpty());
    // Raising and activating bring an already open dialog to the front on a repeat call.
    show();
    raise();
    activateWindow();
    eFind->setFocus();
}

int FindDialog::flags() const
{
    // Example: with case ticked, whole word clear and rbUp checked, the result is
    // FindCaseSensitively | FindBackward, returned as an int.
    QTextDocument::FindFlags f;
    if (cbCase->isChecked())
        f |= QTextDocument::FindCaseSensitively;
    if (cbWord->isChecked())
        f |= QTextDocument::FindWholeWords;
    if (rbUp->isChecked())
        f |= QTextDocument::FindBackward;
    return int(f);
}

bool FindDialog::findFirst()
{
    // An empty search never reaches findText and counts as not found.
    const bool found = !eFind->text().isEmpty() && m_text->findText(eFind->text(), QTextDocument::FindFlags(flags()));
    if (!found)
        emit notFound();
    return found;
}

bool FindDialog::replaceOne()
{
    if (eFind->text().isEmpty())
        return false;
    // The last argument false asks for a single replacement; any positive count counts as done.
    const bool done = m_text->replace(eFind->text(), eReplace->text(), QTextDocument::FindFlags(flags()), false) > 0;
    if (!m_text->textCursor().hasSelection()) // nothing more to find
        emit notFound();
    return done;
}

int FindDialog::replaceAll()
{
    if (eFind->text().isEmpty())
        return 0;
    QTextDocument::FindFlags f(flags());
    // Whole-document replacement always runs forward, whatever direction the radios show.
    f &= ~QTextDocument::FindBackward;
    const int count = m_text->replace(eFind->text(), eReplace->text(), f, true);
    if (count == 0)
        emit notFound();
    return count;
}

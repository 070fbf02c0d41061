/*
 * Lets the user pick a record (1 to 99) and a part (0 for the question, 1 to 8 for an answer) of
 * the open test, preview its rich text, description and height, and hand the ticked items to the
 * rich-text editor. load() fills the preview and remembers the record, part and file; apply() uses
 * only those remembered values and the Target callbacks given to open(). Nothing is saved to disk.
 */
#include "ImpForm.h"

#include "Dialogs.h"
#include "EditorContext.h"
#include "RichTextBox.h"
#include "WindowPlace.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

// rows is kept as a callable and is called on each load, so it sees the question table as it is at
// that moment.
ImpForm::ImpForm(EditorContext &ctx, std::function<QVector<RecordRows::Row>()> rows, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_ctx(ctx)
    , m_rows(std::move(rows))
{
    setObjectName(u"ImpForm"_qs);
    setWindowTitle(u"Импорт текста RTF, описания, высоты из другого ответа (или вопроса)"_qs);
    setModal(true);
    build();
    resize(760, 480);
}

void ImpForm::build()
{
    auto *labVopr = new QLabel(u"Номер вопроса в таблице теста (от 1 до 99):"_qs, this);
    seVopr = new QSpinBox(this);
    seVopr->setObjectName(u"seVopr"_qs);
    // The record range is 1 to 99 and the answer range is 0 to 8, where 0 selects the question.
    seVopr->setRange(1, 99);
    seVopr->setMinimumWidth(60);
    auto *labOtv = new QLabel(u"Номер ответа в вопросе (от 0 до 8):"_qs, this);
    seOtv = new QSpinBox(this);
    seOtv->setObjectName(u"seOtv"_qs);
    seOtv->setRange(0, 8);
    seOtv->setMinimumWidth(60);
    seOtv->setToolTip(Dialogs::screenText(u"Номер ответа: от 1 до 8\r\nЕсли 0, то импортируется вопрос"_qs));
    sbLoad = new QPushButton(style()->standardIcon(QStyle::SP_ArrowDown), u" Импорт"_qs, this);
    sbLoad->setObjectName(u"sbLoad"_qs);
    sbLoad->setToolTip(Dialogs::screenText(
        u"Загрузить заданный ответ (от 1 до 8)\r\nили вопрос (если ответ = 0)  на предпросмотр (F9)"_qs));

    gbPrev = new QGroupBox(u"Предпросмотр"_qs, this);
    gbPrev->setObjectName(u"gbPrev"_qs);
    // The group can take focus, which lets showEvent move focus onto it rather than onto a spin
    // edit.
    gbPrev->setFocusPolicy(Qt::StrongFocus);
    RxPrev = new RichTextBox(gbPrev);
    RxPrev->setObjectName(u"RxPrev"_qs);
    RxPrev->setReadOnly(true);
    RxPrev->setLineWrapMode(QTextEdit::NoWrap);
    cbText = new QCheckBox(u"Текст RTF"_qs, gbPrev);
    cbText->setObjectName(u"cbText"_qs);
    cbText->setToolTip(u"Импортировать текст RTF при нажатии Применить"_qs);
    cbOpis = new QCheckBox(u"Описание:"_qs, gbPrev);
    cbOpis->setObjectName(u"cbOpis"_qs);
    cbOpis->setToolTip(u"Импортировать описание при нажатии Применить"_qs);
    eOpis = new QLineEdit(gbPrev);
    eOpis->setObjectName(u"eOpis"_qs);
    eOpis->setReadOnly(true);
    cbHei = new QCheckBox(u"Высота ответа:"_qs, gbPrev);
    cbHei->setObjectName(u"cbHei"_qs);
    cbHei->setToolTip(u"Импортировать высоту при нажатии Применить"_qs);
    eHei = new QLineEdit(gbPrev);
    eHei->setObjectName(u"eHei"_qs);
    eHei->setReadOnly(true);
    eHei->setFixedWidth(60);
    labSource = new QLabel(gbPrev);
    labSource->setObjectName(u"labSource"_qs);
    // Plain text, so the loaded source label is never read as markup.
    labSource->setTextFormat(Qt::PlainText);

    labStatus = new QLabel(this);
    labStatus->setObjectName(u"labStatus"_qs);
    labStatus->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    labStatus->setToolTip(u"Номер ответа и вопроса, куда импортируются данные"_qs);
    labStatus->setTextFormat(Qt::PlainText);
    butApply = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), u"Применить"_qs, this);
    butApply->setObjectName(u"butApply"_qs);
    butApply->setToolTip(u"Установить помеченные данные из предпросмотра в редактор"_qs);
    butClose = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), u"Закрыть"_qs, this);
    butClose->setObjectName(u"butClose"_qs);
    for (QPushButton *b : {sbLoad, butApply, butClose})
        b->setAutoDefault(false);

    auto *numbers = new QGridLayout;
    numbers->addWidget(labVopr, 0, 0);
    numbers->addWidget(seVopr, 0, 1);
    numbers->addWidget(labOtv, 1, 0);
    numbers->addWidget(seOtv, 1, 1);
    // The load button spans both number rows.
    numbers->addWidget(sbLoad, 0, 2, 2, 1);
    numbers->setColumnStretch(3, 1);

    auto *fields = new QHBoxLayout;
    fields->addWidget(cbText);
    fields->addSpacing(12);
    fields->addWidget(cbOpis);
    fields->addWidget(eOpis, 1);
    fields->addSpacing(12);
    fields->addWidget(cbHei);
    fields->addWidget(eHei);
    auto *prev = new QVBoxLayout(gbPrev);
    prev->addWidget(labSource);
    prev->addWidget(RxPrev, 1);
    prev->addLayout(fields);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(labStatus, 1);
    buttons->addWidget(butApply);
    buttons->addWidget(butClose);

    auto *column = new QVBoxLayout(this);
    column->addLayout(numbers);
    column->addWidget(gbPrev, 1);
    column->addLayout(buttons);

    // All three boxes start ticked, before tint() reads their state for the first colouring.
    for (QCheckBox *b : {cbText, cbOpis, cbHei})
        b->setChecked(true);
    tint(cbText, RxPrev);
    tint(cbOpis, eOpis);
    tint(cbHei, eHei);
    connect(sbLoad, &QPushButton::clicked, this, &ImpForm::load);
    connect(butApply, &QPushButton::clicked, this, &ImpForm::apply);
    connect(butClose, &QPushButton::clicked, this, &QDialog::reject);
}

// A ticked box shows its field white, an unticked one in the window's colour.
void ImpForm::tint(QCheckBox *box, QWidget *field)
{
    // The unticked colour is the dialog's window colour, taken when the lambda runs.
    auto paint = [this, field](bool on) {
        QPalette p = field->palette();
        p.setColor(QPalette::Base, on ? QColor(Qt::white) : palette().color(QPalette::Window));
        field->setPalette(p);
        // A text editor paints its text area through its viewport, which needs the palette too.
        if (auto *rich = qobject_cast<RichTextBox *>(field))
            rich->viewport()->setPalette(p);
    };
    paint(box->isChecked());
    connect(box, &QCheckBox::toggled, this, paint);
}

bool ImpForm::open(const Target &target, const QString &status)
{
    // Each opening replaces the previous target; the loaded preview and numbers stay.
    m_target = target;
    labStatus->setText(status);
    // The dialog is accepted only by apply(), so Close, Escape or the title-bar close all give
    // false.
    return exec() == QDialog::Accepted;
}

void ImpForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    WindowPlace::centre(this);
    // Each showing resets the spin edits to the last loaded numbers, which are 1 and 1 before any
    // load, discarding numbers typed but not loaded.
    seVopr->setValue(m_record);
    seOtv->setValue(m_part);
    gbPrev->setFocus();
}

void ImpForm::error(const QString &text) { m_ctx.dialogs().information(u"Ошибка"_qs, text); }

bool ImpForm::load()
{
    // The spin edits keep to their ranges; what is typed is taken.
    seVopr->interpretText();
    seOtv->interpretText();
    PartImport::Source source;
    QString message;
    // With no rows callable, an empty table is passed.
    if (!PartImport::load(m_ctx.testFolder(), m_rows ? m_rows() : QVector<RecordRows::Row>(), m_ctx.description,
                          seVopr->value(), seOtv->value(), &source, &message)) {
        error(message);
        return false;
    }
    // The preview and the remembered record, part and file change only after a successful load.
    RxPrev->loadFile(source.file);
    m_part = source.part;
    m_record = source.record;
    m_file = source.file;
    eOpis->setText(source.description);
    eHei->setText(source.height);
    labSource->setText(source.label);
    return true;
}

bool ImpForm::apply()
{
    // Numbers typed but not loaded give way to the loaded ones.
    seVopr->setValue(m_record);
    seOtv->setValue(m_part);
    // An empty label means nothing has been loaded yet; the file is checked again because it may
    // have gone since loading.
    if (labSource->text().isEmpty() || m_file.isEmpty() || !QFileInfo(m_file).isFile()) {
        error(u"Установите номер вопроса и ответа (вверху) и нажмите кнопку \"Импорт\""_qs);
        return false;
    }
    if (!cbText->isChecked() && !cbOpis->isChecked() && !cbHei->isChecked()) {
        error(u"Сняты все флажки."_qs);
        return false;
    }
    // The warning appears only when one side is a question and the other an answer; any answer but
    // Yes keeps the window open.
    if (PartImport::crossesKinds(m_part, m_target.part)
        && m_ctx.dialogs().question(
               u"Импорт ответов/вопросов"_qs,
               u"Попытка импортировать ОТВЕТ -> ВОПРОС или ВОПРОС -> ОТВЕТ!\rВсе равно продолжить?"_qs, Buttons::YesNo,
               Icon::Warning)
               != Answer::Yes)
        return false;
    // Each callback is optional and is called only when it is set and its box is ticked.
    if (cbText->isChecked() && m_target.loadText)
        m_target.loadText(m_file);
    if (cbOpis->isChecked() && m_target.setDescription)
        m_target.setDescription(eOpis->text());
    if (cbHei->isChecked() && m_target.setHeight)
        m_target.setHeight(PartImport::height(eHei->text()));
    m_ctx.playSelectSound();
    accept();
    return true;
}

void ImpForm::keyPressEvent(QKeyEvent *event)
{
    // F9 loads; every other key goes to QDialog, so Escape still closes the window.
    if (event->key() == Qt::Key_F9) {
        load();
        return;
    }
    QDialog::keyPressEvent(event);
}

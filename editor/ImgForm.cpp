/*
 * Runs the test picture window over a TestPicture that knows the standard, own and built-in
 * pictures. Each button calls a TestPicture method and then refresh() redraws the caption, the
 * Save button and the preview from it. The window only puts the chosen type into the context's
 * img. The static edit() compares img before and after the window and writes IMG to the test file
 * only when it changed.
 */
#include "ImgForm.h"

#include "editing/TestPropsEdit.h"
#include "EditorContext.h"
#include "PropsCommands.h"

#include "DragMove.h"
#include "Resources.h"
#include "WindowPlace.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QPushButton *button(const QString &text, const QString &hint, QWidget *parent)
{
    // autoDefault is off so that Enter in the dialog does not press whichever button has focus.
    auto *b = new QPushButton(text, parent);
    b->setToolTip(hint);
    b->setAutoDefault(false);
    return b;
}

const QString kPictureFailed =
    u"Ошибка открытия!\r\nНе найдена программа для рисунков: назначьте в системе программу по умолчанию "
    u"для файлов JPEG."_qs;

} // namespace

// The standard path comes from the program folder and the own path from the open test's folder;
// the built-in picture is the fallback image.
ImgForm::ImgForm(EditorContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_picture(TestPropsEdit::standardPicturePath(ctx.programDir), TestPropsEdit::ownPicturePath(ctx.testFolder()),
                Resources::builtinPicture().toImage())
{
    // build() must come first: showType() calls refresh(), which uses the preview label and the
    // Save button.
    build();
    showType(ctx.img);
    // The tooltips are all set in build(), so clearing them afterwards removes every hint when
    // hints are off.
    if (!ctx.hintsOn)
        for (QWidget *w : findChildren<QWidget *>())
            w->setToolTip({});
}

void ImgForm::build()
{
    setWindowIcon(Resources::appIcon());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // Types 0 to 2 each get a button whose lambda captures its own index.
    for (int t = 0; t < 3; ++t) {
        sbType[t] = button(TestPropsEdit::pictureName(t), QString(), this);
        connect(sbType[t], &QPushButton::clicked, this, [this, t] { showType(t); });
    }
    const QIcon open = style()->standardIcon(QStyle::SP_DialogOpenButton);
    // The tooltip shows the standard path as it was at construction and is not updated later.
    sbChoosStand =
        button(QString(),
               u"Изменить <Стандартный> рисунок для всех тестов\r\n"_qs
                   + QDir::toNativeSeparators(m_picture.standardPath()) + u"\r\nНажмите Сохранить после выбора"_qs,
               this);
    sbChoosVybr = button(QString(),
                         u"Изменить <Собственный> рисунок для данного теста\r\n"_qs
                             + QDir::toNativeSeparators(m_picture.ownPath()) + u"\r\nНажмите Сохранить после выбора"_qs,
                         this);
    for (QPushButton *b : {sbChoosStand, sbChoosVybr})
        b->setIcon(open);
    connect(sbChoosStand, &QPushButton::clicked, this, [this] { choose(TestPicture::NewStandard); });
    connect(sbChoosVybr, &QPushButton::clicked, this, [this] { choose(TestPicture::NewOwn); });

    auto *panIm = new QFrame(this);
    panIm->setObjectName(u"panIm"_qs);
    panIm->setFrameShape(QFrame::StyledPanel);
    // The frame is the picture size plus one frame width on each side, and the label sits inside
    // it at that offset, so it is exactly kWidth by kHeight.
    panIm->setFixedSize(TestPicture::kWidth + 2 * panIm->frameWidth(), TestPicture::kHeight + 2 * panIm->frameWidth());
    Im = new QLabel(panIm);
    Im->setObjectName(u"Im"_qs);
    Im->setAlignment(Qt::AlignCenter);
    Im->setGeometry(panIm->frameWidth(), panIm->frameWidth(), TestPicture::kWidth, TestPicture::kHeight);

    labNote = new QLabel(u"Тип \"Стандартный\" загружает Image.jpg из папки с Veritor.\nПри сетевом использовании - "
                         u"каждый клиент - свой рисунок!"_qs,
                         this);
    QPalette red = labNote->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    labNote->setPalette(red);

    sbSave = button(u"Сохранить"_qs, u"Сохраняет <Стандартный> или <Собственный> рисунок в папку с тестами "_qs, this);
    sbExplorer = button(u"Проводник / Редактор"_qs,
                        u"Если рисунка нет - создать заготовку 768 x 496 пикс.\r\nНайти рисунок [ Image.jpg ]  в "
                        u"проводнике / редактировать в графическом редакторе"_qs,
                        this);
    sbOk = button(u"Изменить тип рисунка"_qs, u"Сохранить изменения типа рисунка и закрыть"_qs, this);
    sbCancel = button(u"Отмена"_qs, u"Закрыть без изменения типа рисунка для теста"_qs, this);
    connect(sbSave, &QPushButton::clicked, this, &ImgForm::save);
    connect(sbExplorer, &QPushButton::clicked, this, &ImgForm::external);
    connect(sbOk, &QPushButton::clicked, this, &ImgForm::changeType);
    connect(sbCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *types = new QHBoxLayout;
    types->addWidget(sbType[0]);
    types->addSpacing(12);
    types->addWidget(sbType[1]);
    types->addWidget(sbChoosStand);
    types->addSpacing(12);
    types->addWidget(sbType[2]);
    types->addWidget(sbChoosVybr);
    types->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(sbSave);
    bottom->addWidget(sbExplorer);
    bottom->addStretch();
    bottom->addWidget(sbOk);
    bottom->addWidget(sbCancel);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->setSpacing(6);
    root->addLayout(types);
    root->addWidget(panIm);
    root->addWidget(labNote);
    root->addLayout(bottom);
    // The window is fixed to the layout's size and cannot be resized.
    root->setSizeConstraint(QLayout::SetFixedSize);
    DragMove::install({this, labNote});
}

void ImgForm::refresh()
{
    // Everything shown is read back from m_picture, so every action that changes it ends with this
    // call.
    setWindowTitle(m_picture.caption());
    sbSave->setEnabled(m_picture.saveEnabled());
    const QImage &image = m_picture.image();
    // With no image the label is hidden and cleared instead of showing a stale pixmap.
    Im->setVisible(!image.isNull());
    if (image.isNull()) {
        Im->clear();
        return;
    }
    // Centred, scaled with its proportions to fit the box.
    Im->setPixmap(QPixmap::fromImage(image.scaled(Im->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void ImgForm::showType(int type)
{
    m_picture.showType(type);
    refresh();
}

void ImgForm::choose(int mode)
{
    // The file dialog starts in the open test's folder.
    const QString file = m_ctx.dialogs().openFile(u"Рисунок будет вписан в 768 x 496 пикс."_qs, m_ctx.testFolder(),
                                                  u"JPEG рисунки (*.jpg *.JPG *.jpeg *.JPEG)"_qs);
    // An empty result means the dialog was cancelled; a path that is not a regular file is also
    // ignored.
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    // mode is NewStandard or NewOwn, depending on which of the two open buttons was pressed.
    m_picture.choose(file, mode);
    refresh();
}

void ImgForm::save()
{
    // The confirmation is asked only when TestPicture allows a save at all.
    if (!m_picture.canSave())
        return;
    if (m_ctx.dialogs().question(u"Сохранить рисунок"_qs, m_picture.saveQuestion()) != Answer::Yes)
        return;
    // save() returns the text of its own outcome, which is shown whether or not it succeeded.
    m_ctx.inform(m_picture.save());
    refresh();
}

void ImgForm::changeType()
{
    // An empty refusal means the change is allowed; it is judged against the test's current type.
    const QString refusal = m_picture.changeTypeRefusal(m_ctx.img);
    if (!refusal.isEmpty()) {
        m_ctx.inform(refusal);
        return;
    }
    // Only the context changes here; edit() does the writing once the window has closed.
    m_ctx.img = m_picture.mode();
    accept();
}

void ImgForm::external()
{
    // There are three outcomes: Refused shows its text, Beep only beeps, and anything else carries
    // the picture path in text.
    const TestPicture::ExternalTarget target = m_picture.externalTarget();
    if (target.kind == TestPicture::ExternalTarget::Refused) {
        m_ctx.inform(target.text);
        return;
    }
    if (target.kind == TestPicture::ExternalTarget::Beep) {
        QApplication::beep();
        return;
    }
    const QString path = target.text;
    // A blank is offered only when the target file is missing, and it is made only if the user
    // answers Yes.
    if (!QFileInfo(path).isFile()) {
        if (m_ctx.dialogs().question(u"Создать рисунок 768x496"_qs, u"Нет рисунка. Создать заготовку?"_qs)
            != Answer::Yes)
            return;
        const bool written = m_picture.createBlank();
        // The window redraws before the result is checked, so it shows whatever state createBlank
        // left behind.
        refresh();
        if (!written) {
            m_ctx.inform(u"Ошибка сохранения!"_qs);
            return;
        }
    }
    // Yes reveals the file in the file manager, No opens it in the picture program, and Cancel
    // does nothing.
    const Answer answer = m_ctx.dialogs().question(
        u"Открыть в проводнике/редакторе"_qs,
        u"[ДА]: Найти рисунок в проводнике?\r[НЕТ]: Открыть на редактирование в графическом редакторе"_qs,
        Buttons::YesNoCancel);
    if (answer == Answer::Yes) {
        if (!m_ctx.services.shell.showInFileManager(path))
            m_ctx.inform(u"Ошибка открытия!"_qs);
        return;
    }
    if (answer != Answer::No)
        return;
    // Because of short-circuiting, openPath is never tried when no picture program is found.
    if (findProgram() == PictureProgram::Found::No || !m_ctx.services.shell.openPath(path)) {
        m_ctx.inform(kPictureFailed);
        return;
    }
    // TestPicture is told that an editor was started only after the path opened successfully.
    m_picture.editorStarted();
    refresh();
}

bool ImgForm::edit(EditorContext &ctx, QWidget *parent)
{
    // Without an existing test file no window is shown and nothing is written.
    if (!PropsCommands::testFileExists(ctx))
        return false;
    const int before = ctx.img;
    {
        ImgForm form(ctx, parent);
        form.adjustSize();
        WindowPlace::centre(&form);
        form.exec();
    }
    // A cancelled window, or the same type chosen again, leaves img as it was and writes nothing.
    if (ctx.img == before)
        return false;
    const int chosen = ctx.img;
    // img is put back before writing and gets the new value only through the callback. For
    // example, with img 0 and 2 chosen, img returns to 0, IMG is written as "2", and the callback
    // sets img to 2.
    ctx.img = before;
    return PropsCommands::writeProperty(ctx, u"IMG"_qs, QString::number(chosen), [&] { ctx.img = chosen; });
}

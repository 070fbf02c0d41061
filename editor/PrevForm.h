#pragma once
// @short The preview: the record of the editor panel as the tester's question window shows it.

#include "editing/PreviewSetup.h"
#include "QuestionFrame.h"

#include <array>
#include <QDialog>

class EditorContext;
class QAction;
class QMenu;

// The question and the answers are laid out by the tester's own panel (QuestionPanel) from the
// editor's unsaved working state: the answers in their stored order, the answer controls of
// the record's kind in the states the main window prepared. Nothing is evaluated or stored;
// moving the splitter only shows the question box's height. A right click on a text opens the
// descriptions menu, whose last command closes the preview with the result Export.
class PrevForm : public QDialog
{
    Q_OBJECT
public:
    // The preview's results: OK or Escape, and the export to quick input.
    enum Result {
        Closed = 0,
        Export = 6
    };

    explicit PrevForm(EditorContext &ctx, QWidget *parent = nullptr);

    // Fills the window with `in` from the open test's folder and shows it modally.
    int showRecord(const PreviewInput &in);
    // Fills the window (each showing does this first).
    void fill(const PreviewInput &in);
    const PreviewInput &input() const { return m_in; }

    // The RTF of answer box i (1..8).
    QByteArray answerRtf(int i) const;

    // The window's size as designed; also its smallest size where the screen allows it.
    static constexpr QSize kDesignSize = QuestionFrame::kDesignSize;
    bool fullScreen() const { return m_frame->fullScreen(); }
    // The descriptions menu of part `part` (0 the question, i answer i), as a right click opens it.
    QMenu *descriptionMenu(int part);
    void showDescription(int part); // "Предпросмотр описания"
    void showAllDescriptions(); // "Все описания (вопрос и ответы)"
    void additionalInfo(); // " Дополн. информация", F3

    // Controls, named as the tester's question window names them; the frame (question panel,
    // bottom panel, status bar) is the question window's own.
    QuestionPanel *Splitter1 = nullptr;
    QGroupBox *gbTop = nullptr;
    TextBox *RxVopr = nullptr;
    QGroupBox *gbRx = nullptr;
    AnswerPanel *answers = nullptr;
    QWidget *panBottom = nullptr;
    QPushButton *butOK = nullptr;
    QPushButton *sbMaxx = nullptr;
    QPushButton *sbDopInf = nullptr;
    QStatusBar *stbr = nullptr;
    std::array<QLabel *, 5> stbrPanels{};
    QMenu *pmDescr = nullptr;
    QAction *miDescr = nullptr, *miAllDescr = nullptr, *miExport = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void build();
    bool windowKey(QKeyEvent *event);
    void splitterMoved();
    void refreshQuestionHint();

    EditorContext &m_ctx;
    QuestionFrame *m_frame = nullptr;
    PreviewInput m_in;
    int m_menuPart = 0;
};

#pragma once
// @short The question window's body: the question box over a splitter, the answers below it.
//
// The tester's question window and the editor's preview show a question with this one panel,
// so a teacher sees in the preview what a participant will see: the question group gets the
// record's question height, the answers are laid out in the answer group from a QuestionState
// with the rules of core/run (QuestionState::layout), and the texts come from the test folder.

#include "AnswerPanel.h"

#include <QSplitter>

class QGroupBox;

class QuestionPanel : public QSplitter
{
    Q_OBJECT
public:
    explicit QuestionPanel(QWidget *parent = nullptr);

    // Controls, named as the question window's controls are named everywhere.
    QGroupBox *gbTop = nullptr;
    TextBox *RxVopr = nullptr;
    QGroupBox *gbRx = nullptr;
    AnswerPanel *answers = nullptr;

    // The question group's frame: its height less the question box's (measured with a caption).
    int frame() const { return m_frame; }

    // Nothing chosen, every text empty, the answer area at its top-left.
    void clear();
    // Shows the controls of q, gives the question group its height (QuestionState::questionHeight)
    // and the answer group its caption, and lays the answers out. `lines` fills the matching
    // lists in place of the lines the tester offers (q.offeredLines()).
    void present(const QuestionState &q);
    void present(const QuestionState &q, const QStringList &lines);
    // Loads the question text and the texts of the shown answers of record q.number from the
    // test folder; a missing file leaves its box empty.
    void loadTexts(const QString &folder, const QuestionState &q);

private:
    int m_frame = 0;
};

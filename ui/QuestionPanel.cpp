#include "QuestionPanel.h"

#include "files/TestFolder.h"

#include <QGroupBox>
#include <QVBoxLayout>

QuestionPanel::QuestionPanel(QWidget *parent)
    : QSplitter(Qt::Vertical, parent)
{
    setObjectName(u"Splitter1"_qs);
    gbTop = new QGroupBox(this);
    gbTop->setObjectName(u"gbTop"_qs);
    RxVopr = new TextBox(gbTop);
    RxVopr->setObjectName(u"RxVopr"_qs);
    RxVopr->setMinimumHeight(1); // a question may ask for a low box
    auto *top = new QVBoxLayout(gbTop);
    top->setContentsMargins(4, 2, 4, 4);
    top->addWidget(RxVopr);

    gbRx = new QGroupBox(this);
    gbRx->setObjectName(u"gbRx"_qs);
    gbRx->setTitle(u"Варианты ответов:"_qs);
    // The answer group holds the focus while choices are made by keys.
    gbRx->setFocusPolicy(Qt::ClickFocus);
    answers = new AnswerPanel(gbRx);
    answers->setObjectName(u"answers"_qs);
    auto *rx = new QVBoxLayout(gbRx);
    rx->setContentsMargins(2, 2, 2, 2);
    rx->addWidget(answers);

    addWidget(gbTop);
    addWidget(gbRx);
    setStretchFactor(0, 0);
    setStretchFactor(1, 1);
    setChildrenCollapsible(false);

    // The question group's frame, measured with a caption, as every question has one.
    gbTop->setTitle(u"Вопрос"_qs);
    const QMargins g = gbTop->contentsMargins();
    m_frame = g.top() + g.bottom() + top->contentsMargins().top() + top->contentsMargins().bottom();
    gbTop->setTitle(QString());
}

void QuestionPanel::clear()
{
    answers->clear();
    RxVopr->clear();
}

void QuestionPanel::present(const QuestionState &q) { present(q, q.offeredLines()); }

void QuestionPanel::present(const QuestionState &q, const QStringList &lines)
{
    answers->showControls(q, lines);
    const int height = q.questionHeight(m_frame);
    const QList<int> sizes = this->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    setSizes({height, std::max(0, total - height)});
    gbRx->setTitle(q.answerGroupCaption());
    answers->lay(q);
}

void QuestionPanel::loadTexts(const QString &folder, const QuestionState &q)
{
    // A text shows from its top: the caret a load leaves at the end would scroll a low box.
    RxVopr->loadFile(TestFolder::questionTextPath(folder, q.number));
    RxVopr->moveCursor(QTextCursor::Start);
    for (int k = 1; k <= std::clamp(q.shown, 0, 8); ++k) {
        TextBox *box = answers->RxOtv[k - 1];
        box->loadFile(TestFolder::answerTextPath(folder, q.number, k));
        box->moveCursor(QTextCursor::Start);
    }
}

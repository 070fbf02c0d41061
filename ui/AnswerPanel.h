#pragma once
// @short The answer area of the question window: answer texts, choices, matching lists, layout.
//
// The panel is the scroll box inside the answer group. It shows the controls of the question
// on screen, lays them out from the record's heights, takes the participant's choices (by
// mouse, or by the window's number keys through choose()) and hands them over as a Capture.
// What a choice means is decided in core/; the panel only maps controls to data.

#include "RichTextBox.h"
#include "run/Judge.h"
#include "run/QuestionSetup.h"

#include <array>
#include <functional>
#include <QComboBox>
#include <QScrollArea>

class QCheckBox;
class QFrame;
class QRadioButton;
class QButtonGroup;

// A rich-text box of the question window: read-only, without a menu, taking no focus, unless
// it is the typing box. The typing box refuses every paste (keys, middle click, drag and drop),
// so a checked word cannot be brought in from elsewhere.
//
// The box's height is the height the test gives it, and all of it is text: no frame, no margin
// above or below the text, so that a line of the default font fits whole in a low answer box.
// A scroll bar shows only when the text is taller than the box, and only in a box high enough
// to hold one; a lower box scrolls by the wheel.
class TextBox : public RichTextBox
{
public:
    explicit TextBox(QWidget *parent = nullptr);
    void setTyping(bool typing);
    bool typing() const { return m_typing; }

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool m_typing = false;
};

// A matching list that knows whether it is open and says when it closes.
class MatchBox : public QComboBox
{
public:
    explicit MatchBox(QWidget *parent = nullptr);
    void showPopup() override;
    void hidePopup() override;
    bool isOpen() const { return m_open; }
    std::function<void()> onClosed;

private:
    bool m_open = false;
};

class AnswerPanel : public QScrollArea
{
    Q_OBJECT
public:
    explicit AnswerPanel(QWidget *parent = nullptr);

    // The controls, index 0 for answer 1. Their object names are RxOtv1, rbOtv1, ch1, cmb1 ….
    std::array<TextBox *, 8> RxOtv{};
    std::array<QRadioButton *, 8> rbOtv{};
    QRadioButton *rbOtvNull = nullptr; // hidden ninth member: selected, no visible one is
    std::array<QCheckBox *, 8> ch{};
    std::array<MatchBox *, 8> cmb{};
    QFrame *bev = nullptr;

    TextBox *typingBox() const { return RxOtv[0]; }
    // The height of one matching list, as the layout takes it.
    int listHeight() const { return m_listHeight; }

    // Nothing chosen, the area at its top-left, every text empty.
    void clear();
    // The controls of q: answer boxes, radio buttons or check boxes for the shown answers,
    // matching lists filled with the offered lines (or with `lines`), the first box editable
    // for typing.
    void showControls(const QuestionState &q);
    void showControls(const QuestionState &q, const QStringList &lines);
    // Places the shown answers in q's screen order with their heights.
    void lay(const QuestionState &q);
    // What is chosen, matched and typed now; `skipped` marks a skip.
    Capture capture(bool skipped) const;

    // Chooses answer a (1..8) as a click on its box or a number key does: R selects its radio
    // button, F toggles its check box, S opens its list (or closes it when open), typing does
    // nothing. True when the choice takes the select sound.
    bool choose(const QuestionState &q, int a);

    // Scrolls one line (pages = false) or one page up (-1) or down (+1).
    void scrollBy(int direction, bool pages);

    // The mouse was released on read-only answer box `answer` (1..8).
    std::function<void(int answer)> onBoxClicked;
    // The right mouse button was released on read-only answer box `answer` (1..8) at `global`.
    std::function<void(int answer, const QPoint &global)> onBoxMenu;
    // The mouse was pressed on a read-only answer box: it takes no focus and selects nothing.
    std::function<void()> onBoxPressed;
    // A matching list closed.
    std::function<void()> onListClosed;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitWidths();

    QWidget *m_content = nullptr;
    QButtonGroup *m_radios = nullptr;
    int m_listHeight = 24;
    int m_bevelTop = 0;
};

// The main window's text box: display modes, hyperlinks, word wrap, search, caret and
// scrolling, the favourite font and the background tints.
#include "ViewForm.h"

#include "FindDialog.h"
#include "RichTextBox.h"
#include "viewer/LinkTarget.h"
#include "viewer/TextInfo.h"
#include "ViewOptForm.h"
#include "ViewSounds.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QScrollBar>

namespace {

// Must keep the same values as the Panel enum in ViewFormFiles.cpp.
enum Panel {
    PanFormat = 0,
    PanLinks = 4,
    PanSize = 6,
    PanDate = 8
};

} // namespace

void ViewForm::focusText()
{
    RxRes->setFocus();
    RxRes->ensureCursorVisible();
}

void ViewForm::reloadKeepingCaret(const std::function<void()> &change)
{
    // Focus leaves the box during the change. m_busy makes selectFile and the other reload
    // commands return until it ends.
    pan->setFocus();
    m_busy = true;
    const int pos = RxRes->textCursor().position();
    RxRes->setUpdatesEnabled(false);
    change();
    QTextCursor c = RxRes->textCursor();
    // The old caret offset is clamped to the new text: caret 500 with a new length of 320 lands at
    // 320.
    c.setPosition(qMin(pos, TextInfo::textLength(c)));
    RxRes->setTextCursor(c);
    RxRes->setUpdatesEnabled(true);
    focusText();
    m_busy = false;
}

void ViewForm::switchFormat(bool toPlain)
{
    if (m_busy)
        return;
    // For a missing file the mode stays as it was; the panels are blanked and a beep is given.
    if (!currentExists()) {
        stbrPanels[PanSize]->clear();
        stbrPanels[PanDate]->clear();
        beep();
        return;
    }
    reloadKeepingCaret([&] {
        m_plain = toPlain;
        loadCurrent(currentPath());
    });
    // The panel is written after the reload, from m_plain as it now stands.
    stbrPanels[PanFormat]->setText(m_plain ? QStringLiteral("TXT") : QStringLiteral("RTF"));
    playSound(ViewSounds::Select);
}

void ViewForm::toggleLinks()
{
    if (m_busy)
        return;
    // The switch flips even when the file is missing; then only URL detection changes, with no
    // reload.
    const bool exists = currentExists();
    if (!exists) {
        stbrPanels[PanSize]->clear();
        stbrPanels[PanDate]->clear();
    }
    reloadKeepingCaret([&] {
        m_links = !m_links;
        miHref->setChecked(m_links);
        RxRes->setAutoUrlDetect(m_links);
        if (exists)
            loadCurrent(currentPath());
    });
    stbrPanels[PanLinks]->setText(m_links ? QStringLiteral("Вкл.") : QStringLiteral("Выкл."));
    // Save plays when links are turned on, Select when they are turned off.
    playSound(m_links ? ViewSounds::Save : ViewSounds::Select);
}

void ViewForm::linkClick(const QString &href)
{
    if (!m_links)
        return;
    // Links that LinkTarget::of cannot turn into a valid URL are ignored silently.
    const QUrl url = LinkTarget::of(href);
    if (!url.isValid())
        return;
    playSound(ViewSounds::Select);
    m_services.shell.openUrl(url);
}

void ViewForm::toggleWrap()
{
    // The text is laid out anew: a rich text is read again from its file, a plain one is
    // rewrapped by the box.
    if (m_busy)
        return;
    // Worked out before the change. A rich file is read again; plain text is rewrapped by the box
    // without reloading.
    const bool reload = !m_plain && currentExists();
    playSound(ViewSounds::Next);
    reloadKeepingCaret([&] {
        if (reload)
            RxRes->clear();
        // The mode follows the menu item's check state at the moment of the call.
        RxRes->setLineWrapMode(miWrap->isChecked() ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
        if (reload)
            loadCurrent(currentPath());
    });
}

void ViewForm::startFind()
{
    if (RxRes->document()->isEmpty())
        return;
    // The dialog is made on first use and reused afterwards; each failed search beeps.
    if (!m_find) {
        m_find = new FindDialog(RxRes, this);
        connect(m_find, &FindDialog::notFound, this, &ViewForm::beep);
    }
    m_find->start(QString(), false);
}

void ViewForm::findNext()
{
    // Beeps when RxRes->findNext finds no further match.
    if (!RxRes->findNext())
        beep();
}

void ViewForm::scrollToEnd(bool end)
{
    QScrollBar *bar = RxRes->verticalScrollBar();
    // Only the scroll bar moves; the caret stays where it was.
    bar->setValue(end ? bar->maximum() : bar->minimum());
}

void ViewForm::findCursor(Qt::KeyboardModifiers mods)
{
    QTextCursor c = RxRes->textCursor();
    // Shift takes the caret to the start and wins over Ctrl, which takes it to the end. With
    // neither, the caret only scrolls into view.
    if (mods & Qt::ShiftModifier)
        c.movePosition(QTextCursor::Start);
    else if (mods & Qt::ControlModifier)
        c.movePosition(QTextCursor::End);
    RxRes->setTextCursor(c);
    focusText();
}

void ViewForm::scrollText(bool down, bool page)
{
    QScrollBar *bar = RxRes->verticalScrollBar();
    if (page)
        bar->triggerAction(down ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderPageStepSub);
    else
        bar->triggerAction(down ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
}

void ViewForm::setCaretPosition()
{
    const int length = TextInfo::textLength(RxRes->textCursor());
    // A text of two characters or fewer beeps instead of asking.
    if (length <= 2) {
        beep();
        return;
    }
    const auto typed =
        m_services.dialogs.inputText(QStringLiteral("Введите позицию"), u"От 0 до "_qs + QString::number(length));
    if (!typed)
        return;
    const int pos = TextInfo::parsePosition(*typed);
    // A negative result from parsePosition is treated as rejected input and beeps.
    if (pos < 0) {
        beep();
        return;
    }
    QTextCursor c = RxRes->textCursor();
    // Too large a number is clamped: 900 typed in a 400-character text lands at 400.
    c.setPosition(qMin(pos, length));
    RxRes->setTextCursor(c);
    focusText();
    playSound(ViewSounds::Book);
}

// --- favourite font

void ViewForm::applyFavouriteFont()
{
    const FavouriteFont &ff = m_options.font;
    QFont font(ff.name);
    font.setPointSize(ff.size);
    font.setBold(ff.bold);
    font.setItalic(ff.italic);
    font.setUnderline(ff.underline);
    font.setStrikeOut(false);
    // A system colour takes the window palette's text colour; any other value uses ff.rgb().
    const QColor color = ff.isSystemColor() ? palette().color(QPalette::Text) : ff.rgb();

    const int pos = RxRes->textCursor().position();
    RxRes->setUpdatesEnabled(false);
    // The default format, for text loaded later (plain text takes it whole)...
    RxRes->document()->setDefaultFont(font);
    QPalette pal = RxRes->palette();
    pal.setColor(QPalette::Text, color);
    RxRes->setPalette(pal);
    // ...and every character of the text there is.
    QTextCursor all(RxRes->document());
    all.select(QTextCursor::Document);
    QTextCharFormat f;
    // FontPropertiesAll replaces every font property, so the favourite font overrides the fonts
    // the file named itself.
    f.setFont(font, QTextCharFormat::FontPropertiesAll);
    f.setForeground(color);
    all.mergeCharFormat(f);
    QTextCursor c = RxRes->textCursor();
    c.setPosition(qMin(pos, TextInfo::textLength(c)));
    RxRes->setTextCursor(c);
    RxRes->setUpdatesEnabled(true);
    RxRes->ensureCursorVisible();
}

void ViewForm::applyFavouriteFontCommand()
{
    if (RxRes->document()->isEmpty()) {
        beep();
        return;
    }
    // The favourite font applies only to rich text, so plain mode is switched to rich first.
    if (m_plain)
        switchFormat(false);
    applyFavouriteFont();
    focusText();
    playSound(ViewSounds::Select);
}

void ViewForm::chooseFavouriteFont()
{
    if (RxRes->document()->isEmpty()) {
        beep();
        return;
    }
    if (m_plain)
        switchFormat(false);
    FavouriteFont &ff = m_options.font;
    QFont initial(ff.name);
    initial.setPointSize(ff.size);
    initial.setBold(ff.bold);
    initial.setItalic(ff.italic);
    initial.setUnderline(ff.underline);
    const auto chosen = m_services.dialogs.chooseFont(QStringLiteral("Шрифт"), initial);
    if (!chosen)
        return;
    ff.name = chosen->family();
    // A font sized in pixels reports pointSize -1, so the old point size is kept.
    ff.size = chosen->pointSize() > 0 ? chosen->pointSize() : ff.size;
    ff.bold = chosen->bold();
    ff.italic = chosen->italic();
    ff.underline = chosen->underline();
    // Qt's font dialog has no colour of its own: the colour is asked right after it.
    const QColor current = ff.isSystemColor() ? palette().color(QPalette::Text) : ff.rgb();
    // Cancelling the colour keeps the old colour, but the font just chosen still applies. Nothing
    // is written to disk until saveFavouriteFont.
    if (const auto color = m_services.dialogs.chooseColor(QStringLiteral("Цвет шрифта"), current))
        ff.color = FavouriteFont::colorValue(*color);
    applyFavouriteFont();
}

void ViewForm::saveFavouriteFont()
{
    if (!ask(QStringLiteral("Сохранить выбранный шрифт?")))
        return;
    QString error;
    if (!m_options.saveFont(m_programDir, &error)) {
        m_services.dialogs.error(QStringLiteral("Verilook"), error);
        return;
    }
    showMessage(QStringLiteral("Настройки сохранены"));
}

void ViewForm::restoreFavouriteFont()
{
    if (!ask(QStringLiteral("Восстановить шрифт из настроек?")))
        return;
    // The font is read back from the settings in the program folder and applied to the text as
    // shown.
    m_options.readFont(m_programDir);
    applyFavouriteFont();
}

// --- background

void ViewForm::setTextBackground(const QColor &c)
{
    QPalette pal = RxRes->palette();
    // The Base role is the text box's background.
    pal.setColor(QPalette::Base, c);
    RxRes->setPalette(pal);
}

void ViewForm::fade(bool shift)
{
    // Shift takes a tint drawn with the clock service's random numbers; a plain click derives the
    // next tint from the current background.
    if (shift)
        setTextBackground(m_tint.shiftClick([this](int n) { return m_services.clock.random(n); }));
    else
        setTextBackground(m_tint.plainClick(RxRes->palette().color(QPalette::Base)));
    playSound(ViewSounds::Book);
}

// --- settings

void ViewForm::showSettings()
{
    ViewOptForm form(m_options.href, m_options.noVpr, this);
    if (form.exec() != QDialog::Accepted)
        return;
    // Only m_options changes. The hyperlink switch takes effect at the next start, through
    // startUp, not in the open window.
    m_options.href = form.cbHref->isChecked();
    m_options.noVpr = form.cbNoVopr->isChecked();
    QString error;
    // On a failed save the new values stay in memory for this session.
    if (!m_options.saveApp(m_programDir, &error)) {
        m_services.dialogs.error(QStringLiteral("Verilook"), error);
        return;
    }
    playSound(ViewSounds::Save);
}

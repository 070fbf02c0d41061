/*
 * Implements Dialogs for tests without opening any window. Each asking method builds a Call that
 * describes what the program asked, and take logs it and hands back the next queued Reply. The
 * builder methods queue replies and return the object, so calls chain, as in yes().text(name).
 * Show-only methods only log. A missing or unfitting reply is added to the errors and becomes the
 * cancelled answer of that call.
 */
#include "ScriptedDialogs.h"

namespace {

QString kindName(ScriptedDialogs::Kind kind)
{
    // The names are indexed by the numeric value of Kind, so they follow the enum's 14 entries in
    // order, and a new Kind needs its name in the same place.
    static const char *const names[] = {
        "message",  "question",     "inputText",  "inputPassword", "adminPassword", "openFile", "openFiles",
        "saveFile", "chooseFolder", "chooseFont", "chooseColor",   "messageWindow", "about",    "chooseSaveType",
    };
    return QString::fromLatin1(names[int(kind)]);
}

} // namespace

ScriptedDialogs &ScriptedDialogs::push(const Reply &reply)
{
    m_replies.append(reply);
    return *this;
}

ScriptedDialogs &ScriptedDialogs::button(Answer answer)
{
    Reply r(Reply::Type::Button);
    r.button = answer;
    return push(r);
}

ScriptedDialogs &ScriptedDialogs::text(const QString &t)
{
    Reply r(Reply::Type::Text);
    r.text = t;
    return push(r);
}

ScriptedDialogs &ScriptedDialogs::files(const QStringList &names)
{
    Reply r(Reply::Type::Files);
    r.files = names;
    return push(r);
}

ScriptedDialogs &ScriptedDialogs::font(const QFont &f)
{
    Reply r(Reply::Type::Font);
    r.font = f;
    return push(r);
}

ScriptedDialogs &ScriptedDialogs::color(const QColor &c)
{
    Reply r(Reply::Type::Color);
    r.color = c;
    return push(r);
}

ScriptedDialogs &ScriptedDialogs::saveType(int code)
{
    Reply r(Reply::Type::Code);
    r.code = code;
    return push(r);
}

QList<ScriptedDialogs::Call> ScriptedDialogs::calls(Kind kind) const
{
    QList<Call> result;
    for (const Call &c : m_calls)
        if (c.kind == kind)
            result.append(c);
    return result;
}

void ScriptedDialogs::clear()
{
    // Empties the queue, the log, the errors and the refusal count, so one object can serve
    // several tests.
    m_replies.clear();
    m_calls.clear();
    m_errors.clear();
    m_refused = 0;
}

ScriptedDialogs::Reply ScriptedDialogs::take(const Call &call, std::initializer_list<Reply::Type> fits)
{
    // The call is logged before the reply is checked, so calls() also lists calls that got no
    // reply or a misfit.
    m_calls.append(call);
    // For a question titled Save with text Quit?, this reads question "Save" ("Quit?").
    const QString where = kindName(call.kind) + QStringLiteral(" \"") + call.title + QStringLiteral("\" (\"")
                          + call.text + QStringLiteral("\")");
    if (m_replies.isEmpty()) {
        m_errors.append(QStringLiteral("no reply scripted for ") + where);
        return Reply();
    }
    // The reply leaves the queue even when it does not fit, so the following calls take the
    // replies after it.
    const Reply reply = m_replies.takeFirst();
    if (reply.type == Reply::Type::Cancel || std::find(fits.begin(), fits.end(), reply.type) != fits.end())
        return reply;
    m_errors.append(QStringLiteral("the scripted reply does not fit ") + where);
    // A default Reply has the Cancel type, which each caller maps to its cancelled answer.
    return Reply();
}

void ScriptedDialogs::showMessage(Icon icon, const QString &title, const QString &text)
{
    m_calls.append({Kind::Message, title, text, icon});
}

Answer ScriptedDialogs::askQuestion(const QString &title, const QString &text, Buttons buttons, Icon icon,
                                    Answer defaultAnswer)
{
    const Reply r = take({Kind::Question, title, text, icon, buttons, defaultAnswer}, {Reply::Type::Button});
    const bool withCancel = buttons == Buttons::YesNoCancel;
    if (r.type == Reply::Type::Button)
        return r.button;
    // A Cancel reply, a misfit or an empty queue gives Cancel only when the buttons offer it, and
    // No otherwise.
    return withCancel ? Answer::Cancel : Answer::No;
}

std::optional<QString> ScriptedDialogs::askText(const QString &title, const QString &prompt, const QString &initial,
                                                int longest)
{
    Call call{Kind::InputText, title, prompt};
    call.longest = longest;
    Q_UNUSED(initial);
    const Reply r = take(call, {Reply::Type::Text});
    return r.type == Reply::Type::Text ? std::optional<QString>(r.text) : std::nullopt;
}

std::optional<QString> ScriptedDialogs::askPassword(const QString &title, const QString &prompt)
{
    const Reply r = take({Kind::InputPassword, title, prompt}, {Reply::Type::Text});
    return r.type == Reply::Type::Text ? std::optional<QString>(r.text) : std::nullopt;
}

bool ScriptedDialogs::askAdminPassword(const QString &purpose, const std::function<bool(const QString &)> &accept)
{
    // One call per entry, as the real prompt takes one entry per OK.
    for (;;) {
        // Each pass takes a new reply: with text("bad").text("good") and an accept that takes only
        // good, the prompt is logged twice, refusedPasswords is 1 and the result is true.
        const Reply r = take({Kind::AdminPassword, purpose, {}}, {Reply::Type::Text});
        if (r.type != Reply::Type::Text)
            return false;
        // Without an accept function every entry is refused, so the loop ends only at a Cancel, a
        // misfit or an empty queue.
        if (accept && accept(r.text))
            return true;
        ++m_refused;
    }
}

QString ScriptedDialogs::fileReply(Call call)
{
    const Reply r = take(call, {Reply::Type::Text});
    return r.type == Reply::Type::Text ? r.text : QString();
}

QString ScriptedDialogs::askOpenFile(const QString &title, const QString &start, const QString &filter)
{
    Q_UNUSED(filter);
    return fileReply({Kind::OpenFile, title, start});
}

QStringList ScriptedDialogs::askOpenFiles(const QString &title, const QString &start, const QString &filter)
{
    Q_UNUSED(filter);
    // A single text reply is taken as a list with one name.
    const Reply r = take({Kind::OpenFiles, title, start}, {Reply::Type::Files, Reply::Type::Text});
    if (r.type == Reply::Type::Files)
        return r.files;
    return r.type == Reply::Type::Text ? QStringList{r.text} : QStringList();
}

QString ScriptedDialogs::askSaveFile(const QString &title, const QString &start, const QString &filter)
{
    Q_UNUSED(filter);
    return fileReply({Kind::SaveFile, title, start});
}

QString ScriptedDialogs::askFolder(const QString &title, const QString &start)
{
    return fileReply({Kind::ChooseFolder, title, start});
}

std::optional<QFont> ScriptedDialogs::askFont(const QString &title, const QFont &initial)
{
    // The initial font is logged as its QFont::toString text; askColor logs the colour's
    // QColor::name the same way.
    const Reply r = take({Kind::ChooseFont, title, initial.toString()}, {Reply::Type::Font});
    return r.type == Reply::Type::Font ? std::optional<QFont>(r.font) : std::nullopt;
}

std::optional<QColor> ScriptedDialogs::askColor(const QString &title, const QColor &initial)
{
    const Reply r = take({Kind::ChooseColor, title, initial.name()}, {Reply::Type::Color});
    return r.type == Reply::Type::Color ? std::optional<QColor>(r.color) : std::nullopt;
}

void ScriptedDialogs::showMessageWindow(const QString &caption, const QString &text)
{
    m_calls.append({Kind::MessageWindow, caption, text});
}

void ScriptedDialogs::showAbout(const AboutContent &content)
{
    Call call{Kind::About, content.helpFile, content.text};
    call.links = content.links;
    m_calls.append(call);
}

std::optional<int> ScriptedDialogs::askSaveType(int current)
{
    // The current code is logged as the title.
    const Reply r = take({Kind::ChooseSaveType, QString::number(current), {}}, {Reply::Type::Code});
    // A scripted code outside 0..9 counts as cancelled and, unlike a misfit, adds no error.
    if (r.type == Reply::Type::Code && r.code >= 0 && r.code <= 9)
        return r.code;
    return std::nullopt;
}

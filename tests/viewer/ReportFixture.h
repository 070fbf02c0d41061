#pragma once
// A report as the tester writes it: header, question blocks with the answers in the legend's
// colours, the judgement lines and the totals, written as RTF by the suite's RTF writer.

#include "RtfWriter.h"

#include <QDir>
#include <QFile>
#include <QTextCursor>
#include <QTextDocument>

namespace reportfixture {

inline QByteArray report(int number, int questions = 4)
{
    QTextDocument doc;
    QFont base(QStringLiteral("MS Sans Serif"));
    base.setPointSize(10);
    base.setBold(true);
    doc.setDefaultFont(base);
    QTextCursor c(&doc);
    auto put = [&](const QString &text, const QColor &color, bool bold = true) {
        QTextCharFormat f;
        f.setForeground(color);
        f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
        c.insertText(text, f);
    };
    const QColor black(0, 0, 0), green(0, 128, 0), red(255, 0, 0), blue(0, 0, 255), maroon(128, 0, 0);
    put(u"Тест: Физика, 7 класс. Механическое движение\n"_qs, black);
    put(u"Участник: Иванова Мария, 7 \"Б\"\nCompID: 03   Отчет № "_qs + QString::number(number) + u"\n"_qs, black);
    put(u"Дата: 05.03.2026 9:07:02\n"_qs, black, false);
    for (int q = 1; q <= questions; ++q) {
        put(u"__________________\n\n •  Вопрос: "_qs + QString::number(q) + u"\n"_qs, black);
        put(u"Какая из величин является векторной? Подробнее: http://example.org/fizika\n"_qs, black, false);
        put(u"    •  Ответ: 1\n"_qs, green);
        put(u"Скорость\n"_qs, black, false);
        put(u"    •  Ответ: 2\n"_qs, q % 2 ? red : black);
        put(u"Масса\n"_qs, black, false);
        put(u"    •  Ответ: 3\n"_qs, blue);
        put(u"Ускорение\n"_qs, black, false);
        put(u"#Вы выбрали ответы номер:  1; "_qs + (q % 2 ? u" 2; "_qs : QString()) + u"\n"_qs, maroon);
        put(u"#Верные ответы номер:  1;  3;\n   Оценка вопроса:  "_qs, maroon);
        put(q % 2 ? u"Неправильно\n"_qs : u"Правильно\n"_qs, q % 2 ? red : green);
    }
    put(u"\n******************************\nПолучены ответы на 4 вопроса из 4\n"_qs
        u"Правильных ответов: 2\nНеправильных ответов: 2\nВы набрали 2 балла  [max=4]\nОценка: 3\n"_qs,
        black);
    return RtfWriter().write(&doc);
}

inline QString write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

// The six sounds of the program folder, so that a played sound is told from the beep that
// stands in for a missing one.
inline void sounds(const QString &home)
{
    for (const char *n : {"sndSave", "sndSelect", "sndNext", "sndStop", "sndSkip", "sndBook"})
        write(home + u"sound/"_qs + QLatin1String(n) + u".wav"_qs, "RIFF");
}

} // namespace reportfixture

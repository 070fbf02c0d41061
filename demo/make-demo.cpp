// Builds the demo home: tests of every answer kind, with pictures, scoring by grade and by
// sum, a points table and result texts, name lists of two classes and the settings files.
// Every RTF text is written by the suite's own writer. Usage: make-demo HOME_FOLDER

#include "files/Cp1251.h"
#include "files/IniFile.h"
#include "files/TestFolder.h"
#include "RtfWriter.h"

#include <cstdio>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

namespace {

// The absolute home folder, set once in main before any writer runs; every path below is built
// from it.
QString g_home;

void writeBytes(const QString &path, const QByteArray &bytes)
{
    // Parent folders are made first; a failed open or a short write ends the program with exit
    // code 1.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// A text in the style the editor saves: a sans font, the question a little larger.
QByteArray rtfText(const QString &html, const QList<QImage> &pictures = {}, int pointSize = 12)
{
    QTextDocument doc;
    QFont font(u"Arial"_qs, pointSize);
    doc.setDefaultFont(font);
    doc.setHtml(html);
    // Each picture is registered as resource pic0, pic1, … of this document and inserted in its
    // own new paragraph after the text, at the image's pixel size.
    if (!pictures.isEmpty()) {
        QTextCursor c(&doc);
        c.movePosition(QTextCursor::End);
        for (int i = 0; i < pictures.size(); ++i) {
            const QUrl name(u"pic"_qs + QString::number(i));
            doc.addResource(QTextDocument::ImageResource, name, pictures[i]);
            QTextImageFormat img;
            img.setName(name.toString());
            img.setWidth(pictures[i].width());
            img.setHeight(pictures[i].height());
            c.insertBlock();
            c.insertImage(img);
        }
    }
    // The finished document goes through the suite's RtfWriter, so the bytes are RTF as the suite
    // writes it.
    return RtfWriter().write(&doc);
}

QImage canvas(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// A circle of radius 14 crossed by two diagonals; the painter's current brush fills the circle.
void lamp(QPainter &p, QPointF c)
{
    p.drawEllipse(c, 14, 14);
    p.drawLine(c + QPointF(-10, -10), c + QPointF(10, 10));
    p.drawLine(c + QPointF(-10, 10), c + QPointF(10, -10));
}

// A battery, a switch and lamps in series or side by side.
QImage circuit(bool series)
{
    QImage img = canvas(260, 150);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    // The wire loop runs along y 30 and y 120 between x 30 and 230, open at x 110..150 on the
    // bottom side for the battery.
    p.drawLine(30, 30, 230, 30);
    p.drawLine(30, 30, 30, 120);
    p.drawLine(230, 30, 230, 120);
    p.drawLine(30, 120, 110, 120);
    p.drawLine(150, 120, 230, 120);
    p.drawLine(120, 105, 120, 135); // battery
    // A long thin plate at x 120 and a short thick one at x 140 form the battery; the two short
    // wires after it join the plates to the loop.
    p.setPen(QPen(Qt::black, 5));
    p.drawLine(140, 112, 140, 128);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(110, 120, 120, 120);
    p.drawLine(140, 120, 150, 120);
    if (series) {
        // The white brush makes each lamp circle cover the wire drawn beneath it.
        p.setBrush(Qt::white);
        lamp(p, {90, 30});
        lamp(p, {170, 30});
    } else {
        // Parallel: a branch from x 100 to 160 drops to y 75, and both lamps sit at x 130, one on
        // the top wire and one on the branch.
        p.drawLine(100, 30, 100, 75);
        p.drawLine(160, 30, 160, 75);
        p.drawLine(100, 75, 160, 75);
        p.setBrush(Qt::white);
        lamp(p, {130, 30});
        lamp(p, {130, 75});
    }
    return img;
}

QImage meter(const QString &letter, const QColor &colour)
{
    QImage img = canvas(170, 170);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 4));
    p.setBrush(QColor(245, 245, 235));
    p.drawEllipse(15, 15, 140, 140);
    p.setPen(QPen(colour, 3));
    // QPainter angles are in sixteenths of a degree: the arc starts at 30° and spans 120°.
    p.drawArc(35, 35, 100, 100, 30 * 16, 120 * 16);
    // The needle starts at the dial's centre, (85, 85).
    p.drawLine(85, 85, 125, 50);
    QFont f(u"DejaVu Sans"_qs, 34, QFont::Bold);
    p.setFont(f);
    p.setPen(colour);
    p.drawText(QRect(15, 80, 140, 60), Qt::AlignCenter, letter);
    return img;
}

QImage testPicture(const QColor &a, const QColor &b, const QString &title)
{
    QImage img(640, 420, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient runs along the diagonal from colour a at the top-left corner to b at the
    // bottom-right.
    QLinearGradient g(0, 0, 640, 420);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    p.fillRect(img.rect(), g);
    p.setPen(QPen(QColor(255, 255, 255, 140), 6));
    // Each ring moves 30 left and 20 down and grows by 18: the last is centred at (370, 190) with
    // radius 130.
    for (int i = 0; i < 6; ++i)
        p.drawEllipse(QPointF(520 - i * 30, 90 + i * 20), 40 + i * 18, 40 + i * 18);
    p.setPen(Qt::white);
    p.setFont(QFont(u"DejaVu Sans"_qs, 34, QFont::Bold));
    // The title sits at the bottom left, 30 pixels in from the sides and 40 up from the bottom.
    p.drawText(img.rect().adjusted(30, 0, -30, -40), Qt::AlignLeft | Qt::AlignBottom, title);
    return img;
}

// One question as writeTest stores it; the brace initialisations below fill the fields in
// declaration order, kind, text, answers, res, sootv, points, vpr, otv, and leave the rest at
// their defaults.
struct Question
{
    QString kind; // F, R, S, V, Z
    QString text; // question (HTML)
    QStringList answers; // answer texts (HTML); V and Z: the initial typing (may be empty)
    QString res; // 8 marks for F and R
    QString sootv; // S: 8 line characters
    int points = 0; // BLS
    QString vpr; // short description
    QStringList otv; // answer descriptions for the analysis
    QStringList list; // S lines or Z words
    bool strict = false; // STVORIG
    QList<QImage> questionPictures;
    QList<QList<QImage>> answerPictures;
    QList<int> table; // points table for BLS -1
    QList<int> heights; // HEI1.. (0: default)
    int questionHeight = 0; // HEI0
};

void writeTest(const QString &category, const QString &folderName, const QString &desc,
               const QList<Question> &questions, int balls, int type, int razb, bool dopinf, const QString &comment,
               const QStringList &ds = {}, const QList<int> &bl = {}, const QImage &picture = QImage())
{
    const QString catDir = g_home + u"/Testes/"_qs + category;
    QDir().mkpath(catDir);
    const QString folder = catDir + u'/' + folderName;
    // Any earlier copy is removed first, so running the tool again replaces the test instead of
    // mixing old and new files.
    QDir(folder).removeRecursively();
    QString error;
    // On failure createTest's message is printed and the program exits with 1.
    if (!TestFolder::createTest(catDir, desc, folderName, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        std::exit(1);
    }
    IniFile ini(TestFolder::filePath(folder, TestFolder::kTestIni));
    ini.writeString(u"AAA", u"COMM", comment);
    ini.writeInt(u"AAA", u"RAZB", razb);
    ini.writeBool(u"AAA", u"DOPINF", dopinf);
    ini.writeInt(u"AAA", u"BALLS", balls);
    ini.writeInt(u"AAA", u"TYPE", type);
    // With a picture, Image.jpg is saved in the test folder at JPEG quality 88 and the IMG key is
    // set.
    if (!picture.isNull()) {
        ini.writeInt(u"AAA", u"IMG", 2);
        picture.save(folder + u"/Image.jpg"_qs, "JPG", 88);
    }
    IniFile app(TestFolder::filePath(folder, TestFolder::kAppIni));
    IniFile points(TestFolder::filePath(folder, TestFolder::kPointsIni));
    // DS1.. and BL1.. in the DESC section of the app ini are numbered from 1.
    for (int i = 0; i < ds.size(); ++i)
        app.writeString(u"DESC", u"DS"_qs + QString::number(i + 1), ds[i]);
    for (int i = 0; i < bl.size(); ++i)
        app.writeInt(u"DESC", u"BL"_qs + QString::number(i + 1), bl[i]);

    for (int n = 1; n <= questions.size(); ++n) {
        const Question &q = questions[n - 1];
        const QString s = TestFolder::section(n);
        // V and Z questions always get exactly one answer slot, whatever answers holds.
        const bool typed = q.kind == u"V" || q.kind == u"Z";
        const int count = typed ? 1 : int(q.answers.size());
        ini.writeString(s, u"STS", u"+"_qs);
        ini.writeInt(s, u"CNT", count);
        ini.writeString(s, u"FLG", q.kind);
        // An empty res or sootv is written as eight N marks.
        ini.writeString(s, u"RES", q.res.isEmpty() ? u"NNNNNNNN"_qs : q.res);
        ini.writeString(s, u"SOOTV", q.sootv.isEmpty() ? u"NNNNNNNN"_qs : q.sootv);
        ini.writeInt(s, u"BLS", q.points);
        ini.writeString(s, u"VPR", q.vpr);
        // Heights of 0 leave their HEI key out.
        if (q.questionHeight > 0)
            ini.writeInt(s, u"HEI0", q.questionHeight);
        for (int k = 1; k <= count; ++k) {
            if (k <= q.otv.size())
                ini.writeString(s, u"OTV"_qs + QString::number(k), q.otv[k - 1]);
            if (k <= q.heights.size() && q.heights[k - 1] > 0)
                ini.writeInt(s, u"HEI"_qs + QString::number(k), q.heights[k - 1]);
        }
        writeBytes(TestFolder::questionTextPath(folder, n), rtfText(q.text, q.questionPictures, 13));
        for (int k = 1; k <= count; ++k) {
            // Slots beyond the given texts or pictures still get an answer file, built from empty
            // HTML.
            const QString html = k <= q.answers.size() ? q.answers[k - 1] : QString();
            const QList<QImage> pics = k <= q.answerPictures.size() ? q.answerPictures[k - 1] : QList<QImage>();
            writeBytes(TestFolder::answerTextPath(folder, n, k), rtfText(html, pics));
        }
        // At most 16 lines are copied into ChoiceList; STV0 to STV15 are all written, together
        // with STVORIG.
        if (!q.list.isEmpty()) {
            ChoiceList list;
            for (int i = 0; i < q.list.size() && i < 16; ++i)
                list.lines[i] = q.list[i];
            list.orig = q.strict;
            for (int i = 0; i < 16; ++i)
                app.writeString(s, u"STV"_qs + QString::number(i), list.lines[i]);
            app.writeBool(s, u"STVORIG", list.orig);
        }
        // BLSTBL1.. go to the points ini only for questions with a table.
        for (int k = 1; k <= q.table.size(); ++k)
            points.writeInt(s, u"BLSTBL"_qs + QString::number(k), q.table[k - 1]);
    }
    // Saving stops at the first failure, whose message is in error; the points ini is saved only
    // when it holds any section.
    if (!ini.save(&error) || !app.save(&error) || (points.sections().size() && !points.save(&error))) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        std::exit(1);
    }
}

void physics()
{
    QList<Question> qs;
    // The single V at index 1 of res marks the second answer as the right one.
    qs.append({u"R"_qs,
               u"<p>В каких единицах измеряется <b>сила тока</b>?</p>"_qs,
               {u"Вольт (В)"_qs, u"Ампер (А)"_qs, u"Ом"_qs, u"Ватт (Вт)"_qs},
               u"NVNNNNNN"_qs,
               {},
               10,
               u"Единица силы тока"_qs,
               {u"Вольт — единица напряжения."_qs, u"Верно: сила тока измеряется в амперах."_qs,
                u"Ом — единица сопротивления."_qs, u"Ватт — единица мощности."_qs}});
    // V at indexes 0, 2 and 4 marks the first, third and fifth answers.
    qs.append(
        {u"F"_qs,
         u"<p>Какие из веществ хорошо проводят электрический ток? Отметьте <u>все</u> верные ответы.</p>"_qs,
         {u"Медь"_qs, u"Стекло"_qs, u"Алюминий"_qs, u"Резина"_qs, u"Графит"_qs},
         u"VNVNVNNN"_qs,
         {},
         20,
         u"Проводники и диэлектрики"_qs,
         {u"Медь — металл, хороший проводник."_qs, u"Стекло — диэлектрик."_qs, u"Алюминий — металл, проводник."_qs,
          u"Резина — диэлектрик, ею изолируют провода."_qs, u"Графит проводит ток, из него делают электроды."_qs}});
    // Each SOOTV character gives, for the answer at its position, the index of a list line: 0123
    // pairs the four answers with the first four lines, and the fifth line pairs with none.
    Question s{u"S"_qs,
               u"<p>Соотнесите физическую величину и прибор, которым её измеряют.</p>"_qs,
               {u"Сила тока"_qs, u"Напряжение"_qs, u"Сопротивление"_qs, u"Мощность"_qs},
               {},
               u"0123NNNN"_qs,
               20,
               u"Величины и приборы"_qs};
    s.list = {u"Амперметр"_qs, u"Вольтметр"_qs, u"Омметр"_qs, u"Ваттметр"_qs, u"Термометр"_qs};
    s.strict = true;
    s.heights = {60, 60, 60, 60};
    qs.append(s);
    // A Z question keeps its words in list, written as STV lines; with answers empty, its one
    // answer file holds empty text.
    Question z{u"Z"_qs,
               u"<p>Как называется прибор, изображённый на рисунке? Впишите одно слово.</p>"_qs,
               {},
               {},
               {},
               10,
               u"Название прибора на рисунке"_qs};
    z.list = {u"Амперметр"_qs};
    z.questionPictures = {meter(u"A"_qs, QColor(170, 0, 0))};
    z.questionHeight = 260;
    z.otv = {u"Это амперметр: на шкале буква А."_qs};
    qs.append(z);
    Question r{u"R"_qs,
               u"<p>На каком рисунке лампы соединены <b>последовательно</b>?</p>"_qs,
               {u"Рисунок 1"_qs, u"Рисунок 2"_qs},
               u"VNNNNNNN"_qs,
               {},
               10,
               u"Последовательное соединение"_qs};
    // Answer 1 gets the series circuit and answer 2 the parallel one, matching the V on the first
    // mark.
    r.answerPictures = {{circuit(true)}, {circuit(false)}};
    r.heights = {200, 200};
    r.otv = {u"Ток проходит через обе лампы по очереди."_qs, u"Здесь лампы соединены параллельно."_qs};
    qs.append(r);
    // A V question with points 0; its one otv text becomes OTV1.
    qs.append({u"V"_qs,
               u"<p>Объясните своими словами, что такое <b>электрический ток</b>.</p>"_qs,
               {},
               {},
               {},
               0,
               u"Что такое электрический ток"_qs,
               {u"Упорядоченное движение заряженных частиц."_qs}});
    // No DS or BL texts are passed, so the app ini holds only the STV keys of the S and Z
    // questions.
    writeTest(u"Физика"_qs, u"elektricheskij_tok"_qs, u"Электрический ток, 8 класс"_qs, qs, 1, 0, 1, true,
              u"Оценка по процентам. Ручное сохранение результата.®Рекомендуется лимит времени 15 минут."_qs, {}, {},
              testPicture(QColor(20, 60, 140), QColor(90, 170, 230), u"Электрический ток"_qs));
}

void geography()
{
    QList<Question> qs;
    Question s{u"S"_qs,
               u"<p>Соотнесите государство и его столицу.</p>"_qs,
               {u"Франция"_qs, u"Италия"_qs, u"Япония"_qs, u"Египет"_qs, u"Канада"_qs},
               {},
               u"02461NNN"_qs,
               5,
               u"Государства и столицы"_qs};
    s.list = {u"Париж"_qs, u"Оттава"_qs, u"Рим"_qs, u"Мадрид"_qs, u"Токио"_qs, u"Пекин"_qs, u"Каир"_qs};
    s.strict = true;
    qs.append(s);
    Question z{u"Z"_qs, u"<p>Назовите столицу Австралии.</p>"_qs, {}, {}, {}, 3, u"Столица Австралии"_qs};
    // Both spellings go in the list as two STV lines.
    z.list = {u"Канберра"_qs, u"Canberra"_qs};
    z.otv = {u"Столица Австралии — Канберра, а не Сидней."_qs};
    qs.append(z);
    qs.append({u"R"_qs,
               u"<p>Какая река самая длинная в мире?</p>"_qs,
               {u"Нил"_qs, u"Амазонка"_qs, u"Янцзы"_qs, u"Миссисипи"_qs},
               u"VNNNNNNN"_qs,
               {},
               4,
               u"Самая длинная река"_qs,
               {u"Нил — около 6650 км."_qs, u"Амазонка лишь немного короче Нила."_qs, u"Янцзы — третья по длине."_qs,
                u"Миссисипи вместе с Миссури — четвёртая."_qs}});
    qs.append(
        {u"F"_qs,
         u"<p>Какие города стоят на <b>Волге</b>?</p>"_qs,
         {u"Самара"_qs, u"Новосибирск"_qs, u"Нижний Новгород"_qs, u"Казань"_qs, u"Омск"_qs, u"Волгоград"_qs},
         u"VNVVNVNN"_qs,
         {},
         6,
         u"Города на Волге"_qs,
         {u"Самара стоит на Волге."_qs, u"Новосибирск — на Оби."_qs, u"Нижний Новгород — при слиянии Оки и Волги."_qs,
          u"Казань — на Волге."_qs, u"Омск — на Иртыше."_qs, u"Волгоград — на Волге."_qs}});
    // Without otv texts, no OTV keys are written for this question.
    qs.append({u"R"_qs,
               u"<p>Какой океан самый большой по площади?</p>"_qs,
               {u"Атлантический"_qs, u"Индийский"_qs, u"Тихий"_qs, u"Северный Ледовитый"_qs},
               u"NNVNNNNN"_qs,
               {},
               2,
               u"Самый большой океан"_qs});
    // Five DS texts and four BL values are written as DS1..DS5 and BL1..BL4.
    writeTest(u"География"_qs, u"stolicy_i_reki"_qs, u"Столицы, реки и океаны"_qs, qs, 2, 9, 2, false,
              u"Сумма баллов, полный разбор. Результат сохраняется сразу."_qs,
              {u"Нужно повторить тему."_qs, u"Слабо. Повторите столицы и реки."_qs, u"Неплохо, но есть ошибки."_qs,
               u"Хорошо!"_qs, u"Отлично! Вы знаете географию."_qs},
              {4, 8, 12, 16}, testPicture(QColor(10, 110, 80), QColor(160, 210, 120), u"География"_qs));
}

void survey()
{
    QList<Question> style;
    // tables[i][k] is the points of answer k in question i; each row becomes that question's
    // BLSTBL1..BLSTBL3, and points is -1 for all four.
    const QList<QList<int>> tables{{10, 5, 0}, {0, 10, 5}, {5, 0, 10}, {10, 0, 5}};
    const QStringList texts{u"<p>Новую тему мне легче понять, когда…</p>"_qs, u"<p>Перед контрольной я обычно…</p>"_qs,
                            u"<p>На уроке мне больше всего нравится…</p>"_qs, u"<p>Домашнее задание я делаю…</p>"_qs};
    const QList<QStringList> answers{
        {u"учитель объясняет у доски"_qs, u"я читаю учебник сам"_qs, u"я решаю задачи"_qs},
        {u"решаю задачи из учебника"_qs, u"перечитываю конспект"_qs, u"обсуждаю темы с друзьями"_qs},
        {u"обсуждать и спорить"_qs, u"слушать рассказ учителя"_qs, u"делать опыты и проекты"_qs},
        {u"сразу после уроков"_qs, u"поздно вечером"_qs, u"с друзьями"_qs}};
    for (int i = 0; i < 4; ++i) {
        Question q{u"R"_qs, texts[i], answers[i], {}, {}, -1, u"Вопрос анкеты "_qs + QString::number(i + 1)};
        // best is the answer with the largest table value; only a strictly larger value moves it,
        // so ties keep the earlier answer: {0, 10, 5} gives 1, {10, 0, 5} gives 0.
        int best = 0;
        for (int k = 1; k < 3; ++k)
            if (tables[i][k] > tables[i][best])
                best = k;
        q.res = u"NNNNNNNN"_qs;
        // res holds one V at best, counted from 0 among the eight marks.
        q.res[best] = u'V';
        q.table = tables[i];
        style.append(q);
    }
    // No picture is passed, so this test gets no Image.jpg and no IMG key.
    writeTest(u"Анкеты"_qs, u"stil_obuchenija"_qs, u"Мой стиль обучения"_qs, style, 2, 5, 0, false,
              u"Баллы по таблице ответов, виден только итог."_qs,
              {u"Вам подходит спокойная самостоятельная работа."_qs, u"Вы учитесь через чтение и конспекты."_qs,
               u"Вам подходит смешанный стиль."_qs, u"Вы учитесь через практику и обсуждение."_qs,
               u"Вы прирождённый исследователь!"_qs},
              {10, 20, 28, 35});

    QList<Question> poll;
    poll.append(
        {u"V"_qs, u"<p>Что на сегодняшнем уроке было самым интересным?</p>"_qs, {}, {}, {}, 0, u"Самое интересное"_qs});
    poll.append(
        {u"V"_qs, u"<p>Что осталось непонятным? Что объяснить ещё раз?</p>"_qs, {}, {}, {}, 0, u"Что непонятно"_qs});
    writeTest(u"Анкеты"_qs, u"anketa_posle_uroka"_qs, u"Анкета после урока"_qs, poll, 0, 2, 0, false,
              u"Опрос без оценки."_qs);
}

void homeFiles()
{
    // Writes each section, key and value triple as a string into home/name, saving once at the end
    // and exiting with 1 on failure.
    auto ini = [](const QString &name, const QList<std::tuple<QString, QString, QString>> &keys) {
        IniFile f(g_home + u'/' + name);
        for (const auto &[s, k, v] : keys)
            f.writeString(s, k, v);
        QString error;
        if (!f.save(&error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            std::exit(1);
        }
    };
    ini(u"CompID.ini"_qs,
        {{u"ID"_qs, u"COMPID"_qs, u"1"_qs}, {u"ID"_qs, u"COMPDESCR"_qs, u"Демонстрационный компьютер"_qs}});
    // Numbers are written as strings too, the lambda's only kind of value.
    ini(u"VeriOpt.ini"_qs, {{u"MAIN"_qs, u"LIMTIME"_qs, u"1"_qs},
                            {u"MAIN"_qs, u"CNTTIME"_qs, u"15"_qs},
                            {u"MAIN"_qs, u"SKIP"_qs, u"1"_qs},
                            {u"MAIN"_qs, u"LIMVPR"_qs, u"20"_qs},
                            {u"MAIN"_qs, u"SWSIZE"_qs, u"0"_qs},
                            {u"APP"_qs, u"BGMAIN"_qs, u"0"_qs}});
    const QStringList a{u"Алексеева Мария"_qs, u"Борисов Артём"_qs, u"Васильева Дарья"_qs, u"Григорьев Иван"_qs,
                        u"Дмитриева Софья"_qs, u"Егоров Максим"_qs, u"Жукова Анна"_qs,     u"Зайцев Кирилл"_qs};
    const QStringList bb{u"Иванова Полина"_qs, u"Козлов Никита"_qs, u"Лебедева Алиса"_qs, u"Морозов Егор"_qs,
                         u"Новикова Вера"_qs,  u"Орлов Тимофей"_qs, u"Павлова Ксения"_qs, u"Смирнов Лев"_qs};
    // The name lists are Windows-1251 text, one name per line with CRLF, the last line ended as
    // well.
    writeBytes(g_home + u"/Groups/8а.txt"_qs, cp1251::encode(a.join(u"\r\n"_qs) + u"\r\n"_qs));
    writeBytes(g_home + u"/Groups/8б.txt"_qs, cp1251::encode(bb.join(u"\r\n"_qs) + u"\r\n"_qs));
    // Results is made empty.
    QDir().mkpath(g_home + u"/Results"_qs);
    // The home picture uses the same JPEG quality 88 as the tests.
    testPicture(QColor(60, 40, 120), QColor(200, 120, 60), u"Veritor"_qs).save(g_home + u"/Image.jpg"_qs, "JPG", 88);
}

} // namespace

int main(int argc, char **argv)
{
    // The application object is set up before the argument check and before any font, image or
    // text-document work below.
    QGuiApplication app(argc, argv);
    // A wrong argument count ends with exit code 2, unlike the write errors, which end with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-demo HOME_FOLDER\n");
        return 2;
    }
    // The argument is decoded with the local 8-bit codec and made absolute.
    g_home = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(g_home);
    // The tests come first, then the home-level files; each step exits on the first write error it
    // checks.
    physics();
    geography();
    survey();
    homeFiles();
    return 0;
}

/*
 * Generates, without randomness between calls, the Answers.jsonl bytes the tests feed to the
 * analysis: one JSON object per run, each holding an array of per-question records, joined as
 * UTF-8 lines that end in a newline. All answers come from one QRandomGenerator seeded from seed
 * plus first, so the same arguments give the same bytes, and the order of draws matters: adding or
 * moving a single call shifts every later answer. Question records are built first, so the run's
 * counts, percent and grade come from the same outcomes they describe. pupil() names each run and
 * json() quotes the strings that go into the hand-built JSON.
 */
#pragma once
// A class's per-answer data for the item analysis window: Answers.jsonl lines of the demo test
// Физика/elektricheskij_tok ("Электрический ток, 8 класс"), written as the tester writes them.
//
// Each pupil has an ability; a question is answered right with a chance that grows with it
// (little for record 4, the typed word), except record 5, which the strong pupils get wrong
// (negative discrimination, a wrong answer the upper group prefers). In record 1 nobody takes
// answer 4. With more than six
// questions (benchmarks) the six kinds repeat over the records.

#include <QByteArray>
#include <QDate>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <cmath>

namespace analysisfixture {

inline const QString kCategory = QStringLiteral("Физика");
inline const QString kTest = QStringLiteral("elektricheskij_tok");
inline const QString kTitle = QStringLiteral("Электрический ток, 8 класс");

// Names run i from the lists: surname i mod 30, given name (i/2 + i) mod 6, plus a number once i
// passes the 30 surnames; i = 31 gives surname 1, given name (15 + 31) mod 6 = 4 and the suffix "
// 2".
inline QString pupil(int i)
{
    static const QStringList surnames{u"Иванов"_qs,  u"Смирнова"_qs, u"Кузнецов"_qs,  u"Попова"_qs,   u"Васильев"_qs,
                                      u"Петрова"_qs, u"Соколов"_qs,  u"Михайлова"_qs, u"Новиков"_qs,  u"Фёдорова"_qs,
                                      u"Морозов"_qs, u"Волкова"_qs,  u"Алексеев"_qs,  u"Лебедева"_qs, u"Семёнов"_qs,
                                      u"Егорова"_qs, u"Павлов"_qs,   u"Козлова"_qs,   u"Степанов"_qs, u"Николаева"_qs,
                                      u"Орлов"_qs,   u"Андреева"_qs, u"Макаров"_qs,   u"Захарова"_qs, u"Никитин"_qs,
                                      u"Зайцева"_qs, u"Соловьёв"_qs, u"Борисова"_qs,  u"Яковлев"_qs,  u"Григорьева"_qs};
    static const QStringList names{u"Артём"_qs, u"Анна"_qs, u"Максим"_qs, u"Дарья"_qs, u"Иван"_qs, u"Мария"_qs};
    return surnames[i % surnames.size()] + u' ' + names[(i / 2 + i) % names.size()]
           + (i >= surnames.size() ? u' ' + QString::number(i / surnames.size() + 1) : QString());
}

// Escapes backslashes before quotes, because the reverse order would double the backslash just put
// before each quote.
inline QString json(const QString &s)
{
    QString out = s;
    out.replace(u'\\', u"\\\\"_qs).replace(u'"', u"\\\""_qs);
    return u'"' + out + u'"';
}

// `runs` lines of one day; pupil numbers start at `first`; `questions` records (6 = the demo test).
inline QByteArray lines(const QString &day, int runs, int first = 0, const QString &group = u"8А"_qs, int questions = 6,
                        quint32 seed = 7)
{
    // Adding first to the seed gives each batch that starts at another pupil its own sequence, and
    // the batch stays reproducible.
    QRandomGenerator random(seed + quint32(first));
    const QDate date = QDate::fromString(day, Qt::ISODate);
    QByteArray out;
    for (int r = 0; r < runs; ++r) {
        const int n = first + r;
        // Ability is drawn once per run, uniform in [0,1), and sets every question's chance below.
        const double ability = random.generateDouble();
        // Each call takes one draw. Ternaries such as the wrong-answer choice draw only when they
        // are reached, so the later sequence depends on earlier outcomes.
        const auto chance = [&](double p) { return random.generateDouble() < p; };
        QStringList qs;
        int right = 0, wrong = 0, skipped = 0, unverified = 0, seconds = 0;
        for (int rec = 1; rec <= questions; ++rec) {
            // The kind cycles 0 to 5 over the records, so with 12 questions record 7 is again kind
            // 0.
            const int kind = (rec - 1) % 6;
            const int secs = 20 + int(random.bounded(60));
            seconds += secs;
            const QString head = QStringLiteral("{\"pos\":%1,\"rec\":%2,").arg(rec).arg(rec);
            // The id is 0xE1000 + rec written as 12 lower-case hex digits: record 2 gives
            // "0000000e1002".
            const QString id = QStringLiteral("\"id\":\"%1\",").arg(0xE1000 + rec, 12, 16, QLatin1Char('0'));
            QString q;
            bool ok = false;
            // Kind 5 records carry no points, key or chosen. They count only as unverified and are
            // left out of max.
            if (kind == 5) { // free typing, not checked
                ++unverified;
                q = head + u"\"kind\":\"V\","_qs + id
                    + u"\"shown\":[],\"result\":\"unverified\",\"typed\":\"движение зарядов\",\"seconds\":"_qs
                    + QString::number(secs) + u'}';
                qs.append(q);
                continue;
            }
            // A skip is drawn only for kind 0 and counts as both skipped and wrong, so answered
            // drops by one while right + wrong still equals the scored records.
            if (kind == 0 && chance(0.04)) { // skipped
                ++skipped;
                ++wrong;
                q = head + u"\"kind\":\"R\","_qs + id
                    + u"\"shown\":[3,1,2,4],\"result\":\"skipped\",\"chosen\":[],\"key\":[2],\"points\":0,\"max\":1,"
                      "\"seconds\":"_qs
                    + QString::number(secs) + u'}';
                qs.append(q);
                continue;
            }
            switch (kind) {
            case 0: { // one right of four; nobody takes 4
                // Strong pupils get record 1 right with 0.9 and weak ones with 0.15. A wrong pick
                // is 1 with 0.7 and otherwise 3, so answer 4 is never chosen.
                ok = chance(ability > 0.35 ? 0.9 : 0.15);
                const int chosen = ok ? 2 : (chance(0.7) ? 1 : 3);
                q = head + u"\"kind\":\"R\","_qs + id + u"\"shown\":[3,1,2,4],\"chosen\":["_qs + QString::number(chosen)
                    + u"],\"key\":[2],"_qs;
                break;
            }
            case 1: { // several right of five
                ok = chance(ability > 0.55 ? 0.85 : 0.1);
                const QString chosen = ok ? u"1,3,5"_qs : (chance(0.5) ? u"1,3"_qs : u"1,2,3,5"_qs);
                q = head + u"\"kind\":\"F\","_qs + id + u"\"shown\":[1,2,3,4,5],\"chosen\":["_qs + chosen
                    + u"],\"key\":[1,3,5],"_qs;
                break;
            }
            case 2: { // matching
                ok = chance(ability > 0.2 ? 0.95 : 0.4);
                q = head + u"\"kind\":\"S\","_qs + id + u"\"shown\":[1,2,3,4],\"matched\":["_qs
                    + (ok ? u"2,1,4,3"_qs : u"1,2,4,3"_qs) + u"],\"key\":[2,1,4,3],"_qs;
                break;
            }
            case 3: { // a word checked against a list
                ok = chance(0.45 + 0.2 * ability);
                q = head + u"\"kind\":\"Z\","_qs + id + u"\"shown\":[],\"typed\":"_qs
                    + json(ok ? u"амперметр"_qs : u"вольтметр"_qs) + u","_qs;
                break;
            }
            case 4: { // one right of two, which the strong get wrong
                // The chance falls as ability rises: below 0.6 a pupil is right with 0.9, above it
                // with 0.1, which gives the negative discrimination.
                ok = chance(ability < 0.6 ? 0.9 : 0.1);
                q = head + u"\"kind\":\"R\","_qs + id + u"\"shown\":[1,2],\"chosen\":["_qs + (ok ? u"1"_qs : u"2"_qs)
                    + u"],\"key\":[1],"_qs;
                break;
            }
            }
            ok ? ++right : ++wrong;
            q += QStringLiteral("\"result\":\"%1\",\"points\":%2,\"max\":1,\"seconds\":%3}")
                     .arg(ok ? u"right"_qs : u"wrong"_qs)
                     .arg(ok ? 1 : 0)
                     .arg(secs);
            qs.append(q);
        }
        const int scored = questions - unverified;
        // With 6 questions, one of them unverified, 4 right gives lround(100·4/5) = 80, and the
        // bounds 19/39/59/79 make that grade 5. max(1, scored) keeps a run of only typed questions
        // from dividing by zero.
        const int percent = int(std::lround(100.0 * right / std::max(1, scored)));
        const int grade = percent <= 19 ? 1 : percent <= 39 ? 2 : percent <= 59 ? 3 : percent <= 79 ? 4 : 5;
        // The computer is 1 + n mod 15, so pupils 0, 15 and 30 all sit at computer 1.
        const int compId = 1 + n % 15;
        QStringList askable;
        for (int rec = 1; rec <= questions; ++rec)
            askable.append(QString::number(rec));
        // The start minute is n mod 50 in two digits, so pupil 7 starts at 09:07:00. Started,
        // finished and saved all get this time, and elapsed is the sum of the record seconds.
        const QString started =
            date.toString(Qt::ISODate) + QStringLiteral("T09:%1:00").arg(n % 50, 2, 10, QChar(u'0'));
        // The report path ends CompID_cc-Num_nn.rtf with the computer and n + 1: pupil 0 at
        // computer 1 gives CompID_01-Num_01.rtf.
        const QString line =
            u"{\"format\":\"veritor-answers\",\"version\":1,\"report\":"_qs
            + json(day + u'/' + kCategory + u'/' + kTest
                   + QStringLiteral("/CompID_%1-Num_%2.rtf")
                         .arg(compId, 2, 10, QChar(u'0'))
                         .arg(n + 1, 2, 10, QChar(u'0')))
            + u",\"day\":"_qs + json(day) + u",\"category\":"_qs + json(kCategory) + u",\"test\":"_qs + json(kTest)
            + u",\"title\":"_qs + json(kTitle) + u",\"compId\":"_qs + QString::number(compId) + u",\"name\":"_qs
            + json(pupil(n)) + u",\"group\":"_qs + json(group) + u",\"started\":"_qs + json(started)
            + u",\"finished\":"_qs + json(started) + u",\"saved\":"_qs + json(started) + u",\"elapsed\":"_qs
            + QString::number(seconds) + u",\"end\":\"all answered\",\"count\":"_qs + QString::number(questions)
            + u",\"answered\":"_qs + QString::number(questions - skipped) + u",\"right\":"_qs + QString::number(right)
            + u",\"wrong\":"_qs + QString::number(wrong) + u",\"skipped\":"_qs + QString::number(skipped)
            + u",\"unverified\":"_qs + QString::number(unverified) + u",\"scoring\":\"grade\",\"points\":"_qs
            + QString::number(right) + u",\"max\":"_qs + QString::number(scored) + u",\"percent\":"_qs
            + QString::number(percent) + u",\"grade\":"_qs + QString::number(grade)
            + u",\"bounds\":[19,39,59,79],\"askable\":["_qs + askable.join(u',') + u"],\"questions\":["_qs
            + qs.join(u',') + u"]}\n"_qs;
        out += line.toUtf8();
    }
    return out;
}

} // namespace analysisfixture

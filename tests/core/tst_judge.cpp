// Covers judging one answer of every kind (right, wrong, skipped), the points it gains, the
// points table with its invalid cases, the typed-word match, the answer command's checks,
// and the percentage, grade and band of a run.
#include "run/Judge.h"

#include <QtTest>

namespace {

// A question in a few letters: kind letter, answer count, then the eight marks as the record
// holds them (RES for F and R, SOOTV for S): "F4 VNVNNNNN", "S3 210NNNNN", "Z1", "V1".
QuestionState question(const QString &code, const QStringList &words = {}, bool strict = false)
{
    QuestionState q;
    q.number = 7;
    const QChar kind = code[0];
    // The second letter is the answer count, so "F4 VNVNNNNN" gives 4 and "F0 VNNNNNNN" gives 0,
    // the case of a question with nothing loaded.
    q.answerCount = code.mid(1, 1).toInt();
    // Any letter other than F, R or S falls through to Typed, so Z and V questions are both typed;
    // the verified flag below is what tells them apart.
    q.kind = kind == u'F'   ? QuestionKind::Boxes
             : kind == u'R' ? QuestionKind::Radio
             : kind == u'S' ? QuestionKind::Matching
                            : QuestionKind::Typed;
    // Only Z makes the typed answer checkable against the word list; V leaves it unverified.
    q.verified = kind == u'Z';
    // Typed codes carry no marks, so every key slot is filled from the digit 9; the other kinds
    // read the eight marks that follow the space.
    const QString marks = q.typed() ? u"99999999"_qs : code.mid(3, 8);
    // For F and R a V mark gives 1 and anything else 0; for S each character minus 48 is taken, so
    // "210NNNNN" gives 2, 1, 0 and then 30 for each N.
    for (int k = 0; k < 8; ++k)
        q.key[k] = q.kind == QuestionKind::Boxes || q.kind == QuestionKind::Radio ? (marks[k] == u'V' ? 1 : 0)
                                                                                  : marks[k].unicode() - 48;
    // Words go into the choice lines at the same index, so an empty string in the list leaves that
    // line empty, which the answer check relies on.
    for (int i = 0; i < words.size(); ++i)
        q.choices.lines[i] = words[i];
    q.strict = strict;
    return q;
}

// What the participant did: "skip", "take 1 3", "match 2 1 0", "type text".
Capture capture(const QString &code)
{
    Capture c;
    // Splitting on single spaces means "take" alone yields no numbers, so nothing is taken; the
    // typed case reads the raw text instead of these parts, so doubled spaces survive.
    const QStringList parts = code.split(u' ');
    // Numbers after take are one-based answer positions ("take 1 3" ticks slots 0 and 2), numbers
    // after match are zero-based choices stored in list order with -1 kept as no choice, and "type
    // text" keeps everything after the first five characters, so "type  ель " gives " ель " with
    // both spaces.
    if (parts[0] == u"skip")
        c.skipped = true;
    else if (parts[0] == u"take")
        for (const QString &p : parts.mid(1))
            c.taken[p.toInt() - 1] = true;
    else if (parts[0] == u"match")
        for (int i = 1; i < parts.size(); ++i)
            c.selected[i - 1] = parts[i].toInt();
    else if (parts[0] == u"type")
        c.typed = code.mid(5);
    return c;
}

// Puts every counter of a run on one line so a row can compare them all at once; " zero" is
// appended when zeroPoints is set and " off" when scoring is None.
QString counters(const RunScore &s)
{
    return QStringLiteral("answered %1 right %2 wrong %3 skipped %4 unverifiable %5 points %6/%7%8%9")
        .arg(s.answered)
        .arg(s.right)
        .arg(s.wrong)
        .arg(s.skipped)
        .arg(s.unverifiable)
        .arg(s.gained)
        .arg(s.maxPoints)
        .arg(s.zeroPoints ? u" zero"_qs : QString())
        .arg(s.scoring != Scoring::None ? QString() : u" off"_qs);
}

} // namespace

class TestJudge : public QObject
{
    Q_OBJECT
private slots:
    void judge_data();
    void judge();
    void matchingKeyBecomesPerAnswerResult();
    void pointsTable_data();
    void pointsTable();
    void wordMatch_data();
    void wordMatch();
    void answerCheck_data();
    void answerCheck();
    void percentGradeBand_data();
    void percentGradeBand();
    void gradeAndBandBounds();
};

void TestJudge::judge_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("wrong");
    QTest::addColumn<QString>("score");

    const QStringList none;
    const QStringList fir{u"Ель"_qs};
    // Boxes are all-or-nothing: ticking only one of the two marked answers, or one more than them,
    // is wrong and gains none of the 10 points.
    QTest::newRow("F takes one of two marked: wrong, no points")
        << "F4 VNVNNNNN" << none << 10 << "take 1" << true
        << "answered 1 right 0 wrong 1 skipped 0 unverifiable 0 points 0/10";
    QTest::newRow("F takes exactly the marked") << "F4 VNVNNNNN" << none << 10 << "take 1 3" << false
                                                << "answered 1 right 1 wrong 0 skipped 0 unverifiable 0 points 10/10";
    QTest::newRow("F one extra answer") << "F4 VNVNNNNN" << none << 10 << "take 1 2 3" << true
                                        << "answered 1 right 0 wrong 1 skipped 0 unverifiable 0 points 0/10";
    // A mark beyond the answer count is never on screen, so nothing taken can match it.
    QTest::newRow("F mark only beyond the answer count")
        << "F4 NNNNNVNN" << none << 10 << "take 1" << true
        << "answered 1 right 0 wrong 1 skipped 0 unverifiable 0 points 0/10";
    QTest::newRow("R worth 10 answered right") << "R3 NVNNNNNN" << none << 10 << "take 2" << false
                                               << "answered 1 right 1 wrong 0 skipped 0 unverifiable 0 points 10/10";
    QTest::newRow("R wrong") << "R3 NVNNNNNN" << none << 10 << "take 3" << true
                             << "answered 1 right 0 wrong 1 skipped 0 unverifiable 0 points 0/10";
    // A skip raises both the skipped and the wrong counter, and the question's 10 still goes into
    // the run's maximum.
    QTest::newRow("F skipped") << "F4 VNVNNNNN" << none << 10 << "skip" << true
                               << "answered 1 right 0 wrong 1 skipped 1 unverifiable 0 points 0/10";
    // Matching is judged as a whole: one wrong list out of three makes the question wrong and
    // gains none of its 6 points.
    QTest::newRow("S every line right") << "S3 210NNNNN" << none << 6 << "match 2 1 0" << false
                                        << "answered 1 right 1 wrong 0 skipped 0 unverifiable 0 points 6/6";
    QTest::newRow("S one line wrong") << "S3 210NNNNN" << none << 6 << "match 2 0 0" << true
                                      << "answered 1 right 0 wrong 1 skipped 0 unverifiable 0 points 0/6";
    QTest::newRow("S skipped") << "S3 210NNNNN" << none << 6 << "skip" << true
                               << "answered 1 right 0 wrong 1 skipped 1 unverifiable 0 points 0/6";
    // The typed text has a leading and a trailing space and is lower case, yet it matches Ель
    // because the question is not strict.
    QTest::newRow("Z word matches") << "Z1" << fir << 5 << "type  ель " << false
                                    << "answered 1 right 1 wrong 0 skipped 0 unverifiable 0 points 5/5";
    QTest::newRow("Z other word") << "Z1" << fir << 5 << "type сосна" << true
                                  << "answered 1 right 0 wrong 1 skipped 0 unverifiable 0 points 0/5";
    QTest::newRow("Z skipped counts wrong")
        << "Z1" << fir << 5 << "skip" << true << "answered 1 right 0 wrong 1 skipped 1 unverifiable 0 points 0/5";
    // A word list without words cannot check: the typing is taken like V.
    QTest::newRow("Z without words is unverified") << "Z1" << none << 5 << "type что-то" << true
                                                   << "answered 1 right 0 wrong 0 skipped 0 unverifiable 1 points 0/0";
    // Unverifiable rows expect wrong set in the Judgement while the run's wrong counter stays 0,
    // and their worth is not added, so the Z row above worth 5 still shows 0/0.
    QTest::newRow("V neither right nor wrong") << "V1" << none << 0 << "type мой ответ" << true
                                               << "answered 1 right 0 wrong 0 skipped 0 unverifiable 1 points 0/0";
    // A skipped V counts only as skipped, neither wrong nor unverifiable.
    QTest::newRow("V skipped") << "V1" << none << 0 << "skip" << true
                               << "answered 1 right 0 wrong 0 skipped 1 unverifiable 0 points 0/0";
    // A broken first question has no answers loaded at all.
    QTest::newRow("nothing loaded counts wrong") << "F0 VNNNNNNN" << none << 10 << "take" << true
                                                 << "answered 1 right 0 wrong 1 skipped 0 unverifiable 0 points 0/10";
    // A right answer on a question worth 0 under Grade scoring sets zeroPoints, which shows as the
    // trailing zero.
    QTest::newRow("question without points raises the warning")
        << "R3 NVNNNNNN" << none << 0 << "take 2" << false
        << "answered 1 right 1 wrong 0 skipped 0 unverifiable 0 points 0/0 zero";
}

void TestJudge::judge()
{
    QFETCH(QString, question);
    QFETCH(QStringList, words);
    QFETCH(int, max);
    QFETCH(QString, answer);

    RunScore score;
    // Grade scoring makes the run gather points, with max as the whole worth of the question.
    score.scoring = Scoring::Grade;
    score.questionMax = max;
    // The :: prefix reaches the helper function, since the QFETCH above declared a local string
    // that is also named question.
    const Judgement j = Judge::judge(score, ::question(question, words), capture(answer), PointsTable());
    QTEST(j.wrong, "wrong");
    QTEST(counters(score), "score");
    // judged is false exactly when the answer is typing that cannot be checked, as in the V row
    // that types an answer.
    QCOMPARE(j.judged, !j.unverifiedTyping());

    // Without scoring the same answer counts the same but gathers no points.
    RunScore off;
    // This run keeps its default scoring, which these checks expect to gather no points and never
    // to warn of zero points.
    off.questionMax = max;
    Judge::judge(off, ::question(question, words), capture(answer), PointsTable());
    QCOMPARE(off.right, score.right);
    QCOMPARE(off.wrong, score.wrong);
    QCOMPARE(off.gained + off.maxPoints, 0);
    QVERIFY(!off.zeroPoints);
}

void TestJudge::matchingKeyBecomesPerAnswerResult()
{
    // The report colours S answers by the per-answer result held in the key.
    RunScore score;
    const QuestionState q = question(u"S3 210NNNNN"_qs);
    // The question's targets are 2, 1 and 0 for its three lists; the answer 2 0 0 gets the first
    // and third right and the second wrong, so the Judgement's key holds 1, 0, 1 in place of the
    // targets.
    Judgement j = Judge::judge(score, q, capture(u"match 2 0 0"_qs), PointsTable());
    QCOMPARE((std::array<int, 3>{j.key[0], j.key[1], j.key[2]}), (std::array<int, 3>{1, 0, 1}));
    QCOMPARE(j.chosen[7], 1);
    QCOMPARE(q.key[0], 2); // the question keeps its own key

    // The same run score is reused, but only the Judgement is checked here, against the values the
    // report reads for a skipped matching answer.
    j = Judge::judge(score, q, capture(u"skip"_qs), PointsTable());
    QCOMPARE(j.key[0], 32);
    QCOMPARE(j.chosen[0], 0);
}

void TestJudge::pointsTable_data()
{
    QTest::addColumn<QList<int>>("table");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("wrong");
    QTest::addColumn<QString>("score");
    QTest::addColumn<int>("questionMax");
    QTest::addColumn<int>("questionPoints");

    // Entry k holds the points for answer k+1 and -1 marks a missing entry; the question below has
    // answer 3 right, so its entry 10 is the question max and taking 2 gains 5.
    const QList<int> table{0, 5, 10, 2, -1, -1, -1, -1};
    QTest::newRow("wrong answer with some points")
        << table << "take 2" << true << "answered 1 right 0 wrong 1 skipped 0 unverifiable 0 points 5/10" << 10 << 5;
    QTest::newRow("right answer") << table << "take 3" << false
                                  << "answered 1 right 1 wrong 0 skipped 0 unverifiable 0 points 10/10" << 10 << 10;
    QTest::newRow("wrong answer worth nothing")
        << table << "take 1" << true << "answered 1 right 0 wrong 1 skipped 0 unverifiable 0 points 0/10" << 10 << 0;
    QTest::newRow("skipped gains nothing")
        << table << "skip" << true << "answered 1 right 0 wrong 1 skipped 1 unverifiable 0 points 0/10" << 10 << 0;
    // A wrong answer worth as much as the right one makes the table refused: scoring turns off,
    // the run shows 0/0 off, and the Judgement still reports the taken answer's 10.
    QTest::newRow("wrong answer worth as much as the right one")
        << QList<int>{0, 10, 10, 2, -1, -1, -1, -1} << "take 2" << true
        << "answered 1 right 0 wrong 1 skipped 0 unverifiable 0 points 0/0 off" << 10 << 10;
    // Answer 4 has entry -1, so the taken answer has no points; scoring turns off and
    // questionPoints comes back as -1.
    QTest::newRow("missing key of the answer taken")
        << QList<int>{0, 5, 10, -1, -1, -1, -1, -1} << "take 4" << true
        << "answered 1 right 0 wrong 1 skipped 0 unverifiable 0 points 0/0 off" << 10 << -1;
    // Here the right answer's own entry is -1, so the question max is -1 and scoring turns off
    // even though the answer is right.
    QTest::newRow("missing key of the right answer, answered right")
        << QList<int>{0, 5, -1, 2, -1, -1, -1, -1} << "take 3" << false
        << "answered 1 right 1 wrong 0 skipped 0 unverifiable 0 points 0/0 off" << -1 << -1;
    // An entry of 101 for the right answer is above 100, so scoring turns off.
    QTest::newRow("right answer above 100")
        << QList<int>{0, 5, 101, 2, -1, -1, -1, -1} << "take 3" << false
        << "answered 1 right 1 wrong 0 skipped 0 unverifiable 0 points 0/0 off" << 101 << 101;
}

void TestJudge::pointsTable()
{
    QFETCH(QList<int>, table);
    QFETCH(QString, answer);

    PointsTable points;
    // Eight values are copied, so the table's points array must hold at least that many.
    std::copy(table.begin(), table.end(), points.points.begin());
    RunScore score;
    score.scoring = Scoring::Sum;
    // With Sum scoring and questionMax -1 the question takes its worth from the table, as
    // needsPointsTable confirms before judging.
    score.questionMax = -1;
    const QuestionState q = question(u"R4 NNVNNNNN"_qs);
    QVERIFY(Judge::needsPointsTable(score, q));
    const Judgement j = Judge::judge(score, q, capture(answer), points);
    QTEST(j.wrong, "wrong");
    QTEST(counters(score), "score");
    QTEST(j.questionMax, "questionMax");
    QTEST(j.questionPoints, "questionPoints");
    // j.scoring mirrors whether the run kept scoring after this answer, so a refused table shows
    // false in both.
    QCOMPARE(j.scoring, score.scoring != Scoring::None);
}

void TestJudge::wordMatch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<bool>("matches");

    // Typed text is trimmed before comparing and case folds unless caseSensitive is set, while the
    // stored lines are compared as they are.
    QTest::newRow("exact") << "Ель" << false << true;
    QTest::newRow("any case") << "еЛЬ" << false << true;
    QTest::newRow("surrounding spaces") << "  ЕЛЬ  " << false << true;
    QTest::newRow("case-sensitive exact") << " Ель " << true << true;
    QTest::newRow("case-sensitive other case") << "ель" << true << false;
    QTest::newRow("second word of the list") << "ПИХТА" << false << true;
    QTest::newRow("inner spaces matter") << "Е ль" << false << false;
    // The lines are not trimmed: a line with a trailing space needs one typed, which trimming removes.
    QTest::newRow("line with a trailing space") << "сосна" << false << false;
    // Short lists have empty lines; an empty answer must not match them.
    QTest::newRow("empty answer") << "   " << false << false;
    // Both long rows are compared with the 200-character Я line: 200 lower-case я match it when
    // case does not matter, 201 do not.
    QTest::newRow("longer than 200 characters") << QString(201, u'я') << false << false;
    QTest::newRow("200 characters") << QString(200, u'я') << false << true;
}

void TestJudge::wordMatch()
{
    QFETCH(QString, typed);
    QFETCH(bool, caseSensitive);
    ChoiceList words;
    // Slots 1 and 4 to 14 stay empty, which gives the empty-answer row something to wrongly match;
    // the words sit at 0, 2, 3 and 15.
    words.lines[0] = u"Ель"_qs;
    words.lines[2] = u"пихта"_qs;
    words.lines[3] = u"сосна "_qs;
    words.lines[15] = QString(200, u'Я');
    QTEST(Judge::wordMatches(typed, words, caseSensitive), "matches");
}

void TestJudge::answerCheck_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("strict");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("check");

    using C = Judge::AnswerCheck;
    // The typed text, once trimmed, equals initialTyping, so the answer is still the loaded one
    // and the command asks for typing.
    QTest::newRow("typing left as loaded") << "V1" << false << "type  как было " << int(C::TypeAnswer);
    QTest::newRow("typing changed") << "V1" << false << "type как стало" << int(C::Accepted);
    QTest::newRow("F nothing ticked") << "F4 VNNNNNNN" << false << "take" << int(C::ChooseAnswer);
    // Nothing shown (a broken first question): the answer command must not get stuck.
    QTest::newRow("no answers shown") << "F0 VNNNNNNN" << false << "take" << int(C::Accepted);
    QTest::newRow("R one chosen") << "R4 VNNNNNNN" << false << "take 4" << int(C::Accepted);
    // -1 in the third list means no choice was made there.
    QTest::newRow("S a list without choice") << "S3 012NNNNN" << false << "match 0 2 -1" << int(C::ChooseAnswer);
    // Choice 1 is the empty word in the list given to these questions, so picking it counts as no
    // choice.
    QTest::newRow("S the empty line chosen") << "S3 012NNNNN" << false << "match 0 1 2" << int(C::ChooseAnswer);
    // A strict question refuses two lists with the same choice; the row below shows the same
    // repeat accepted without strict.
    QTest::newRow("S repeated, must differ") << "S3 023NNNNN" << true << "match 0 0 2" << int(C::MatchesMustDiffer);
    QTest::newRow("S repeated, may repeat") << "S3 023NNNNN" << false << "match 0 0 2" << int(C::Accepted);
}

void TestJudge::answerCheck()
{
    QFETCH(QString, question);
    QFETCH(bool, strict);
    QFETCH(QString, answer);
    // The second word is empty on purpose so that a matching list can point at an empty line.
    QuestionState q = ::question(question, {u"один"_qs, QString(), u"три"_qs, u"четыре"_qs}, strict);
    // Only matching questions show lists, and every kind shows all its answers, which is 0 for F0.
    q.listsShown = q.kind == QuestionKind::Matching ? q.answerCount : 0;
    q.shown = q.answerCount;
    q.initialTyping = u"как было"_qs;
    QTEST(int(Judge::checkAnswer(q, capture(answer))), "check");
}

void TestJudge::percentGradeBand_data()
{
    QTest::addColumn<int>("gained");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("grade");

    // percent rounds half to even: 7/8 = 87.5 goes up to 88 but 5/8 = 62.5 goes down to 62.
    QTest::newRow("87.5 rounds up to even 88") << 7 << 8 << 88 << 5;
    QTest::newRow("62.5 rounds down to even 62") << 5 << 8 << 62 << 4;
    QTest::newRow("37.5 rounds up to even 38") << 3 << 8 << 38 << 2;
    QTest::newRow("12.5 gives 12") << 1 << 8 << 12 << 1;
    // 27/200 = 13.5 rounds to the even 14, while 1/8 = 12.5 falls to 12.
    QTest::newRow("13.5 gives 14") << 27 << 200 << 14 << 1;
    QTest::newRow("19 is still grade 1") << 19 << 100 << 19 << 1;
    QTest::newRow("20 is grade 2") << 20 << 100 << 20 << 2;
    // The grade comes from the rounded percent: 796/1000 is 79.6, rounds to 80, and 80 is grade 5.
    QTest::newRow("79.6 rounds to 80, grade 5") << 796 << 1000 << 80 << 5;
    QTest::newRow("all") << 9900 << 9900 << 100 << 5;
    QTest::newRow("none") << 0 << 10 << 0 << 1;
}

void TestJudge::percentGradeBand()
{
    QFETCH(int, gained);
    QFETCH(int, max);
    QFETCH(int, percent);
    QCOMPARE(Judge::percent(gained, max), percent);
    QTEST(Judge::grade(percent, Judge::kStandardBounds), "grade");
}

void TestJudge::gradeAndBandBounds()
{
    // Outside 0..100 no grade can be given.
    QCOMPARE(Judge::grade(101, Judge::kStandardBounds), 0);
    QCOMPARE(Judge::grade(-1, Judge::kStandardBounds), 0);
    // With these custom bounds a percent equal to the first bound still gets grade 1, so a bound
    // belongs to the grade below it.
    QCOMPARE(Judge::grade(20, {20, 40, 60, 80}), 1);
    // Sum bands: bounds are inclusive upper limits.
    const std::array<int, 4> bounds{10, 20, 30, 40};
    // A value equal to a bound stays in that band (10 is band 1), and one past the last bound
    // lands in band 5.
    QCOMPARE(Judge::band(10, bounds), 1);
    QCOMPARE(Judge::band(11, bounds), 2);
    QCOMPARE(Judge::band(40, bounds), 4);
    QCOMPARE(Judge::band(41, bounds), 5);
}

QTEST_GUILESS_MAIN(TestJudge)
#include "tst_judge.moc"

/*
 * Builds the test-analysis dialog and shows one analysed set of runs in it. load reads the days'
 * runs, narrows them to one test, analyses them into m_result and calls showResult, which fills
 * the summary, rebuilds both charts and points the questions model at m_result. Choosing a row,
 * whether by table selection or by a click on the scatter chart, goes through questionChosen. That
 * method feeds the answers model, loads the question text and moves the ring series m_chosenPoint.
 * The two MarkedRows proxies tint rows for both tables, and answerText reads each answer's RTF
 * text for the answers table.
 */
#include "AnalysisForm.h"
#include "WindowPlace.h"

#include "files/TestFolder.h"
#include "RichTextBox.h"
#include "RtfReader.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPushButton>
#include <QScatterSeries>
#include <QSplitter>
#include <QStandardPaths>
#include <QTableView>
#include <QTextDocument>
#include <QToolTip>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {

// A reference to the class's static caption, so the window title and error dialogs share one
// string.
const QString &kTitle = AnalysisForm::kCaption;

const QColor kFlagged(0xC0, 0x30, 0x30);
const QColor kPlain(0x30, 0x60, 0xA8);
const QColor kFlaggedRow(0xFF, 0xE0, 0xD8);
const QColor kCorrectRow(0xDD, 0xF2, 0xD8);

// The analysis models with the rows that need a look tinted (and a choice question's right
// answers in green); the answers table also shows each answer's text beside its number.
class MarkedRows : public QIdentityProxyModel
{
public:
    using TextOf = std::function<QString(int record, int answer)>;
    // With no textOf the proxy only tints flagged rows; giving one also enables the green
    // correct-answer rows and the answer texts, so it is meant only for the answers model.
    MarkedRows(QObject *parent, TextOf textOf = {})
        : QIdentityProxyModel(parent)
        , m_textOf(std::move(textOf))
    { }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Flagged wins over correct: a right answer that needs a look is tinted as flagged.
        // Returning an empty variant leaves the view's default background.
        if (role == Qt::BackgroundRole) {
            if (QIdentityProxyModel::data(index, Analysis::FlaggedRole).toBool())
                return kFlaggedRow;
            // Reads the Correct column of the same row, so any cell of a correct answer's row gets
            // the green background.
            if (m_textOf && index.siblingAtColumn(Analysis::AnswersModel::Correct).data(Analysis::ValueRole).toBool())
                return kCorrectRow;
            return {};
        }
        // Example: answer 3 with text "Закон Ома" shows "3. Закон Ома"; with no readable text,
        // just "3".
        if (m_textOf && role == Qt::DisplayRole && index.column() == Analysis::AnswersModel::Answer) {
            const int answer = QIdentityProxyModel::data(index, Analysis::ValueRole).toInt();
            const QString text = m_textOf(QIdentityProxyModel::data(index, Analysis::RecordRole).toInt(), answer);
            return text.isEmpty() ? QString::number(answer) : QString::number(answer) + u". "_qs + text;
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    TextOf m_textOf;
};

// Common setup for both tables: read-only, whole-row single selection, no row numbers, no
// wrapping, rows six pixels taller than the font.
QTableView *tableView(QWidget *parent, QAbstractItemModel *model)
{
    auto *view = new QTableView(parent);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    view->setWordWrap(false);
    return view;
}

// "2026-03-05" -> "05.03.2026".
QString dayText(const QString &day)
{
    // Only ten-character strings are rearranged; anything else, such as an empty or odd folder
    // name, is shown as it is.
    return day.size() == 10 ? day.mid(8, 2) + u'.' + day.mid(5, 2) + u'.' + day.left(4) : day;
}

// Axis labels and legends a size smaller than the window's text, so that a chart beside the
// tables still has room for its labels.
void smallLabels(QChart *chart)
{
    QFont small = chart->font();
    // One point smaller but never under 7: a 9 pt font gives 8, a 7.5 pt font gives 7.
    small.setPointSizeF(std::max(7.0, small.pointSizeF() - 1));
    chart->legend()->setFont(small);
    for (QAbstractAxis *axis : chart->axes()) {
        axis->setLabelsFont(small);
        axis->setTitleFont(small);
    }
    chart->setMargins(QMargins(4, 4, 4, 4));
}

} // namespace

// The models are children of the dialog and live as long as it; buildControls must run before the
// geometry is set so the layouts exist.
AnalysisForm::AnalysisForm(const Services &services, const QString &programDir, QWidget *parent)
    : QDialog(parent)
    , m_services(services)
    , m_programDir(programDir)
    , m_questions(new Analysis::QuestionsModel(this))
    , m_answers(new Analysis::AnswersModel(this))
{
    setWindowTitle(kTitle);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    buildControls();
    // The designed size, cut to a smaller screen (1024 × 768) and centred on it.
    setGeometry(WindowPlace::centred(this, WindowPlace::fitted(this, QSize(1280, 800))));
}

AnalysisForm::~AnalysisForm() = default;

void AnalysisForm::buildControls()
{
    // Lays out summary and version labels on top, then charts on the left and tables on the right,
    // then the button row.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);

    labSummary = new QLabel(this);
    labSummary->setTextFormat(Qt::RichText);
    labSummary->setWordWrap(true);
    labSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(labSummary);
    labVersions = new QLabel(this);
    labVersions->setWordWrap(true);
    labVersions->setStyleSheet(u"QLabel { color: #8a3c00; }"_qs);
    labVersions->hide();
    layout->addWidget(labVersions);

    auto *split = new QSplitter(Qt::Horizontal, this);
    auto *charts = new QSplitter(Qt::Vertical, split);
    chartHist = new QChartView(charts);
    chartHist->setRenderHint(QPainter::Antialiasing);
    chartHist->setMinimumSize(380, 220);
    chartScatter = new QChartView(charts);
    chartScatter->setRenderHint(QPainter::Antialiasing);
    chartScatter->setMinimumSize(380, 240);

    auto *right = new QSplitter(Qt::Vertical, split);
    auto *questionsProxy = new MarkedRows(this);
    questionsProxy->setSourceModel(m_questions);
    tvQuestions = tableView(right, questionsProxy);
    connect(tvQuestions->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { questionChosen(current); });

    auto *below = new QWidget(right);
    auto *belowLayout = new QVBoxLayout(below);
    belowLayout->setContentsMargins(0, 0, 0, 0);
    labQuestion = new QLabel(below);
    belowLayout->addWidget(labQuestion);
    auto *textAndAnswers = new QSplitter(Qt::Horizontal, below);
    RxVopr = new RichTextBox(textAndAnswers);
    RxVopr->setReadOnly(true);
    // Only this proxy gets a text function, so only the answers table shows answer texts and
    // correct rows.
    auto *answersProxy = new MarkedRows(this, [this](int record, int answer) { return answerText(record, answer); });
    answersProxy->setSourceModel(m_answers);
    tvAnswers = tableView(textAndAnswers, answersProxy);
    // The answers table only displays; questionChosen fills it, and it has nothing to choose.
    tvAnswers->setSelectionMode(QAbstractItemView::NoSelection);
    textAndAnswers->setSizes({300, 520});
    belowLayout->addWidget(textAndAnswers, 1);
    right->setStretchFactor(0, 3);
    right->setStretchFactor(1, 2);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    split->setSizes({440, 820});
    layout->addWidget(split, 1);

    auto *buttons = new QHBoxLayout;
    butEditor = new QPushButton(u"Открыть в редакторе"_qs, this);
    butEditor->setToolTip(u"Открыть тест в Vericraft на выбранном вопросе"_qs);
    butSave = new QPushButton(u"Сохранить"_qs, this);
    butSave->setToolTip(u"Сохранить анализ в формате RTF, с диаграммами (Ctrl + S)"_qs);
    butPrint = new QPushButton(u"Печать"_qs, this);
    butPrint->setToolTip(u"Печать анализа (Ctrl + P)"_qs);
    butCsv = new QPushButton(u"Ответы в CSV"_qs, this);
    butCsv->setToolTip(u"Таблица ответов (строка на прохождение, столбец на вопрос) для электронной таблицы"_qs);
    butXlsx = new QPushButton(u"Ответы в Excel (.xlsx)"_qs, this);
    butXlsx->setToolTip(u"Книга .xlsx: лист ответов и лист анализа"_qs);
    butClose = new QPushButton(u"Закрыть"_qs, this);
    for (QPushButton *b : {butEditor, butSave, butPrint, butCsv, butXlsx})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(butClose);
    layout->addLayout(buttons);

    // Without auto-default a focused button is not pressed by Enter, so Enter cannot start a save
    // or export by accident.
    for (QPushButton *b : {butEditor, butSave, butPrint, butCsv, butXlsx, butClose})
        b->setAutoDefault(false);
    connect(butEditor, &QPushButton::clicked, this, &AnalysisForm::openInEditor);
    connect(butSave, &QPushButton::clicked, this, &AnalysisForm::saveReport);
    connect(butPrint, &QPushButton::clicked, this, &AnalysisForm::printReport);
    connect(butCsv, &QPushButton::clicked, this, &AnalysisForm::exportCsv);
    connect(butXlsx, &QPushButton::clicked, this, &AnalysisForm::exportXlsx);
    // Close rejects the dialog, the same result as Escape.
    connect(butClose, &QPushButton::clicked, this, &QDialog::reject);
}

// --- reading ---

bool AnalysisForm::load(const Request &request)
{
    // m_request keeps the caller's request, but its selection's test may be filled in below; sel
    // refers to that stored copy.
    m_request = request;
    m_data = Analysis::readDays(request.resultsDir, request.days, request.selection);
    Analysis::Selection &sel = m_request.selection;
    // When only a title is known, the runs are searched from the last backwards, so the latest run
    // with that title decides the test folder. With no such run everything is dropped and load
    // returns false.
    if (sel.test.isEmpty() && !request.title.isEmpty()) {
        for (qsizetype i = m_data.runs.size() - 1; i >= 0 && sel.test.isEmpty(); --i)
            if (m_data.runs[i].title == request.title)
                sel.test = m_data.runs[i].test;
        if (sel.test.isEmpty())
            m_data.runs.clear();
        else
            m_data.runs.removeIf([&sel](const Analysis::Run &run) { return !sel.accepts(run); });
    }
    // Both models are detached before m_result is replaced, since the questions model holds a
    // pointer into it; this also leaves the tables empty when load fails.
    m_questions->setResult(nullptr);
    m_answers->setQuestion(nullptr);
    if (m_data.runs.isEmpty()) {
        m_result = {};
        return false;
    }
    // The same figures as veritool stats: the current version of each record is the one of
    // the latest run that asked it.
    m_result = Analysis::analyse(m_data.runs);
    // The scope title is that of the last run. Days are added only when they differ from the
    // previous one, so runs ordered by day give each day once: runs on d1, d1, d2 give [d1, d2].
    m_scope = {sel.category, sel.test, m_data.runs.last().title, {}};
    for (const Analysis::Run &run : std::as_const(m_data.runs))
        if (m_scope.days.isEmpty() || m_scope.days.last() != run.day)
            m_scope.days.append(run.day);
    showResult();
    return true;
}

QString AnalysisForm::testFolder() const
{
    // Ends with a slash so that callers append file names directly, as openInEditor does with the
    // test's ini file.
    return QDir(m_programDir).filePath(u"Testes/"_qs + m_request.selection.category + u'/' + m_request.selection.test)
           + u'/';
}

QString AnalysisForm::summaryText() const
{
    const Analysis::Summary &s = m_result.summary;
    QStringList days;
    for (const QString &d : m_scope.days)
        days.append(dayText(d));
    // Titles, folder names and group names are HTML-escaped because labSummary shows rich text.
    QString scope = u"<b>"_qs + m_scope.title.toHtmlEscaped() + u"</b> ("_qs
                    + (m_scope.category + u'/' + m_scope.test).toHtmlEscaped() + u"), "_qs
                    + (days.size() == 1 ? u"день "_qs : u"дни: "_qs) + days.join(u", "_qs);
    const Analysis::Selection &sel = m_request.selection;
    if (!sel.compIds.isEmpty()) {
        QStringList ids;
        for (int id : sel.compIds)
            ids.append(QString::number(id));
        scope += u"; компьютеры: "_qs + ids.join(u", "_qs);
    }
    if (!sel.groups.isEmpty())
        scope += u"; группы: "_qs + sel.groups.join(u", "_qs).toHtmlEscaped();
    // The reliability line names KR-20 or Cronbach's alpha, by the summary's kr20 flag, and how
    // many questions it was computed on; with no items it shows only the number.
    QString alpha = Analysis::number(s.alpha);
    if (s.alphaItems > 0)
        alpha +=
            QStringLiteral(" (%1, вопросов: %2)").arg(s.kr20 ? u"KR-20"_qs : u"альфа Кронбаха"_qs).arg(s.alphaItems);
    QString text = scope + u"<br>"_qs
                   + QStringLiteral("Прохождений: <b>%1</b> &nbsp; Результат, %: среднее <b>%2</b>, медиана <b>%3</b>, "
                                    "СО <b>%4</b>, мин. <b>%5</b>, макс. <b>%6</b>")
                         .arg(s.runs)
                         .arg(Analysis::number(s.mean, 1), Analysis::number(s.median, 1), Analysis::number(s.sd, 1),
                              Analysis::number(s.min, 1), Analysis::number(s.max, 1))
                   + u"<br>"_qs
                   + QStringLiteral("Надёжность (альфа): <b>%1</b> &nbsp; Ошибка измерения: <b>%2</b> п. п. &nbsp; "
                                    "Вопросов с замечаниями: <b>%3</b> из %4")
                         .arg(alpha, Analysis::number(s.sem, 1))
                         .arg(m_result.flagged())
                         .arg(m_result.questions.size());
    // Unreadable lines and the reader's problem messages are added to the summary rather than
    // shown as errors, so a partly damaged log still gives an analysis.
    if (m_data.skippedLines > 0)
        text += QStringLiteral("<br>Строк, которые не удалось прочитать: %1").arg(m_data.skippedLines);
    for (const QString &p : m_data.problems)
        text += u"<br>"_qs + p.toHtmlEscaped();
    return text;
}

void AnalysisForm::showResult()
{
    labSummary->setText(summaryText());
    const QString versions = m_result.versions.text();
    labVersions->setText(versions);
    labVersions->setVisible(!versions.isEmpty());
    setWindowTitle(kTitle + u": "_qs + m_scope.title);

    // The view does not delete the chart it is given a replacement for, so the old histogram is
    // deleted here after the new one is set.
    QChart *old = chartHist->chart();
    chartHist->setChart(makeHistogram());
    delete old;
    // showScatter must run before the table is filled and a row selected: questionChosen uses
    // m_chosenPoint, which belongs to the new scatter chart.
    showScatter();

    m_questions->setResult(&m_result);
    tvQuestions->resizeColumnsToContents();
    // Reset here; selectRow below fires questionChosen, which sets the record again. With no
    // questions it stays 0 and openInEditor does nothing.
    m_record = 0;
    // The first question that needs a look, else the first.
    int row = 0;
    for (int r = 0; r < m_result.questions.size(); ++r)
        if (!m_result.questions[r].flags.isEmpty()) {
            row = r;
            break;
        }
    if (!m_result.questions.isEmpty())
        tvQuestions->selectRow(row);
}

// --- charts ---

QChart *AnalysisForm::makeHistogram() const
{
    // A new chart on every call; the caller owns it, so the same code serves the window and the
    // report pictures.
    auto *chart = new QChart;
    chart->setTitle(u"Результаты класса, %"_qs);
    chart->legend()->setAlignment(Qt::AlignBottom);
    const Analysis::Histogram &h = m_result.histogram;
    auto *set = new QBarSet(u"Прохождений"_qs);
    set->setColor(kPlain);
    int most = 0;
    QStringList categories; // one per bar, not shown
    // One bar per histogram bin, tracking the highest count for the count axis.
    for (int i = 0; i < int(h.bins.size()); ++i) {
        set->append(h.bins[size_t(i)]);
        most = std::max(most, h.bins[size_t(i)]);
        categories.append(i == 9 ? u"90–100"_qs : QStringLiteral("%1–%2").arg(i * 10).arg(i * 10 + 9));
    }
    auto *bars = new QBarSeries;
    bars->append(set);
    bars->setBarWidth(0.9);
    chart->addSeries(bars);
    // The bars stand on a percent axis, ten percent to a bar, so that the grade bounds can be
    // drawn where they fall; the category axis under them is hidden.
    auto *x = new QBarCategoryAxis;
    x->append(categories);
    x->setVisible(false);
    chart->addAxis(x, Qt::AlignBottom);
    bars->attachAxis(x);
    auto *percentAxis = new QValueAxis;
    percentAxis->setRange(0, 100);
    percentAxis->setTickCount(11);
    percentAxis->setLabelFormat(u"%d"_qs);
    chart->addAxis(percentAxis, Qt::AlignBottom);
    // Whole numbers on the count axis: a step of 1, 2, 3… so that at most eight steps reach
    // above the highest bar.
    const int step = std::max(1, (most + 8) / 8);
    const int top = step * ((most + step) / step);
    auto *y = new QValueAxis;
    y->setRange(0, top);
    y->setTickCount(top / step + 1);
    y->setLabelFormat(u"%d"_qs);
    chart->addAxis(y, Qt::AlignLeft);
    bars->attachAxis(y);
    // The bar set's legend entry is hidden, so the legend lists only the grade-bound lines; with
    // no bounds the legend is hidden altogether.
    for (QLegendMarker *marker : chart->legend()->markers(bars))
        marker->setVisible(false);

    if (h.hasBounds) {
        // A bound b is the highest percent of a grade: its line is drawn between b and b + 1.
        for (int i = 0; i < 4; ++i) {
            // Example: a bound of 49 for grade «3» draws its line at 50 and names it "«3» от 50
            // %". The clamp keeps a bound of 100 at the chart's right edge.
            const double at = std::clamp(h.bounds[size_t(i)] + 1.0, 0.0, 100.0);
            auto *line = new QLineSeries;
            line->setName(QStringLiteral("«%1» от %2 %").arg(i + 2).arg(h.bounds[size_t(i)] + 1));
            // Each of the four lines gets its own shade, its green part growing with the grade.
            line->setPen(QPen(QColor(0x90, 0x20 + 0x28 * i, 0x20), 2, Qt::DashLine));
            line->append(at, 0);
            line->append(at, top);
            chart->addSeries(line);
            line->attachAxis(percentAxis);
            line->attachAxis(y);
        }
    } else {
        chart->legend()->hide();
    }
    smallLabels(chart);
    return chart;
}

QChart *AnalysisForm::makeScatter() const
{
    auto *chart = new QChart;
    chart->setTitle(u"Трудность и различение по вопросам"_qs);
    chart->legend()->setAlignment(Qt::AlignBottom);
    auto *plain = new QScatterSeries;
    plain->setName(u"вопрос"_qs);
    plain->setColor(kPlain);
    plain->setBorderColor(kPlain.darker(130));
    plain->setMarkerSize(11);
    auto *flagged = new QScatterSeries;
    flagged->setName(u"с замечанием"_qs);
    flagged->setColor(kFlagged);
    flagged->setBorderColor(kFlagged.darker(130));
    flagged->setMarkerSize(11);
    // Starts at -0.2, so the axis always shows at least down to -0.4 even when every
    // discrimination is positive.
    double low = -0.2;
    for (const Analysis::QuestionStat &q : m_result.questions) {
        // Questions without a facility or discrimination figure have no point.
        if (qIsNaN(q.facility) || qIsNaN(q.discrimination))
            continue;
        (q.flags.isEmpty() ? plain : flagged)->append(q.facility, q.discrimination);
        low = std::min(low, q.discrimination);
    }
    auto *x = new QValueAxis;
    x->setRange(0, 1);
    x->setTickCount(11);
    x->setLabelFormat(u"%.1f"_qs);
    x->setTitleText(u"Трудность (доля верных)"_qs);
    auto *y = new QValueAxis;
    // Steps of 0.2, with room under the lowest point so that its marker shows whole.
    const double bottom = std::floor((low - 0.08) * 5) / 5;
    y->setRange(bottom, 1);
    y->setTickCount(int(std::lround((1 - bottom) * 5)) + 1);
    y->setLabelFormat(u"%.1f"_qs);
    y->setTitleText(u"Различение r"_qs);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // The line under which a question tells the strong from the weak too little.
    auto *threshold = new QLineSeries;
    threshold->setName(u"r = 0,2"_qs);
    threshold->setPen(QPen(QColor(0x80, 0x80, 0x80), 1, Qt::DashLine));
    threshold->append(0, 0.2);
    threshold->append(1, 0.2);
    for (QAbstractSeries *s : {static_cast<QAbstractSeries *>(threshold), static_cast<QAbstractSeries *>(plain),
                               static_cast<QAbstractSeries *>(flagged)}) {
        chart->addSeries(s);
        s->attachAxis(x);
        s->attachAxis(y);
    }
    smallLabels(chart);
    return chart;
}

// Rebuilds the scatter chart with an extra ring series for the chosen question. The view then owns
// the new chart, and the old one is deleted together with its old ring series.
void AnalysisForm::showScatter()
{
    QChart *old = chartScatter->chart();
    QChart *chart = makeScatter();
    // The chosen question: a ring around its point.
    m_chosenPoint = new QScatterSeries;
    m_chosenPoint->setName(u"выбранный"_qs);
    m_chosenPoint->setColor(Qt::transparent);
    m_chosenPoint->setBorderColor(Qt::black);
    m_chosenPoint->setPen(QPen(Qt::black, 2));
    m_chosenPoint->setMarkerSize(20);
    chart->addSeries(m_chosenPoint);
    // The ring is attached to both axes of the new chart, so it is drawn in the same coordinates
    // as the question points.
    for (QAbstractAxis *axis : chart->axes())
        m_chosenPoint->attachAxis(axis);
    for (QAbstractSeries *s : chart->series())
        if (auto *points = qobject_cast<QScatterSeries *>(s)) {
            // Every scatter series, the ring included, reports clicks and hovers; a click on the
            // ring also picks the nearest question.
            connect(points, &QScatterSeries::clicked, this, &AnalysisForm::scatterClicked);
            connect(points, &QScatterSeries::hovered, this, [this](const QPointF &point, bool state) {
                if (!state) {
                    QToolTip::hideText();
                    return;
                }
                // A hovered point is matched to its question by its figures. Shifting both sides
                // by 1 and 2 keeps them away from zero, where qFuzzyCompare cannot succeed;
                // discrimination can be negative, hence the larger shift.
                for (const Analysis::QuestionStat &q : std::as_const(m_result.questions))
                    if (qFuzzyCompare(q.facility + 1, point.x() + 1)
                        && qFuzzyCompare(q.discrimination + 2, point.y() + 2)) {
                        QString tip = QStringLiteral("Вопрос %1: трудность %2, различение %3")
                                          .arg(q.record)
                                          .arg(Analysis::number(q.facility), Analysis::number(q.discrimination));
                        if (!q.flags.isEmpty())
                            tip += u"\n"_qs + q.flagText();
                        QToolTip::showText(QCursor::pos(), tip, chartScatter);
                        return;
                    }
            });
        }
    chartScatter->setChart(chart);
    delete old;
}

void AnalysisForm::scatterClicked(const QPointF &point)
{
    // The question nearest the point clicked (points of equal figures: the first).
    int best = 0;
    // Only a strictly smaller distance replaces the best, so of points with equal figures the
    // first question in the result wins.
    double distance = 1e9;
    for (const Analysis::QuestionStat &q : std::as_const(m_result.questions)) {
        if (qIsNaN(q.facility) || qIsNaN(q.discrimination))
            continue;
        const double d = std::hypot(q.facility - point.x(), q.discrimination - point.y());
        if (d < distance) {
            distance = d;
            best = q.record;
        }
    }
    // 0 means no question has a point, so nothing is selected.
    if (best)
        selectQuestion(best);
}

// --- the chosen question ---

void AnalysisForm::selectQuestion(int record)
{
    // Searches the model's rows for the record; an unknown record leaves the selection unchanged.
    for (int r = 0; r < m_questions->rowCount(); ++r)
        if (m_questions->questionAt(r)->record == record) {
            tvQuestions->selectRow(r);
            tvQuestions->scrollTo(tvQuestions->model()->index(r, 0));
            return;
        }
}

void AnalysisForm::questionChosen(const QModelIndex &index)
{
    // Called with an invalid index when the current row is cleared; questionAt then yields null
    // and the panel below is emptied.
    const Analysis::QuestionStat *q = m_questions->questionAt(index.row());
    m_record = q ? q->record : 0;
    // Only kinds 'F' and 'R' get an answers table; other questions leave it empty.
    m_answers->setQuestion(q && (q->kind == 'F' || q->kind == 'R') ? q : nullptr);
    tvAnswers->resizeColumnsToContents();
    butEditor->setEnabled(q != nullptr);
    if (!q) {
        labQuestion->clear();
        RxVopr->clear();
        m_chosenPoint->clear();
        return;
    }
    QString caption = QStringLiteral("Вопрос %1 (%2)").arg(q->record).arg(Analysis::kindText(q->kind));
    if (!q->flags.isEmpty())
        caption += u": "_qs + q->flagText();
    labQuestion->setText(caption);
    labQuestion->setStyleSheet(q->flags.isEmpty() ? QString() : u"QLabel { color: #a02020; }"_qs);
    const QString file = TestFolder::questionTextPath(testFolder(), q->record);
    // A missing or unreadable question text is replaced by a message that names the path it looked
    // for.
    if (!QFileInfo::exists(file) || !RxVopr->loadFile(file))
        RxVopr->setPlainText(u"Текст вопроса не найден:\n"_qs + QDir::toNativeSeparators(file));
    // The ring is cleared first so that a question without figures leaves no ring on the previous
    // one.
    m_chosenPoint->clear();
    if (!qIsNaN(q->facility) && !qIsNaN(q->discrimination))
        m_chosenPoint->append(q->facility, q->discrimination);
}

QString AnalysisForm::answerText(int record, int answer) const
{
    // Reads the answer's RTF file on each call, as the table's data() asks for it.
    const QString file = TestFolder::answerTextPath(testFolder(), record, answer);
    QFile f(file);
    // A missing file has size 0 and then fails to open; files over 4 MiB are not read. Either way
    // the answers table shows only the number.
    if (f.size() > 4 * 1024 * 1024 || !f.open(QIODevice::ReadOnly))
        return QString();
    QTextDocument doc;
    RtfReader reader;
    reader.read(f.readAll(), &doc);
    QString text = doc.toPlainText().simplified();
    // Long texts are cut to 78 characters plus an ellipsis, 79 in all, to keep the column narrow.
    if (text.size() > 80)
        text = text.left(78) + u"…"_qs;
    return text;
}

// --- editor ---

QString AnalysisForm::editorProgram()
{
    const QDir own(QCoreApplication::applicationDirPath());
    // The program's own folder first, then the build tree's editor folder; only an executable file
    // counts.
    for (const QString &candidate : {own.filePath(u"vericraft"_qs), own.filePath(u"../editor/vericraft"_qs)})
        if (QFileInfo(candidate).isExecutable())
            return QDir::cleanPath(candidate);
    return QStandardPaths::findExecutable(u"vericraft"_qs);
}

bool AnalysisForm::openInEditor()
{
    // No chosen question: returns false without a message.
    if (m_record == 0)
        return false;
    const QString testFile = testFolder() + QLatin1String(TestFolder::kTestIni);
    if (!QFileInfo::exists(testFile)) {
        m_services.dialogs.error(kTitle, u"Тест не найден:\r\n"_qs + QDir::toNativeSeparators(testFile));
        return false;
    }
    const QString program = editorProgram();
    if (program.isEmpty()) {
        m_services.dialogs.error(kTitle, u"Программа Vericraft не найдена."_qs);
        return false;
    }
    // The editor is given the program folder, the test as category/folder and the chosen record.
    const QStringList arguments{u"--home"_qs,   m_programDir,
                                u"--test"_qs,   m_request.selection.category + u'/' + m_request.selection.test,
                                u"--record"_qs, QString::number(m_record)};
    if (!m_services.shell.startProgram(program, arguments)) {
        m_services.dialogs.error(kTitle, u"Не удалось запустить Vericraft."_qs);
        return false;
    }
    return true;
}

void AnalysisForm::keyPressEvent(QKeyEvent *event)
{
    // The modifiers must be exactly Ctrl, so Ctrl+Shift+S does not save.
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_S) {
        saveReport();
        return;
    }
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_P) {
        printReport();
        return;
    }
    // Every other key, Escape among them, gets the dialog's usual handling.
    QDialog::keyPressEvent(event);
}
